// reel_bench [benchmark flags] DIR...: the engine's speed over catalogues written by
// reel_bench_generate. Without DIR arguments the directories come from REEL_BENCH_DIR (several
// joined by ":"). Each benchmark's name ends with its directory's name (bench/run names them by
// the number of videos).
//
// GridPage/start|middle|end   one page of the browse grid in Title order: the move to the page's
//                             first row by a bookmark, 49 RbNext, 14 fields read from each row
// LikeSearch                  RbCreateDerivedTable "RDEX2 RESTRICT (Title ~ ^*love*^)", dropped
// OrderedRead                 every row copied into a derived table, ordered by Category + Title
//                             and read from first to last (4 fields a row), dropped
// SearchTitle, SearchActors   from the search window's Ok to the first page shown: the search's
//                             engine work (ExecuteSearch: RDEX2 opened again, the previous VidSrch
//                             dropped, VidSrch derived, through TempSrch for two actors, and
//                             ordered by title) and the grid's first page of the result; by the
//                             title "love", and by the actors "Harrison" and "Smith"

#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"
#include "search/SearchQuery.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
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

void Skip(benchmark::State& state, std::string_view what) {
    const std::string message = std::string(what) + ": " + RbLastError();
    state.SkipWithError(message.c_str());
}

// Reads the grid's page that starts at the current row: up to kPageRows rows, 14 fields each.
// Returns the number of rows read.
int ReadPage(RbDb db, RbTable table, std::size_t& bytes) {
    int rows = 0;
    do {
        ++rows;
        for (std::string_view field : kGridFields) {
            bytes += RbGetText(db, table, field).size();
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
        for (bool found = RbFirst(c.db_, table); found; found = RbNext(c.db_, table)) {
            ++rows;
            for (std::string_view field : kReportFields) {
                bytes += RbGetText(c.db_, table, field).size();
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
    for (const std::string& dir : dirs) {
        auto c = std::make_unique<Catalogue>();
        if (!c->Open(dir)) {
            std::cerr << "reel_bench: " << c->error_ << "\n";
            return 1;
        }
        const std::string label = Label(dir);
        const Catalogue& ref = *c;
        for (std::size_t p = 0; p < ref.pages_.size(); ++p) {
            const RbBookmark first = ref.pages_[p];
            benchmark::RegisterBenchmark(
                ("GridPage/" + std::string(kPageNames[p]) + "/" + label).c_str(),
                [&ref, first](benchmark::State& state) { GridPage(state, ref, first); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("LikeSearch/" + label).c_str(),
                                     [&ref](benchmark::State& state) { LikeSearch(state, ref); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("OrderedRead/" + label).c_str(),
                                     [&ref](benchmark::State& state) { OrderedRead(state, ref); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const auto& [name, criteria] : {std::pair{"SearchTitle/", TitleCriteria()},
                                             std::pair{"SearchActors/", ActorCriteria()}}) {
            benchmark::RegisterBenchmark(
                (name + label).c_str(),
                [&ref, criteria](benchmark::State& state) { Search(state, ref, criteria); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        catalogues.push_back(std::move(c));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
