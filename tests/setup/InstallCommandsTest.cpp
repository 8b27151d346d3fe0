/*
 * Checks how ReadInstallCommands turns the text of a command file into InstallSettings: which line
 * fills which field, how values are trimmed, cut or refused, and which message comes back on
 * failure. Most tests go through the fixture's Read, which writes the text to a scratch directory,
 * parses it into the shared settings_ and returns the error text. The table-driven tests call Read
 * again and again on that same object, so they also depend on a reading starting from fresh
 * settings instead of adding to the previous ones.
 */
#include "setup/InstallCommands.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, but the cases looped over inside one test share
// settings_ and dir_.
class InstallCommandsTest : public ::testing::Test {
protected:
    // Reads text as the command file; the error text, or "" when it was read.
    std::string Read(const std::string& text) {
        const fs::path file = dir_.Write(CommandFileName, text);
        // ReadInstallCommands returns nullopt on success, which becomes "" here so that tests can
        // compare plain text.
        return ReadInstallCommands(file, SetupDir, settings_).value_or("");
    }

    // Differs from the SOURCE values in the tests, so an expectation on source tells the fallback
    // from a given line.
    const fs::path SetupDir = "/media/cdrom";
    ScratchDir dir_;
    InstallSettings settings_;
};

// The cases look at different fields, so each brings its own check, run on the settings after a
// reading without error.
struct ReadCase {
    const char* what;
    const char* text;
    std::function<void(const InstallSettings&)> check;
};

TEST_F(InstallCommandsTest, EdgeCases) {
    const ReadCase cases[] = {
        {"blank and section lines anywhere",
         "\r\n[Product]\r\n   \r\nPROGNAME=Reelvault Videos\r\n[Files]\r\n\r\nCOPYFILE=reeldex\r\n",
         [](const InstallSettings& s) {
             EXPECT_EQ(s.programName, "Reelvault Videos");
             EXPECT_EQ(s.copyEntries, std::vector<std::string>{"reeldex"});
         }},
        {"commands in any case, spaces around them", "Dest=/apps\r\n",
         [](const InstallSettings& s) { EXPECT_EQ(s.destination, "/apps"); }},
        {"spaces around the command and the value", "DEST =  /apps  \r\n",
         [](const InstallSettings& s) { EXPECT_EQ(s.destination, "/apps"); }},
        {"a value holding \"=\"", "FILEDESC=Videos = Films\r\n",
         [](const InstallSettings& s) {
             // Only the first "=" separates command and value; the second stays in the value with
             // the spaces around it.
             EXPECT_EQ(s.itemDescriptions, std::vector<std::string>{"Videos = Films"});
         }},
        {"no SOURCE line: the installer's directory", "PROGNAME=X\r\n",
         [](const InstallSettings& s) { EXPECT_EQ(s.source, "/media/cdrom"); }},
        {"a SOURCE line wins", "PROGNAME=X\r\nSOURCE=/mnt\r\n",
         [](const InstallSettings& s) { EXPECT_EQ(s.source, "/mnt"); }},
        {"two COPYMODE lines before any COPYFILE",
         "COPYMODE=REQUIRED\r\nCOPYMODE=NOTEXIST\r\nCOPYFILE=a\r\nSELFEXT=b\r\nCOPYFILE=c\r\n",
         [](const InstallSettings& s) {
             // The extra parentheses keep the commas of the braced list from splitting the macro's
             // arguments.
             EXPECT_EQ(s.copyEntries, (std::vector<std::string>{"a", "b", "c"}));
             EXPECT_EQ(s.archives, std::vector<std::string>{"b"});
             // Modes and copy entries are separate lists joined by position, whatever the order of
             // their lines: REQUIRED goes to a, NOTEXIST to b, which came from a SELFEXT line, and
             // c, without a mode, gets 0.
             EXPECT_EQ(s.CopyMode(0), CopyRequired);
             EXPECT_EQ(s.CopyMode(1), CopyOnlyIfAbsent);
             EXPECT_EQ(s.CopyMode(2), 0);
         }},
        {"both words of a mode", "copymode = notexist,required\r\ncopymode=Required+NotExist\r\n",
         [](const InstallSettings& s) {
             // Comma and plus both join the words, and their order does not matter. No copy entry
             // is needed for a mode to be stored.
             EXPECT_EQ(s.CopyMode(0), CopyOnlyIfAbsent | CopyRequired);
             EXPECT_EQ(s.CopyMode(1), CopyOnlyIfAbsent | CopyRequired);
         }},
        {"NOQVS clears the branding, its value ignored", "NOQVS=anything\r\n",
         [](const InstallSettings& s) { EXPECT_FALSE(s.branding); }},
        {"values cut to their capacities",
         "GROUPNAME=12345678901234567890123456789012345678901234567890\r\n"
         "COPYFILE=ABCDEFGHIJKLMNOP\r\n",
         [](const InstallSettings& s) {
             // Overlong values are shortened without an error: 50 digits become 40, and 16 letters
             // become 13.
             EXPECT_EQ(s.groupName, "1234567890123456789012345678901234567890");
             EXPECT_EQ(s.copyEntries, std::vector<std::string>{"ABCDEFGHIJKLM"});
             // An earlier case cleared branding in the same settings_, so true here shows that a
             // reading restores the default.
             EXPECT_TRUE(s.branding);
         }},
        {"lines ending without carriage return, the last without an end",
         "GROUPNAME=G\nFILENAME=reeldex",
         [](const InstallSettings& s) {
             EXPECT_EQ(s.groupName, "G");
             EXPECT_EQ(s.itemFiles, std::vector<std::string>{"reeldex"});
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.text), "");
        c.check(settings_);
    }
}

