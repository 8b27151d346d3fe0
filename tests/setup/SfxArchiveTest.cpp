/*
 * Packs files into an executable archive built from SELFEXT_PROGRAM and checks what unpacking
 * gives back. One test starts the archive through the shell, so the embedded extractor does the
 * work; the other calls ExtractSfxArchive directly on damaged input. Each test works in its own
 * ScratchDir, made anew for it by the fixture.
 */
#include "setup/selfext/SfxArchive.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

class SfxArchiveTest : public ::testing::Test {
protected:
    ScratchDir dir_;
};

TEST_F(SfxArchiveTest, TheArchiveUnpacksItselfWhereItIsStarted) {
    const fs::path help = dir_.Write("Reel2.Hlp", std::string(40000, 'h'));
    const fs::path empty = dir_.Write("EMPTY.LST", "");
    const fs::path archive = dir_.Path() / "pack.sfx";
    ASSERT_TRUE(WriteSfxArchive(SELFEXT_PROGRAM, archive, {help, empty}));
    fs::create_directory(dir_.Path() / "out");
    // The archive is started from inside "out", so the files must land in the current directory
    // and not beside the archive. Because of the &&, a zero status means both the cd and the
    // extractor succeeded.
    const std::string run =
        "cd '" + (dir_.Path() / "out").string() + "' && '" + archive.string() + "'";
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(FileBytes(dir_.Path() / "out" / "Reel2.Hlp"), std::string(40000, 'h'));
    EXPECT_TRUE(fs::exists(dir_.Path() / "out" / "EMPTY.LST"));
    EXPECT_EQ(FileBytes(dir_.Path() / "out" / "EMPTY.LST"), "");
}

TEST_F(SfxArchiveTest, BrokenArchivesAndUnsafeNamesAreRefused) {
    const fs::path help = dir_.Write("Reel2.Hlp", "help");
    const fs::path archive = dir_.Path() / "pack.sfx";
    EXPECT_FALSE(WriteSfxArchive(SELFEXT_PROGRAM, archive, {dir_.Path() / ".."}));
    EXPECT_FALSE(WriteSfxArchive(SELFEXT_PROGRAM, archive, {dir_.Path() / "missing"}));
    // The extractor alone carries no payload.
    EXPECT_FALSE(ExtractSfxArchive(SELFEXT_PROGRAM, dir_.Path()));
    ASSERT_TRUE(WriteSfxArchive(SELFEXT_PROGRAM, archive, {help}));
    // The intact bytes are kept so that each damaged copy starts from a good archive. The edits
    // treat the last 16 bytes as a tail: 8 bytes of payload length, then 8 bytes left unchanged.
    std::string bytes = FileBytes(archive);
    // A payload length beyond the file.
    WriteWholeFile(archive, bytes.substr(0, bytes.size() - 16) + std::string(8, '\xff') +
                                bytes.substr(bytes.size() - 8));
    fs::create_directory(dir_.Path() / "out");
    EXPECT_FALSE(ExtractSfxArchive(archive, dir_.Path() / "out"));
    // A file cut short.
    WriteWholeFile(archive, bytes.substr(0, bytes.size() - 20) + bytes.substr(bytes.size() - 16));
    // Four bytes just before the tail are gone while the tail still gives the old length.
    EXPECT_FALSE(ExtractSfxArchive(archive, dir_.Path() / "out"));
    EXPECT_TRUE(fs::is_empty(dir_.Path() / "out"));
}

} // namespace
