// The report engine over a real database: runs, page composition into text files, paging back
// and the whole-report pass.

#include "reports/ReportEngine.h"
#include "core/Utilities.h"
#include "platform/TextEncoding.h"
#include "tests/reports/ReportTestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// text with blanks after it (Padded) or before it (PaddedLeft) up to width characters.
std::string Padded(std::string_view text, std::size_t width) {
    // Width is counted in characters, not bytes, so a title such as "Café" lines up with plain
    // ones. Text already as long as width comes back whole, never cut; the comparison also keeps
    // the unsigned subtraction from wrapping round to a huge count.
    const std::size_t chars = CountChars(text);
    return std::string(text) + std::string(chars < width ? width - chars : 0, ' ');
}

std::string PaddedLeft(std::string_view text, std::size_t width) {
    const std::size_t chars = CountChars(text);
    return std::string(chars < width ? width - chars : 0, ' ') + std::string(text);
}

namespace fs = std::filesystem;

using Page = std::vector<std::string>;

// The lines of a report file, each checked to end in CR LF.
std::vector<std::string> FileLines(const std::string& bytes) {
    // Walks the bytes from one CR LF to the next; start always stands on the first byte of a line.
    // Empty input gives no lines at all, and two CR LF pairs in a row give an empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a line without CR LF at the end of the file";
            // The unfinished rest is kept as a line, so the comparisons that follow show it beside
            // the failure reported here.
            lines.push_back(bytes.substr(start));
            break;
        }
        // The search stops at a CR LF pair, so a line feed without its carriage return would
        // otherwise hide inside a line.
        EXPECT_EQ(bytes.substr(start, end - start).find('\n'), std::string::npos);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The pages of a report file, each checked to end in "#12": their lines as written.
std::vector<Page> SplitPages(const std::string& bytes) {
    // One page is open from the start and each "#12" closes it and opens the next. Two pages
    // therefore leave three entries, the last one empty, and the end of the function removes that
    // one. An empty file gives no pages.
    std::vector<Page> pages(1);
    for (std::string& line : FileLines(bytes)) {
        if (line == "#12") {
            pages.emplace_back();
        } else {
            // The lines belong to a temporary that lives as long as the loop, so each can be moved
            // into its page instead of copied.
            pages.back().push_back(std::move(line));
        }
    }
    EXPECT_TRUE(pages.back().empty()) << "the last page ends with #12";
    // Lines after the last "#12" have been reported as a failure just above; they go away with the
    // open page.
    pages.pop_back();
    return pages;
}

// A page's lines that are not blank, trimmed of blanks.
Page Visible(const Page& page) {
    // Leaves the printed text in order and drops vertical spacing and centring. Tests that compare
    // visible lines check what stands on which page; exact columns and blank lines need the
    // untrimmed page.
    Page lines;
    for (const std::string& line : page) {
        if (std::string text = TrimBlanks(line); !text.empty()) {
            lines.push_back(std::move(text));
        }
    }
    return lines;
}

// Keeps one entry per page even when nothing on the page is visible, so page counts and indexes
// stay the same as in the file.
std::vector<Page> Visible(const std::vector<Page>& pages) {
    std::vector<Page> visible;
    for (const Page& page : pages) {
        visible.push_back(Visible(page));
    }
    return visible;
}

// Expected visible lines of the Title and Media Number Report and of the totals line.
struct Expect {
    // Lines stand in the order of the calls. The methods return the object itself, so a page can
    // be written as one chain from its title to its foot.
    Page lines;

    Expect& Title(const std::string& name) {
        // The dashes above and below are as long as the name in characters: "Group A" gets seven,
        // "Comédie" seven as well although it has more bytes.
        lines.push_back(std::string(CountChars(name), '-'));
        lines.push_back(name);
        lines.push_back(std::string(CountChars(name), '-'));
        return *this;
    }
    Expect& Headings() {
        // The columns are 12 characters for the media number, 60 for the title and 4 for the year,
        // with two blanks between them: 80 characters, with a rule of 90 below.
        lines.push_back("Media Number  " + Padded("Title", 60) + "  Year");
        return Rule();
    }
    Expect& Rule(int width = 90) {
        lines.push_back(std::string(static_cast<std::size_t>(width), '-'));
        return *this;
    }
    Expect& Entry(const std::string& media, const std::string& title, const std::string& year) {
        // The same widths as in Headings(), so a title starts under its heading. The year ends the
        // line without padding because Visible() trims blanks at the end.
        lines.push_back(Padded(media, 12) + "  " + Padded(title, 60) + "  " + year);
        return *this;
    }
    Expect& Totals(const std::string& count, const std::string& money, int width = 90) {
        // Totals are always two lines, the rule and then the text. Tests that need just the text
        // take lines[1] of a fresh Expect.
        Rule(width);
        // The count fills 12 characters, so "5" is followed by 11 blanks and then the four before
        // "List Price:".
        lines.push_back("TOTALS:      Quantity: " + Padded(count, 12) + "    List Price: " + money);
        return *this;
    }
    Expect& Totals(int count, const std::string& money, int width = 90) {
        // Counts go through the same thousands formatting as the money. The overload with a string
        // is for counts whose exact spelling a test wants to state itself.
        return Totals(FormatThousands(count, 1, 0), money, width);
    }
    Expect& Grand(const std::string& count, const std::string& money, int width = 90) {
        // The grand totals look like one more group, titled "Grand Totals", with its own rule and
        // totals text.
        return Title("Grand Totals").Totals(count, money, width);
    }
    Expect& Grand(int count, const std::string& money, int width = 90) {
        return Title("Grand Totals").Totals(count, money, width);
    }
    Expect& Text(const std::string& text) {
        lines.push_back(text);
        return *this;
    }
    Expect& Foot(int page) { return Text("Page " + std::to_string(page)); }
};

// Reads the definition at a position in the report file, so a test can change a copy and install
// it as a new report. A failed read is reported, and the definition then comes back as far as it
// was filled.
ReportDefinition Standard(int index) {
    ReportDefinition definition;
    EXPECT_TRUE(ReadReportDefinition(index, definition));
    return definition;
}

std::string Letter(std::size_t g) {
    // Gives letters for g from 0 to 25; the largest set of groups in these tests has twelve.
    return std::string(1, static_cast<char>('A' + g));
}
// i in three digits: "007".
std::string Number(int i) {
    // The leading zeros make text order equal number order, so "A video 002" sorts before "A video
    // 010". Numbers above 999 would keep their length and lose this.
    std::string digits = std::to_string(i);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}
std::string GroupTitle(std::size_t g) {
    return "Group " + Letter(g);
}
std::string GroupEntryTitle(std::size_t g, int i) {
    return Letter(g) + " video " + Number(i);
}
std::string GroupMedia(std::size_t g, int i) {
    return Letter(g) + Number(i);
}
std::string GroupYear(std::size_t g) {
    // Years rise with the group letters, so sorting by year, category, title or media number puts
    // the groups in the same order.
    return std::to_string(1950 + g);
}