TEST_F(InstallCommandsTest, EveryCommandFillsItsSetting) {
    ASSERT_EQ(Read("PROGNAME=P\r\nGROUPNAME=G\r\nGROUPFILE=G.GRP\r\nFIRSTEXE=reeldex\r\n"
                   "FILENAME=reeldex\r\nFILEDESC=REELDEX\r\nCOPYFILE=Reel2.SC\r\n"
                   "DEST=/home/u/ReelVault\r\nSOURCE=/mnt\r\nDELFILE=old.txt\r\n"
                   "SELFEXT=Help.sfx\r\nTESTFILE=Reel2.SC\r\n"),
              "");
    EXPECT_EQ(settings_.programName, "P");
    EXPECT_EQ(settings_.groupName, "G");
    EXPECT_EQ(settings_.groupFile, "G.GRP");
    EXPECT_EQ(settings_.firstProgram, "reeldex");
    EXPECT_EQ(settings_.itemFiles, std::vector<std::string>{"reeldex"});
    EXPECT_EQ(settings_.itemDescriptions, std::vector<std::string>{"REELDEX"});
    // A SELFEXT line adds its archive to the copy entries, in line order after Reel2.SC, as well
    // as to archives.
    EXPECT_EQ(settings_.copyEntries, (std::vector<std::string>{"Reel2.SC", "Help.sfx"}));
    EXPECT_EQ(settings_.destination, "/home/u/ReelVault");
    EXPECT_EQ(settings_.source, "/mnt");
    EXPECT_EQ(settings_.deleteFiles, std::vector<std::string>{"old.txt"});
    EXPECT_EQ(settings_.archives, std::vector<std::string>{"Help.sfx"});
    EXPECT_EQ(settings_.testFile, "Reel2.SC");
}

// Each text puts its faulty line between PROGNAME and DEST, so the two fields show how far the
// reading came.
struct ErrorCase {
    const char* text;
    const char* error;
};

TEST_F(InstallCommandsTest, ErrorsStopTheReading) {
    const ErrorCase cases[] = {
        {"PROGNAME=P\r\nGROUPNAME G\r\nDEST=/x\r\n",
         "Error in Installation Command File: Line missing \"=\"."},
        {"PROGNAME=P\r\nINSTALL=yes\r\nDEST=/x\r\n",
         "Error in Installation Command File: Invalid command."},
        {"PROGNAME=P\r\nCOPYFILE=../secret\r\nDEST=/x\r\n",
         "Error in Installation Command File: Invalid file name."},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text), c.error);
        // The lines before the faulty one were applied, none after it.
        EXPECT_EQ(settings_.programName, "P");
        EXPECT_EQ(settings_.destination, "");
    }
}

// Nothing was written to the scratch directory in this test. The message ends with the directory
// on a line of its own, not with the file's path.
TEST_F(InstallCommandsTest, AMissingFileIsReportedWithTheDirectoryLookedIn) {
    EXPECT_EQ(ReadInstallCommands(dir_.Path() / CommandFileName, SetupDir, settings_),
              std::optional<std::string>("Installation Command File could not be found.\n" +
                                         dir_.Path().string()));
}

