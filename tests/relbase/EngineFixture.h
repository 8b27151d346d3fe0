#pragma once

// The engine's test fixture: a catalogue of the shipped schema in a scratch directory with the
// video table open, the reads the engine tests share, and SQL run on an engine file directly
// (as a damaged or hostile file would be made).

#include "relbase/Relbase.h"

#include "tests/support/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A catalogue directory holding the shipped schema, with the video table open.
class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_.CopyShipped("Reel2.SC");
        Open();
    }
    void TearDown() override { Close(); }

    void Open() {
        db_ = OpenCatalogue(dir());
        ASSERT_NE(db_, 0) << RbLastError();
        table_ = RbOpenTable(db_, "RDEX2");
        ASSERT_NE(table_, 0) << RbLastError();
    }
    void Close() {
        if (db_ != 0) {
            EXPECT_TRUE(RbCloseDatabase(db_)) << RbLastError();
            db_ = 0;
        }
    }
    void Reopen() {
        Close();
        Open();
    }

    const fs::path& dir() const { return tmp_.Path(); }

    void Insert(const std::string& assignments) {
        ASSERT_TRUE(RbInsertRecord(db_, table_, assignments)) << RbLastError() << "\n"
                                                              << assignments;
    }
    void InsertTitles(const std::vector<std::string>& titles) {
        for (const std::string& t : titles) {
            Insert("Title=^" + t + "^");
        }
    }

    // The values of one field over a table, first to last in its current order.
    std::vector<std::string> Column(RbTable table, const std::string& field) {
        std::vector<std::string> values;
        for (bool found = RbFirst(db_, table); found; found = RbNext(db_, table)) {
            values.push_back(RbGetText(db_, table, field));
        }
        return values;
    }
    std::vector<std::string> Column(const std::string& field) { return Column(table_, field); }

    std::vector<std::string> ColumnBackwards(RbTable table, const std::string& field) {
        std::vector<std::string> values;
        for (bool found = RbLast(db_, table); found; found = RbPrev(db_, table)) {
            values.push_back(RbGetText(db_, table, field));
        }
        return values;
    }

    // Titles of the rows a query derives.
    std::vector<std::string> Derive(const std::string& query) {
        if (!RbCreateDerivedTable(db_, "Reel2", "Result", query)) {
            ADD_FAILURE() << RbLastError() << "\n" << query;
            return {};
        }
        RbTable t = RbOpenTable(db_, "Result");
        EXPECT_TRUE(RbSetOrder(db_, t, "Title"));
        std::vector<std::string> titles = Column(t, "Title");
        EXPECT_TRUE(RbCloseTable(db_, t));
        return titles;
    }

    ScratchDir tmp_;
    RbDb db_ = 0;
    RbTable table_ = 0;
};

using Titles = std::vector<std::string>;

// Runs sql (one or more statements) on the SQLite file directly, without the engine.
void RunSqlOnFile(const fs::path& file, const std::string& sql);
// The text in the first column of the first row sql gives on the file; empty when none.
std::string QueryTextOnFile(const fs::path& file, const std::string& sql);
