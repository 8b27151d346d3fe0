#pragma once

// The program's connection to the database engine: the database VIDEO with the catalogue Reel2,
// the video table RDEX2 and, while a search result is browsed, the derived table VidSrch.
//
// This file is the one owner and the one writer of that state: every reopen, derivation, mode
// change and write of a video goes through the calls below, and each tells the subscribers (the
// main window among them) that the tables were rebound or that the videos changed.

#include "core/FieldCatalogue.h"
#include "core/Notifier.h"
#include "platform/PrivateDirectory.h"
#include "relbase/Relbase.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr const char* VideoDbName = "VIDEO";
inline constexpr const char* CatalogName = "Reel2";
inline constexpr const char* SchemaFileName = "Reel2.SC";
inline constexpr const char* VideoTableName = "RDEX2";
inline constexpr const char* SearchTableName = "VidSrch";
inline constexpr const char* TitleOrder = "Title";
inline constexpr const char* KeyOrder = "RDEXKey";

struct VideoDatabaseState {
    RbDb videoDb = 0;
    RbTable videoTable = 0;
    RbTable searchTable = 0;
    bool searchMode = false;         // the grid shows VidSrch
    bool searchResultExists = false; // VidSrch was built and not yet dropped
};

// The one connection of the process, to read.
const VideoDatabaseState& VideoData();

// What the tables' owner announces: TablesRebound after the handles were replaced or the
// browsed table changed (a grid bound to the old handles must bind again), VideosChanged after
// a video was written or deleted (the shown page is read again).
enum class VideoTableChange { TablesRebound, VideosChanged };
using VideoTableNotifier = Notifier<VideoTableChange>;
// Every subscriber hears every change until its subscription is destroyed.
VideoTableNotifier::Subscription
SubscribeVideoTables(std::function<void(VideoTableChange)> listener);

// Opens VIDEO, attaches and opens Reel2 from ProgramDir and opens RDEX2 ordered by title, out of
// search mode. A replacement of the collection's files that a crash interrupted is completed (or
// undone) first (FinishReplacingFiles). The work file of the derived tables is VIDEO.URP in
// ProgramDir, or in workDir when one is given. False when any step fails (the database is closed
// again; VideoDatabaseError says why).
bool OpenVideoDatabase(const std::filesystem::path& workDir = {});
// Why the last OpenVideoDatabase failed, as the engine said; empty after one that succeeded.
const std::string& VideoDatabaseError();
// Closes RDEX2, drops VidSrch when it exists, closes the database.
void CloseVideoDatabase();

// For the tools: the video database opened (OpenVideoDatabase) for the object's lifetime and
// closed however the run ends. Its work file is in a private directory of its own, so that the
// search result a running program holds in the program directory's VIDEO.URP is never touched.
class VideoDatabaseOpen {
public:
    VideoDatabaseOpen()
        : workDir_("rv-work-"),
          open_(!workDir_.Path().empty() && OpenVideoDatabase(workDir_.Path())) {}
    ~VideoDatabaseOpen() {
        if (open_) {
            CloseVideoDatabase();
        }
    }
    VideoDatabaseOpen(const VideoDatabaseOpen&) = delete;
    VideoDatabaseOpen& operator=(const VideoDatabaseOpen&) = delete;

    bool IsOpen() const { return open_; }
    // Why the database could not be opened.
    std::string Error() const {
        return workDir_.Path().empty() ? workDir_.Error() : VideoDatabaseError();
    }

private:
    PrivateDirectory workDir_;
    bool open_;
};

// Closes and opens RDEX2 again, ordered by title; in search mode VidSrch too.
void ReopenVideoTable();

// Tells the subscribers TablesRebound without changing a handle: a grid binds to the browsed
// table again and shows its first page.
void RebindVideoTables();

// The table the grid shows: VidSrch in search mode, else RDEX2.
RbTable BrowsedTable();

// A handle of its own on the browsed table, ordered by title, for a reader that must not move
// the grid's current record; closed with the object. Table() is 0 when it could not be opened.
class BrowsedTableReader {
public:
    BrowsedTableReader();
    ~BrowsedTableReader();
    BrowsedTableReader(const BrowsedTableReader&) = delete;
    BrowsedTableReader& operator=(const BrowsedTableReader&) = delete;

    RbTable Table() const { return table_; }

private:
    RbTable table_ = 0;
};

enum class SearchOutcome {
    NoCriteria,   // nothing to search for; the database was not touched
    Found,        // VidSrch holds at least one video; its first is current
    NotFound,     // VidSrch was built and is empty
    CreateFailed, // TempSrch or VidSrch could not be derived
    OpenFailed,   // TempSrch or VidSrch could not be opened
};

// Derives the search result VidSrch: RDEX2 is opened again; an earlier VidSrch is dropped;
// VidSrch is derived from query (with second, from the table TempSrch that query then derives),
// opened, ordered by title and moved to its first video. After a failure no derived table of
// the search is left. The browsed table is not changed: EnterSearchMode shows the result.
SearchOutcome DeriveSearchResult(std::string_view query, std::string_view second = {});
// The name of the intermediate table of a two-step search.
inline constexpr const char* TempSearchTableName = "TempSrch";