// Videos in groups of the given sizes: group g (letters A, B, ...) is category "Group A", year
// 1950 + g; its videos are titled "A video 001", ... with media numbers "A001", ..., 1.25 each.
std::vector<TestVideo> GroupVideos(const std::vector<int>& sizes) {
    // Group g contributes sizes[g] videos. Sizes {3, 2} give A001 to A003 in 1950 and B001, B002
    // in 1951. The price of 1.25 is exact in binary, so expected sums such as 51 x 1.25 = 63.75
    // carry no rounding error.
    std::vector<TestVideo> videos;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        for (int i = 1; i <= sizes[g]; ++i) {
            videos.push_back({{{VideoField::Title, GroupEntryTitle(g, i)},
                               {VideoField::Category, GroupTitle(g)},
                               {VideoField::Year, GroupYear(g)},
                               {VideoField::MediaNum, GroupMedia(g, i)},
                               {VideoField::Star1, "Actor " + GroupMedia(g, i)}},
                              "1.25"});
        }
    }
    return videos;
}

std::string Money(double amount) {
    // The currency sign is fixed here, so this fits tests that leave the national formats alone:
    // 78 x 1.25 gives "$97.50".
    return "$" + FormatThousands(amount, 1, 2);
}

// Entries first..last of group g as the Title and Media Number Report prints them.
Expect& Entries(Expect& e, std::size_t g, int first, int last) {
    // Both ends are included and numbers start at 1, as in GroupVideos(). Returning e lets the
    // caller go on with the totals or the foot.
    for (int i = first; i <= last; ++i) {
        e.Entry(GroupMedia(g, i), GroupEntryTitle(g, i), GroupYear(g));
    }
    return e;
}

// Holds what the engine tests share: a directory with the database and report file, and helpers
// that take a report from its position in the report file to the bytes of its pages. Most checks
// happen in the function given to Run(), while the run is open. An ASSERT that fails in such a
// function leaves just that function, and the test goes on after Run().
class ReportEngineTest : public ::testing::Test {
protected:
    // Appends definition to Reel2.CFR; returns its position.
    static int Install(const ReportDefinition& definition) {
        // Appending puts the new report last, so its position is the number of names less one.
        // That position is what Run() and WholeReport() expect as index.
        EXPECT_TRUE(AppendReportDefinition(definition));
        return static_cast<int>(ListReportNames().size()) - 1;
    }

    // Composes the current page into a file of its own; returns the file's bytes.
    std::string ComposeToFile(ReportRun& run) {
        // The counter gives each composition a file of its own, so composing the same page twice
        // compares two separate outputs.
        const fs::path file = dir_.Path() / ("page" + std::to_string(++files_) + ".txt");
        ReportTextFile target(file);
        EXPECT_TRUE(target.IsOpen());
        run.ComposePage(target);
        // The file is closed before it is read back, so that the bytes compared are the complete
        // page.
        EXPECT_TRUE(target.Close());
        return FileBytes(file);
    }

    // The whole-report pass into one file; returns the file's bytes.
    std::string WholePass(ReportRun& run, int* pages = nullptr) {
        // Shares the counter with ComposeToFile(), and the different name prefix keeps pages and
        // whole reports apart.
        const fs::path file = dir_.Path() / ("report" + std::to_string(++files_) + ".txt");
        ReportTextFile target(file);
        EXPECT_TRUE(target.IsOpen());
        // RestartReport() calls the function once for each page, and all pages go into the one
        // open file. Returning true asks for the next page; the result is the number of pages.
        const int count = run.RestartReport([&] {
            run.ComposePage(target);
            return true;
        });
        EXPECT_TRUE(target.Close());
        if (pages != nullptr) {
            *pages = count;
        }
        return FileBytes(file);
    }

    // Runs report index sorted by sort and calls browse; fails the test when the run fails.
    void Run(int index, ReportSort sort, const std::function<void(ReportRun&)>& browse) {
        ReportDefinition definition;
        bool browsed = false;
        // The engine opens the run, passes it to the function and returns a message if it could
        // not. The flag proves that the function was called; without it, expectations inside
        // browse could be skipped and the test would still pass.
        const auto failure = RunReport(index, definition, sort, [&](ReportRun& run) {
            browsed = true;
            browse(run);
        });
        // The message text is evaluated just when the expectation fails, which is when failure
        // holds a value, so the dereference is valid.
        EXPECT_FALSE(failure) << failure->caption << ": " << failure->text;
        EXPECT_TRUE(browsed);
    }

    // The whole report as Send Report to File writes it.
    std::string WholeReport(int index, ReportSort sort, int* pages = nullptr) {
        std::string bytes;
        // Starts a new run and makes the pass at once, without composing a page for display first.
        Run(index, sort, [&](ReportRun& run) { bytes = WholePass(run, pages); });
        return bytes;
    }

    // GoogleTest creates a new fixture for each test, so each begins with its own directory object
    // and a file counter of zero.
    ReportDirectory dir_;
    int files_ = 0;
};

TEST_F(ReportEngineTest, WorkedExampleLineForLineByteForByte) {
    dir_.Add(WorkedExampleVideos());
    int pages = 0;
    const std::string bytes =
        WholeReport(StandardReport::TitleAndMediaNumber, ReportSort::Category, &pages);
    EXPECT_EQ(pages, 1);
    // Compares raw bytes, so blanks at line ends, blank lines and the closing "#12" all count
    // here.
    EXPECT_EQ(bytes, FileBytes(fs::path(RV_REPORT_FIXTURES) / "worked-example.txt"));
    // The example's counts: 22 composed lines, 36 blank lines, the page number and "#12".
    const std::vector<std::string> lines = FileLines(bytes);
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[58], std::string(42, ' ') + "Page 1" + std::string(42, ' '));
}

// Page layouts that depend on how much room is left at a page's foot. The report is the Title
// and Media Number Report (90 columns, 60 lines per page) unless a case changes it.
struct LayoutCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // just characters GoogleTest accepts there.
    const char* name;
    // Group sizes for GroupVideos(). One video more or less decides whether totals still fit at
    // the foot of a page.
    std::vector<int> groups;
    ReportSort sort;
    std::function<void(ReportDefinition&)> change; // nullptr: the standard report
    // Called when the test runs, not when the table is initialised; one Expect per page, in page
    // order.
    std::function<std::vector<Page>()> expected;
};
// Test lists name a case by its name.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

void AddHeading(ReportDefinition& d) {
    // One heading takes lines from each page, which moves the point where totals no longer fit.
    d.headings[0] = "Catalogue";
}

