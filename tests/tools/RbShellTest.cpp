// rbshell run as a program: a script on standard input, results on standard output.

#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class RbShell : public ::testing::Test {
protected:
    void SetUp() override { dir_.CopyShipped("Reel2.SC"); }

    // Standard output of rbshell for the script; standard error into err, or discarded. Its exit
    // code is exitCode: 1 when a command failed.
    std::string Run(const std::string& script, int exitCode = 0,
                    const std::string& options = std::string(), std::string* err = nullptr) {
        const fs::path input = dir_.Write("script.txt", script);
        const fs::path errors = dir_.Path() / "errors.txt";
        const std::string command = std::string(RBSHELL) + " " + options + " < " + input.string() +
                                    " 2>" +
                                    (err != nullptr ? errors.string() : std::string("/dev/null"));
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), exitCode) << script;
        if (err != nullptr) {
            *err = FileBytes(errors);
        }
        return out;
    }

    std::string Open() {
        return "OpenDatabase VIDEO\nAttachCatalog Reel2 " + (dir_.Path() / "Reel2.SC").string() +
               "\nOpenCatalog Reel2\nOpenTable RDEX2\n";
    }

    ScratchDir dir_;
};

TEST_F(RbShell, RunsEngineCallsAndPrintsOneResultPerLine) {
    const std::string out =
        Run(Open() + "InsertRecord 1 Title=^Witness^,Year=^1985^,ListPrice=12.5\n"
                     "InsertRecord 1 Title=^Airplane!^,Year=^1980^\n"
                     "InsertRecord 1 Nonsense=^x^\n"
                     "SetOrder 1 Title\n"
                     "First 1\n"
                     "GetText 1 Title\n"
                     "Next 1\n"
                     "Next 1\n"
                     "GetNumber 1 ListPrice\n"
                     "Locate 1 Title = ^Airplane!^\n"
                     "UpdateCurrent 1 Title=^Airplane^,Year=^1980^\n"
                     "CreateDerivedTable Reel2 VidSrch RDEX2 RESTRICT (Year ~ ^*8*^)\n"
                     "OpenTable VidSrch\n"
                     "SetOrder 2 Year + Title\n"
                     "Dump 2\n"
                     "DeleteCurrent 1\n"
                     "PackTable 1\n"
                     "Dump 1\n"
                     "CloseTable 2\n"
                     "DropTable VidSrch\n"
                     "CloseDatabase\n",
            1); // the record of an unknown field failed
    EXPECT_EQ(out, "1\n1\n1\n1\n"
                   "1\n1\n0\n1\n1\nAirplane!\n1\n0\n12.5\n1\n1\n1\n2\n1\n"
                   "2\tAirplane\t\t\t\t\t\t\t\t1980" +
                       std::string(17, '\t') +
                       "0.00\t\t\n"
                       "1\tWitness\t\t\t\t\t\t\t\t1985" +
                       std::string(17, '\t') +
                       "12.50\t\t\n"
                       "2 rows\n"
                       "1\n1\n"
                       "1\tWitness\t\t\t\t\t\t\t\t1985" +
                       std::string(17, '\t') +
                       "12.50\t\t\n"
                       "1 rows\n"
                       "1\n1\n1\n");
}

// The integrity check of a table file needs the engine's collation, so rbshell runs it: 1 for a
// sound file, 0 for a damaged one (here an index whose definition no longer fits its entries).
TEST_F(RbShell, ChecksTheIntegrityOfATableFile) {
    EXPECT_EQ(Run(Open() + "InsertRecord 1 Title=^Witness^\nCheckIntegrity 1\nCloseDatabase\n"),
              "1\n1\n1\n1\n1\n1\n1\n");
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.Path() / "RDEX2.DBF").string().c_str(), &conn), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(conn,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "replace(sql, 'WHERE del = 0', 'WHERE del = 1') WHERE name = 'ix_1'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(conn);
    EXPECT_EQ(Run(Open() + "CheckIntegrity 1\nCloseDatabase\n", 1), "1\n1\n1\n1\n0\n1\n");
}

// A handle of 0 is a failure, and its reason goes to standard error as a failed flag's does.
TEST_F(RbShell, AFailedOpenSaysWhy) {
    std::string err;
    const std::string out =
        Run(Open() + "OpenTable NoSuchTable\nSetOrder 1 NoSuchOrder\nCloseDatabase\n", 1, "", &err);
    EXPECT_EQ(out, "1\n1\n1\n1\n0\n0\n1\n");
    const std::size_t firstLine = err.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << err;
    EXPECT_TRUE(err.starts_with("rbshell: ")) << err;
    EXPECT_NE(err.substr(0, firstLine).find("NoSuchTable"), std::string::npos) << err;
    EXPECT_NE(err.find("\nrbshell: ", firstLine), std::string::npos) << "the order's reason";
}

TEST_F(RbShell, UnreadableLinesSayWhyAndTheShellGoesOn) {
    const std::string out = Run("First 1\n"
                                "OpenDatabase VIDEO\n"
                                "Frobnicate 1\n"
                                "First x\n"
                                "SetOrder 1\n"
                                "CloseDatabase now\n"
                                "OpenTable NoSuchTable\n"
                                "CloseDatabase\n",
                                1);
    EXPECT_EQ(out, "error: no database is open\n"
                   "1\n"
                   "error: unknown operation \"Frobnicate\"\n"
                   "error: not a table handle: \"x\"\n"
                   "error: SetOrder takes 2 arguments\n"
                   "error: CloseDatabase takes no arguments\n"
                   "0\n"
                   "1\n");
}

// The exit code says whether every command succeeded: a line that cannot be run and an engine
// call that reports an error are failures; a move that finds no record is not. With
// --exit-on-error (or -e) the shell stops at the first failure.
TEST_F(RbShell, TheExitCodeSaysWhetherACommandFailed) {
    struct Case {
        const char* what;
        std::string script;
        std::string options;
        int exitCode;
        std::string out;
    };
    const std::string open = Open();
    const Case cases[] = {
        {"every command succeeds", open + "First 1\nNext 1\nLocate 1 Title = ^None^\n", "", 0,
         "1\n1\n1\n1\n0\n0\n0\n"},
        {"an unknown operation", "Bogus 1\n", "", 1, "error: unknown operation \"Bogus\"\n"},
        {"an engine error, then more", open + "InsertRecord 1 Nonsense=^x^\nFirst 1\n", "", 1,
         "1\n1\n1\n1\n0\n0\n"},
        {"stops at the first failure", open + "InsertRecord 1 Nonsense=^x^\nFirst 1\n",
         "--exit-on-error", 1, "1\n1\n1\n1\n0\n"},
        {"-e stops too", "Bogus 1\nOpenDatabase VIDEO\n", "-e", 1,
         "error: unknown operation \"Bogus\"\n"},
        {"-e with nothing failing", open + "CloseDatabase\n", "-e", 0, "1\n1\n1\n1\n1\n"},
        {"an unknown option", open, "--frobnicate", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.script, c.exitCode, c.options), c.out);
    }
}

// The usage names the exit codes and the option.
TEST_F(RbShell, TheUsageTellsTheExitCodes) {
    const std::string usage = Run("", 0, "--help");
    EXPECT_NE(usage.find("-e, --exit-on-error  stop at the first command that fails"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("Exit codes: 0 every command succeeded; 1 a command failed"),
              std::string::npos);
    EXPECT_NE(usage.find("  SetOrder TABLE ORDER\n"), std::string::npos);
}

} // namespace
