#include "platform/FileReplacement.h"

#include "platform/FileContents.h"
#include "tests/support/Files.h"
#include "tests/support/KillAtMark.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& file) {
    struct stat named {};
    EXPECT_EQ(::lstat(file.c_str(), &named), 0) << file;
    return named.st_mode & 07777;
}

class FileReplacementTest : public ::testing::Test {
protected:
    ScratchDir dir_;
};

TEST_F(FileReplacementTest, WritesInBlocksAndPutsTheFileInPlaceOnlyAtTheEnd) {
    const fs::path file = dir_.Write("out.txt", "old content that is longer");
    FileReplacement out;
    ASSERT_TRUE(out.Begin(file));
    const std::string big(3 * (1 << 20) + 7, 'z');
    EXPECT_TRUE(out.Write("new\r\n"));
    EXPECT_TRUE(out.Write(big));
    // Until the end, the old file is there, beside one temporary file of its name.
    EXPECT_EQ(FileBytes(file), "old content that is longer");
    const std::vector<std::string> temporary = TemporaryFilesIn(dir_.Path());
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_TRUE(temporary[0].starts_with(".out.txt.")) << temporary[0];
    EXPECT_EQ(temporary[0].size(), std::string(".out.txt.").size() + 6);
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(FileBytes(file), "new\r\n" + big);
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
}

TEST_F(FileReplacementTest, ADiscardedReplacementLeavesTheFileAsItWas) {
    const fs::path file = dir_.Write("Reel2.CFG", "old");
    {
        FileReplacement out;
        ASSERT_TRUE(out.Begin(file));
        EXPECT_TRUE(out.Write("never"));
        out.Discard();
        EXPECT_FALSE(out.Commit());
    }
    {
        FileReplacement forgotten;
        ASSERT_TRUE(forgotten.Begin(dir_.Path() / "new.txt"));
        EXPECT_TRUE(forgotten.Write("never"));
    }
    EXPECT_EQ(FileBytes(file), "old");
    EXPECT_FALSE(fs::exists(dir_.Path() / "new.txt"));
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
}