const LayoutCase LayoutCases[] = {
    {"TitleSortHasNoGroupTitlesAndEqualGroupAndGrandTotals",
     {3, 2},
     ReportSort::Title,
     nullptr,
     [] {
         // Sorted by title, the videos form a single group without a title line. Its totals are
         // still printed, and they equal the grand totals: 5 x 1.25 = 6.25.
         Expect e;
         e.Headings();
         Entries(e, 0, 1, 3);
         Entries(e, 1, 1, 2);
         e.Totals(5, "$6.25").Grand(5, "$6.25").Foot(1);
         return std::vector<Page>{e.lines};
     }},
    {"MediaNumSortHasNoGroupTitlesAndEqualGroupAndGrandTotals",
     {2, 1},
     ReportSort::MediaNum,
     nullptr,
     [] {
         // The same single group as under the title sort: all 2 + 1 videos count into one total of
         // 3.75, printed twice.
         Expect e;
         e.Headings();
         Entries(e, 0, 1, 2);
         Entries(e, 1, 1, 1);
         e.Totals(3, "$3.75").Grand(3, "$3.75").Foot(1);
         return std::vector<Page>{e.lines};
     }},
    {"GroupTotalsThatDoNotFitOpenTheNextPageBeforeTheNextTitle",
     {51, 2},
     ReportSort::Category,
     nullptr,
     [] {
         // With 51 entries under the title and headings there is no room left for the group's
         // totals, so page 1 ends on an entry.
         Expect one;
         one.Title(GroupTitle(0)).Headings();
         Entries(one, 0, 1, 51).Foot(1);
         Expect two;
         // The pending totals come first on page 2, with no column headings above them because no
         // entry of group A follows. The headings appear under the title of group B. The grand
         // totals count both groups: 53 x 1.25 = 66.25.
         two.Totals(51, "$63.75").Title(GroupTitle(1)).Headings();
         Entries(two, 1, 1, 2).Totals(2, "$2.50").Grand(53, "$66.25").Foot(2);
         return std::vector<Page>{one.lines, two.lines};
     }},
    {"GroupTotalsThatFitWithATitleThatDoesNotAreNotRepeated",
     {50, 2},
     ReportSort::Category,
     nullptr,
     [] {
         // One entry fewer than in the case before, and the totals fit at the foot of page 1, but
         // the title of group B does not.
         Expect one;
         one.Title(GroupTitle(0)).Headings();
         Entries(one, 0, 1, 50).Totals(50, "$62.50").Foot(1);
         Expect two;
         // Page 2 opens with the title itself. Printing the totals of group A here again would
         // mean the run forgot that they were already out.
         two.Title(GroupTitle(1)).Headings();
         Entries(two, 1, 1, 2).Totals(2, "$2.50").Grand(52, "$65.00").Foot(2);
         return std::vector<Page>{one.lines, two.lines};
     }},
    {"NoRoomForAnyTotalsGivesAPageOfHeadingsPendingTotalsAndGrandTotals",
     {51},
     ReportSort::Title,
     AddHeading,
     [] {
         // The heading is on both pages, and the 51 entries fill page 1 so far that neither kind
         // of totals fits.
         Expect one;
         one.Text("Catalogue").Headings();
         Entries(one, 0, 1, 51).Foot(1);
         Expect two;
         // A last page without entries: the heading is repeated, the column headings are not, and
         // both totals follow each other.
         two.Text("Catalogue").Totals(51, "$63.75").Grand(51, "$63.75").Foot(2);
         return std::vector<Page>{one.lines, two.lines};
     }},
    {"NoRoomForTheGrandTotalsGivesAPageOfHeadingsAndGrandTotals",
     {49},
     ReportSort::Title,
     AddHeading,
     [] {
         // With 49 entries the group totals still fit under them, but the block of grand totals
         // does not.
         Expect one;
         one.Text("Catalogue").Headings();
         Entries(one, 0, 1, 49).Totals(49, "$61.25").Foot(1);
         Expect two;
         // Just the grand totals are left for page 2; the group totals must not appear a second
         // time.
         two.Text("Catalogue").Grand(49, "$61.25").Foot(2);
         return std::vector<Page>{one.lines, two.lines};
     }},
    {"TotalsOffPrintsNoTotalsLines",
     {3, 2},
     ReportSort::Category,
     [](ReportDefinition& d) { d.totals = false; },
     [] {
         // Turning totals off removes the group totals as well as the whole "Grand Totals" block,
         // so the title of group B follows straight after the last entry of group A.
         Expect e;
         e.Title(GroupTitle(0)).Headings();
         Entries(e, 0, 1, 3).Title(GroupTitle(1)).Headings();
         Entries(e, 1, 1, 2).Foot(1);
         return std::vector<Page>{e.lines};
     }},
    {"SummaryWithTotalsOffPrintsOnlyHeadingsAndPageNumbers",
     {3, 2},
     ReportSort::Category,
     [](ReportDefinition& d) {
         // Replaces the whole definition, so the assignment has to come before the other two
         // changes or it would undo them. The result is installed as a new report, and the stored
         // summary report stays as it is.
         d = Standard(StandardReport::Summary);
         d.totals = false;
         AddHeading(d);
     },
     [] { return std::vector<Page>{Expect().Text("Catalogue").Foot(1).lines}; }},
    {"ColumnHeadingsOpenEveryPageThatContinuesAGroup",
     {60, 3},
     ReportSort::Category,
     nullptr,
     [] {
         // Page 1 takes 52 of the 60 entries when no totals have to fit below them.
         Expect one;
         one.Title(GroupTitle(0)).Headings();
         Entries(one, 0, 1, 52).Foot(1);
         Expect two;
         // Group A goes on, so page 2 repeats the column headings but not the group's title. Its
         // totals still count the entries of both pages: 60 x 1.25 = 75.00.
         two.Headings();
         Entries(two, 0, 53, 60).Totals(60, "$75.00").Title(GroupTitle(1)).Headings();
         Entries(two, 1, 1, 3).Totals(3, "$3.75").Grand(63, "$78.75").Foot(2);
         return std::vector<Page>{one.lines, two.lines};
     }},
    {"NoColumnHeadingsInReportsOfMoreThanOneLine",
     {2},
     ReportSort::Category,
     [](ReportDefinition& d) {
         d.lineCount = 2; // line 2 is a blank line
     },
     [] {
         // The same page as a one-line report would give, less the column headings and their rule.
         // The blank second line of each video is dropped by Visible().
         Expect e;
         e.Title(GroupTitle(0));
         Entries(e, 0, 1, 2).Totals(2, "$2.50").Grand(2, "$2.50").Foot(1);
         return std::vector<Page>{e.lines};
     }},
};

// Joins the fixture with the table above: each LayoutCase becomes one test with a database of its
// own.
class ReportLayoutTest : public ReportEngineTest,
                         public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ReportLayoutTest, PagesComeOutAsExpected) {
    const LayoutCase& c = GetParam();
    dir_.Add(GroupVideos(c.groups));
    int index = StandardReport::TitleAndMediaNumber;
    // A case with nullptr has an empty function, which tests as false, and then the standard
    // report runs from its own position. Otherwise the changed copy is appended and run from
    // there.
    if (c.change) {
        ReportDefinition definition = Standard(index);
        c.change(definition);
        index = Install(definition);
    }
    int pages = 0;
    const std::vector<Page> got = Visible(SplitPages(WholeReport(index, c.sort, &pages)));
    const std::vector<Page> want = c.expected();
    // The count returned by the pass and the number of "#12" marks in the file are two separate
    // results, and both have to match.
    EXPECT_EQ(pages, static_cast<int>(want.size()));
    // Stops here on a different number of pages, because the loop indexes both lists with the same
    // p.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t p = 0; p < want.size(); ++p) {
        EXPECT_EQ(got[p], want[p]) << "page " << p + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, ReportLayoutTest, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportEngineTest, EveryPageHasItsFullLengthAndThePageNumberOnItsLastLine) {
    // 63 videos spread over two pages, so the check covers a full page as well as the last one,
    // whose unused rows must be filled with blank lines.
    dir_.Add(GroupVideos({60, 3}));
    for (const Page& page :
         SplitPages(WholeReport(StandardReport::TitleAndMediaNumber, ReportSort::Category))) {
        // 58 lines counted before the page number (P - R), each group title written as three
        // lines but counted as two after a skipped row that writes nothing.
        ASSERT_EQ(page.size(), 58u + 1u);
        // rfind with position 0 finds the text just at the very start, so this asks whether the
        // line begins with "Page ". It is trimmed first because the page number is centred.
        EXPECT_EQ(TrimBlanks(page.back()).rfind("Page ", 0), 0u);
    }
}

