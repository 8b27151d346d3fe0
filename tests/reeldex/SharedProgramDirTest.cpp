// A program directory that other users may write (a shared family folder, mode 0777), in which one
// of them has planted symbolic links to the files of the user who runs REELDEX there: at the
// names of the write test, of the working files and of their temporary files. The user's program
// (its writers, and the real program started and ended) writes its working files, and no link's
// target changes. As root the user is an unprivileged one and the links are root's.

#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "editing/PickLists.h"
#include "platform/FileReplacement.h"
#include "reports/ReportDefinitions.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct PlantedLink {
    const char* name;   // in the shared directory
    const char* target; // in the user's own directory; a name not there makes a dangling link
};

const PlantedLink Links[] = {
    {"__DUMMY_.DMY", "dummy.keep"},         {"Reel2.CFG.tmp", "settings.keep"},
    {"Reel2.CFR.tmp", "reports.keep"},      {"CATEGORY.LST.tmp", "categories.keep"},
    {".Reel2.CFG.AAAAAA", "settings.keep"}, {".Reel2.CFR.AAAAAA", "reports.keep"},
    {"Reel2.CFR", "reports.keep"},          {"RATING.LST", "ratings.keep"},
    {"OSCAR.LST", "made-by-the-program"},
};

// Waits up to limit for child to end; its exit code, or -1 when it did not end normally (it is
// then killed).
int WaitFor(pid_t child, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts program (a reeldex) in dir, ends it with SIGTERM once it has started and returns its
// exit code.
int StartAndEndReeldex(const fs::path& program, const fs::path& dir, const fs::path& runtime) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(126);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), nullptr);
        ::_exit(127);
    }
    if (child < 0) {
        return -1;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!CatchesSignal(child, SIGTERM) && std::chrono::steady_clock::now() < until &&
           ::waitpid(child, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Its main window is up once start-up is through; a signal during start-up ends it as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child, SIGTERM);
    return WaitFor(child, std::chrono::seconds(30));
}

TEST(SharedProgramDirTest, PlantedLinksChangeNoFileOfTheUser) {
    ScratchDir root;
    // Others may pass through to the shared directory and the user's own.
    fs::permissions(root.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path user = root.Path() / "user";
    const fs::path own = user / "files";
    const fs::path runtime = user / "run";
    const fs::path shared = root.Path() / "shared";
    fs::create_directories(own);
    fs::create_directories(runtime);
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all);
    fs::permissions(runtime, fs::perms::owner_all);
    // The shipped files, which everyone of the family may change.
    for (const char* name : {"Reel2.SC", "Reel2.Hlp", "CATEGORY.LST", "PERSRATE.LST"}) {
        fs::copy_file(fs::path(RV_DATA_DIR) / name, shared / name);
        fs::permissions(shared / name, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::group_write |
                                           fs::perms::others_read | fs::perms::others_write);
    }
    for (const char* name :
         {"dummy.keep", "settings.keep", "reports.keep", "categories.keep", "ratings.keep"}) {
        ASSERT_TRUE(WriteWholeFile(own / name, std::string("the user's own ") + name));
        fs::permissions(own / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    for (const PlantedLink& link : Links) {
        fs::create_symlink(own / link.target, shared / link.name);
    }
    const std::vector<std::string> planted = TemporaryFilesIn(shared);

    // The unprivileged user may not reach the build tree: it runs a copy of the program kept in
    // the directory handed over to it.
    const fs::path program = user / "reeldex";
    fs::copy_file(REELDEX, program);
    const std::string before = TreeListing(own);
    const std::string skipped = RunUnprivileged(user, [&] {
        SetProgramDir(shared);
        // The writers, each once.
        EXPECT_TRUE(CanCreateFileIn(shared, "__DUMMY_.DMY"));
        SetDefaultConfiguration(Config());
        WriteConfiguration();
        EnsureReportDefinitions();
        EXPECT_FALSE(WriteStandardReports());
        ReportDefinition definition;
        InitBlankReport(definition);
        EXPECT_FALSE(AppendReportDefinition(definition));
        for (PickListId id : {PickListId::Category, PickListId::PersonalRating, PickListId::Oscar,
                              PickListId::Rating}) {
            const bool written = WritePickListFile(PickLists(id), {"Mine"});
            const bool linked = id == PickListId::Oscar || id == PickListId::Rating;
            EXPECT_EQ(written, !linked) << PickLists(id).fileName;
        }
        // The real program, started and ended in order.
        EXPECT_EQ(StartAndEndReeldex(program, shared, runtime), 0);
        EXPECT_EQ(TreeListing(own), before);
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    for (const PlantedLink& link : Links) {
        SCOPED_TRACE(link.name);
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(shared / link.name, ec), own / link.target) << ec.message();
    }
    EXPECT_FALSE(fs::exists(own / "made-by-the-program"));
    EXPECT_EQ(TreeListing(own), before);
    // The working files that had no link in their way were written.
    EXPECT_EQ(fs::file_size(shared / "Reel2.CFG"), std::uintmax_t{ConfigurationSize});
    EXPECT_EQ(FileBytes(shared / "CATEGORY.LST"), "Mine\r\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared / "RDEX2.DBF")));
    EXPECT_EQ(TemporaryFilesIn(shared), planted);
}

} // namespace
