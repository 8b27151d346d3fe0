// rvreport run as a program over a real program directory.

#include "tests/reports/ReportTestData.h"
#include "tests/support/KillAtMark.h"
#include "tests/support/Programs.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Unprivileged.h"

#include "core/ProgramDir.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <unistd.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = ProgramResult;

// The words of a report's text, without page ends ("#12") and runs of "-".
std::vector<std::string> Words(const std::string& text) {
    // Reading with >> splits at any white space, the form feed that pdftotext puts after a page
    // included, so two texts compare equal whatever their padding and line breaks.
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // find_first_not_of gives npos for a word of dashes alone, such as "-----", which is
        // dropped; a word like "T-1" has another character and stays.
        if (word != "#12" && word.find_first_not_of('-') != std::string::npos) {
            words.push_back(word);
        }
    }
    return words;
}

// Google Test makes a new fixture object for each test, so each starts with its own directory. A
// test fills the catalogue through Fill, starts the program on it, and judges it from outside:
// exit code, standard output, standard error and the file that it leaves.
class RvReportTest : public ::testing::Test {
protected:
    // Fills the database, then closes it so that the program has it to itself.
    void Fill(const std::vector<TestVideo>& videos) {
        dir_.Add(videos);
        CloseVideoDatabase();
    }

    // program can be more than a path: the locale test passes an env command that ends in
    // RVREPORT. The arguments follow it either way.
    Result Run(const std::vector<std::string>& arguments,
               const std::string& program = RVREPORT) const {
        return RunProgram(program, arguments, dir_.Path());
    }

    std::string Dir() const { return dir_.Path().string(); }
    fs::path Output() const { return dir_.Path() / "report.txt"; }

    ReportDirectory dir_;
};

