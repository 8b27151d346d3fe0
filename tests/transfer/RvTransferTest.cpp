// rvtransfer run as a program over real program directories, and killed in the middle of an
// import.

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Files.h"
#include "tests/support/KillAtMark.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = ProgramResult;

// A program directory with the shipped schema and nothing else.
class ProgramDirectory : public ScratchDir {
public:
    // No table file is copied, so a test begins with a catalogue without videos, as the failing
    // export below shows.
    ProgramDirectory() { CopyShipped(SchemaFileName); }
};

// The tool's working directory is the given one, so a relative name such as x.txt is looked up
// there. The directory need not hold a schema; one test passes one without.
Result RunTool(const ScratchDir& dir, const std::vector<std::string>& arguments) {
    return RunProgram(RVTRANSFER, arguments, dir.Path());
}

// The title of line n of the generated files.
std::string TitleOf(int n) {
    // Leading zeros make the titles sort as their numbers do, up to 999999. Export does not keep
    // the order of the import (Alien comes out before Casablanca below), so without them the
    // exported bytes might not match the generated file.
    char title[32];
    std::snprintf(title, sizeof title, "Video %06d", n);
    return title;
}

// count lines of all 28 fields, as the default export writes them.
std::string GeneratedFile(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) {
        text += "\"" + TitleOf(n) + "\"";
        for (int field = 2; field <= FieldCount; ++field) {
            text += field == VideoField::ListPrice ? ",\"" + std::to_string(n % 100) + ".50\""
                                                   : ",\"" + std::string(FieldNames[field]) + "\"";
        }
        text += "\r\n";
    }
    return text;
}

// The titles of RDEX2 in key order, each checked to have the key of its place (1, 2, ...).
std::vector<std::string> TitlesByKey(RbDb db) {
    // Reads through a table handle of its own and closes it again, leaving the database open for
    // the caller.
    const RbTable table = RbOpenTable(db, VideoTableName);
    EXPECT_NE(table, 0) << RbLastError();
    EXPECT_TRUE(RbSetOrder(db, table, KeyOrder));
    std::vector<std::string> titles;
    for (bool found = RbFirst(db, table); found; found = RbNext(db, table)) {
        // The number of titles collected so far, plus one, is the key due at this place. After two
        // titles the next key must be 3, so a gap or a repeated key fails here.
        EXPECT_EQ(RbGetText(db, table, KeyFieldName), std::to_string(titles.size() + 1));
        titles.push_back(RbGetText(db, table, FieldNames[VideoField::Title]));
    }
    EXPECT_TRUE(RbCheckIntegrity(db, table));
    (void)RbCloseTable(db, table);
    return titles;
}

TEST(RvTransferTest, ExportsAndImportsPrintingTheCount) {
    ProgramDirectory from;
    const fs::path file = from.Path() / "videos.txt";
    // Adds a blank line and a line with only an empty value after the 25 videos. Neither is a
    // record, so the count stays 25 and the export gives back the generated part alone.
    WriteWholeFile(file, GeneratedFile(25) + "\r\n\"\"\r\n");
    const Result imported = RunTool(from, {"import", from.Path().string(), file.string()});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "25\n");
    EXPECT_EQ(imported.err, "");
    EXPECT_FALSE(fs::exists(from.Path() / ConfigurationFileName))
        << "the settings stay as they are";

    const fs::path copy = from.Path() / "copy.txt";
    const Result exported = RunTool(from, {"export", from.Path().string(), copy.string()});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "25\n");
    EXPECT_EQ(FileBytes(copy), GeneratedFile(25));
}

