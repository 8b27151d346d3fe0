/*
 * Gives tests a catalogue to work on, either opened directly through the engine or set up as the
 * program's own database. The fixture first makes a scratch directory the program directory,
 * copies the schema into it and then opens the database through core; its destructor closes it
 * before the directory goes. The row helpers walk a table with RbFirst and RbNext, and the counter
 * helpers read and patch the first four bytes of a file.
 */
#include "tests/support/Catalogue.h"

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/IntlSettings.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

RbDb OpenCatalogue(const fs::path& dir) {
    const RbDb db = RbOpenDatabase(VideoDbName, 0);
    if (db == 0) {
        return 0;
    }
    // The catalogue is opened only once attaching has succeeded; a failure of either step closes
    // the database, so the caller has no handle to release.
    if (!RbAttachCatalog(db, CatalogName, (dir / SchemaFileName).string()) ||
        !RbOpenCatalog(db, CatalogName)) {
        (void)RbCloseDatabase(db); // the failure to open is what is reported
        return 0;
    }
    return db;
}

int CountRows(RbDb db, const std::string& table) {
    const RbTable t = RbOpenTable(db, table);
    if (t == 0) {
        return 0;
    }
    int n = 0;
    for (bool found = RbFirst(db, t); found; found = RbNext(db, t)) {
        ++n;
    }
    (void)RbCloseTable(db, t); // the count is read already
    return n;
}

std::vector<std::string> TitlesOf(RbDb db, RbTable table) {
    std::vector<std::string> titles;
    for (bool found = RbFirst(db, table); found; found = RbNext(db, table)) {
        titles.push_back(RbGetText(db, table, "Title"));
    }
    return titles;
}

std::vector<std::string> SearchResultTitles() {
    return TitlesOf(VideoData().videoDb, VideoData().searchTable);
}

std::optional<std::int32_t> ReadKeyCounter(const fs::path& file) {
    const std::string bytes = FileBytes(file);
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    // Starting at the highest byte puts byte 0 in the lowest place: 2C 01 00 00 gives 0x012C,
    // which is 300.
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    }
    return static_cast<std::int32_t>(value);
}

void WriteKeyCounter(const fs::path& file, std::int32_t value) {
    char bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    // Opening for both reading and writing keeps the existing contents, where output alone would
    // truncate the file. It also means the file must already exist.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes, 4);
}

// The base class has already made the directory here, so Path() is valid.
ScratchProgramDir::ScratchProgramDir() {
    SetProgramDir(Path());
}

ScratchProgramDir::~ScratchProgramDir() {
    SetProgramDir(fs::path());
}

// The schema has to be in place before the database is opened. If opening throws, this class's
// destructor does not run, but dir_ is still destroyed and resets the program directory.
CatalogueFixture::CatalogueFixture() {
    dir_.CopyShipped(SchemaFileName);
    SetDefaultConfiguration(Config());
    ResetIntlSettings();
    if (!OpenVideoDatabase()) {
        throw std::runtime_error("the video database does not open: " + RbLastError());
    }
}

// The body runs before dir_ is destroyed, so the database is closed while its directory is still
// there.
CatalogueFixture::~CatalogueFixture() {
    CloseVideoDatabase();
    ResetIntlSettings();
}

// A search that finds nothing still counts as made, and search mode is entered with it; other
// outcomes leave the mode alone.
bool EnterSearch(const std::string& query) {
    const SearchOutcome outcome = DeriveSearchResult(query);
    if (outcome != SearchOutcome::Found && outcome != SearchOutcome::NotFound) {
        return false;
    }
    EnterSearchMode();
    return true;
}

std::string AddVideo(const std::string& record) {
    return InsertVideo(record).key;
}