TEST_F(InstallCommandsTest, NamesOutsideTheDirectoriesAreRefused) {
    for (const char* command : {"COPYFILE", "SELFEXT", "DELFILE", "FILENAME"}) {
        // An absolute path, a path with a subdirectory, one that climbs, the two directory names
        // and an empty name: a value has to be a plain file name.
        for (const char* name : {"/etc/passwd", "sub/run", "../../bin/sh", "..", ".", ""}) {
            const std::string line = std::string(command) + "=" + name;
            SCOPED_TRACE(line);
            EXPECT_EQ(Read(line), "Error in Installation Command File: Invalid file name.");
            // The lists are checked for every command, because a refused SELFEXT must not leave
            // its copy entry behind either.
            EXPECT_TRUE(settings_.copyEntries.empty());
            EXPECT_TRUE(settings_.archives.empty());
            EXPECT_TRUE(settings_.deleteFiles.empty());
            EXPECT_TRUE(settings_.itemFiles.empty());
        }
    }
    // ".." inside a name, or at its ends, is a name like any other.
    ASSERT_EQ(Read("COPYFILE=a..b\r\nSELFEXT=..x\r\nDELFILE=x..\r\nFILENAME=...\r\n"), "");
    EXPECT_EQ(settings_.copyEntries, (std::vector<std::string>{"a..b", "..x"}));
    EXPECT_EQ(settings_.deleteFiles, std::vector<std::string>{"x.."});
    EXPECT_EQ(settings_.itemFiles, std::vector<std::string>{"..."});
}

struct HomeCase {
    const char* dest;
    std::optional<std::string> home;
    const char* destination;
};

TEST_F(InstallCommandsTest, ALeadingTildeInDestStandsForHome) {
    // Only "~/" at the very start is replaced, and only when HOME holds something: "~/" gives
    // "/home/u/", while "~" alone, "~user" and a tilde further in stay as written.
    const HomeCase cases[] = {
        {"~/ReelVault", "/home/u", "/home/u/ReelVault"},
        {"~/", "/home/u", "/home/u/"},
        {"~", "/home/u", "~"},
        {"~user/ReelVault", "/home/u", "~user/ReelVault"},
        {"/apps/~/ReelVault", "/home/u", "/apps/~/ReelVault"},
        {"~/ReelVault", std::nullopt, "~/ReelVault"},
        {"~/ReelVault", "", "~/ReelVault"},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.dest);
        ScopedEnv home("HOME", c.home);
        ASSERT_EQ(Read(std::string("DEST=") + c.dest + "\r\nSOURCE=~/medium\r\n"), "");
        EXPECT_EQ(settings_.destination, c.destination);
        // SOURCE keeps its tilde; the replacement belongs to DEST alone.
        EXPECT_EQ(settings_.source, "~/medium");
    }
}

TEST_F(InstallCommandsTest, TheInstallersDirectoryIsTheSourceWhole) {
    // 307 characters that must arrive uncut, unlike the values with capacities above. Read always
    // passes SetupDir, so this test calls ReadInstallCommands itself.
    const fs::path deep = "/" + std::string(300, 'm') + "/cdrom";
    InstallSettings settings;
    ASSERT_EQ(ReadInstallCommands(dir_.Write(CommandFileName, "PROGNAME=P\r\n"), deep, settings),
              std::nullopt);
    EXPECT_EQ(settings.source, deep.string());
}

struct TableCase {
    const char* line;
    std::size_t capacity;
};

TEST_F(InstallCommandsTest, AFullTableRefusesTheNextLine) {
    const TableCase cases[] = {
        {"FILENAME=f", MaxProgramItems}, {"FILEDESC=d", MaxProgramItems},
        {"COPYFILE=c", MaxCopyEntries},  {"COPYMODE=REQUIRED", MaxCopyEntries},
        {"DELFILE=d", MaxDeleteFiles},   {"SELFEXT=s", MaxArchives},
    };
    // Exactly capacity lines are accepted and one more is refused. The SELFEXT row needs
    // MaxArchives to be no larger than MaxCopyEntries, as its archives take copy entries too.
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text;
        for (std::size_t i = 0; i < c.capacity; ++i) {
            text += std::string(c.line) + "\r\n";
        }
        EXPECT_EQ(Read(text), "");
        EXPECT_EQ(Read(text + c.line + "\r\n"),
                  "Error in Installation Command File: Too many entries.");
    }
    // Archives count among the copy entries: a SELFEXT line finds their table full too.
    std::string copies;
    for (std::size_t i = 0; i < MaxCopyEntries; ++i) {
        copies += "COPYFILE=c\r\n";
    }
    EXPECT_EQ(Read(copies + "SELFEXT=s\r\n"),
              "Error in Installation Command File: Too many entries.");
    // The refused line must change neither list: no archive without its copy entry, and no entry
    // beyond the limit.
    EXPECT_TRUE(settings_.archives.empty());
    EXPECT_EQ(settings_.copyEntries.size(), MaxCopyEntries);
}

} // namespace