TEST_F(ReportEngineTest, LongValuesAreCutAndLabelsKeepTheirFirstCharacters) {
    ReportDefinition d = Standard(StandardReport::TitleAndMediaNumber);
    // Without column headings, and without group titles under the title sort, the first line of
    // the page is the first video's line.
    d.columnHeadings = false;
    d.lines[0] = {};
    // Cells of width 0 print nothing, so the cells not set below add nothing to the line.
    d.lines[0].fill({"<FILLER>", 0, 0, ""});
    // Cut by characters, the title leaves "Café Étoile " with its blank, exactly 12 although two
    // letters take more than one byte each.
    d.lines[0][0] = {"Title", VideoField::Title, 12, ""};
    // The label is longer than its cell and keeps its start: "Category:" in four characters is
    // "Cate".
    d.lines[0][1] = {"<LABEL>", 0, 4, "Category:"};
    d.lines[0][2] = {"Category", VideoField::Category, 5, ""};
    d.lines[0][3] = {"<FILLER>", 0, 1, ""};
    d.lines[0][4] = {"Title", VideoField::Title, 70, ""}; // wider than the field
    // The opposite case: a label shorter than its cell stands at the right, so "|" in three
    // characters gives two blanks and the bar.
    d.lines[0][5] = {"<LABEL>", 0, 3, "|"};
    const int index = Install(d);
    const std::string longTitle = "Café Étoile Noire and a title far longer than the sixty "
                                  "characters a title keeps";
    dir_.Add({{{{VideoField::Title, longTitle}, {VideoField::Category, "Science Fiction"}}, "1"}});
    Run(index, ReportSort::Title, [&](ReportRun& run) {
        const Page page = SplitPages(ComposeToFile(run)).at(0);
        // A title value holds 60 characters at most, so the cell of 70 shows those 60 and then ten
        // blanks.
        const std::string sixty = CutToChars(longTitle, 60);
        EXPECT_EQ(page.at(0),
                  "Café Étoile Cate" + std::string("Scien") + " " + Padded(sixty, 70) + "  |");
        // The cells add up to 95 characters. The line is wider than the report's 90 columns and is
        // still written in full.
        EXPECT_EQ(CountChars(page.at(0)), 12u + 4 + 5 + 1 + 70 + 3);
    });
}

// A value holding line breaks and tabs keeps to its cells: each break and tab prints as a blank,
// on screen and in a file, and a group of such values is one group.
TEST_F(ReportEngineTest, LineBreaksInAValuePrintAsBlanks) {
    ReportDefinition d = Standard(StandardReport::TitleAndMediaNumber);
    d.columnHeadings = false;
    d.lines[0].fill({"<FILLER>", 0, 0, ""});
    // The bars after the two cells show that each cell keeps its width after the breaks have been
    // replaced.
    d.lines[0][0] = {"Title", VideoField::Title, 30, ""};
    d.lines[0][1] = {"<LABEL>", 0, 1, "|"};
    d.lines[0][2] = {"Category", VideoField::Category, 10, ""};
    d.lines[0][3] = {"<LABEL>", 0, 1, "|"};
    const int index = Install(d);
    // The title holds a CR LF pair, a lone LF, a lone CR and a tab. The pair prints as one blank,
    // not two, which gives "One Two Three Four" and then the quoted 5.
    dir_.Add({{{{VideoField::Title, "One\r\nTwo\nThree\rFour\t\"5\""},
                {VideoField::Category, "Sci\r\nFi"}},
               "1"},
              {{{VideoField::Title, "Zed"}, {VideoField::Category, "Sci Fi"}}, "2"}});
    // Sorting by category makes the category the group value too, so the same text is tested as a
    // cell and as a group title.
    const Page page = SplitPages(WholeReport(index, ReportSort::Category)).at(0);
    EXPECT_EQ(std::count(page.begin(), page.end(),
                         Padded("One Two Three Four \"5\"", 30) + "|Sci Fi    |"),
              1);
    EXPECT_EQ(std::count(page.begin(), page.end(), Padded("Zed", 30) + "|Sci Fi    |"), 1);
    // The videos' own lines contain bars, so a line that is just "Sci Fi" can be nothing but a
    // group title. Two of them would mean the line break had split the group.
    EXPECT_EQ(std::count_if(page.begin(), page.end(),
                            [](const std::string& line) { return TrimBlanks(line) == "Sci Fi"; }),
              1)
        << "one group title";
}

TEST_F(ReportEngineTest, HeadingsAreDoubleSpacedInFilesAndReserveTheirLines) {
    ReportDefinition d = Standard(StandardReport::TitleAndMediaNumber);
    // The empty heading in the middle takes no line: "Stock List" follows the first heading after
    // one blank line.
    d.headings = {"Reelvault Videos", "", "Stock List"};
    const int index = Install(d);
    dir_.Add(GroupVideos({1}));
    const std::vector<Page> pages = SplitPages(WholeReport(index, ReportSort::Title));
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    ASSERT_GE(page.size(), 6u);
    EXPECT_EQ(page[0], CentreText("Reelvault Videos", 90));
    EXPECT_EQ(page[1], "");
    EXPECT_EQ(page[2], CentreText("Stock List", 90));
    EXPECT_EQ(page[3], "");
    // One more blank line separates the headings from the column headings, which then start on the
    // sixth line.
    EXPECT_EQ(page[4], "");
    EXPECT_EQ(page[5].rfind("Media Number", 0), 0u);
    // Two headings and the page number reserve five lines, so 55 lines are counted before the
    // page number; the headings' empty lines and the title's third line are written uncounted,
    // the row skipped before "Grand Totals" is counted unwritten.
    EXPECT_EQ(page.size(), 55u + 2u + 1u - 1u + 1u);
    // The last of 58 lines. It is compared untrimmed, so its centring over 90 columns is checked
    // too.
    EXPECT_EQ(page.back(), CentreText("Page 1", 90));
}

