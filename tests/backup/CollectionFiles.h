#pragma once

// Collections for the backup tests: filled in the program directory through the program's own
// writers, and read back as the user would see them, file by file.

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "editing/PickLists.h"
#include "relbase/Relbase.h"
#include "reports/ReportDefinitions.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The collection's files by name: each file's bytes, but for the video table's data file the
// text of its rows (every field, in key order), which is what a copy of it must keep; files the
// collection does not have are absent. The database must be open.
using CollectionSnapshot = std::map<std::string, std::string>;

inline CollectionSnapshot TakeSnapshot() {
    CollectionSnapshot snapshot;
    const std::vector<std::string> table =
        RbTableFiles(VideoData().videoDb, VideoData().videoTable);
    const RbDb db = VideoData().videoDb;
    for (const std::string& name :
         {std::string(SchemaFileName), table[0], table[3], std::string(ConfigurationFileName),
          std::string(ReportFileName), std::string("CATEGORY.LST"), std::string("PERSRATE.LST"),
          std::string("RATING.LST"), std::string("OSCAR.LST")}) {
        if (name == table[0]) {
            std::string rows;
            const RbTable t = RbOpenTable(db, VideoTableName);
            (void)RbSetOrder(db, t, KeyOrder);
            for (bool found = RbFirst(db, t); found; found = RbNext(db, t)) {
                rows += RbGetText(db, t, KeyFieldName);
                for (int field = 1; field <= FieldCount; ++field) {
                    rows += "|" + RbGetText(db, t, FieldNames[field]);
                }
                rows += "\n";
            }
            (void)RbCloseTable(db, t);
            snapshot[name] = rows;
        } else if (std::filesystem::exists(ProgramFile(name))) {
            snapshot[name] = FileBytes(ProgramFile(name));
        }
    }
    for (const std::string& index : std::vector<std::string>(table.begin() + 4, table.end())) {
        snapshot[index] = FileBytes(ProgramFile(index));
    }
    return snapshot;
}

// Fills the open collection: videos titled after tag, settings, a report and pick lists of its
// own, so that two tags give collections that differ in every file but the schema and the index
// files.
inline void FillCollection(const std::string& tag, int videos, int rowsPerPage) {
    VideoBatch batch;
    for (int i = 1; i <= videos; ++i) {
        (void)batch.Insert("Title=^" + tag + " " + std::to_string(i) + "^,Category=^" + tag +
                           "^,MediaNum=^T" + std::to_string(i) + "^,Description=^A video of " +
                           tag + "^");
    }
    (void)batch.Finish();
    Config().rowsPerPage = static_cast<std::int16_t>(rowsPerPage);
    WriteConfiguration();
    EnsureReportDefinitions();
    ReportDefinition report;
    InitBlankReport(report);
    report.name = tag + " report";
    SaveReportDefinition(0, report);
    for (PickListId id : {PickListId::Category, PickListId::PersonalRating, PickListId::Rating,
                          PickListId::Oscar}) {
        WritePickListFile(PickLists(id), {tag + " first", tag + " second"});
    }
    LoadPickLists();
}