// Browses the search result (which must exist) or, again, the whole of RDEX2.
void EnterSearchMode();
void EndSearchMode();

// Makes the video with the key the current record of table; false when it holds none.
bool LocateVideoByKey(RbTable table, std::string_view key);

// A video of RDEX2, found again by its bookmark.
struct StoredVideo {
    RbBookmark bookmark = 0;
    std::string key; // RDEXKey
};
// The browsed table's current video (the grid synchronised it) made the current record of
// RDEX2, in search mode by locating its key there. Nothing when RDEX2 no longer holds it.
std::optional<StoredVideo> FindCurrentVideo();

struct SaveResult {
    bool saved = false;
    std::string key;   // the RDEXKey of the video written
    std::string error; // why nothing was written
};
// Inserts a new video from a record assignment string; it gets the next key.
SaveResult InsertVideo(std::string_view record);
// The fields of a video by field number (field f at f - 1), as they are stored: texts as a
// record assignment string carries them (StoredText), ListPrice a number.
using VideoFields = std::array<std::string, FieldCount>;

// Inserts the videos next gives as one transaction: next(fields, error) fills fields with a
// video's values and returns true, or returns false after the last one, setting error when the
// next could not be read. Either every video given is in RDEX2 afterwards, or, when one is
// refused, the reading fails or the commit fails, none is (the result says why). The tables are
// rebound afterwards either way.
struct BatchResult {
    bool saved = false;
    int count = 0;     // the videos inserted before the end or the failure
    std::string error; // why none was inserted
};
BatchResult
InsertVideoBatch(const std::function<bool(VideoFields& fields, std::string& error)>& next);

// A note kept in RDEX2's file with its videos (RbGetNote): empty when there is none.
std::string VideoTableNote(std::string_view name);
// Stores the note, or removes it when value is empty (RbSetNote); false, with RbLastError, when
// it cannot. Stored while InsertVideoBatch's next runs, it is part of the batch: committed with
// its videos or not at all.
bool SetVideoTableNote(std::string_view name, std::string_view value);

// Inserts many videos as InsertVideo does, as one engine batch committed every CommitInterval
// (a bulk load: the order indexes are built once, when it is finished), so that a kill or a
// power cut loses at most the rows of the part under way: the videos before it stay, with
// consecutive keys. The subscribers hear VideosChanged once, when the batch is finished, and only
// when a video was stored. Only one batch is open at a time.
class VideoBatch {
public:
    static constexpr std::chrono::milliseconds CommitInterval{500};

    VideoBatch() = default;
    // Finishes the batch.
    ~VideoBatch();
    VideoBatch(const VideoBatch&) = delete;
    VideoBatch& operator=(const VideoBatch&) = delete;

    // Inserts a new video from a record assignment string; saved is false and error says why
    // when the engine refused it. After a failed commit nothing more is inserted.
    SaveResult Insert(std::string_view record);
    // Commits the rows under way and tells the subscribers; false when a commit failed (Error()).
    bool Finish();
    // The videos committed so far.
    std::int64_t Stored() const { return stored_; }
    const std::string& Error() const { return error_; }

private:
    // Commits the videos inserted since the last commit; at the end the batch too.
    bool Commit(bool end);

    bool open_ = false;
    bool finished_ = false;
    int pending_ = 0;
    std::chrono::steady_clock::time_point lastCommit_;
    std::int64_t stored_ = 0;
    std::string error_;
};

// Rewrites the video found again by its bookmark (it keeps its key), in search mode its row of
// the search result as well. Nothing is written when the video is gone.
SaveResult RewriteVideo(const StoredVideo& video, std::string_view record);
// Deletes the browsed table's current video from RDEX2 and, in search mode, from the search
// result as well. Nothing is deleted when RDEX2 no longer holds it or the engine refuses.
struct DeleteOutcome {
    enum Kind { Deleted, Gone, Failed } kind;
    std::string error; // why the engine refused
};
DeleteOutcome DeleteCurrentVideo();

// True when RDEX2 holds at least one video; no current record moves.
bool HasVideos();

// A video as the user tells videos apart: its title and its media number.
struct TitleAndMedia {
    std::string title;
    std::string mediaNum;
};
// How many of videos RDEX2 holds with exactly that title and media number: one seek in title
// order each, on a handle of its own, so that no current record moves.
int CountStoredVideos(std::span<const TitleAndMedia> videos);

// Removes the deleted videos for good; the tables are opened again.
bool PackVideoTable();

// Closes the database, deletes the index files RDEX2001.NDX to RDEX2007.NDX and opens it again,
// out of search mode; false when it cannot be opened again (it is then closed).
bool RebuildVideoIndexes();

// Closes the database, runs whileClosed (which may change its files) and opens it again, out of
// search mode, telling the subscribers TablesRebound; false when it cannot be opened again (it
// is then closed).
bool ReopenVideoDatabase(const std::function<void()>& whileClosed);

enum class ResetKeyResult { Done, NoRecords, NonNumericKey, NoCounterFile };
// Rewrites the key counter to the highest key in use; the tables are opened again after.
ResetKeyResult ResetKeyCounter();
