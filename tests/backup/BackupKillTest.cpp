// A backup and a restore killed at random moments: a forked child backs the collection up, or
// restores an archive over it, and is killed with SIGKILL. The collection must then (once the
// program directory is opened again, as every start opens it) be the old one or the restored
// one, whole, and a backup archive a whole one.

#include "backup/CollectionBackup.h"

#include "platform/FileSetReplace.h"
#include "tests/backup/CollectionFiles.h"
#include "tests/support/KillAtMark.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Kills = 40;

// The collection of ProgramDir, opened as the program opens it, taken and closed again.
CollectionSnapshot OpenAndTake() {
    if (!OpenVideoDatabase()) {
        ADD_FAILURE() << "the collection does not open: " << RbLastError();
        return {};
    }
    EXPECT_TRUE(RbCheckIntegrity(VideoData().videoDb, VideoData().videoTable)) << RbLastError();
    CollectionSnapshot snapshot = TakeSnapshot();
    CloseVideoDatabase();
    EXPECT_FALSE(fs::exists(StagingDirectory(ProgramDir())));
    EXPECT_FALSE(fs::exists(ProgramDir() / "REPLACE.JNL"));
    return snapshot;
}

// Every file of ProgramDir but the schema removed, and a collection of tag written there.
void MakeCollection(const std::string& tag, int videos, int rowsPerPage) {
    for (const fs::directory_entry& entry : fs::directory_iterator(ProgramDir())) {
        if (entry.path().filename() != SchemaFileName) {
            fs::remove_all(entry.path());
        }
    }
    SetDefaultConfiguration(Config());
    ASSERT_TRUE(OpenVideoDatabase());
    FillCollection(tag, videos, rowsPerPage);
    CloseVideoDatabase();
}

// The files of dir copied into to (an empty directory), and back.
void CopyFiles(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::directory_iterator(to)) {
        fs::remove_all(entry.path());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive);
    }
}

// How long work takes when it is not killed: the shortest of three runs, each in a forked child
// as the kills run it (a run in the test's own process would count that process warming up, and
// the kills would all fall after the work), each after prepare().
std::chrono::microseconds Duration(const std::function<void()>& prepare,
                                   const std::function<void()>& work) {
    auto shortest = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
        prepare();
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            work();
            _exit(0);
        }
        int status = -1;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "the work failed without a kill (status " << status << ")";
        }
        shortest = std::min(
            shortest, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    }
    return shortest;
}

// The child's start: the collection opened as the program opens it.
void OpenCollection() {
    if (!OpenVideoDatabase()) {
        _exit(3);
    }
    ReadConfiguration();
    LoadPickLists();
}

TEST(BackupKillTest, AKilledRestoreLeavesTheOldCollectionOrTheRestoredOneWhole) {
    ScratchProgramDir dir;
    dir.CopyShipped(SchemaFileName);
    ScratchDir keep;
    const fs::path archive = keep.Path() / "beta.rvb";
    MakeCollection("Beta", 3000, 70);
    ASSERT_TRUE(OpenVideoDatabase());
    ReadConfiguration();
    ASSERT_EQ(WriteBackup(archive).error, "");
    CloseVideoDatabase();
    const CollectionSnapshot beta = OpenAndTake();
    MakeCollection("Alpha", 2000, 30);
    const CollectionSnapshot alpha = OpenAndTake();
    ASSERT_NE(alpha, beta);
    ScratchDir pristine;
    CopyFiles(dir.Path(), pristine.Path());

    auto restore = [&] {
        OpenCollection();
        CollectionRestore r(archive);
        (void)r.Restore(SetAsidePath());
        CloseVideoDatabase();
    };
    const std::chrono::microseconds whole =
        Duration([&] { CopyFiles(pristine.Path(), dir.Path()); }, restore);
    ASSERT_EQ(OpenAndTake(), beta);

    std::mt19937 random(20250103);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);
    int old = 0;
    int restored = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        CopyFiles(pristine.Path(), dir.Path());
        KillAfter(std::chrono::microseconds(delay(random)), restore);
        const CollectionSnapshot after = OpenAndTake();
        old += after == alpha ? 1 : 0;
        restored += after == beta ? 1 : 0;
        ASSERT_TRUE(after == alpha || after == beta) << "a mixed collection after kill " << kill;
    }
    // Kills fell before the files were put in place and after.
    EXPECT_GT(old, 0);
    EXPECT_GT(restored, 0);
}

TEST(BackupKillTest, AKilledBackupLeavesTheCollectionAndAWholeArchive) {
    ScratchProgramDir dir;
    dir.CopyShipped(SchemaFileName);
    ScratchDir keep;
    const fs::path archive = keep.Path() / "alpha.rvb";
    MakeCollection("Alpha", 3000, 30);
    const CollectionSnapshot alpha = OpenAndTake();
    auto backUp = [&] {
        OpenCollection();
        (void)WriteBackup(archive);
        CloseVideoDatabase();
    };
    const std::chrono::microseconds whole = Duration([] {}, backUp);

    std::mt19937 random(20250104);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);
    for (int kill = 0; kill < Kills; ++kill) {
        KillAfter(std::chrono::microseconds(delay(random)), backUp);
        ASSERT_EQ(OpenAndTake(), alpha) << "after kill " << kill;
        // The archive of the run before, or this run's: whole either way.
        ASSERT_TRUE(OpenVideoDatabase());
        const BackupContents contents = ReadBackup(archive);
        CloseVideoDatabase();
        ASSERT_EQ(contents.error, "") << "after kill " << kill;
        EXPECT_EQ(contents.files.size(), 17u);
    }
}

} // namespace