TEST(RvTransferTest, UsesTheColumnSetsOfReel2Cfg) {
    ProgramDirectory dir;
    Configuration config;
    SetDefaultConfiguration(config);
    for (int field = 1; field <= FieldCount; ++field) {
        config.exportFields.used.Set(field,
                                     field == VideoField::Title || field == VideoField::Year);
        config.importFields.used.Set(field,
                                     field == VideoField::Title || field == VideoField::Year);
    }
    // Only the export order is changed. Import still takes the title first and the year second, so
    // one run shows that each direction follows its own settings.
    config.exportFields.order.Set(VideoField::Year, 1);
    config.exportFields.order.Set(VideoField::Title, 2);
    const ConfigurationBytes bytes = EncodeConfiguration(config);
    // Built from pointer and size, because the encoded settings may hold zero bytes, at which a
    // plain C string would end.
    WriteWholeFile(dir.Path() / ConfigurationFileName,
                   std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const fs::path in = dir.Path() / "in.txt";
    // The second line has three values for two columns. It is still imported and counted, and the
    // exit code stays 0; the value left out is only reported on standard error.
    WriteWholeFile(in, "\"Casablanca\",\"1942\"\r\n\"Alien\",\"1979\",\"R\"\r\n");
    const Result imported = RunTool(dir, {"import", dir.Path().string(), in.string()});
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.out, "2\n");
    EXPECT_EQ(imported.err, "rvtransfer: Import Complete  1 line had more values than the chosen "
                            "columns; the values beyond them were left out.\n");
    const fs::path out = dir.Path() / "out.txt";
    ASSERT_EQ(RunTool(dir, {"export", dir.Path().string(), out.string()}).exitCode, 0);
    EXPECT_EQ(FileBytes(out), "\"1979\",\"Alien\"\r\n\"1942\",\"Casablanca\"\r\n");
}

TEST(RvTransferTest, FailuresExitWithOneAndTheReason) {
    ProgramDirectory dir;
    const fs::path out = dir.Path() / "out.txt";
    const Result empty = RunTool(dir, {"export", dir.Path().string(), out.string()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err,
              "rvtransfer: Export Failed.  No database records were available for export.\n");
    // The failure must come before the output file is created, or an empty one would be left.
    EXPECT_FALSE(fs::exists(out));

    const fs::path gone = dir.Path() / "gone.txt";
    const Result missing = RunTool(dir, {"import", dir.Path().string(), gone.string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "rvtransfer: Import Failed.  The file \"" + gone.string() +
                               "\" could not be read: No such file or directory.  No videos "
                               "were added.\n");

    // A named pipe that no one writes is refused at once, named.
    const fs::path pipe = dir.Path() / "pipe.txt";
    // Opening a pipe for reading normally waits for a writer. None ever comes here, so a tool that
    // simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Result piped = RunTool(dir, {"import", dir.Path().string(), pipe.string()});
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.err, "rvtransfer: Import Failed.  The file \"" + pipe.string() +
                             "\" could not be read: Is a named pipe.  No videos were added.\n");

    // A catalogue that cannot be opened says why: the engine's reason follows the directory.
    ScratchDir noSchema;
    // The import file is missing too, so the message also shows that the database is opened before
    // the file is read.
    const Result noDatabase =
        RunTool(noSchema, {"import", noSchema.Path().string(), gone.string()});
    EXPECT_EQ(noDatabase.exitCode, 1);
    const std::string cannotOpen =
        "rvtransfer: cannot open the database in " + noSchema.Path().string() + ": ";
    EXPECT_TRUE(noDatabase.err.starts_with(cannotOpen + "cannot read")) << noDatabase.err;
    EXPECT_NE(noDatabase.err.find("Reel2.SC"), std::string::npos) << noDatabase.err;
    // A table file of nothing but letters has no SQLite header and cannot be opened. This comes
    // last, as the directory is of no use to other cases afterwards.
    dir.Write("RDEX2.DBF", std::string(4096, 'Z'));
    const Result damaged = RunTool(dir, {"export", dir.Path().string(), out.string()});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.starts_with("rvtransfer: cannot open the database in " +
                                        dir.Path().string() + ": "))
        << damaged.err;
    EXPECT_NE(damaged.err.find("RDEX2.DBF"), std::string::npos) << damaged.err;
}