TEST_F(RvReportTest, WritesTheWorkedExampleAndPrintsThePageCount) {
    Fill(WorkedExampleVideos());
    const Result r = Run({Dir(), "0", "Category", Output().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.err, "");
    // The whole file must match byte for byte, so padding and line ends count as much as the
    // words.
    EXPECT_EQ(FileBytes(Output()), FileBytes(fs::path(RV_REPORT_FIXTURES) / "worked-example.txt"));
}

TEST_F(RvReportTest, AmountsFollowTheLocaleWithoutWinIniAndWinIniWhenThereIsOne) {
    Fill(WorkedExampleVideos());
    const fs::path windir = dir_.Path() / "windows";
    fs::create_directory(windir);
    // LC_ALL, LC_MONETARY and LC_NUMERIC would each take precedence over LANG, so they are unset
    // and LANG alone decides. RVREPORT is a string literal and joins the one before it. WINDIR
    // names a directory that is still empty in the first run.
    const std::string program =
        "env -u LC_ALL -u LC_MONETARY -u LC_NUMERIC WINDIR=" + windir.string() +
        " LANG=de_DE.UTF-8 " RVREPORT;
    Result r = Run({Dir(), "0", "Category", Output().string()}, program);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The German locale shows in three places: the decimal comma, the currency sign after the
    // amount, and the no-break space between them.
    EXPECT_NE(FileBytes(Output()).find("List Price: 24,90\u00A0€ "), std::string::npos)
        << FileBytes(Output());
    // Only sCurrency is set, yet the decimal comma gives way to a point as well: once there is a
    // WIN.INI, a setting that it leaves out does not come from LANG.
    WriteWholeFile(windir / "WIN.INI", "[intl]\r\nsCurrency=DM\r\n");
    r = Run({Dir(), "0", "Category", Output().string()}, program);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(FileBytes(Output()).find("List Price: DM24.90 "), std::string::npos)
        << FileBytes(Output());
}

TEST_F(RvReportTest, WritesEveryPageOfALongReport) {
    Fill(Collection());
    const Result r = Run({Dir(), "4", "Category", Output().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = FileBytes(Output());
    std::size_t pages = 0;
    // The search goes on one character after each find, not after the whole mark, so that two page
    // ends sharing one "\r\n" are both counted.
    for (std::size_t at = text.find("\r\n#12\r\n"); at != std::string::npos;
         at = text.find("\r\n#12\r\n", at + 1)) {
        ++pages;
    }
    // With a single page the comparison below would say nothing about the later pages.
    EXPECT_GT(pages, 1u);
    EXPECT_EQ(r.out, std::to_string(pages) + "\n");
}

TEST_F(RvReportTest, WritesOnePdfDocumentOfEveryPage) {
    Fill(Collection());
    // The text run comes first, as its page count and its words are what the PDF is measured
    // against.
    const Result text = Run({Dir(), "4", "Category", Output().string()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const fs::path pdf = dir_.Path() / "report.pdf";
    const Result r = Run({"--pdf", Dir(), "4", "Category", pdf.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, text.out);
    const Result info = RunProgram("/usr/bin/pdfinfo", {pdf.string()}, dir_.Path());
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("\nPages:"), std::string::npos) << info.out;
    // The 7 skips "\nPages:", one line feed and six characters; stoi then passes over the blanks
    // before the number and stops after it.
    const std::string pages = info.out.substr(info.out.find("\nPages:") + 7);
    EXPECT_EQ(std::stoi(pages), std::stoi(text.out)) << info.out;
    // Its words are the text file's, but for the rules and group titles' lines of "-" (drawn in
    // the PDF) and the page ends.
    const Result layout =
        RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}, dir_.Path());
    ASSERT_EQ(layout.exitCode, 0) << layout.err;
    EXPECT_EQ(Words(layout.out), Words(FileBytes(Output())));

    // The errors as for a text file: the usage, a file that cannot be written.
    const Result usage = Run({"--pdf", Dir(), "4"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("usage: rvreport [--pdf]"), std::string::npos) << usage.err;
    // The directory "no" does not exist, so the file cannot be created whatever rights the test
    // runs with.
    const Result failed =
        Run({"--pdf", Dir(), "4", "Title", (dir_.Path() / "no" / "x.pdf").string()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("cannot write"), std::string::npos) << failed.err;
}

TEST_F(RvReportTest, ConditionsMakeTheSearchResultTheScope) {
    Fill(WorkedExampleVideos());
    // A value stands between two ^ and .OR. joins the conditions; each of the two titles looked
    // for below may satisfy either one.
    const Result r =
        Run({Dir(), "0", "Title", Output().string(), "Category = ^Drama^ .OR. Year = ^1980^"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = FileBytes(Output());
    EXPECT_NE(text.find("Witness"), std::string::npos);
    EXPECT_NE(text.find("Airplane!"), std::string::npos);
    EXPECT_EQ(text.find("Tootsie"), std::string::npos);
    // The count in the totals must agree with the two titles found, so the totals too cover the
    // search result and not the whole catalogue.
    EXPECT_NE(text.find("Quantity: 2 "), std::string::npos);
}

TEST_F(RvReportTest, NothingInScopeSaysNothingToPrintAndWritesNoFile) {
    Fill(WorkedExampleVideos());
    const Result r = Run({Dir(), "0", "Title", Output().string(), "Category = ^Horror^"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // rfind from position 0 can only match at the very start, so this checks that the error text
    // begins with the message.
    EXPECT_EQ(r.err.rfind("Nothing to Print", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(Output()));

    // Position 5, the last of the six reports, must stop at an empty scope as the first one does.
    const Result empty = Run({Dir(), "5", "Category", Output().string(), "Title = ^x^"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(RvReportTest, BadArgumentsGiveTheUsageAndExitCodeTwo) {
    Fill(WorkedExampleVideos());
    const std::string out = Output().string();
    // In order: no arguments, one too few, one too many, a directory that does not exist, an index
    // that is no number, one below and one above the range, an unknown sort name, a sort name in
    // the wrong case, a condition that does not parse, and one on an unknown field.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {Dir(), "0", "Title"},
        {Dir(), "0", "Title", out, "Year = ^1980^", "extra"},
        {(dir_.Path() / "missing").string(), "0", "Title", out},
        {Dir(), "first", "Title", out},
        {Dir(), "-1", "Title", out},
        {Dir(), "6", "Title", out}, // six reports: positions 0 to 5
        {Dir(), "0", "Director", out},
        {Dir(), "0", "title", out},
        {Dir(), "0", "Title", out, "Year ~"},
        {Dir(), "0", "Title", out, "Nonsense = ^1^"},
    };
    for (const auto& arguments : cases) {
        const Result r = Run(arguments);
        // The arguments go into each failure message, since the loop would otherwise not tell
        // which case failed.
        std::string shown;
        for (const std::string& a : arguments) {
            shown += a + " ";
        }
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_NE(r.err.find("usage: rvreport [--pdf] DIR INDEX SORT OUTFILE [CONDITIONS]"),
                  std::string::npos)
            << shown << r.err;
        EXPECT_FALSE(fs::exists(Output())) << shown;
    }
}

// Conditions that parse but cannot be derived, for the database refuses the write, are no bad
// arguments: exit code 1 with the database's reason, and no usage. The derivation goes to the
// program's work file of its own in the temporary directory, here a disk too small for it.
TEST_F(RvReportTest, ADatabaseFailureWhileDerivingTheConditionsFails) {
    std::vector<TestVideo> videos;
    // Every video matches the condition used below, and the descriptions alone come to 400 * 200 =
    // 80,000 bytes, against 65,536 on the small disk.
    for (int i = 0; i < 400; ++i) {
        videos.push_back({{{VideoField::Title, "Drama " + std::to_string(i)},
                           {VideoField::Category, "Drama"},
                           {VideoField::Description, std::string(200, 'x')}}});
    }
    Fill(videos);
    const fs::path small = dir_.Path() / "small";
    const SmallFileSystem disk(small, "64k");
    // Where such a disk cannot be set up the test is skipped, as it would have nothing to prove.
    if (!disk.WhyNot().empty()) {
        GTEST_SKIP() << disk.WhyNot();
    }
    // Set only after the catalogue is filled, so that the small disk serves the program run below,
    // which inherits the environment.
    const ScopedEnv tmpdir("TMPDIR", small.string());
    const Result r = Run({Dir(), "0", "Title", Output().string(), "Category = ^Drama^"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err.find("usage:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the search failed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("full"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Output()));
    // The work file must be gone after the failure too.
    EXPECT_TRUE(fs::is_empty(small));
}

TEST_F(RvReportTest, AnOutputFileThatCannotBeWrittenFails) {
    Fill(WorkedExampleVideos());
    const Result r = Run({Dir(), "0", "Title", (dir_.Path() / "no" / "such.txt").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// A report to a file killed at a random moment over an earlier report, several times over: the
// file is each time the earlier report or the whole new one, and the next run leaves no temporary
// file behind.
TEST_F(RvReportTest, AKilledReportLeavesTheEarlierFileOrTheWholeNewOne) {
    constexpr int Videos = 6000;
    constexpr int Kills = 8;
    std::vector<TestVideo> videos;
    for (int n = 1; n <= Videos; ++n) {
        // Categories alternate and prices go round from 0.95 to 49.95: video 49 costs 49.95, video
        // 50 costs 0.95.
        videos.push_back({{{VideoField::Title, "Video " + std::to_string(n)},
                           {VideoField::Category, n % 2 == 0 ? "Drama" : "Comedy"},
                           {VideoField::Description, std::string(100, 'd')}},
                          std::to_string(n % 50) + ".95"});
    }
    Fill(videos);
    // The time of one undisturbed run is the upper limit for the delays below, so the kills fall
    // anywhere between the start of a run and about its end.
    const auto started = std::chrono::steady_clock::now();
    const Result whole = Run({Dir(), "4", "Title", Output().string()});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    const std::string complete = FileBytes(Output());

    const std::string earlier = "the earlier report\r\n#12\r\n";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, took.count());
    int torn = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        // Written anew in each round; otherwise a complete report from the round before could pass
        // for the result of this one.
        ASSERT_TRUE(WriteWholeFile(Output(), earlier));
        // execl replaces the calling process, so the callable does not return when it succeeds.
        // The path is given twice because the second one is argv[0], and the null pointer ends the
        // list.
        KillAfter(std::chrono::microseconds(delay(random)), [&] {
            ::execl(RVREPORT, RVREPORT, Dir().c_str(), "4", "Title", Output().c_str(), nullptr);
        });
        const std::string left = FileBytes(Output());
        // Any content other than these two counts as torn, an empty file included.
        torn += left == earlier || left == complete ? 0 : 1;
    }
    EXPECT_EQ(torn, 0) << "kills that left a torn report";
    // This run is not killed: it must succeed over whatever the last kill left, and clear the
    // temporary files away.
    ASSERT_EQ(Run({Dir(), "4", "Title", Output().string()}).exitCode, 0);
    EXPECT_EQ(FileBytes(Output()), complete);
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
}

// The same for a PDF document: a kill leaves the earlier file or a whole document of every page.
TEST_F(RvReportTest, AKilledPdfLeavesTheEarlierFileOrAWholeDocument) {
    constexpr int Videos = 6000;
    constexpr int Kills = 8;
    std::vector<TestVideo> videos;
    for (int n = 1; n <= Videos; ++n) {
        videos.push_back({{{VideoField::Title, "Video " + std::to_string(n)},
                           {VideoField::MediaNum, "T" + std::to_string(n)}}});
    }
    Fill(videos);
    const fs::path pdf = dir_.Path() / "report.pdf";
    const auto started = std::chrono::steady_clock::now();
    const Result whole = Run({"--pdf", Dir(), "0", "Title", pdf.string()});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    // A whole document ends its last line with %%EOF and has every page.
    auto isWhole = [&](const std::string& bytes) {
        const Result info = RunProgram("/usr/bin/pdfinfo", {pdf.string()}, dir_.Path());
        const std::size_t at = info.out.find("\nPages:");
        return bytes.ends_with("%%EOF\n") && at != std::string::npos &&
               std::stoi(info.out.substr(at + 7)) == std::stoi(whole.out);
    };
    // Makes sure that the check accepts a finished document; if it did not, every finished one
    // would be counted as torn.
    ASSERT_TRUE(isWhole(FileBytes(pdf)));

    const std::string earlier = "the earlier report";
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, took.count());
    int torn = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        ASSERT_TRUE(WriteWholeFile(pdf, earlier));
        KillAfter(std::chrono::microseconds(delay(random)), [&] {
            ::execl(RVREPORT, RVREPORT, "--pdf", Dir().c_str(), "0", "Title", pdf.c_str(), nullptr);
        });
        const std::string left = FileBytes(pdf);
        // The earlier text is compared first, so pdfinfo runs only when the file has changed.
        torn += left == earlier || isWhole(left) ? 0 : 1;
    }
    EXPECT_EQ(torn, 0) << "kills that left a torn document";
    ASSERT_EQ(Run({"--pdf", Dir(), "0", "Title", pdf.string()}).exitCode, 0);
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
}

// Reel2.CFR cannot be made on a full disk: a failure of the file, exit code 1 with its reason,
// not the usage of a report position the file does not have.
TEST(RvReportFileTest, StandardReportsThatCannotBeWrittenAreAFailureWithTheReason) {
    const ScratchDir scratch;
    const fs::path dir = scratch.Path() / "small";
    const SmallFileSystem small(dir, "2m");
    if (!small.WhyNot().empty()) {
        GTEST_SKIP() << small.WhyNot();
    }
    fs::copy_file(fs::path(RV_DATA_DIR) / "Reel2.SC", dir / "Reel2.SC");
    // The catalogue's files, made once and closed.
    SetProgramDir(dir);
    // The result is kept and checked only after the database is closed and the program directory
    // reset, because a failing ASSERT_TRUE leaves the test at once.
    const bool opened = OpenVideoDatabase();
    CloseVideoDatabase();
    SetProgramDir(fs::path());
    ASSERT_TRUE(opened) << VideoDatabaseError();
    // Room to open the catalogue, but not for the six standard reports.
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(dir.c_str(), &disk), 0);
    // Free blocks times the block size gives bytes; f_bavail counts only the blocks open to an
    // unprivileged process.
    const std::uintmax_t free = disk.f_bavail * disk.f_frsize;
    constexpr std::uintmax_t Room = 96 * 1024;
    // Both numbers are unsigned, so free - Room would wrap to a huge size if less than Room were
    // free.
    ASSERT_GT(free, Room);
    // With 1,000,000 bytes free the filler takes 901,696 and leaves 98,304.
    ASSERT_TRUE(WriteWholeFile(dir / "filler", std::string(free - Room, 'f')));

    // The output file lies outside the small disk, so only the definitions file can run out of
    // room.
    const Result r =
        RunProgram(RVREPORT, {dir.string(), "0", "Title", (scratch.Path() / "report.txt").string()},
                   scratch.Path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "rvreport: cannot write " + (dir / "Reel2.CFR").string() +
                         ": No space left on device\n");
    // The failed attempt must not leave a partial definitions file, which a later run would find.
    EXPECT_FALSE(fs::exists(dir / "Reel2.CFR"));
}

} // namespace
