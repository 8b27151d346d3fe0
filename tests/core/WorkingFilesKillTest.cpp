// The working files written by writers killed at random moments: a forked child writes one of
// them over and over and is killed with SIGKILL; the file must then hold its old content or one
// that a write gave it, never a torn one, and the next write must leave no temporary file.

#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "editing/PickLists.h"
#include "reports/ReportDefinitions.h"
#include "tests/support/Catalogue.h"
#include "tests/support/KillAtMark.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int KillsPerCase = 30;

struct KillCase {
    const char* name;
    const char* file; // in the program directory
    // Gives the file the content the writer finds.
    std::function<void()> prepare;
    // The writer's call i (0, 1, 2, ...). Calls of the same parity write the same content.
    std::function<void(int i)> write;
    // Kills fall at random between none and this long after the writer started.
    std::chrono::microseconds longest;
};

ReportDefinition NamedReport(const std::string& name) {
    ReportDefinition definition;
    InitBlankReport(definition);
    definition.name = name;
    return definition;
}

// A pick list long enough that its write takes a while.
std::vector<std::string> OscarList(const std::string& prefix) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 300; ++i) {
        entries.push_back(prefix + " " + std::to_string(i));
    }
    return entries;
}

std::vector<KillCase> Cases() {
    using std::chrono::milliseconds;
    const PickList& oscars = PickLists(PickListId::Oscar);
    return {
        {"the settings", "Reel2.CFG",
         [] {
             SetDefaultConfiguration(Config());
             WriteConfiguration();
         },
         [](int i) {
             Config().rowsPerPage = i % 2 == 0 ? 30 : 70;
             WriteConfiguration();
         },
         milliseconds(20)},
        {"a report saved", "Reel2.CFR", [] { ASSERT_TRUE(WriteStandardReports()); },
         [](int i) { SaveReportDefinition(2, NamedReport(i % 2 == 0 ? "Round A" : "Round B")); },
         milliseconds(20)},
        {"reports appended and deleted", "Reel2.CFR", [] { ASSERT_TRUE(WriteStandardReports()); },
         [](int i) {
             if (i % 2 == 0) {
                 AppendReportDefinition(NamedReport("Appended"));
             } else {
                 DeleteReportDefinition(6);
             }
         },
         milliseconds(20)},
        {"the standard reports written", "Reel2.CFR",
         [] { fs::remove(ProgramFile(ReportFileName)); }, [](int) { EnsureReportDefinitions(); },
         std::chrono::microseconds(1000)},
        {"an incomplete last record cut", "Reel2.CFR",
         [] {
             ASSERT_TRUE(WriteStandardReports());
             const std::string standard = FileBytes(ProgramFile(ReportFileName));
             ASSERT_TRUE(WriteWholeFile(ProgramFile(ReportFileName),
                                        standard.substr(0, 3 * ReportDefinitionSize + 500)));
         },
         [](int) { EnsureReportDefinitions(); }, milliseconds(4)},
        {"a pick list", "OSCAR.LST",
         [&oscars] { ASSERT_TRUE(WritePickListFile(oscars, OscarList("Old"))); },
         [&oscars](int i) { WritePickListFile(oscars, OscarList(i % 2 == 0 ? "Even" : "Odd")); },
         milliseconds(20)},
    };
}

std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(WorkingFilesKillTest, AKilledWriterLeavesTheOldContentOrTheNew) {
    std::mt19937 random(20240611);
    for (const KillCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScratchProgramDir dir;
        const fs::path file = dir.Path() / c.file;
        // Every content a kill may leave: the old one and what each parity of call writes.
        c.prepare();
        std::set<std::string> contents = {FileBytes(file)};
        c.write(0);
        contents.insert(FileBytes(file));
        c.write(1);
        contents.insert(FileBytes(file));
        const std::set<std::string> names = NamesIn(dir.Path());

        std::uniform_int_distribution<long> delay(0, c.longest.count());
        int torn = 0;
        for (int kill = 0; kill < KillsPerCase; ++kill) {
            c.prepare();
            KillAfter(std::chrono::microseconds(delay(random)), [&] {
                for (int i = 0;; ++i) {
                    c.write(i);
                }
            });
            torn += contents.count(FileBytes(file)) == 0 ? 1 : 0;
            // The next write finds nothing in its way and leaves no temporary file.
            c.write(0);
            EXPECT_EQ(NamesIn(dir.Path()), names) << "after kill " << kill;
        }
        EXPECT_EQ(torn, 0) << "kills that left a torn " << c.file;
    }
}

// A writer replaces the file with one of the same mode: a file the user made private stays so.
TEST(WorkingFilesKillTest, AWriterKeepsTheFilesMode) {
    for (const KillCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScratchProgramDir dir;
        const fs::path file = dir.Path() / c.file;
        c.prepare();
        if (!fs::exists(file)) {
            continue; // the writer makes it anew
        }
        for (const fs::perms mode :
             {fs::perms::owner_read | fs::perms::owner_write,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
            fs::permissions(file, mode);
            c.write(0);
            EXPECT_EQ(fs::status(file).permissions(), mode);
        }
    }
}

} // namespace