// A replaced file keeps its mode; a new one has 0666 less the umask; an asked mode is taken
// exactly.
TEST_F(FileReplacementTest, AReplacedFileKeepsItsMode) {
    const fs::path file = dir_.Write("Reel2.CFR", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_TRUE(ReplaceFileContents(file, "new"));
    EXPECT_EQ(ModeOf(file), 0600u);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(ReplaceFileContents(file, "newer"));
    EXPECT_EQ(ModeOf(file), 0640u);

    const mode_t previous = ::umask(027);
    EXPECT_EQ(ProcessUmask(), 027u);
    EXPECT_TRUE(ReplaceFileContents(dir_.Path() / "new.lst", "x"));
    EXPECT_EQ(ModeOf(dir_.Path() / "new.lst"), 0640u);
    ::umask(previous);
    EXPECT_TRUE(ReplaceFileContents(dir_.Path() / "program", "#!/bin/sh\n", 0755));
    EXPECT_EQ(ModeOf(dir_.Path() / "program"), 0755u);
    EXPECT_TRUE(ReplaceFileContents(file, "newest", 0604));
    EXPECT_EQ(ModeOf(file), 0604u);
}

// A name that is no regular file is never opened for writing: a symbolic link (to a file, to a
// directory, dangling), a named pipe, a directory, a device. Each stays as it was, and the reason
// names what it is.
TEST_F(FileReplacementTest, ANameThatIsNoRegularFileIsRefused) {
    const fs::path victim = dir_.Write("victim.txt", "the user's own");
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    fs::create_directory(dir_.Path() / "sub");
    fs::create_symlink(victim, dir_.Path() / "link");
    fs::create_symlink(dir_.Path() / "sub", dir_.Path() / "dirlink");
    fs::create_symlink(dir_.Path() / "planted", dir_.Path() / "dangling");
    ASSERT_EQ(::mkfifo((dir_.Path() / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path target;
        int code;
        const char* reason;
    };
    const Case cases[] = {
        {dir_.Path() / "link", ELOOP, "Is a symbolic link"},
        {dir_.Path() / "dirlink", ELOOP, "Is a symbolic link"},
        {dir_.Path() / "dangling", ELOOP, "Is a symbolic link"},
        {dir_.Path() / "pipe", EINVAL, "Is a named pipe"},
        {dir_.Path() / "sub", EISDIR, "Is a directory"},
        {"/dev/null", EINVAL, "Is a device"},
        {dir_.Path() / "missing" / "file", ENOENT, "No such file or directory"},
    };
    const std::string before = TreeListing(dir_.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        FileReplacement out;
        EXPECT_FALSE(out.Begin(c.target));
        EXPECT_EQ(out.ErrorCode(), c.code);
        EXPECT_EQ(out.Error(), c.reason);
        EXPECT_FALSE(out.Write("x") && out.Commit());
        EXPECT_FALSE(ReplaceFileContents(c.target, "x"));
    }
    EXPECT_EQ(TreeListing(dir_.Path()), before);
    EXPECT_FALSE(fs::exists(dir_.Path() / "planted"));
}

// A new file only: whatever has the name (a file, a link, a dangling link) fails with EEXIST and
// stays.
TEST_F(FileReplacementTest, KeepingMakesOnlyANewFile) {
    const fs::path file = dir_.Path() / "new";
    FileReplacement out;
    ASSERT_TRUE(out.Begin(file, std::nullopt, ExistingFile::Keep));
    EXPECT_TRUE(out.Write("made"));
    EXPECT_TRUE(out.Commit());
    EXPECT_EQ(FileBytes(file), "made");
    fs::create_symlink(dir_.Path() / "planted", dir_.Path() / "dangling");
    for (const char* name : {"new", "dangling"}) {
        SCOPED_TRACE(name);
        FileReplacement again;
        EXPECT_FALSE(again.Begin(dir_.Path() / name, std::nullopt, ExistingFile::Keep));
        EXPECT_EQ(again.ErrorCode(), EEXIST);
    }
    // A name taken while the file was written: the rename does not replace it.
    FileReplacement late;
    ASSERT_TRUE(late.Begin(dir_.Path() / "late", std::nullopt, ExistingFile::Keep));
    EXPECT_TRUE(late.Write("mine"));
    WriteWholeFile(dir_.Path() / "late", "theirs");
    EXPECT_FALSE(late.Commit());
    EXPECT_EQ(late.ErrorCode(), EEXIST);
    EXPECT_EQ(FileBytes(dir_.Path() / "late"), "theirs");
    EXPECT_FALSE(fs::exists(dir_.Path() / "planted"));
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
}

// A full disk: the failure says why, the old content stays, no temporary file is left.
TEST_F(FileReplacementTest, AFullDiskLeavesTheOldFile) {
    const SmallFileSystem small(dir_.Path() / "small", "16k");
    if (!small.WhyNot().empty()) {
        GTEST_SKIP() << small.WhyNot();
    }
    const fs::path file = dir_.Path() / "small" / "export.csv";
    ASSERT_TRUE(ReplaceFileContents(file, "the earlier export"));
    FileReplacement out;
    ASSERT_TRUE(out.Begin(file));
    const bool written = out.Write(std::string(1 << 20, 'x')) && out.Commit();
    EXPECT_FALSE(written);
    EXPECT_EQ(out.Error(), "No space left on device");
    EXPECT_EQ(FileBytes(file), "the earlier export");
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path() / "small").empty());
}

// A writer killed part way leaves its temporary file; the next replacement of that file removes
// it, but never one that a writer still holds, a link of such a name, or a file of another name.
TEST_F(FileReplacementTest, TheTemporaryFileOfAKilledWriterIsRemovedByTheNext) {
    const fs::path file = dir_.Write("Reel2.CFG", "old");
    const int killed = KillAtMark([&](const std::function<void()>& mark) {
        FileReplacement out;
        if (out.Begin(file) && out.Write("torn")) {
            out.Descriptor();
            mark();
        }
    });
    ASSERT_EQ(killed, -1);
    ASSERT_EQ(TemporaryFilesIn(dir_.Path()).size(), 1u);
    EXPECT_EQ(FileBytes(file), "old");

    fs::create_symlink(dir_.Write("victim", "keep"), dir_.Path() / ".Reel2.CFG.AAAAAA");
    WriteWholeFile(dir_.Path() / ".Reel2.CFG.tmp", "not a temporary name");
    FileReplacement running;
    ASSERT_TRUE(running.Begin(file));
    EXPECT_TRUE(running.Write("running"));
    EXPECT_EQ(TemporaryFilesIn(dir_.Path()).size(), 3u); // the killed writer's is gone
    EXPECT_TRUE(ReplaceFileContents(file, "next"));
    EXPECT_TRUE(running.Commit());
    EXPECT_EQ(FileBytes(file), "running");
    EXPECT_EQ(TemporaryFilesIn(dir_.Path()),
              (std::vector<std::string>{".Reel2.CFG.AAAAAA", ".Reel2.CFG.tmp"}));
    EXPECT_EQ(FileBytes(dir_.Path() / "victim"), "keep");
}

// The longest name a directory takes still has temporary files of its own.
TEST_F(FileReplacementTest, ALongNameFitsItsTemporaryName) {
    const std::string name = std::string(250, 'n') + ".csv";
    EXPECT_TRUE(ReplaceFileContents(dir_.Path() / name, "long"));
    EXPECT_EQ(FileBytes(dir_.Path() / name), "long");
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
}

// As root, a user's file replaced keeps its owner and group.
TEST_F(FileReplacementTest, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const fs::path file = dir_.Write("RATING.LST", "old");
    ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
    EXPECT_TRUE(ReplaceFileContents(file, "new"));
    struct stat named {};
    ASSERT_EQ(::stat(file.c_str(), &named), 0);
    EXPECT_EQ(named.st_uid, 1234u);
    EXPECT_EQ(named.st_gid, 5678u);
}

TEST_F(FileReplacementTest, TheWriteTestMakesAFileOfItsOwnAndLeavesNothing) {
    const fs::path victim = dir_.Write("victim", "keep");
    fs::create_symlink(victim, dir_.Path() / "__DUMMY_.DMY");
    const std::string before = TreeListing(dir_.Path());
    EXPECT_TRUE(CanCreateFileIn(dir_.Path(), "__DUMMY_.DMY"));
    EXPECT_EQ(TreeListing(dir_.Path()), before);
    EXPECT_FALSE(CanCreateFileIn(dir_.Path() / "missing", "__DUMMY_.DMY"));
    const std::string skipped = RunUnprivileged(dir_.Path(), [&] {
        fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(CanCreateFileIn(dir_.Path(), "__DUMMY_.DMY"));
        fs::permissions(dir_.Path(), fs::perms::owner_all);
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

} // namespace
