#include "core/VideoDatabase.h"

#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/Utilities.h"
#include "platform/FileSetReplace.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// The longest condition the locate by key is given.
constexpr std::size_t KeyConditionChars = 80;

VideoDatabaseState state;
VideoTableNotifier& Changes() {
    static VideoTableNotifier changes;
    return changes;
}
std::string openError; // why the last OpenVideoDatabase failed

void TablesRebound() {
    Changes().Announce(VideoTableChange::TablesRebound);
}

void VideosChanged() {
    Changes().Announce(VideoTableChange::VideosChanged);
}

// Closing a handle or dropping a table fails only when it is gone already, which is what the
// callers want; nothing is left to do about it.
void CloseQuietly(RbTable table) {
    (void)RbCloseTable(state.videoDb, table);
}

void DropQuietly(std::string_view name) {
    (void)RbDropTable(state.videoDb, name);
}

// Every table of the catalogue and every result derived from RDEX2 has the Title order; on a
// handle that failed to open the grid shows nothing, whatever the order.
void OrderByTitle(RbTable table) {
    (void)RbSetOrder(state.videoDb, table, TitleOrder);
}

std::string CurrentKey(RbTable table) {
    return RbGetText(state.videoDb, table, KeyFieldName);
}

// Closes and opens RDEX2 again, ordered by title, without telling anyone.
void ReopenRdex2() {
    CloseQuietly(state.videoTable);
    state.videoTable = RbOpenTable(state.videoDb, VideoTableName);
    OrderByTitle(state.videoTable);
}

// Closes the search result's handle and drops the table, when they exist.
void DropSearchResult() {
    if (state.searchTable != 0) {
        CloseQuietly(state.searchTable);
        state.searchTable = 0;
    }
    if (state.searchResultExists) {
        DropQuietly(SearchTableName);
        state.searchResultExists = false;
    }
}

// Derives name from query and opens it; 0 (and no table left) when either step fails.
std::optional<RbTable> DeriveAndOpen(const char* name, std::string_view query,
                                     SearchOutcome& failure) {
    if (!RbCreateDerivedTable(state.videoDb, CatalogName, name, query)) {
        failure = SearchOutcome::CreateFailed;
        return std::nullopt;
    }
    const RbTable table = RbOpenTable(state.videoDb, name);
    if (table == 0) {
        DropQuietly(name);
        failure = SearchOutcome::OpenFailed;
        return std::nullopt;
    }
    return table;
}

void DeleteIndexFiles() {
    for (int i = 1; i <= 7; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "RDEX2%03d.NDX", i);
        DeleteFileQuietly(ProgramFile(name));
    }
}

} // namespace

const VideoDatabaseState& VideoData() {
    return state;
}

VideoTableNotifier::Subscription
SubscribeVideoTables(std::function<void(VideoTableChange)> listener) {
    return Changes().Subscribe(std::move(listener));
}

bool OpenVideoDatabase(const std::filesystem::path& workDir) {
    FinishReplacingFiles(ProgramDir());
    const std::string schema = ProgramFile(SchemaFileName).string();
    state = {};
    openError.clear();
    state.videoDb = RbOpenDatabase(VideoDbName, 0);
    if (state.videoDb == 0) {
        openError = RbLastError();
        return false;
    }
    if ((!workDir.empty() && !RbSetWorkDirectory(state.videoDb, workDir.string())) ||
        !RbAttachCatalog(state.videoDb, CatalogName, schema) ||
        !RbOpenCatalog(state.videoDb, CatalogName) ||
        (state.videoTable = RbOpenTable(state.videoDb, VideoTableName)) == 0) {
        // The failure to open is what is reported; closing clears the engine's last error.
        openError = RbLastError();
        (void)RbCloseDatabase(state.videoDb);
        state = {};
        return false;
    }
    OrderByTitle(state.videoTable);
    return true;
}

const std::string& VideoDatabaseError() {
    return openError;
}

void CloseVideoDatabase() {
    if (state.videoDb == 0) {
        return;
    }
    CloseQuietly(state.videoTable);
    DropSearchResult();
    (void)RbCloseDatabase(state.videoDb); // every write was durable when it returned
    state = {};
}

void ReopenVideoTable() {
    ReopenRdex2();
    if (state.searchMode) {
        CloseQuietly(state.searchTable);
        state.searchTable = RbOpenTable(state.videoDb, SearchTableName);
        OrderByTitle(state.searchTable);
    }
    TablesRebound();
}

void RebindVideoTables() {
    TablesRebound();
}

RbTable BrowsedTable() {
    return state.searchMode ? state.searchTable : state.videoTable;
}

BrowsedTableReader::BrowsedTableReader()
    : table_(RbOpenTable(state.videoDb, state.searchMode ? SearchTableName : VideoTableName)) {
    OrderByTitle(table_);
}

BrowsedTableReader::~BrowsedTableReader() {
    if (table_ != 0) {
        CloseQuietly(table_);
    }
}