// Going back shows exactly the pages shown before. The one-line report has group totals at the
// foot of page 1 with the next title on page 2; the Star Report sorted by year has a group title
// at the foot of page 1 whose videos begin page 2.
struct PagingCase {
    const char* name;
    // A position in the report file, passed on to Run().
    int report;
    ReportSort sort;
    // The sizes place a page break exactly where the case needs it and give at least four pages;
    // changing one moves the breaks after it.
    std::vector<int> groups;
};
void PrintTo(const PagingCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case sets up one kind of page break, and the first paging test checks that the break really
// is there before it pages back.
const PagingCase PagingCases[] = {
    {"TotalsAtTheFootTitleOnTheNextPage",
     StandardReport::TitleAndMediaNumber,
     ReportSort::Category,
     {50, 40, 60, 10}},
    {"TitleAtTheFootItsVideosOnTheNextPage",
     StandardReport::Star,
     ReportSort::Year,
     {11, 10, 30, 5, 8, 20}},
};

// The three tests below each run with both cases.
class ReportPagingTest : public ReportEngineTest,
                         public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ReportPagingTest, PreviousPageGivesExactlyThePageSeenBefore) {
    const PagingCase& c = GetParam();
    dir_.Add(GroupVideos(c.groups));
    // Goes through the report once to record the pages, then backwards and forwards again,
    // comparing each page with its recorded bytes.
    Run(c.report, c.sort, [&](ReportRun& run) {
        std::vector<std::string> seen;
        do {
            // A page just reached has not been composed yet. Composing it makes it cached, and the
            // second composition has to give the same bytes from that state.
            EXPECT_FALSE(run.Cached());
            seen.push_back(ComposeToFile(run));
            EXPECT_TRUE(run.Cached());
            EXPECT_EQ(ComposeToFile(run), seen.back()) << "a repaint gives the same page";
        } while (run.NextPage());
        // The checks below read pages 1 and 2 by index, and paging back needs several pages to
        // mean anything.
        ASSERT_GE(seen.size(), 4u);
        EXPECT_TRUE(run.Ended());
        EXPECT_FALSE(run.NextPage()) << "Next Page on the last page does nothing";
        EXPECT_EQ(run.Page(), static_cast<int>(seen.size()));

        // The situation at the foot of page 1 that going back must reproduce.
        const Page one = Visible(SplitPages(seen[0]).at(0));
        const Page two = Visible(SplitPages(seen[1]).at(0));
        if (c.report == StandardReport::Star) {
            // The last three visible lines are the title's text, the dashes under it and the page
            // number. Group 2 is the third group, so the title is "1952".
            EXPECT_EQ(one[one.size() - 3], GroupYear(2)) << "a title at the foot";
            EXPECT_EQ(two[0].rfind("Media Number:", 0), 0u) << "its videos on the next page";
        } else {
            // Just above the page number stands the totals text of group A.
            EXPECT_EQ(one[one.size() - 2].rfind("TOTALS:", 0), 0u);
            // Entry 0 of page 2 is the line of dashes over the title, entry 1 the title itself.
            EXPECT_EQ(two[1], GroupTitle(1));
        }

        // Starts one before the last page and ends on page 1. Pages count from 1 and the list from
        // 0, hence the page - 1.
        for (int page = static_cast<int>(seen.size()) - 1; page >= 1; --page) {
            ASSERT_TRUE(run.PreviousPage());
            ASSERT_EQ(run.Page(), page);
            EXPECT_EQ(ComposeToFile(run), seen[static_cast<std::size_t>(page - 1)])
                << "back on page " << page;
        }
        EXPECT_FALSE(run.PreviousPage()) << "Previous Page on page 1 does nothing";
        EXPECT_EQ(run.Page(), 1);
        // Going forward after going back must not count totals twice or lose entries, so all pages
        // after the first are compared once more.
        for (std::size_t page = 2; page <= seen.size(); ++page) {
            ASSERT_TRUE(run.NextPage());
            EXPECT_EQ(ComposeToFile(run), seen[page - 1]) << "forward again on page " << page;
        }
    });
}

// Next Page asked again before the page was shown (two presses before a repaint) still moves one
// page each time: the page passed over unseen is composed on the way, so the next one starts
// where it ends and the numbers stay right.
TEST_P(ReportPagingTest, PagesPassedOverUnseenCountAsShown) {
    const PagingCase& c = GetParam();
    dir_.Add(GroupVideos(c.groups));
    // Recorded in a run of its own, so that the second run starts without any page composed.
    std::vector<std::string> seen;
    Run(c.report, c.sort, [&](ReportRun& run) {
        do {
            seen.push_back(ComposeToFile(run));
        } while (run.NextPage());
    });
    ASSERT_GE(seen.size(), 4u);
    Run(c.report, c.sort, [&](ReportRun& run) {
        // Page 1 is never shown here, and neither is page 2; page 3 must still have the entries,
        // totals and number of the recorded one.
        ASSERT_TRUE(run.NextPage());
        ASSERT_TRUE(run.NextPage());
        EXPECT_EQ(run.Page(), 3);
        EXPECT_EQ(ComposeToFile(run), seen[2]);
        // Passes the remaining pages without composing any of them from the test; the loop ends
        // when the last page is reached.
        while (run.NextPage()) {
        }
        EXPECT_EQ(run.Page(), static_cast<int>(seen.size()));
        EXPECT_EQ(ComposeToFile(run), seen.back());
    });
}

TEST_P(ReportPagingTest, PreviousPageFromThreeToTwoKeepsTheRunningTotals) {
    const PagingCase& c = GetParam();
    dir_.Add(GroupVideos(c.groups));
    Run(c.report, c.sort, [&](ReportRun& run) {
        // Each page is composed before moving on, as a browser would do it, until page 3 is on
        // show.
        ComposeToFile(run);
        run.NextPage();
        const std::string two = ComposeToFile(run);
        run.NextPage();
        const std::string three = ComposeToFile(run);
        run.PreviousPage();
        EXPECT_EQ(ComposeToFile(run), two);
        run.NextPage();
        // The totals printed from page 3 on include videos of earlier pages. If going back did not
        // restore the sums held at the start of page 2, this page would differ.
        EXPECT_EQ(ComposeToFile(run), three);
        // The grand totals at the end are those of the whole report.
        while (run.NextPage()) {
            ComposeToFile(run);
        }
        // The expected count comes from the case itself: 50 + 40 + 60 + 10 is 160 videos and
        // $200.00; the other case has 84 videos and $105.00.
        int videos = 0;
        for (int size : c.groups) {
            videos += size;
        }
        const Page last = Visible(SplitPages(ComposeToFile(run)).at(0));
        const int width = run.Width();
        // Takes the two lines before the page number, the rule and the totals text. The rule is as
        // wide as the report, so the width comes from the run.
        EXPECT_EQ(std::vector<std::string>(last.end() - 3, last.end() - 1),
                  Expect().Totals(videos, Money(videos * 1.25), width).lines);
    });
}

