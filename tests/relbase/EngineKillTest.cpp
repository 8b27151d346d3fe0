// Writers killed at random moments: a forked child writes through the engine in a loop and is
// killed with SIGKILL; then the catalogue must open, pass the integrity check and hold exactly
// what the calls that had returned wrote, with no row half-written.

#include "tests/relbase/EngineFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The rows of a table, key to title.
using Rows = std::map<std::string, std::string>;

// A row's description, made from its title, so that a row written in part shows.
std::string DescriptionOf(const std::string& title) {
    return title + " " + std::string(160, 'x') + " " + title;
}

std::string Record(const std::string& title, int year = 0) {
    return "Title=^" + title + "^,Year=^" + std::to_string(year) + "^,Description=^" +
           DescriptionOf(title) + "^";
}

// The rows of the table; nothing when it does not open. Every row's description must be the
// one its title gives.
std::optional<Rows> ReadRows(RbDb db, const std::string& table) {
    const RbTable t = RbOpenTable(db, table);
    if (t == 0) {
        return std::nullopt;
    }
    Rows rows;
    for (bool found = RbFirst(db, t); found; found = RbNext(db, t)) {
        const std::string title = RbGetText(db, t, "Title");
        EXPECT_EQ(RbGetText(db, t, "Description"), DescriptionOf(title)) << "half-written row";
        rows[RbGetText(db, t, "RDEXKey")] = title;
    }
    EXPECT_TRUE(RbCloseTable(db, t));
    return rows;
}

// The writer's line to the parent, written when a call begins ("I title", "U key title",
// "D key", "P", "R year") and when it has returned ("ok", with the new key after an insert).
class Reporter {
public:
    explicit Reporter(int fd) : fd_(fd) {}
    void Line(const std::string& text) const {
        const std::string line = text + "\n";
        if (write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            _exit(5);
        }
    }

private:
    int fd_;
};

// A call the writer made: its line, and whether it had returned when the writer was killed.
struct Call {
    std::vector<std::string> words;
    bool returned = false;
};

std::vector<Call> ParseCalls(const std::string& reported) {
    std::vector<Call> calls;
    std::istringstream in(reported);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) {
            parts.push_back(w);
        }
        if (!parts.empty() && parts[0] == "ok" && !calls.empty()) {
            calls.back().returned = true;
            if (parts.size() > 1 && calls.back().words[0] == "I") {
                calls.back().words.insert(calls.back().words.begin() + 1, parts[1]);
            }
        } else if (!parts.empty()) {
            calls.push_back({parts, false});
        }
    }
    return calls;
}

// A writer's loop in the child, on the open catalogue; it returns only when a call fails.
using Writer = std::function<void(RbDb, const Reporter&, int round)>;

// Runs writer in a forked child on the catalogue in dir and kills it delay after its first call
// returned; the lines it reported. A child that ended by itself fails the test.
std::string KillWriter(const fs::path& dir, const Writer& writer, int round,
                       std::chrono::microseconds delay) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const RbDb db = OpenCatalogue(dir);
        if (db == 0) {
            _exit(2);
        }
        writer(db, Reporter(fds[1]), round);
        _exit(3);
    }
    close(fds[1]);
    std::string reported;
    char buffer[4096];
    ssize_t n;
    // The delay counts from the return of the writer's first call, however long the writer took
    // to start (a loaded machine, a build under the sanitizers).
    while (reported.find("\nok") == std::string::npos &&
           (n = read(fds[0], buffer, sizeof buffer)) > 0) {
        reported.append(buffer, static_cast<std::size_t>(n));
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "writer ended early with " << WEXITSTATUS(status);
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        reported.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    return reported;
}

// Inserts, rewrites, deletes and packs in the order the letters of mix give (I, U, D, P), the
// rewrites and deletes on rows of its own, chosen at random.
Writer RowWriter(std::string mix) {
    return [mix](RbDb db, const Reporter& out, int round) {
        const RbTable t = RbOpenTable(db, "RDEX2");
        std::vector<std::string> mine;
        std::mt19937 random(static_cast<unsigned>(round));
        auto locate = [&](std::size_t i) { return RbLocate(db, t, "RDEXKey = ^" + mine[i] + "^"); };
        for (int n = 0;; ++n) {
            char kind = mix[static_cast<std::size_t>(n) % mix.size()];
            if (mine.empty() && (kind == 'U' || kind == 'D')) {
                kind = 'I';
            }
            const std::size_t pick = mine.empty() ? 0 : random() % mine.size();
            const std::string title = "r" + std::to_string(round) + "n" + std::to_string(n);
            if (kind == 'I') {
                out.Line("I " + title);
                if (!RbInsertRecord(db, t, Record(title))) {
                    return;
                }
                mine.push_back(RbGetText(db, t, "RDEXKey"));
                out.Line("ok " + mine.back());
            } else if (kind == 'U') {
                out.Line("U " + mine[pick] + " " + title);
                if (!locate(pick) || !RbUpdateCurrent(db, t, Record(title, 2000))) {
                    return;
                }
                out.Line("ok");
            } else if (kind == 'D') {
                out.Line("D " + mine[pick]);
                if (!locate(pick) || !RbDeleteCurrent(db, t)) {
                    return;
                }
                mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(pick));
                out.Line("ok");
            } else {
                out.Line("P");
                if (!RbPackTable(db, t)) {
                    return;
                }
                out.Line("ok");
            }
        }
    };
}

