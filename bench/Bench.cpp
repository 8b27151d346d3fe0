// reel_bench [benchmark flags] DIR...: the engine's speed over catalogues written by
// reel_bench_generate, each beside the same work done through SQLite's C API on the same rows
// (DIR/videos.sqlite, which bench/run loads with sqlite3: a table with the same columns and the
// same indexes, texts compared with NOCASE) in the same process with the engine's settings, with
// statements prepared once. Without DIR arguments the directories come from REEL_BENCH_DIR
// (several joined by ":"). Each benchmark's name ends with its directory's name (bench/run names
// them by the number of videos); the same work through SQLite is named with "Anchor/" in front.
//
// GridPage/start|middle|end   one page of the browse grid in Title order: the move to the page's
//                             first row by a bookmark, 49 RbNext, 14 fields read from each row;
//                             SQLite: SELECT of the 14 fields WHERE (Title, rid) > the row
//                             before the page ORDER BY Title, rid LIMIT 50, each text copied out
// LikeSearch                  RbCreateDerivedTable "RDEX2 RESTRICT (Title ~ ^*love*^)", dropped;
//                             SQLite: CREATE TABLE AS SELECT * ... WHERE Title LIKE '%love%',
//                             DROP TABLE
// OrderedRead                 a derived table of every row, ordered by Category + Title and read
//                             from first to last (4 fields a row), dropped; SQLite: SELECT of the
//                             4 fields ORDER BY Category, Title, rid over the same index
// SearchTitle, SearchActors   from the search window's Ok to the first page shown: the search's
//                             engine work (ExecuteSearch: RDEX2 opened again, the previous VidSrch
//                             dropped, VidSrch derived, through TempSrch for two actors, and
//                             ordered by title) and the grid's first page of the result; by the
//                             title "love", and by the actors "Harrison" and "Smith"; SQLite: the
//                             same tables made with CREATE TABLE AS SELECT ... LIKE, the result
//                             indexed by Title, its first 50 rows read in Title order

#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"
#include "search/SearchQuery.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPageRows = 50;

constexpr std::array<std::string_view, 14> kGridFields = {
    "RDEXKey", "Title",    "Year",    "Category", "Rating",   "PersonalRate", "Star1",
    "Star2",   "Director", "RunTime", "Format",   "MediaNum", "ListPrice",    "Description"};

constexpr std::array<std::string_view, 4> kReportFields = {"Title", "Category", "Year", "Director"};

constexpr const char* kPageNames[] = {"start", "middle", "end"};

// One open catalogue, its table in Title order and the first rows of the pages to read.
class Catalogue {
public:
    Catalogue() = default;
    ~Catalogue() {
        if (db_ != 0) {
            (void)RbCloseDatabase(db_); // the work is done or failed already
        }
    }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    bool Open(const fs::path& dir);

    fs::path dir_;
    RbDb db_ = 0;
    RbTable table_ = 0;
    long rows_ = 0;
    std::array<RbBookmark, 3> pages_{};
    std::string error_;

private:
    bool Fail(std::string_view what) {
        error_ = std::string(what) + ": " + RbLastError();
        return false;
    }
};

bool Catalogue::Open(const fs::path& dir) {
    dir_ = dir;
    db_ = RbOpenDatabase("VIDEO");
    if (db_ == 0) {
        return Fail("cannot open the database");
    }
    if (!RbAttachCatalog(db_, "Reel2", (dir / "Reel2.SC").string()) ||
        !RbOpenCatalog(db_, "Reel2")) {
        return Fail("cannot open the catalogue in " + dir.string());
    }
    table_ = RbOpenTable(db_, "RDEX2");
    if (table_ == 0) {
        return Fail("cannot open RDEX2");
    }
    // The generator numbers the videos 1..N, so the last key is the number of rows.
    if (!RbSetOrder(db_, table_, "RDEXKey") || !RbLast(db_, table_)) {
        return Fail("the catalogue in " + dir.string() + " is empty");
    }
    rows_ = static_cast<long>(RbGetNumber(db_, table_, "RDEXKey"));
    if (rows_ < kPageRows || !RbSetOrder(db_, table_, "Title")) {
        return Fail("the catalogue in " + dir.string() + " holds fewer than 50 videos");
    }
    // The start page begins at the first row, the middle page at row N/2 and the end page 49
    // rows before the last.
    if (!RbFirst(db_, table_)) {
        return Fail("cannot move to the first video");
    }
    pages_[0] = RbGetBookmark(db_, table_);
    for (long i = 0; i < rows_ / 2; ++i) {
        if (!RbNext(db_, table_)) {
            return Fail("cannot move to the middle video");
        }
    }
    pages_[1] = RbGetBookmark(db_, table_);
    if (!RbLast(db_, table_)) {
        return Fail("cannot move to the last video");
    }
    for (int i = 1; i < kPageRows; ++i) {
        if (!RbPrev(db_, table_)) {
            return Fail("cannot move to the last page");
        }
    }
    pages_[2] = RbGetBookmark(db_, table_);
    return true;
}