INSTANTIATE_TEST_SUITE_P(Paging, ReportPagingTest, ::testing::ValuesIn(PagingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportEngineTest, WholeReportPassFromPageTwoEndsBackOnPageTwo) {
    dir_.Add(GroupVideos({50, 40, 60, 10}));
    Run(StandardReport::TitleAndMediaNumber, ReportSort::Category, [&](ReportRun& run) {
        // Pages 1 and 2 are kept from normal paging, to compare them with the same pages out of
        // the whole pass.
        const std::string one = ComposeToFile(run);
        run.NextPage();
        const std::string two = ComposeToFile(run);
        int pages = 0;
        // The pass begins at page 1 although the browser stands on page 2, and afterwards the run
        // has to be back on page 2 with its totals as they were.
        const std::string whole = WholePass(run, &pages);
        EXPECT_EQ(run.Page(), 2);
        EXPECT_EQ(ComposeToFile(run), two);
        const std::vector<Page> all = SplitPages(whole);
        EXPECT_EQ(pages, 4);
        ASSERT_EQ(all.size(), 4u);
        // Compared as lines of one page, since the file of the whole pass holds all four pages one
        // after another.
        EXPECT_EQ(SplitPages(one).at(0), all[0]);
        EXPECT_EQ(SplitPages(two).at(0), all[1]);
        // And the browser pages on as before.
        run.NextPage();
        EXPECT_EQ(SplitPages(ComposeToFile(run)).at(0), all[2]);
    });
}

TEST_F(ReportEngineTest, WholeReportPassStopsAtTheFirstPageThatFails) {
    dir_.Add(GroupVideos({50, 40, 60, 10}));
    Run(StandardReport::TitleAndMediaNumber, ReportSort::Category, [&](ReportRun& run) {
        // Moves to page 3, which lies beyond the page where the pass will stop; the run has to
        // come back to it all the same.
        ComposeToFile(run);
        run.NextPage();
        ComposeToFile(run);
        run.NextPage();
        const std::string three = ComposeToFile(run);
        std::vector<int> printed;
        // This function composes nothing and just notes the page number. It returns true for page
        // 1 and false for page 2, which ends the pass.
        const int pages = run.RestartReport([&] {
            printed.push_back(run.Page());
            return run.Page() < 2; // page 2 cannot be printed
        });
        // The page that failed is included in the count, and no page after it is offered.
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(printed, (std::vector<int>{1, 2}));
        EXPECT_EQ(run.Page(), 3);
        EXPECT_EQ(ComposeToFile(run), three);
    });
}

TEST_F(ReportEngineTest, WholeReportPassFromThePageOfTheFinalTotalsEndsBackThere) {
    ReportDefinition d = Standard(StandardReport::TitleAndMediaNumber);
    // With this heading and 51 videos the last page holds no entries, just the pending group
    // totals and the grand totals. The position to return to therefore lies after the last video.
    AddHeading(d);
    const int index = Install(d);
    dir_.Add(GroupVideos({51}));
    Run(index, ReportSort::Title, [&](ReportRun& run) {
        ComposeToFile(run);
        ASSERT_TRUE(run.NextPage());
        const std::string totals = ComposeToFile(run);
        EXPECT_TRUE(run.Ended());
        // Composing this page again must not add the totals a second time or find them already
        // used up.
        EXPECT_EQ(ComposeToFile(run), totals) << "a repaint of the totals page";
        int pages = 0;
        WholePass(run, &pages);
        // The pass counts the page of totals as a page, then leaves the run on it and still at its
        // end.
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(run.Page(), 2);
        EXPECT_EQ(ComposeToFile(run), totals);
        EXPECT_TRUE(run.Ended());
        // Back to page 1 and forward again to the totals.
        ASSERT_TRUE(run.PreviousPage());
        ComposeToFile(run);
        ASSERT_TRUE(run.NextPage());
        EXPECT_EQ(ComposeToFile(run), totals);
    });
}

TEST_F(ReportEngineTest, SummaryByCategoryHasOneBlockPerCategoryAndTheGrandCount) {
    const std::vector<TestVideo> videos = Collection();
    dir_.Add(videos);
    // Adds up count and price per category from the test data, independently of the engine. The
    // map keeps its keys sorted, which gives the blocks in the order expected of the report.
    std::map<std::string, std::pair<int, double>> byCategory;
    double grand = 0;
    for (const TestVideo& v : videos) {
        for (const auto& [field, text] : v.fields) {
            if (field == VideoField::Category) {
                ++byCategory[text].first;
                byCategory[text].second += std::stod(v.listPrice);
            }
        }
        // The grand sum is taken per video, outside the loop over its fields, so a video counts
        // once whatever fields it has.
        grand += std::stod(v.listPrice);
    }
    Expect e;
    for (const auto& [category, totals] : byCategory) { // in category order
        // A summary prints no entries and no column headings: each category is a title followed
        // directly by its totals.
        e.Title(category).Totals(totals.first, Money(totals.second));
    }
    e.Grand(static_cast<int>(videos.size()), Money(grand)).Foot(1);
    int pages = 0;
    const std::vector<Page> got =
        Visible(SplitPages(WholeReport(StandardReport::Summary, ReportSort::Category, &pages)));
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], e.lines);
}

