#pragma once

// Catalogues of the shipped schema in scratch directories: opened through the engine, or made the
// program's video database through core; counting rows and reading the key counter.

#include "relbase/Relbase.h"
#include "tests/support/Files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Opens the database VIDEO with the catalogue Reel2 of dir/Reel2.SC through the engine; 0 when a
// step fails (RbLastError says why; the database is closed again).
RbDb OpenCatalogue(const std::filesystem::path& dir);

// The unmarked rows of table, counted through a handle of its own, so that the table's other
// handles keep their current rows; 0 for a table that does not exist.
int CountRows(RbDb db, const std::string& table);
// The titles of table's rows from the first to the last in its order, read through the handle
// given (its current row moves).
std::vector<std::string> TitlesOf(RbDb db, RbTable table);
// The titles of the program's search result (VidSrch) in its order, as its grid reads them.
std::vector<std::string> SearchResultTitles();

// The key counter in bytes 0-3 of a counter file (<table>.DBB), little-endian; nullopt when the
// file is shorter.
std::optional<std::int32_t> ReadKeyCounter(const std::filesystem::path& file);
// Overwrites bytes 0-3 of a counter file with value, leaving the rest as it is.
void WriteKeyCounter(const std::filesystem::path& file, std::int32_t value);

// A scratch directory made the program directory (ProgramDir) for its lifetime.
class ScratchProgramDir : public ScratchDir {
public:
    ScratchProgramDir();
    ~ScratchProgramDir();
};

// A scratch program directory holding the shipped schema, with the default settings and national
// formats and the video database opened through OpenVideoDatabase (throws when it cannot be
// opened). At the end the database is closed and that state reset.
class CatalogueFixture {
public:
    CatalogueFixture();
    ~CatalogueFixture();
    CatalogueFixture(const CatalogueFixture&) = delete;
    CatalogueFixture& operator=(const CatalogueFixture&) = delete;

    const ScratchDir& Dir() const { return dir_; }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    ScratchProgramDir dir_;
};

// Inserts a video as the program does (InsertVideo) and returns its key; empty when the engine
// refused the record.
std::string AddVideo(const std::string& record);

// The search result of query (as the search window derives it), shown in search mode; false
// when it could not be made.
bool EnterSearch(const std::string& query);
