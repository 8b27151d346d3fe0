/*
 * Checks reading a whole file into a string and replacing a file's content, on real files in a
 * scratch directory that each test makes for itself. Reading gives nothing for a name that is no
 * regular file. Replacing answers true or false, and a refused one has to leave the old bytes as
 * they were and make no missing directory.
 */
#include "platform/FileContents.h"

#include "tests/support/Files.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(FileContentsTest, ReadsEveryByteUndecoded) {
    ScratchDir dir;
    // The length is given because the literal holds a zero byte, where a plain conversion would
    // stop: 6 bytes up to the line feed, 3 for the accented part, 1 zero and 3 for the end make
    // 13.
    const std::string bytes("line\r\n\xE9t\xE9\0end", 13);
    EXPECT_EQ(ReadWholeFile(dir.Write("Reel2.Hlp", bytes)), bytes);
    // An empty file gives an empty string, which is not the std::nullopt of a missing one.
    EXPECT_EQ(ReadWholeFile(dir.Write("EMPTY.LST", "")), std::string());
}

TEST(FileContentsTest, NoRegularFileGivesNothing) {
    ScratchDir dir;
    fs::create_directory(dir.Path() / "RATING.LST");
    EXPECT_EQ(ReadWholeFile(dir.Path() / "RATING.LST"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(dir.Path() / "missing.lst"), std::nullopt);
    // A named pipe no one writes is not waited on, and a device is not read.
    ASSERT_EQ(::mkfifo((dir.Path() / "WIN.INI").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(dir.Path() / "WIN.INI"), std::nullopt);
    // /dev/zero has no end, so a read up to the end of the file would not return.
    EXPECT_EQ(ReadWholeFile("/dev/zero"), std::nullopt);
}

TEST(FileContentsTest, ReplacingLeavesOnlyTheNewContent) {
    ScratchDir dir;
    const fs::path file = dir.Write("Reel2.CFG", "the old, longer content");
    EXPECT_TRUE(ReplaceFileContents(file, "new"));
    EXPECT_EQ(FileBytes(file), "new");
    EXPECT_TRUE(ReplaceFileContents(dir.Path() / "OSCAR.LST", "Best Picture\r\n"));
    EXPECT_EQ(FileBytes(dir.Path() / "OSCAR.LST"), "Best Picture\r\n");
    std::vector<fs::path> entries(fs::directory_iterator(dir.Path()), {});
    EXPECT_EQ(entries.size(), 2u); // no temporary file is left behind
}

TEST(FileContentsTest, AFileThatCannotBeWrittenKeepsItsContent) {
    ScratchDir dir;
    EXPECT_FALSE(ReplaceFileContents(dir.Path() / "gone" / "Reel2.CFG", "new"));
    EXPECT_FALSE(fs::exists(dir.Path() / "gone"));
    const fs::path file = dir.Write("Reel2.CFG", "old");
    // Root passes over permission bits, so the read-only case has to run as an ordinary user; a
    // text that comes back is the reason to skip.
    const std::string skipped = RunUnprivileged(dir.Path(), [&] {
        fs::permissions(file, fs::perms::owner_read);
        EXPECT_FALSE(ReplaceFileContents(file, "new"));
        fs::permissions(file, fs::perms::owner_all);
        EXPECT_EQ(FileBytes(file), "old");
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

} // namespace