SearchOutcome DeriveSearchResult(std::string_view query, std::string_view second) {
    // The grid may be browsing the handles replaced here: it binds again, out of search mode,
    // whatever the outcome; EnterSearchMode then shows a result that was found.
    ReopenRdex2();
    DropSearchResult();
    state.searchMode = false;
    TablesRebound();

    SearchOutcome failure = SearchOutcome::CreateFailed;
    const bool twoSteps = !second.empty();
    std::optional<RbTable> table =
        DeriveAndOpen(twoSteps ? TempSearchTableName : SearchTableName, query, failure);
    if (table && twoSteps) {
        CloseQuietly(*table);
        table = DeriveAndOpen(SearchTableName, second, failure);
        DropQuietly(TempSearchTableName);
    }
    if (!table) {
        return failure;
    }
    state.searchTable = *table;
    state.searchResultExists = true;
    OrderByTitle(state.searchTable);
    return RbFirst(state.videoDb, state.searchTable) ? SearchOutcome::Found
                                                     : SearchOutcome::NotFound;
}

void EnterSearchMode() {
    state.searchMode = state.searchResultExists && state.searchTable != 0;
    TablesRebound();
}

void EndSearchMode() {
    state.searchMode = false;
    TablesRebound();
}

bool LocateVideoByKey(RbTable table, std::string_view key) {
    const std::string condition = std::string(KeyFieldName) + "=" + std::string(key);
    return RbLocate(state.videoDb, table, condition.substr(0, KeyConditionChars));
}

std::optional<StoredVideo> FindCurrentVideo() {
    if (state.searchMode) {
        const std::string key = CurrentKey(state.searchTable);
        if (key.empty() || !LocateVideoByKey(state.videoTable, key)) {
            return std::nullopt;
        }
    }
    StoredVideo video{RbGetBookmark(state.videoDb, state.videoTable), CurrentKey(state.videoTable)};
    if (video.bookmark == 0) {
        return std::nullopt;
    }
    return video;
}

SaveResult InsertVideo(std::string_view record) {
    SaveResult result;
    result.saved = RbInsertRecord(state.videoDb, state.videoTable, record);
    if (!result.saved) {
        result.error = RbLastError();
        return result;
    }
    result.key = CurrentKey(state.videoTable);
    VideosChanged();
    return result;
}

BatchResult
InsertVideoBatch(const std::function<bool(VideoFields& fields, std::string& error)>& next) {
    BatchResult result;
    // Where each field goes among the table's values, looked up once.
    std::array<std::size_t, FieldCount> place{};
    for (int field = 1; field <= FieldCount; ++field) {
        const int position = RbFieldPosition(state.videoDb, state.videoTable, FieldNames[field]);
        if (position <= 0) {
            result.error = RbLastError();
            return result;
        }
        place[static_cast<std::size_t>(field - 1)] = static_cast<std::size_t>(position - 1);
    }
    if (!RbBeginBatch(state.videoDb)) {
        result.error = RbLastError();
        return result;
    }
    VideoFields fields;
    std::vector<std::string> values(FieldCount);
    while (next(fields, result.error)) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            values[place[f]].swap(fields[f]);
        }
        if (!RbInsertValues(state.videoDb, state.videoTable, values)) {
            result.error = RbLastError();
            break;
        }
        ++result.count;
    }
    if (result.error.empty()) {
        result.saved = RbEndBatch(state.videoDb);
        if (!result.saved) {
            result.error = RbLastError();
        }
    } else {
        (void)RbCancelBatch(state.videoDb); // the batch is running, so this cannot fail
    }
    ReopenVideoTable();
    return result;
}

std::string VideoTableNote(std::string_view name) {
    return RbGetNote(state.videoDb, state.videoTable, name);
}

bool SetVideoTableNote(std::string_view name, std::string_view value) {
    return RbSetNote(state.videoDb, state.videoTable, name, value);
}

VideoBatch::~VideoBatch() {
    (void)Finish(); // a failure is in Error() for whoever asks
}

SaveResult VideoBatch::Insert(std::string_view record) {
    SaveResult result;
    if (finished_ || !error_.empty()) {
        result.error = error_.empty() ? "the batch is finished" : error_;
        return result;
    }
    if (!open_) {
        if (!RbBeginBatch(state.videoDb)) {
            result.error = error_ = RbLastError();
            return result;
        }
        open_ = true;
        lastCommit_ = std::chrono::steady_clock::now();
    }
    result.saved = RbInsertRecord(state.videoDb, state.videoTable, record);
    if (!result.saved) {
        result.error = RbLastError();
        return result;
    }
    ++pending_;
    if (std::chrono::steady_clock::now() - lastCommit_ >= CommitInterval && !Commit(false)) {
        result.saved = false;
        result.error = error_;
    }
    return result;
}