// The rows after the kill are the rows before it changed by every call that returned, and
// perhaps by the one call under way.
void CheckRowCalls(const Rows& before, const Rows& after, const std::vector<Call>& calls) {
    Rows expected = before;
    const Call* underWay = nullptr;
    std::size_t returned = 0;
    for (const Call& call : calls) {
        if (!call.returned) {
            underWay = &call;
            break;
        }
        ++returned;
        const std::vector<std::string>& w = call.words;
        if (w[0] == "I" || w[0] == "U") {
            expected[w[1]] = w[2];
        } else if (w[0] == "D") {
            expected.erase(w[1]);
        }
    }
    EXPECT_GT(returned, 0u) << "the writer was killed before any call returned";
    Rows all = expected;
    all.insert(after.begin(), after.end());
    for (const auto& [key, unused] : all) {
        const auto want = expected.find(key);
        const auto got = after.find(key);
        const std::optional<std::string> wanted =
            want != expected.end() ? std::optional(want->second) : std::nullopt;
        const std::optional<std::string> found =
            got != after.end() ? std::optional(got->second) : std::nullopt;
        if (wanted == found) {
            continue;
        }
        // What the call under way may have done: an insert adds its row under a new key, a
        // rewrite gives its row the new title, a delete removes its row.
        static const std::vector<std::string> none = {""};
        const std::vector<std::string>& w = underWay != nullptr ? underWay->words : none;
        const bool mayHave = (w[0] == "I" && !wanted && found == w[1]) ||
                             (w[0] == "U" && key == w[1] && found == w[2]) ||
                             (w[0] == "D" && key == w[1] && !found);
        EXPECT_TRUE(mayHave) << "key " << key << ": expected " << wanted.value_or("no row")
                             << ", found " << found.value_or("no row");
    }
}

// Derives the search result VidSrch over and over, of the videos of one year after another.
void DeriveSearches(RbDb db, const Reporter& out, int round) {
    for (int n = round;; ++n) {
        const std::string year = std::to_string(1990 + n % 4);
        out.Line("R " + year);
        if (!RbCreateDerivedTable(db, "Reel2", "VidSrch",
                                  "RDEX2 RESTRICT (Year = ^" + year + "^)")) {
            return;
        }
        out.Line("ok");
    }
}

// The rows of RDEX2 of one year, read once per year.
class RowsOfYear {
public:
    explicit RowsOfYear(RbDb db) : db_(db) {}
    const Rows& operator()(const std::string& year) {
        auto [it, added] = rows_.try_emplace(year);
        if (added) {
            EXPECT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Expected",
                                             "RDEX2 RESTRICT (Year = ^" + year + "^)"))
                << RbLastError();
            it->second = ReadRows(db_, "Expected").value_or(Rows());
            EXPECT_TRUE(RbDropTable(db_, "Expected"));
        }
        return it->second;
    }

private:
    RbDb db_;
    std::map<std::string, Rows> rows_;
};

// VidSrch after the kill is the result of the last derivation that returned or of the one under
// way, never an earlier one nor a table in part; and a new search derives as usual.
void CheckSearches(RbDb db, const std::optional<Rows>& before, const std::optional<Rows>& after,
                   const std::vector<Call>& calls) {
    RowsOfYear ofYear(db);
    std::vector<std::optional<Rows>> possible = {before};
    for (const Call& call : calls) {
        if (call.returned) {
            possible = {ofYear(call.words[1])};
        } else {
            possible.push_back(ofYear(call.words[1]));
        }
    }
    bool known = false;
    for (const std::optional<Rows>& rows : possible) {
        known = known || rows == after;
    }
    EXPECT_TRUE(known) << "VidSrch holds " << (after ? after->size() : 0) << " rows of "
                       << (after && !after->empty() ? after->begin()->second : "no table");
    ASSERT_TRUE(RbCreateDerivedTable(db, "Reel2", "VidSrch", "RDEX2 RESTRICT (Year = ^1991^)"))
        << RbLastError();
    EXPECT_EQ(ReadRows(db, "VidSrch"), ofYear("1991"));
}