// The same rows in DIR/videos.sqlite through SQLite's C API, on a connection set up as the engine
// sets up its own (the table file's settings, a work file for the tables made), with every
// statement prepared once.
class Anchor {
public:
    Anchor() = default;
    ~Anchor() {
        for (sqlite3_stmt* stmt : statements_) {
            sqlite3_finalize(stmt);
        }
        sqlite3_close(conn_);
    }
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;

    bool Open(const fs::path& dir);
    // The statement for sql, prepared on the first call; nullptr (with Error()) when it fails.
    sqlite3_stmt* Statement(const std::string& sql);
    // Runs a statement that returns no rows; false (with Error()) when it fails.
    bool Run(sqlite3_stmt* stmt);
    std::string Error() const { return sqlite3_errmsg(conn_); }

    // The Title and rid of the row before the one at offset in Title order.
    std::pair<std::string, std::int64_t> RowBefore(long offset);

private:
    sqlite3* conn_ = nullptr;
    std::map<std::string, sqlite3_stmt*> byText_;
    std::vector<sqlite3_stmt*> statements_;
};

bool Anchor::Open(const fs::path& dir) {
    const fs::path file = dir / "videos.sqlite";
    if (!fs::exists(file) ||
        sqlite3_open_v2(file.c_str(), &conn_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        return false;
    }
    const std::string work = (dir / "anchor-work.sqlite").string();
    std::error_code ec;
    fs::remove(work, ec);
    // The engine's settings: relbase/SqliteCalls.cpp (the connection) and relbase/Tables.cpp.
    for (const std::string& sql :
         {std::string("PRAGMA temp_store = MEMORY"), std::string("PRAGMA wal_autocheckpoint = 16"),
          std::string("PRAGMA journal_mode = WAL"), std::string("PRAGMA synchronous = FULL"),
          std::string("PRAGMA journal_size_limit = 65536"),
          std::string("PRAGMA cache_size = -65536"), std::string("PRAGMA mmap_size = 1073741824"),
          "ATTACH DATABASE '" + work + "' AS work",
          std::string("PRAGMA work.journal_mode = DELETE"),
          std::string("PRAGMA work.synchronous = OFF"),
          std::string("PRAGMA work.cache_size = -65536"),
          std::string("PRAGMA work.mmap_size = 1073741824")}) {
        if (sqlite3_exec(conn_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

sqlite3_stmt* Anchor::Statement(const std::string& sql) {
    if (auto it = byText_.find(sql); it != byText_.end()) {
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(conn_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
        return nullptr;
    }
    statements_.push_back(stmt);
    byText_.emplace(sql, stmt);
    return stmt;
}

bool Anchor::Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::pair<std::string, std::int64_t> Anchor::RowBefore(long offset) {
    if (offset == 0) {
        return {"", 0};
    }
    sqlite3_stmt* stmt = Statement("SELECT Title, rid FROM videos ORDER BY Title, rid LIMIT 1 "
                                   "OFFSET ?");
    std::pair<std::string, std::int64_t> row;
    sqlite3_bind_int64(stmt, 1, offset - 1);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        row = {reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
               sqlite3_column_int64(stmt, 1)};
    }
    sqlite3_reset(stmt);
    return row;
}

// The rid and the grid's 14 fields, as the anchors select them.
constexpr const char* kGridColumns = "rid, RDEXKey, Title, Year, Category, Rating, PersonalRate, "
                                     "Star1, Star2, Director, RunTime, Format, MediaNum, "
                                     "ListPrice, Description";

// Steps stmt to its end, each column of each row copied out as a text into strings kept from
// row to row, as the engine's reads of a row's fields give them; the number of rows.
long CopyRows(sqlite3_stmt* stmt, std::size_t& bytes) {
    long rows = 0;
    const int columns = sqlite3_column_count(stmt);
    std::vector<std::string> texts(static_cast<std::size_t>(columns));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            std::string& copy = texts[static_cast<std::size_t>(c)];
            copy.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
            bytes += copy.size();
        }
    }
    sqlite3_reset(stmt);
    return rows;
}

void Skip(benchmark::State& state, std::string_view what) {
    const std::string message = std::string(what) + ": " + RbLastError();
    state.SkipWithError(message.c_str());
}

// The positions of fields in a table, looked up once for it, as the grid and the reports do.
template <std::size_t N>
std::array<int, N> Positions(RbDb db, RbTable table,
                             const std::array<std::string_view, N>& fields) {
    std::array<int, N> positions{};
    for (std::size_t i = 0; i < N; ++i) {
        positions[i] = RbFieldPosition(db, table, fields[i]);
    }
    return positions;
}

// Reads the grid's page that starts at the current row: up to kPageRows rows, 14 fields each.
// Returns the number of rows read.
int ReadPage(RbDb db, RbTable table, std::size_t& bytes) {
    const auto positions = Positions(db, table, kGridFields);
    std::array<std::string, kGridFields.size()> texts;
    int rows = 0;
    do {
        ++rows;
        if (!RbGetTextsAt(db, table, positions, texts)) {
            return 0;
        }
        for (const std::string& text : texts) {
            bytes += text.size();
        }
    } while (rows < kPageRows && RbNext(db, table));
    return rows;
}

void GridPage(benchmark::State& state, const Catalogue& c, RbBookmark first) {
    for (auto _ : state) {
        if (!RbGotoBookmark(c.db_, c.table_, first)) {
            Skip(state, "RbGotoBookmark");
            break;
        }
        std::size_t bytes = 0;
        const bool complete = ReadPage(c.db_, c.table_, bytes) == kPageRows;
        benchmark::DoNotOptimize(bytes);
        if (!complete) {
            Skip(state, "RbNext");
            break;
        }
    }
}

void LikeSearch(benchmark::State& state, const Catalogue& c) {
    for (auto _ : state) {
        if (!RbCreateDerivedTable(c.db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title ~ ^*love*^)")) {
            Skip(state, "RbCreateDerivedTable");
            break;
        }
        if (!RbDropTable(c.db_, "VidSrch")) {
            Skip(state, "RbDropTable");
            break;
        }
    }
}

void OrderedRead(benchmark::State& state, const Catalogue& c) {
    for (auto _ : state) {
        if (!RbCreateDerivedTable(c.db_, "Reel2", "VidPrintTable", "RDEX2")) {
            Skip(state, "RbCreateDerivedTable");
            break;
        }
        const RbTable table = RbOpenTable(c.db_, "VidPrintTable");
        if (table == 0 || !RbSetOrder(c.db_, table, "Category + Title")) {
            Skip(state, "RbOpenTable/RbSetOrder");
            break;
        }
        long rows = 0;
        std::size_t bytes = 0;
        const auto positions = Positions(c.db_, table, kReportFields);
        std::array<std::string, kReportFields.size()> texts;
        for (bool found = RbFirst(c.db_, table); found; found = RbNext(c.db_, table)) {
            ++rows;
            if (RbGetTextsAt(c.db_, table, positions, texts)) {
                for (const std::string& text : texts) {
                    bytes += text.size();
                }
            }
        }
        benchmark::DoNotOptimize(bytes);
        if (rows != c.rows_) {
            Skip(state,
                 "read " + std::to_string(rows) + " of " + std::to_string(c.rows_) + " rows");
            break;
        }
        if (!RbCloseTable(c.db_, table) || !RbDropTable(c.db_, "VidPrintTable")) {
            Skip(state, "RbCloseTable/RbDropTable");
            break;
        }
    }
}

void Search(benchmark::State& state, const Catalogue& c, const SearchCriteriaRecord& criteria) {
    // The search runs on the program's own connection, as the search window's does.
    SetProgramDir(c.dir_);
    if (!OpenVideoDatabase()) {
        Skip(state, "OpenVideoDatabase");
        return;
    }
    for (auto _ : state) {
        if (ExecuteSearch(BuildSearchCommands(criteria)) != SearchOutcome::Found) {
            Skip(state, "ExecuteSearch found nothing");
            break;
        }
        std::size_t bytes = 0;
        ReadPage(VideoData().videoDb, VideoData().searchTable, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    CloseVideoDatabase();
}

void SkipAnchor(benchmark::State& state, Anchor& a, std::string_view what) {
    const std::string message = std::string(what) + ": " + a.Error();
    state.SkipWithError(message.c_str());
}

void GridPageAnchor(benchmark::State& state, Anchor& a, long offset) {
    const auto [title, rid] = a.RowBefore(offset);
    sqlite3_stmt* page = a.Statement(std::string("SELECT ") + kGridColumns +
                                     " FROM videos WHERE (Title, rid) > (?, ?) ORDER BY Title, "
                                     "rid LIMIT 50");
    if (page == nullptr) {
        SkipAnchor(state, a, "prepare");
        return;
    }
    for (auto _ : state) {
        sqlite3_bind_text(page, 1, title.data(), static_cast<int>(title.size()), SQLITE_STATIC);
        sqlite3_bind_int64(page, 2, rid);
        std::size_t bytes = 0;
        const bool complete = CopyRows(page, bytes) == kPageRows;
        benchmark::DoNotOptimize(bytes);
        if (!complete) {
            SkipAnchor(state, a, "a page of fewer than 50 rows");
            break;
        }
    }
}

// Runs the statements of sqls in turn, copying out the rows of those that return any, until one
// fails.
bool RunAll(Anchor& a, const std::vector<std::string>& sqls) {
    for (const std::string& sql : sqls) {
        sqlite3_stmt* stmt = a.Statement(sql);
        if (stmt == nullptr) {
            return false;
        }
        if (sqlite3_column_count(stmt) == 0) {
            if (!a.Run(stmt)) {
                return false;
            }
        } else {
            std::size_t bytes = 0;
            CopyRows(stmt, bytes);
            benchmark::DoNotOptimize(bytes);
        }
    }
    return true;
}

void StatementsAnchor(benchmark::State& state, Anchor& a, const std::vector<std::string>& sqls) {
    for (auto _ : state) {
        if (!RunAll(a, sqls)) {
            SkipAnchor(state, a, "a statement failed");
            break;
        }
    }
}

// Any of the four star fields containing the text.
std::string StarsLike(std::string_view name) {
    std::string condition;
    for (const char* star : {"Star1", "Star2", "Star3", "Star4"}) {
        condition += std::string(condition.empty() ? "(" : " OR ") + star + " LIKE '%" +
                     std::string(name) + "%'";
    }
    return condition + ")";
}

// The anchors' statements by benchmark.
const std::vector<std::string> kLikeAnchor = {
    "CREATE TABLE work.s AS SELECT * FROM videos WHERE Title LIKE '%love%'", "DROP TABLE work.s"};
const std::vector<std::string> kOrderedAnchor = {
    "SELECT Title, Category, Year, Director FROM videos ORDER BY Category, Title, rid"};
// The result's first page read in Title order from the index a browsable result has.
const std::vector<std::string> kResultPage = {
    "CREATE INDEX work.s_title ON s (Title COLLATE NOCASE)",
    std::string("SELECT ") + kGridColumns +
        " FROM work.s ORDER BY Title COLLATE NOCASE, rid LIMIT 50",
    "DROP TABLE work.s"};

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

SearchCriteriaRecord TitleCriteria() {
    SearchCriteriaRecord criteria;
    criteria.title = "love";
    return criteria;
}

SearchCriteriaRecord ActorCriteria() {
    SearchCriteriaRecord criteria;
    criteria.actor1 = "Harrison";
    criteria.actor2 = "Smith";
    return criteria;
}

// The last name of a directory's path ("out/10000/" gives "10000").
std::string Label(const fs::path& dir) {
    fs::path path = dir.lexically_normal();
    if (path.filename().empty()) {
        path = path.parent_path();
    }
    return path.filename().string();
}

std::vector<std::string> Directories(int argc, char** argv) {
    std::vector<std::string> dirs(argv + 1, argv + argc);
    if (!dirs.empty()) {
        return dirs;
    }
    const char* env = std::getenv("REEL_BENCH_DIR");
    std::string_view list = env != nullptr ? env : "";
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (colon != 0) {
            dirs.emplace_back(list.substr(0, colon));
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return dirs;
}

// Registers a benchmark in microseconds or milliseconds, timed by the wall clock.
void Register(const std::string& name, benchmark::TimeUnit unit,
              std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))->Unit(unit)->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<std::string> dirs = Directories(argc, argv);
    if (dirs.empty() || dirs.front().starts_with("-")) {
        std::cerr
            << "usage: reel_bench [benchmark flags] DIR... (or REEL_BENCH_DIR=DIR[:DIR...])\n";
        return 2;
    }
    std::vector<std::unique_ptr<Catalogue>> catalogues;
    std::vector<std::unique_ptr<Anchor>> anchors;
    for (const std::string& dir : dirs) {
        auto c = std::make_unique<Catalogue>();
        if (!c->Open(dir)) {
            std::cerr << "reel_bench: " << c->error_ << "\n";
            return 1;
        }
        auto anchor = std::make_unique<Anchor>();
        if (!anchor->Open(dir)) {
            std::cerr << "reel_bench: cannot open " << (fs::path(dir) / "videos.sqlite") << ": "
                      << anchor->Error() << "\n";
            return 1;
        }
        const std::string label = Label(dir);
        const Catalogue& ref = *c;
        Anchor& a = *anchor;
        // Each piece of work is timed on both sides one right after the other, so that both
        // meet the machine in the same state.
        const long offsets[] = {0, ref.rows_ / 2, ref.rows_ - kPageRows};
        for (std::size_t p = 0; p < ref.pages_.size(); ++p) {
            const std::string name = "GridPage/" + std::string(kPageNames[p]) + "/" + label;
            const RbBookmark first = ref.pages_[p];
            const long offset = offsets[p];
            Register(name, benchmark::kMicrosecond,
                     [&ref, first](benchmark::State& state) { GridPage(state, ref, first); });
            Register("Anchor/" + name, benchmark::kMicrosecond,
                     [&a, offset](benchmark::State& state) { GridPageAnchor(state, a, offset); });
        }
        const std::vector<std::string> searchTitle = Then(
            {"CREATE TABLE work.s AS SELECT * FROM videos WHERE Title LIKE '%love%'"}, kResultPage);
        const std::vector<std::string> searchActors =
            Then({"CREATE TABLE work.t AS SELECT * FROM videos WHERE " + StarsLike("Harrison"),
                  "CREATE TABLE work.s AS SELECT * FROM work.t WHERE " + StarsLike("Smith"),
                  "DROP TABLE work.t"},
                 kResultPage);
        const std::pair<std::function<void(benchmark::State&)>, std::vector<std::string>> works[] =
            {
                {[&ref](benchmark::State& state) { LikeSearch(state, ref); }, kLikeAnchor},
                {[&ref](benchmark::State& state) { OrderedRead(state, ref); }, kOrderedAnchor},
                {[&ref](benchmark::State& state) { Search(state, ref, TitleCriteria()); },
                 searchTitle},
                {[&ref](benchmark::State& state) { Search(state, ref, ActorCriteria()); },
                 searchActors},
            };
        const char* names[] = {"LikeSearch/", "OrderedRead/", "SearchTitle/", "SearchActors/"};
        for (std::size_t w = 0; w < std::size(works); ++w) {
            const std::string name = names[w] + label;
            const std::vector<std::string> sqls = works[w].second;
            Register(name, benchmark::kMillisecond, works[w].first);
            Register("Anchor/" + name, benchmark::kMillisecond,
                     [&a, sqls](benchmark::State& state) { StatementsAnchor(state, a, sqls); });
        }
        catalogues.push_back(std::move(c));
        anchors.push_back(std::move(anchor));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