bool VideoBatch::Commit(bool end) {
    const bool committed = end ? RbEndBatch(state.videoDb) : RbCommitBatch(state.videoDb);
    lastCommit_ = std::chrono::steady_clock::now();
    if (!committed) {
        // The engine ended the batch: the videos since the last commit are gone.
        open_ = false;
        error_ = RbLastError();
        pending_ = 0;
        return false;
    }
    open_ = !end;
    stored_ += pending_;
    pending_ = 0;
    return true;
}

bool VideoBatch::Finish() {
    if (finished_) {
        return error_.empty();
    }
    finished_ = true;
    const bool committed = !open_ || Commit(true);
    if (stored_ > 0) {
        VideosChanged();
    }
    return committed && error_.empty();
}

SaveResult RewriteVideo(const StoredVideo& video, std::string_view record) {
    SaveResult result;
    if (!RbGotoBookmark(state.videoDb, state.videoTable, video.bookmark)) {
        result.error = "the video is no longer in the database";
        return result;
    }
    result.saved = RbUpdateCurrent(state.videoDb, state.videoTable, record);
    if (!result.saved) {
        result.error = RbLastError();
        return result;
    }
    result.key = CurrentKey(state.videoTable);
    // The search result shown keeps in step: its row of the rewritten video is rewritten too.
    if (state.searchMode && LocateVideoByKey(state.searchTable, result.key)) {
        // A result row that cannot be rewritten only shows the old values until the next
        // search; the video itself was saved.
        (void)RbUpdateCurrent(state.videoDb, state.searchTable, record);
    }
    VideosChanged();
    return result;
}

DeleteOutcome DeleteCurrentVideo() {
    bool found = RbGetBookmark(state.videoDb, BrowsedTable()) != 0;
    if (found && state.searchMode) {
        found = LocateVideoByKey(state.videoTable, CurrentKey(state.searchTable));
    }
    if (!found) {
        return {DeleteOutcome::Gone, {}};
    }
    if (!RbDeleteCurrent(state.videoDb, state.videoTable)) {
        return {DeleteOutcome::Failed, RbLastError()};
    }
    // The result's row goes too, so the grid shows the change at once; a row that cannot be
    // marked only stays visible until the next search.
    if (state.searchMode) {
        (void)RbDeleteCurrent(state.videoDb, state.searchTable);
    }
    VideosChanged();
    return {DeleteOutcome::Deleted, {}};
}

bool HasVideos() {
    const RbBookmark current = RbGetBookmark(state.videoDb, state.videoTable);
    const bool any = RbFirst(state.videoDb, state.videoTable);
    // The row that was current is there still: HasVideos deletes nothing.
    if (current != 0) {
        (void)RbGotoBookmark(state.videoDb, state.videoTable, current);
    }
    return any;
}

int CountStoredVideos(std::span<const TitleAndMedia> videos) {
    const RbDb db = state.videoDb;
    const RbTable table = RbOpenTable(db, VideoTableName);
    if (table == 0) {
        return 0;
    }
    OrderByTitle(table);
    const std::string_view title = FieldNames[VideoField::Title];
    const std::string_view mediaNum = FieldNames[VideoField::MediaNum];
    int count = 0;
    for (const TitleAndMedia& video : videos) {
        // The titles equal without regard to case stand together from the seek on.
        for (bool found = !video.title.empty() && RbSeekPrefix(db, table, video.title);
             found && RbCompareNoCase(RbGetText(db, table, title), video.title) == 0;
             found = RbNext(db, table)) {
            if (RbGetText(db, table, title) == video.title &&
                RbGetText(db, table, mediaNum) == video.mediaNum) {
                ++count;
                break;
            }
        }
    }
    CloseQuietly(table);
    return count;
}

bool PackVideoTable() {
    const bool packed = RbPackTable(state.videoDb, state.videoTable);
    ReopenVideoTable();
    return packed;
}

bool RebuildVideoIndexes() {
    return ReopenVideoDatabase(DeleteIndexFiles);
}

bool ReopenVideoDatabase(const std::function<void()>& whileClosed) {
    CloseVideoDatabase();
    whileClosed();
    if (!OpenVideoDatabase()) {
        return false;
    }
    TablesRebound();
    return true;
}

ResetKeyResult ResetKeyCounter() {
    auto result = [](ResetKeyResult r) {
        ReopenVideoTable();
        return r;
    };
    if (!RbSetOrder(state.videoDb, state.videoTable, KeyOrder) ||
        !RbLast(state.videoDb, state.videoTable)) {
        return result(ResetKeyResult::NoRecords);
    }
    const std::string text = TrimBlanks(CurrentKey(state.videoTable)).substr(0, 30);
    std::int32_t key = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return result(ResetKeyResult::NonNumericKey);
    }
    if (!RbSetKeyCounter(state.videoDb, state.videoTable, key)) {
        return result(ResetKeyResult::NoCounterFile);
    }
    return result(ResetKeyResult::Done);
}
