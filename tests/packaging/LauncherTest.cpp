// The launcher reelvault of the build tree (build/bin beside build/share/reelvault, laid out as
// an install is) on fresh homes: the collection made in the user's data directory, the shipped
// files seeded once and never over the user's, REELDEX started there.

#include "tests/packaging/Launch.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path Launcher = fs::path(RV_PROGRAM_DIR) / "reelvault";

// The files a run of REELDEX leaves in its directory.
void ExpectProgramRanIn(const fs::path& dir) {
    EXPECT_EQ(fs::file_size(dir / "Reel2.CFG"), 550u);
    EXPECT_TRUE(fs::exists(dir / "Reel2.CFR"));
    EXPECT_TRUE(fs::exists(dir / "RDEX2.DBF"));
}

TEST(LauncherTest, AFreshHomeGetsItsCollectionAndTheProgramRunsThere) {
    ScratchDir home;
    const LaunchResult launch = LaunchAndEnd(Launcher, home.Path());
    ASSERT_TRUE(launch.started) << launch.output;
    EXPECT_EQ(launch.exitCode, 0) << launch.output;
    const fs::path collection = CollectionOf(home.Path());
    for (const std::string& name : ShippedFileNames()) {
        EXPECT_EQ(FileBytes(collection / name), FileBytes(fs::path(RV_DATA_DIR) / name)) << name;
    }
    ExpectProgramRanIn(collection);
    // Nothing in the directory it was started from.
    EXPECT_FALSE(fs::exists(home.Path() / "Reel2.CFG"));
}

TEST(LauncherTest, TheShippedFilesAreSeededOnceAndNeverOverTheUsers) {
    ScratchDir home;
    const fs::path collection = CollectionOf(home.Path());
    fs::create_directories(collection);
    // The user's own pick list, and a help file of theirs spelt in another case.
    WriteWholeFile(collection / "RATING.LST", "Mine\r\n");
    WriteWholeFile(collection / "reel2.hlp", "my help");
    ASSERT_TRUE(LaunchAndEnd(Launcher, home.Path()).started);
    EXPECT_EQ(FileBytes(collection / "RATING.LST"), "Mine\r\n");
    EXPECT_EQ(FileBytes(collection / "reel2.hlp"), "my help");
    EXPECT_FALSE(fs::exists(collection / "Reel2.Hlp"));
    EXPECT_EQ(FileBytes(collection / "OSCAR.LST"), FileBytes(fs::path(RV_DATA_DIR) / "OSCAR.LST"));
    ExpectProgramRanIn(collection);

    // The next start keeps what the user changed and puts back only what is missing.
    WriteWholeFile(collection / "CATEGORY.LST", "Westerns\r\n");
    fs::remove(collection / "OSCAR.LST");
    const std::string settings = FileBytes(collection / "Reel2.CFG");
    ASSERT_TRUE(LaunchAndEnd(Launcher, home.Path()).started);
    EXPECT_EQ(FileBytes(collection / "CATEGORY.LST"), "Westerns\r\n");
    EXPECT_EQ(FileBytes(collection / "OSCAR.LST"), FileBytes(fs::path(RV_DATA_DIR) / "OSCAR.LST"));
    EXPECT_EQ(FileBytes(collection / "Reel2.CFG"), settings);
    EXPECT_EQ(FileBytes(collection / "RATING.LST"), "Mine\r\n");
}

TEST(LauncherTest, TheCollectionIsInAnAbsoluteXdgDataHome) {
    ScratchDir home;
    const fs::path data = home.Path() / "data";
    ASSERT_TRUE(LaunchAndEnd(Launcher, home.Path(), data.string()).started);
    ExpectProgramRanIn(data / "reelvault");
    EXPECT_FALSE(fs::exists(CollectionOf(home.Path())));
}

TEST(LauncherTest, ItsOptionsAndAWrongArgument) {
    ScratchDir dir;
    struct Case {
        std::string environment;
        std::string argument;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        {"HOME=/home/u XDG_DATA_HOME=/data", "--directory", 0, "/data/reelvault\n"},
        // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
        {"HOME=/home/u XDG_DATA_HOME=data", "--directory", 0, "/home/u/.local/share/reelvault\n"},
        {"HOME=/home/u XDG_DATA_HOME=", "--directory", 0, "/home/u/.local/share/reelvault\n"},
        {"HOME=/home/u", "--help", 0, "Usage: reelvault [--directory | --help | --version]\n"},
        // Its name and the program's version; nothing is started or made.
        {"HOME=/home/u", "--version", 0, "reelvault (Reelvault Videos) " RV_VERSION ", commit "},
        {"HOME=/home/u", "--bogus", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.argument);
        const ProgramResult result =
            RunProgram("env " + c.environment + " " + Launcher.string(), {c.argument}, dir.Path());
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_TRUE(result.out.starts_with(c.output)) << result.out;
        if (c.exitCode != 0) {
            EXPECT_NE(result.err.find("Usage: reelvault"), std::string::npos);
        }
    }
    EXPECT_FALSE(fs::exists("/home/u/.local/share/reelvault"));
}

} // namespace
