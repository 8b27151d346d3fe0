#include "core/VideoDatabase.h"

#include "core/ProgramDir.h"
#include "core/Utilities.h"

#include <charconv>
#include <cstdio>
#include <fstream>

VideoDatabaseState& VideoData() {
    static VideoDatabaseState state;
    return state;
}

bool OpenVideoDatabase() {
    VideoDatabaseState& v = VideoData();
    const std::string schema = ProgramFile(SchemaFileName).string();
    v.videoDb = RbOpenDatabase(VideoDbName, 0);
    if (v.videoDb == 0) {
        return false;
    }
    if (!RbAttachCatalog(v.videoDb, CatalogName, schema) ||
        !RbOpenCatalog(v.videoDb, CatalogName) ||
        (v.videoTable = RbOpenTable(v.videoDb, VideoTableName)) == 0) {
        RbCloseDatabase(v.videoDb);
        v.videoDb = 0;
        return false;
    }
    RbSetOrder(v.videoDb, v.videoTable, TitleOrder);
    return true;
}

void CloseVideoDatabase() {
    VideoDatabaseState& v = VideoData();
    if (v.videoDb == 0) {
        return;
    }
    RbCloseTable(v.videoDb, v.videoTable);
    if (v.searchResultExists) {
        RbDropTable(v.videoDb, SearchTableName);
    }
    RbCloseDatabase(v.videoDb);
    v.videoDb = 0;
    v.videoTable = 0;
    v.searchTable = 0;
}

ResetKeyResult ResetKeyCounter() {
    VideoDatabaseState& v = VideoData();
    auto result = [&](ResetKeyResult r) {
        RbSetOrder(v.videoDb, v.videoTable, TitleOrder);
        return r;
    };
    RbSetOrder(v.videoDb, v.videoTable, KeyOrder);
    if (!RbLast(v.videoDb, v.videoTable)) {
        return result(ResetKeyResult::NoRecords);
    }
    const std::string text =
        TrimBlanks(RbGetText(v.videoDb, v.videoTable, "RDEXKey")).substr(0, 30);
    std::int32_t key = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return result(ResetKeyResult::NonNumericKey);
    }
    std::fstream file(ProgramFile(KeyCounterFileName),
                      std::ios::binary | std::ios::in | std::ios::out);
    if (!file) {
        return result(ResetKeyResult::NoCounterFile);
    }
    const auto u = static_cast<std::uint32_t>(key);
    const char bytes[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
    file.write(bytes, 4);
    file.close();
    return result(ResetKeyResult::Done);
}

void DeleteIndexFiles() {
    for (int i = 1; i <= 7; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "RDEX2%03d.NDX", i);
        DeleteFileQuietly(ProgramFile(name));
    }
}

RbTable BrowsedTable() {
    const VideoDatabaseState& v = VideoData();
    return v.searchMode ? v.searchTable : v.videoTable;
}

void ReopenTables() {
    VideoDatabaseState& v = VideoData();
    if (!v.searchMode) {
        return;
    }
    RbCloseTable(v.videoDb, v.searchTable);
    RbCloseTable(v.videoDb, v.videoTable);
    v.videoTable = RbOpenTable(v.videoDb, VideoTableName);
    RbSetOrder(v.videoDb, v.videoTable, TitleOrder);
    v.searchTable = RbOpenTable(v.videoDb, SearchTableName);
    RbSetOrder(v.videoDb, v.searchTable, TitleOrder);
}