TEST_F(ReportEngineTest, SummaryPagesHoldNineBlocksAndPageBack) {
    // Group g has g + 1 videos, so each block has a count of its own and a block in the wrong
    // place shows. Together they are 78 videos.
    dir_.Add(GroupVideos({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Run(StandardReport::Summary, ReportSort::Category, [&](ReportRun& run) {
        // Twelve groups and one entry for the grand totals, which comes last. Its sum of 97.5 can
        // be compared exactly because multiples of 1.25 are exact in binary.
        ASSERT_EQ(run.Statistics().size(), 13u);
        EXPECT_EQ(run.Statistics().back(), (StatisticEntry{"Grand Totals", 78 * 1.25, 78}));
        const std::string one = ComposeToFile(run);
        ASSERT_TRUE(run.NextPage());
        const std::string two = ComposeToFile(run);
        EXPECT_TRUE(run.Ended());
        Expect first;
        for (std::size_t g = 0; g < 9; ++g) {
            const int count = static_cast<int>(g) + 1;
            first.Title(GroupTitle(g)).Totals(count, Money(count * 1.25));
        }
        first.Foot(1);
        EXPECT_EQ(Visible(SplitPages(one).at(0)), first.lines);
        Expect second;
        // The last three groups, J to L, and the grand totals make up page 2.
        for (std::size_t g = 9; g < 12; ++g) {
            const int count = static_cast<int>(g) + 1;
            second.Title(GroupTitle(g)).Totals(count, Money(count * 1.25));
        }
        second.Grand(78, Money(78 * 1.25)).Foot(2);
        EXPECT_EQ(Visible(SplitPages(two).at(0)), second.lines);
        // Paging back works on blocks here instead of videos and must give the same bytes as
        // before.
        ASSERT_TRUE(run.PreviousPage());
        EXPECT_EQ(ComposeToFile(run), one);
    });
}

TEST_F(ReportEngineTest, SummaryByTitleHasOnlyTheGrandTotals) {
    dir_.Add(GroupVideos({2, 3}));
    const std::vector<Page> got =
        Visible(SplitPages(WholeReport(StandardReport::Summary, ReportSort::Title)));
    ASSERT_EQ(got.size(), 1u);
    // The title sort has no groups, so unlike in the detail report no group totals come before the
    // grand totals.
    EXPECT_EQ(got[0], Expect().Grand(5, "$6.25").Foot(1).lines);
}

TEST_F(ReportEngineTest, SearchResultIsTheScopeInSearchMode) {
    dir_.Add(GroupVideos({3, 2, 4}));
    // Searching switches to search mode, in which reports run over the search result.
    dir_.Search("Category = ^Group B^");
    const std::vector<Page> got =
        Visible(SplitPages(WholeReport(StandardReport::TitleAndMediaNumber, ReportSort::Category)));
    Expect e;
    // Groups A and C are missing entirely, and the grand totals count the two videos found, not
    // all nine.
    e.Title(GroupTitle(1)).Headings();
    Entries(e, 1, 1, 2).Totals(2, "$2.50").Grand(2, "$2.50").Foot(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], e.lines);

    EndSearchMode(); // the whole table again
    const std::vector<Page> all =
        Visible(SplitPages(WholeReport(StandardReport::TitleAndMediaNumber, ReportSort::Title)));
    ASSERT_EQ(all.size(), 1u);
    // The line before the page number holds the totals text. Nine videos at 1.25 show that all
    // three groups are back.
    EXPECT_EQ(all[0][all[0].size() - 2], Expect().Totals(9, "$11.25").lines[1]);
}

TEST_F(ReportEngineTest, NationalFormatsFromWinIniInMoneyAndCounts) {
    // These settings swap the usual roles of point and comma and replace the currency sign.
    dir_.WriteWinIni("[intl]\r\nsCurrency=DM\r\nsDecimal=,\r\nsThousand=.\r\n");
    // 1000 videos at 1.50 and one at 1234.5 give 1001 videos and 2734.50, so both the count and
    // the sum need a thousands separator.
    std::vector<TestVideo> videos(1000, TestVideo{{{VideoField::Title, "Z"}}, "1.50"});
    videos.push_back({{{VideoField::Title, "A"}}, "1234.5"});
    dir_.Add(videos);
    const std::vector<Page> summary =
        Visible(SplitPages(WholeReport(StandardReport::Summary, ReportSort::Title)));
    ASSERT_EQ(summary.size(), 1u);
    // Written out as text, because Money() would put "$" in front.
    EXPECT_EQ(summary[0], Expect().Grand("1.001", "DM2.734,50").Foot(1).lines);

    // The video titled "A" sorts first, so its price is on page 1. The labels stand at the right
    // of their cells, the values at the left, and the counter fields this video lacks print as
    // blanks.
    Run(StandardReport::Complete, ReportSort::Title, [&](ReportRun& run) {
        const Page page = SplitPages(ComposeToFile(run)).at(0);
        EXPECT_EQ(page.at(5), PaddedLeft("Counter Start:", 14) + " " + Padded("", 10) +
                                  PaddedLeft("Counter Stop:", 15) + " " + Padded("", 10) +
                                  PaddedLeft("List Price:", 13) + " " + Padded("DM1.234,50", 20));
    });
}

TEST_F(ReportEngineTest, FailuresAreReturnedForTheCallerToShow) {
    ReportDefinition definition;
    bool browsed = false;
    auto browse = [&](ReportRun&) { browsed = true; };

    // No video in scope: the derived table is dropped again.
    EXPECT_EQ(RunReport(StandardReport::Complete, definition, ReportSort::Title, browse),
              (ReportMessage{"No Database elements found matching the sort criteria.",
                             "Nothing to Print"}));
    // The definition is filled in even though the run fails for lack of videos, so the caller has
    // it afterwards.
    EXPECT_EQ(definition, Standard(StandardReport::Complete)) << "the definition was read";
    // 0 means the table cannot be opened: the derived table is gone after the failed run.
    EXPECT_EQ(RbOpenTable(VideoData().videoDb, PrintTableName), 0);

    // Search mode with the search result gone from the work file underneath.
    dir_.Search("Title = ^nothing^");
    // Takes the table away behind the engine's back, so that the derived table cannot be made from
    // it.
    ASSERT_TRUE(RbDropTable(VideoData().videoDb, SearchTableName));
    EXPECT_EQ(RunReport(StandardReport::Complete, definition, ReportSort::Title, browse),
              (ReportMessage{"Print Failed", "Could not create Derived Table"}));
    // Covers both failed runs above; neither may open the browser.
    EXPECT_FALSE(browsed);
    // Has to come before the next run, which needs the whole video table as its scope.
    EndSearchMode();

    // A run drops its table when the browser closes, and the video table is open by title.
    dir_.Add(GroupVideos({2}));
    EXPECT_FALSE(RunReport(StandardReport::Complete, definition, ReportSort::Title, browse));
    EXPECT_TRUE(browsed);
    EXPECT_EQ(RbOpenTable(VideoData().videoDb, PrintTableName), 0);
    // Moves to the first row in the table's current order; the check after it expects the first
    // title.
    EXPECT_TRUE(RbFirst(VideoData().videoDb, VideoData().videoTable));
    EXPECT_EQ(RbGetText(VideoData().videoDb, VideoData().videoTable, "Title"), "A video 001");
}

TEST_F(ReportEngineTest, AnUnreadableDefinitionFileRunsTheDefinitionHeldBefore) {
    dir_.Add(GroupVideos({1}));
    // Without the file there is nothing to read at position 2, so the run must use the definition
    // passed in.
    fs::remove(dir_.Path() / "Reel2.CFR");
    ReportDefinition held;
    InitBlankReport(held);
    held.lineCount = 0; // a summary report
    held.charsPerLine = 90;
    // The engine gets a copy, and held stays unchanged for the comparison inside the run.
    ReportDefinition definition = held;
    const auto failure = RunReport(2, definition, ReportSort::Title, [&](ReportRun& run) {
        EXPECT_EQ(run.Definition(), held);
        // Sorted by title a summary has no groups, so the grand totals are its single statistics
        // entry.
        EXPECT_EQ(run.Statistics().size(), 1u);
    });
    EXPECT_FALSE(failure);
}

// Groups are the order's groups: values that differ only in case, accented letters too, are one
// group, titled as its first video spells it.
TEST_F(ReportEngineTest, ValuesThatDifferOnlyInCaseAreOneGroup) {
    // The order of adding differs from the sorted order. "COMEDY" is added first, yet the group is
    // titled "Comedy", because "Airplane!" comes first by title within the category.
    const std::pair<const char*, const char*> videos[] = {
        {"Clue", "COMEDY"},    {"Witness", "Drama"}, {"Airplane!", "Comedy"},
        {"Amélie", "Comédie"}, {"Big", "comedy"},    {"Delicatessen", "COMÉDIE"},
    };
    std::vector<TestVideo> added;
    // The media number is built from the title's first byte, so the titles need a plain first
    // letter. "Airplane!" and "Amélie" both get "M-A", which does no harm as they are in different
    // groups.
    for (const auto& [title, category] : videos) {
        added.push_back({{{VideoField::Title, title},
                          {VideoField::Category, category},
                          {VideoField::MediaNum, std::string("M-") + title[0]},
                          {VideoField::Year, "1980"}},
                         "1.00"});
    }
    dir_.Add(added);

    Expect detail;
    detail.Title("Comedy").Headings();
    detail.Entry("M-A", "Airplane!", "1980")
        .Entry("M-B", "Big", "1980")
        .Entry("M-C", "Clue", "1980")
        .Totals(3, "$3.00");
    // The accent, unlike case, makes a different value: "Comédie" is a group of its own between
    // "Comedy" and "Drama", and "COMÉDIE" belongs to it.
    detail.Title("Comédie").Headings();
    detail.Entry("M-A", "Amélie", "1980").Entry("M-D", "Delicatessen", "1980").Totals(2, "$2.00");
    detail.Title("Drama").Headings();
    detail.Entry("M-W", "Witness", "1980").Totals(1, "$1.00");
    detail.Grand(6, "$6.00").Foot(1);
    EXPECT_EQ(
        Visible(SplitPages(WholeReport(StandardReport::TitleAndMediaNumber, ReportSort::Category))),
        std::vector<Page>{detail.lines});

    // The summary takes its groups from the statistics, and these must merge and title the values
    // just as the detail report does.
    Expect summary;
    summary.Title("Comedy").Totals(3, "$3.00");
    summary.Title("Comédie").Totals(2, "$2.00");
    summary.Title("Drama").Totals(1, "$1.00");
    summary.Grand(6, "$6.00").Foot(1);
    EXPECT_EQ(Visible(SplitPages(WholeReport(StandardReport::Summary, ReportSort::Category))),
              std::vector<Page>{summary.lines});
}

TEST_F(ReportEngineTest, EveryStoredLineWidthButOneHundredAndTwentyIsNinety) {
    dir_.Add(GroupVideos({1}));
    // Pairs of stored width and the width used. They include zero, a negative value, the neighbour
    // of 120 and the largest 16-bit value, which shows that 120 is matched exactly and not as a
    // limit.
    const std::pair<int, int> cases[] = {{120, 120}, {90, 90},   {0, 90},    {100, 90},
                                         {121, 90},  {-120, 90}, {32767, 90}};
    for (const auto& [stored, width] : cases) {
        ReportDefinition d = Standard(StandardReport::TitleAndMediaNumber);
        d.charsPerLine = static_cast<std::int16_t>(stored);
        // Each round appends another report, so the position returned by Install() differs from
        // round to round.
        Run(Install(d), ReportSort::Title, [&](ReportRun& run) {
            EXPECT_EQ(run.Width(), width) << "stored " << stored;
            // The page length follows the width in use, not the stored one: 120 gives 80 lines and
            // 90 gives 60.
            EXPECT_EQ(run.LinesPerPage(), width * 2 / 3) << "stored " << stored;
        });
    }
}

// A video's List Price text keeps 20 characters; a totals cell wide enough shows the whole sum.
TEST_F(ReportEngineTest, TotalsShowTheWholeSumAndAVideoItsPriceTextOfTwentyCharacters) {
    ReportDefinition d = Standard(StandardReport::TitleAndMediaNumber);
    d.columnHeadings = false;
    d.lines[0].fill({"<FILLER>", 0, 0, ""});
    // The cell has room for 30 characters, so a price cut at 20 is cut by the value's own limit
    // and not by the cell.
    d.lines[0][0] = {"List Price", VideoField::ListPrice, 30, ""};
    d.totalsLine.fill({"<FILLER>", 0, 0, ""});
    // Totals cells have codes of their own. With the other cells empty the totals text is the bare
    // sum, which is why the expected page uses Text() and not Totals().
    d.totalsLine[0] = {"List Price", TotalsCode::ListPrice, 30, ""};
    const int index = Install(d);
    // Fifteen digits still fit a double exactly, and so does twice the price.
    const double price = 123456789012345.0;
    dir_.Add({{{{VideoField::Title, "A"}}, "123456789012345"},
              {{{VideoField::Title, "B"}}, "123456789012345"}});
    const std::string sum = Money(2 * price);
    // Guards the test itself: if the sum had 20 characters or fewer, cutting it would not show.
    ASSERT_GT(CountChars(sum), 20u);
    // With a sign and commas, 15 digits take exactly 20 characters, so the decimals are what gets
    // lost.
    const std::string shown = CutToChars(Money(price), 20);
    const Page expected = Expect()
                              .Text(shown)
                              .Text(shown)
                              .Rule()
                              .Text(sum)
                              .Title("Grand Totals")
                              .Rule()
                              .Text(sum)
                              .Foot(1)
                              .lines;
    EXPECT_EQ(Visible(SplitPages(WholeReport(index, ReportSort::Title))),
              std::vector<Page>{expected});
}

// The six standard reports over the collection: each runs to its end without fault, and its
// first page is the expected file.
struct StandardCase {
    int report;
    ReportSort sort;
    // Name of the expected first page in the fixtures directory, and of the copy written when the
    // page differs.
    const char* file;
};
// "Report1ByMediaNum": the report's number and the name of its sort choice.
std::string CaseName(const StandardCase& c) {
    // Goes from the sort value back to its name by looking up each known name. A sort missing from
    // this list would leave the name empty after "By".
    std::string sort;
    for (const char* name : {"Title", "Year", "Category", "Rating", "PersonalRate", "MediaNum"}) {
        if (FindReportSort(name) == c.sort) {
            sort = name;
        }
    }
    return "Report" + std::to_string(c.report) + "By" + sort;
}
void PrintTo(const StandardCase& c, std::ostream* out) {
    *out << CaseName(c);
}

// Each standard report is paired with a different sort, so the table covers six reports and six
// sort choices in six tests.
const StandardCase StandardCases[] = {
    {StandardReport::TitleAndMediaNumber, ReportSort::MediaNum, "title-and-media-number.txt"},
    {StandardReport::Ratings, ReportSort::PersonalRate, "ratings.txt"},
    {StandardReport::Star, ReportSort::Year, "star.txt"},
    {StandardReport::Oscar, ReportSort::Title, "oscar.txt"},
    {StandardReport::Complete, ReportSort::Category, "complete.txt"},
    {StandardReport::Summary, ReportSort::Rating, "summary.txt"},
};

class StandardReportTest : public ReportEngineTest,
                           public ::testing::WithParamInterface<StandardCase> {};

TEST_P(StandardReportTest, RunsToTheEndAndItsFirstPageIsTheExpectedFile) {
    const StandardCase& c = GetParam();
    dir_.Add(Collection());
    Run(c.report, c.sort, [&](ReportRun& run) {
        // Composed on its own before the whole pass, so the same page is reached in both ways and
        // can be compared.
        const std::string first = ComposeToFile(run);
        int pages = 0;
        const std::vector<Page> all = SplitPages(WholePass(run, &pages));
        ASSERT_GE(pages, 1);
        EXPECT_EQ(static_cast<int>(all.size()), pages);
        EXPECT_EQ(SplitPages(first).at(0), all.at(0));
        const Page last = Visible(all.back());
        ASSERT_GE(last.size(), 3u);
        // The last three visible lines are the rule, the totals text and the page number. The rule
        // has the report's own width.
        EXPECT_EQ(last[last.size() - 3], std::string(static_cast<std::size_t>(run.Width()), '-'));
        // The collection has 36 videos worth 514.19 in all, whatever report and sort are used.
        EXPECT_EQ(last[last.size() - 2], Expect().Totals(36, Money(514.19), run.Width()).lines[1]);

        const fs::path expected = fs::path(RV_REPORT_FIXTURES) / c.file;
        if (first != FileBytes(expected)) {
            // The page actually produced is saved under the same file name, so it can be compared
            // with the expected one. The directory may exist already.
            fs::create_directories(RV_REPORT_OUTPUT);
            WriteWholeFile(fs::path(RV_REPORT_OUTPUT) / c.file, first);
            ADD_FAILURE() << "the first page differs from " << expected << "; it is in "
                          << RV_REPORT_OUTPUT << "/" << c.file;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Standard, StandardReportTest, ::testing::ValuesIn(StandardCases),
                         [](const auto& info) { return CaseName(info.param); });

} // namespace