TEST(RvTransferTest, BadArgumentsExitWithTwoAndTheUsage) {
    ProgramDirectory dir;
    // In turn: no arguments, no file, an unknown command, a directory that does not exist, an
    // empty file name, and one argument too many. The file x.txt is never made, yet the exit code
    // is 2 and not the 1 of an unreadable file, so the arguments are judged first.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"export", dir.Path().string()},
        {"copy", dir.Path().string(), "x.txt"},
        {"import", (dir.Path() / "nowhere").string(), "x.txt"},
        {"import", dir.Path().string(), ""},
        {"import", dir.Path().string(), "x.txt", "extra"},
    };
    for (const auto& arguments : cases) {
        const Result r = RunTool(dir, arguments);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_NE(r.err.find("usage: rvtransfer export DIR FILE"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// An import killed at a random moment, several times over: each time the database opens,
// passes the integrity check and holds the file's first videos with the keys 1, 2, ..., and
// the next video added gets the next key.
TEST(RvTransferTest, AKilledImportLeavesAPrefixOfTheFile) {
    // Large enough that the import is likely to be still running when the signal comes; the line
    // printed at the end of a round tells when it was not.
    constexpr int Lines = 200000;
    ScratchDir files;
    const fs::path file = files.Write("big.txt", GeneratedFile(Lines));
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delay(100, 4000);
    for (int round = 0; round < 4; ++round) {
        ProgramDirectory dir;
        // Empties the output buffers before the fork, so the child does not start with a copy of
        // unwritten text.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(RVTRANSFER, RVTRANSFER, "import", dir.Path().c_str(), file.c_str(), nullptr);
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        const int ms = delay(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(child, SIGKILL);
        // Until it is waited for, a child that has already ended keeps its process number, so the
        // signal cannot reach another process. The wait also makes sure the import is gone before
        // its database is opened here.
        int status = 0;
        ::waitpid(child, &status, 0);

        const RbDb db = OpenCatalogue(dir.Path());
        ASSERT_NE(db, 0) << RbLastError();
        const std::vector<std::string> titles = TitlesByKey(db);
        // The key counter stands where the stored videos end: the next video gets the next key.
        const RbTable table = RbOpenTable(db, VideoTableName);
        // The new record becomes the current one, so its key can be read at once. After 1500
        // stored videos it must be 1501: the counter may neither lag behind the records nor run
        // ahead of them.
        ASSERT_TRUE(RbInsertRecord(db, table, "Title=^next^")) << RbLastError();
        EXPECT_EQ(RbGetText(db, table, KeyFieldName), std::to_string(titles.size() + 1));
        ASSERT_TRUE(RbCloseDatabase(db));
        // Title i must be that of line i + 1, which makes the stored videos an unbroken start of
        // the file. An empty list passes too, as the kill may come before anything is stored.
        for (std::size_t i = 0; i < titles.size(); ++i) {
            ASSERT_EQ(titles[i], TitleOf(static_cast<int>(i) + 1));
        }
        std::cout << "killed after " << ms << " ms: " << titles.size() << " videos"
                  << (WIFSIGNALED(status) ? "" : " (the import had ended)") << '\n';
    }
}

// An export killed at a random moment over an earlier export, several times over: the file is
// each time the earlier export or the whole new one, never a part of it, and the next export
// leaves no temporary file behind.
TEST(RvTransferTest, AKilledExportLeavesTheEarlierFileOrTheWholeNewOne) {
    constexpr int Lines = 60000;
    constexpr int Kills = 8;
    ProgramDirectory dir;
    ScratchDir files;
    const fs::path input = files.Write("input.txt", GeneratedFile(Lines));
    ASSERT_EQ(RunTool(dir, {"import", dir.Path().string(), input.string()}).exitCode, 0);
    const fs::path whole = files.Path() / "whole.csv";
    // Times one undisturbed export. Its length is the upper bound of the random delays, so the
    // kills spread over the whole run on a fast or a slow machine.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool(dir, {"export", dir.Path().string(), whole.string()}).exitCode, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    const std::string complete = FileBytes(whole);
    // If the whole export were empty, a file cut down to nothing would count as complete below.
    ASSERT_FALSE(complete.empty());

    const fs::path out = files.Path() / "videos.csv";
    const std::string earlier = "\"The earlier export\"\r\n";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, took.count());
    int torn = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        // Written anew for each kill, since an export that finished in the round before has
        // replaced it.
        ASSERT_TRUE(WriteWholeFile(out, earlier));
        KillAfter(std::chrono::microseconds(delay(random)), [&] {
            ::execl(RVTRANSFER, RVTRANSFER, "export", dir.Path().c_str(), out.c_str(), nullptr);
        });
        const std::string left = FileBytes(out);
        // The conditional binds more loosely than the two comparisons, so this adds 0 when either
        // matches and 1 otherwise. Counting instead of stopping lets all the kills run and reports
        // how many went wrong.
        torn += left == earlier || left == complete ? 0 : 1;
    }
    EXPECT_EQ(torn, 0) << "kills that left a torn export";
    // This export runs to its end in the directory where the killed ones wrote, so the last check
    // covers whatever temporary files they left there as well as its own.
    ASSERT_EQ(RunTool(dir, {"export", dir.Path().string(), out.string()}).exitCode, 0);
    EXPECT_EQ(FileBytes(out), complete);
    EXPECT_TRUE(TemporaryFilesIn(files.Path()).empty());
}

} // namespace