struct KillCase {
    std::string name;
    int rounds;
    std::chrono::milliseconds longest; // the kill falls this long at most after the first return
    std::string table;                 // whose rows are compared before and after the kill
    Writer writer;
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledWriter : public Engine, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledWriter, LeavesExactlyWhatReturned) {
    const KillCase& c = GetParam();
    const bool searches = c.table == "VidSrch";
    if (searches) {
        ASSERT_TRUE(RbBeginBatch(db_));
        for (int i = 0; i < 2000; ++i) {
            Insert(Record("Film " + std::to_string(i), 1990 + i % 4));
        }
        ASSERT_TRUE(RbEndBatch(db_));
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<long> delay(1000, c.longest.count() * 1000);
    for (int round = 0; round < c.rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::optional<Rows> before = ReadRows(db_, c.table);
        Close();
        const std::string reported =
            KillWriter(dir(), c.writer, round, std::chrono::microseconds(delay(random)));
        Open();
        ASSERT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
        const std::optional<Rows> after = ReadRows(db_, c.table);
        const std::vector<Call> calls = ParseCalls(reported);
        if (searches) {
            CheckSearches(db_, before, after, calls);
        } else {
            ASSERT_TRUE(after) << RbLastError();
            CheckRowCalls(before.value_or(Rows()), *after, calls);
            Insert(Record("after the kill " + std::to_string(round)));
        }
        if (HasFatalFailure()) {
            return;
        }
    }
}

// Inserts "Video n" for n = 1, 2, ... after the rows there are, batchRows to a batch (one by one,
// each its own transaction, when batchRows is 1).
Writer NumberedInserts(int batchRows) {
    return [batchRows](RbDb db, const Reporter& out, int) {
        const RbTable t = RbOpenTable(db, "RDEX2");
        for (int n = CountRows(db, "RDEX2") + 1;; n += batchRows) {
            out.Line("I " + std::to_string(n));
            if (batchRows > 1 && !RbBeginBatch(db)) {
                return;
            }
            for (int i = 0; i < batchRows; ++i) {
                if (!RbInsertRecord(db, t, Record("Video " + std::to_string(n + i)))) {
                    return;
                }
            }
            if (batchRows > 1 && !RbEndBatch(db)) {
                return;
            }
            out.Line("ok");
        }
    };
}

class KilledInserts : public Engine, public ::testing::WithParamInterface<int> {};

// However the writer is cut off, even between its rows' commit and the key counter's step, the
// table holds whole batches of "Video 1", "Video 2", ... with the keys 1, 2, ..., and the next
// insert gets the next key.
TEST_P(KilledInserts, LeaveConsecutiveKeysAndTheNextKeyFree) {
    const int batchRows = GetParam();
    std::mt19937 random(11);
    std::uniform_int_distribution<long> delay(1000, 150000);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Close();
        KillWriter(dir(), NumberedInserts(batchRows), round,
                   std::chrono::microseconds(delay(random)));
        Open();
        ASSERT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
        ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
        int rows = 0;
        for (bool found = RbFirst(db_, table_); found; found = RbNext(db_, table_)) {
            ++rows;
            ASSERT_EQ(RbGetText(db_, table_, "RDEXKey"), std::to_string(rows));
            ASSERT_EQ(RbGetText(db_, table_, "Title"), "Video " + std::to_string(rows));
        }
        // Each round adds one row of its own after the writer's batches.
        EXPECT_EQ((rows - round) % batchRows, 0) << "a batch in part";
        Insert(Record("Video " + std::to_string(rows + 1)));
        ASSERT_EQ(RbGetText(db_, table_, "RDEXKey"), std::to_string(rows + 1))
            << "the key counter ran ahead of the rows";
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, KilledInserts, ::testing::Values(1, 50),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("OneByOne")
                                                    : "InBatchesOf" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(
    Engine, KilledWriter,
    ::testing::Values(KillCase{"InsertsUpdatesAndDeletes", 8, std::chrono::milliseconds(400),
                               "RDEX2", RowWriter("IIUIDIIU")},
                      KillCase{"Packing", 8, std::chrono::milliseconds(400), "RDEX2",
                               RowWriter("IIIIIIDDDP")},
                      KillCase{"DerivingSearches", 60, std::chrono::milliseconds(120), "VidSrch",
                               DeriveSearches}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

} // namespace
