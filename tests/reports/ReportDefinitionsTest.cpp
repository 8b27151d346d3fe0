/*
 * Checks how report definitions are turned into fixed-size records and back, and how the file made
 * of those records is created, listed, read, changed and shortened. The codec tests look at single
 * bytes at fixed offsets besides the round trip, because an encoder and a decoder with the same
 * mistake would still agree with each other. The file tests work in a scratch program directory
 * and compare the raw bytes on disk as well as the results of the calls. Short builders for items
 * and lines let the expected standard reports be written as tables.
 */
#include "reports/ReportDefinitions.h"

#include "core/ProgramDir.h"
#include "tests/support/Catalogue.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The head of 1831 bytes and 12 lines of 20 items with 75 bytes each: 1831 + 12 * 1500 = 19831.
constexpr std::size_t RecordSize = 19831;

int Int16At(const std::uint8_t* bytes, std::size_t offset) {
    // The low byte comes first, and the cast brings back the sign: F3 FF is 0xFFF3, which becomes
    // -13.
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// The length-prefixed text at offset, checking that the rest of its capacity is zeros.
std::string TextAt(const std::uint8_t* bytes, std::size_t offset, std::size_t capacity) {
    // The field takes capacity + 1 bytes, the first of them the length. "Media Number" in a field
    // of 30 has length 12, so bytes 13 to 30 after the start must be zero.
    const std::size_t length = bytes[offset];
    EXPECT_LE(length, capacity) << "offset " << offset;
    for (std::size_t i = 1 + length; i <= capacity; ++i) {
        EXPECT_EQ(bytes[offset + i], 0) << "offset " << offset + i;
    }
    return std::string(bytes + offset + 1, bytes + offset + 1 + length);
}

// Takes plain ints, so the tables need no casts; values outside the range of the stored types
// would be narrowed silently.
ReportItem Item(std::string name, int code, int width, std::string label = "") {
    return {std::move(name), static_cast<std::uint8_t>(code), static_cast<std::int16_t>(width),
            std::move(label)};
}

// The items of the standard reports' lines.
ReportItem F(int width) {
    // Fillers and labels carry code 0 and are told apart by name; among these three builders, C
    // alone takes a code.
    return Item("<FILLER>", 0, width);
}
ReportItem L(int width, std::string text) {
    return Item("<LABEL>", 0, width, std::move(text));
}
ReportItem C(std::string caption, int code, int width) {
    return Item(std::move(caption), code, width);
}

ReportLine LineOf(const std::vector<ReportItem>& items) {
    ReportLine line;
    // The items not given become fillers of width 0, as in a stored line. The copy has no bounds
    // check, so more than 20 items would run past the end of the line.
    line.fill(F(0));
    std::copy(items.begin(), items.end(), line.begin());
    return line;
}

ReportFont DefaultFont() {
    // The members left out here are expected to be zero; the test of the blank report checks that
    // in the encoded bytes.
    ReportFont font;
    font.height = -13;
    font.weight = 700;
    font.outPrecision = 3;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 49;
    font.faceName = "Courier New";
    return font;
}

// GoogleTest builds a new fixture for each test, so each one starts with a scratch directory of
// its own and no report file in it.
class ReportFileTest : public ::testing::Test {
protected:
    // This is the spelling used when the program creates the file; some tests write the file under
    // another spelling to see that it is found all the same.
    fs::path File() const { return dir_.Path() / "Reel2.CFR"; }
    std::uintmax_t FileSize() const { return fs::file_size(File()); }

    static ReportDefinition Named(std::string name) {
        ReportDefinition definition;
        // Must come before the name is set, because making a blank report also clears the name.
        InitBlankReport(definition);
        definition.name = std::move(name);
        return definition;
    }

    ScratchProgramDir dir_;
};

TEST(ReportCodecTest, FontAtItsOffsets) {
    // Nearly each member has a value of its own, so two members written in each other's place
    // would show.
    ReportFont font{-13, 8, -3, 4, 700, 1, 2, 3, 4, 5, 6, 7, 49, "Courier New"};
    std::array<std::uint8_t, 50> bytes;
    // Filled with a value that is not zero, so a byte the encoder forgets to write stands out,
    // above all in the zeros behind the face name.
    bytes.fill(0xEE);
    EncodeReportFont(font, bytes);
    // Five two-byte numbers take offsets 0 to 9 and eight single bytes 10 to 17; the 32 bytes of
    // the face name follow, 50 in all.
    const std::array<std::uint8_t, 18> head = {0xF3, 0xFF, 8, 0, 0xFD, 0xFF, 4, 0, 0xBC,
                                               0x02, 1,    2, 3, 4,    5,    6, 7, 49};
    for (std::size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(bytes[i], head[i]) << "offset " << i;
    }
    const std::string face = "Courier New";
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(bytes[18 + i], i < face.size() ? face[i] : 0) << "offset " << 18 + i;
    }
    EXPECT_EQ(DecodeReportFont(bytes), font);

    // A face of 32 bytes keeps 31 of them and its terminating zero.
    font.faceName = std::string(32, 'x');
    EncodeReportFont(font, bytes);
    EXPECT_EQ(bytes[49], 0);
    EXPECT_EQ(DecodeReportFont(bytes).faceName, std::string(31, 'x'));
}

TEST(ReportCodecTest, ItemAtItsOffsets) {
    std::array<std::uint8_t, 75> bytes;
    bytes.fill(0xEE);
    // A width above 255 needs both bytes, so a lost high byte would show. The item is laid out as
    // name 0 to 30, code 31, width 32 and 33, label 34 to 74.
    EncodeReportItem(Item("Media Number", 17, 300), bytes);
    EXPECT_EQ(TextAt(bytes.data(), 0, 30), "Media Number");
    EXPECT_EQ(bytes[31], 17);
    EXPECT_EQ(Int16At(bytes.data(), 32), 300);
    EXPECT_EQ(TextAt(bytes.data(), 34, 40), "");
    EXPECT_EQ(DecodeReportItem(bytes), Item("Media Number", 17, 300));

    // The code of a label or filler is not stored; texts are cut at a character boundary.
    const std::string dashes(39, '-');
    // The label has 39 dashes and one character of two bytes. Cutting at 40 would split that
    // character, so it is dropped whole and 39 bytes remain. The width of -1 is stored as it is:
    // the encoder does not limit widths.
    EncodeReportItem(Item("<LABEL>", 9, -1, dashes + "\xC3\xA9"), bytes); // 41 bytes
    EXPECT_EQ(TextAt(bytes.data(), 0, 30), "<LABEL>");
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(Int16At(bytes.data(), 32), -1);
    EXPECT_EQ(TextAt(bytes.data(), 34, 40), dashes);
    EXPECT_EQ(DecodeReportItem(bytes), Item("<LABEL>", 0, -1, dashes));

    // Windows-1252 text of a file from the earlier program.
    bytes[35] = 0xE9;
    EXPECT_EQ(DecodeReportItem(bytes).label.substr(0, 2), "\xC3\xA9");
}

// Every item of every line gets a width of its own, so a misplaced line or item shows.
TEST(ReportCodecTest, DefinitionAtItsOffsetsAndBack) {
    ReportDefinition definition;
    definition.name = "Everything";
    definition.charsPerLine = 90;
    definition.font = DefaultFont();
    definition.columnHeadings = true;
    definition.pageNumbers = false;
    definition.totals = true;
    definition.lineCount = 12;
    definition.headings = {"First", "Second", "Third"};
    for (int j = 1; j <= 20; ++j) {
        definition.totalsLine[j - 1] = Item("Quantity", 2, 5000 + j);
        for (int k = 1; k <= 12; ++k) {
            definition.lines[k - 1][j - 1] = Item("<LABEL>", 0, 100 * k + j, "L");
        }
    }
    const ReportDefinitionBytes bytes = EncodeReportDefinition(definition);
    const std::uint8_t* b = bytes.data();
    EXPECT_EQ(TextAt(b, 0, 30), "Everything");
    EXPECT_EQ(Int16At(b, 31), 90);
    // The font record starts at 33, which puts its weight at 33 + 8 = 41 and its face name at 33 +
    // 18 = 51.
    EXPECT_EQ(Int16At(b, 33), -13);
    EXPECT_EQ(Int16At(b, 41), 700);
    // The length is given because the text includes its terminating zero, which a string built
    // from the literal alone would leave out.
    EXPECT_EQ(std::string(b + 51, b + 63), std::string("Courier New\0", 12));
    EXPECT_EQ(b[83], 1);
    EXPECT_EQ(b[84], 0);
    EXPECT_EQ(b[85], 1);
    EXPECT_EQ(Int16At(b, 86), 12);
    for (std::size_t j = 1; j <= 20; ++j) {
        const std::size_t item = 88 + 75 * (j - 1);
        EXPECT_EQ(TextAt(b, item, 30), "Quantity") << "totals item " << j;
        EXPECT_EQ(b[item + 31], 2);
        EXPECT_EQ(Int16At(b, item + 32), 5000 + static_cast<int>(j)) << "totals item " << j;
    }
    EXPECT_EQ(TextAt(b, 1588, 80), "First");
    EXPECT_EQ(TextAt(b, 1669, 80), "Second");
    EXPECT_EQ(TextAt(b, 1750, 80), "Third");
    for (std::size_t k = 1; k <= 12; ++k) {
        for (std::size_t j = 1; j <= 20; ++j) {
            const std::size_t item = 1831 + 1500 * (k - 1) + 75 * (j - 1);
            EXPECT_EQ(Int16At(b, item + 32), static_cast<int>(100 * k + j))
                << "line " << k << " item " << j;
            EXPECT_EQ(TextAt(b, item + 34, 40), "L");
        }
    }
    EXPECT_EQ(DecodeReportDefinition(bytes), definition);
}

TEST(ReportCodecTest, BlankReport) {
    ReportDefinition definition;
    // Old values are put in first, so the test shows that the call clears a used definition and
    // does not rely on a new one.
    definition.name = "old";
    definition.headings[1] = "old";
    InitBlankReport(definition);
    EXPECT_EQ(definition.name, "");
    EXPECT_EQ(definition.charsPerLine, 120);
    EXPECT_TRUE(definition.columnHeadings);
    EXPECT_TRUE(definition.pageNumbers);
    EXPECT_TRUE(definition.totals);
    EXPECT_EQ(definition.lineCount, 1);
    EXPECT_EQ(definition.headings, (std::array<std::string, 3>{}));
    EXPECT_EQ(definition.font, DefaultFont());
    // A blank line is not empty: its first item is a filler of the full 120 columns. This holds
    // for the totals line too.
    const ReportLine blank = LineOf({F(120)});
    EXPECT_EQ(definition.totalsLine, blank);
    for (const ReportLine& line : definition.lines) {
        EXPECT_EQ(line, blank);
    }
    // The whole font record: everything not named is zero.
    const ReportDefinitionBytes bytes = EncodeReportDefinition(definition);
    const std::array<std::uint8_t, 18> font = {0xF3, 0xFF, 0, 0, 0, 0, 0, 0, 0xBC,
                                               0x02, 0,    0, 0, 0, 3, 2, 1, 49};
    for (std::size_t i = 0; i < font.size(); ++i) {
        EXPECT_EQ(bytes[33 + i], font[i]) << "font offset " << i;
    }
}

struct LineCase {
    const char* what;
    std::vector<int> widths; // of items 1, 2, ...; the rest are 0
    std::size_t used;
};

TEST(ReportCodecTest, UsedItemsOfALine) {
    // Item 1 counts even when its width is 0; after it, the first width 0 ends the line. In {4, 5,
    // 0, 7} the 7 is therefore not reached, while {0, 5, 6} uses three items.
    const LineCase cases[] = {
        {"blank line", {120}, 1},
        {"item 1 of width 0 goes on", {0, 5, 6}, 3},
        {"ends before the first later width 0", {4, 5, 0, 7}, 2},
        {"only item 1", {0}, 1},
        {"all twenty", std::vector<int>(20, 3), 20},
    };
    for (const LineCase& c : cases) {
        ReportLine line;
        line.fill(F(0));
        for (std::size_t j = 0; j < c.widths.size(); ++j) {
            line[j].width = static_cast<std::int16_t>(c.widths[j]);
        }
        const std::span<const ReportItem> used = UsedItems(line);
        EXPECT_EQ(used.size(), c.used) << c.what;
        // The result is a view into the line itself and not a copy, so it is valid no longer than
        // the line.
        EXPECT_EQ(used.data(), line.data()) << c.what;
    }
}

TEST(ReportCodecTest, ItemLinesFollowTheNumberOfLines) {
    ReportDefinition definition;
    InitBlankReport(definition);
    // The stored count is held to what exists: 13 gives 12 lines and -1 gives none, so a bad count
    // in a file cannot lead past the array.
    const std::pair<int, std::size_t> cases[] = {{0, 0}, {1, 1}, {12, 12}, {13, 12}, {-1, 0}};
    for (const auto& [count, lines] : cases) {
        definition.lineCount = static_cast<std::int16_t>(count);
        const std::span<const ReportLine> shown = ItemLines(definition);
        EXPECT_EQ(shown.size(), lines) << count;
        EXPECT_EQ(shown.data(), definition.lines.data());
    }
}

struct StandardCase {
    std::string name;
    int charsPerLine;
    bool columnHeadings;
    int lineCount;
    std::vector<std::vector<ReportItem>> lines; // lines 1, 2, ...; later lines are blank
};

std::vector<StandardCase> StandardCases() {
    // The widths add up to 108 here, and to 111 in the Star Report, whose first label is 16 wide
    // instead of 13.
    const std::vector<ReportItem> oscarTitle = {
        L(13, "Media Number:"), F(1), C("Media Number", 17, 10),
        L(10, "Title:"),        F(1), C("Title", 1, 60),
        L(8, "Year:"),          F(1), C("Year", 9, 4)};
    const std::vector<ReportItem> stars = {L(6, "Stars:"),      F(1), C("Actor 1", 2, 25), F(4),
                                           C("Actor 2", 3, 25), F(4), C("Actor 3", 4, 25), F(4),
                                           C("Actor 4", 5, 25)};
    // 10 + 1 + 109 fills the 120 columns exactly, as do the 12 + 1 + 107 of the awards line.
    const std::vector<ReportItem> nominations = {L(10, "Oscar Nom:"), F(1),
                                                 C("Oscar Nominations", 27, 109)};
    const std::vector<ReportItem> awards = {L(12, "Oscar Award:"), F(1),
                                            C("Oscar Awards", 28, 107)};
    std::vector<ReportItem> starTitle = oscarTitle;
    starTitle[0] = L(16, "Media Number:");
    // In the order of the records, since the test uses the position in this list as the index to
    // read. The Complete Report has 12 lines but lists 11; its last is a blank line that still
    // belongs to the report.
    return {
        {"Title and Media Number Report",
         90,
         true,
         1,
         {{C("Media Number", 17, 12), F(2), C("Title", 1, 60), F(2), C("Year", 9, 4)}}},
        {"Ratings Report",
         90,
         true,
         1,
         {{C("Title", 1, 56), F(2), C("Rating", 11, 15), F(2), C("Personal Rating", 16, 15)}}},
        {"Star Report", 120, false, 3, {starTitle, stars}},
        {"Oscar Report", 120, false, 4, {oscarTitle, nominations, awards}},
        {"Complete Report",
         120,
         false,
         12,
         {oscarTitle,
          stars,
          {L(9, "Producer:"), F(1), C("Producer", 6, 28), L(11, "Director:"), F(1),
           C("Director", 7, 28), L(14, "Released By:"), F(1), C("Released By", 8, 37)},
          {L(9, "Category:"), F(1), C("Category", 12, 20), L(9, "Rating:"), F(1),
           C("Rating", 11, 15), L(18, "Personal Rating:"), F(1), C("Personal Rating", 16, 15),
           L(10, "Content:"), F(1), C("Content", 22, 10)},
          {L(10, "Play Time:"), F(1), C("Run Time", 10, 3), L(10, "Picture:"), F(1),
           C("Picture", 13, 5), L(8, "Sound:"), F(1), C("Sound", 14, 6), L(9, "Format:"), F(1),
           C("Format", 15, 10), L(16, "Record Speed:"), F(1), C("Rec Speed", 18, 3),
           L(15, "Laser Format:"), F(1), C("Laser Format", 25, 12)},
          {L(14, "Counter Start:"), F(1), C("Counter Start", 19, 10), L(15, "Counter Stop:"), F(1),
           C("Counter Stop", 20, 10), L(13, "List Price:"), F(1), C("List Price", 26, 20)},
          {L(10, "Key Words:"), F(1), C("Key Words", 24, 80)},
          {L(14, "Miscellaneous:"), F(1), C("Miscellaneous", 23, 80)},
          {L(8, "Summary:"), F(1), C("Description", 21, 110)},
          nominations,
          awards}},
        {"Statistic/Summary Report", 90, false, 0, {}},
    };
}

TEST_F(ReportFileTest, StandardReportsWhenTheFileIsMissing) {
    EnsureReportDefinitions();
    ASSERT_EQ(FileSize(), 6 * RecordSize);
    const std::vector<StandardCase> cases = StandardCases();
    std::vector<std::string> names;
    for (const StandardCase& c : cases) {
        names.push_back(c.name);
    }
    EXPECT_EQ(ListReportNames(), names);

    // The codes in the totals line are numbered on their own: List Price is 1 here but 26 in an
    // item line.
    const ReportLine totals =
        LineOf({L(7, "TOTALS:"), L(15, "Quantity:"), F(1), C("Quantity", 2, 12),
                L(15, "List Price:"), F(1), C("List Price", 1, 12)});
    const std::string file = FileBytes(File());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const StandardCase& c = cases[index];
        SCOPED_TRACE(c.name);
        ReportDefinition definition;
        ASSERT_TRUE(ReadReportDefinition(static_cast<int>(index), definition));
        EXPECT_EQ(definition.name, c.name);
        EXPECT_EQ(definition.charsPerLine, c.charsPerLine);
        EXPECT_EQ(definition.columnHeadings, c.columnHeadings);
        EXPECT_TRUE(definition.pageNumbers);
        EXPECT_TRUE(definition.totals);
        EXPECT_EQ(definition.lineCount, c.lineCount);
        EXPECT_EQ(definition.font, DefaultFont());
        EXPECT_EQ(definition.headings, (std::array<std::string, 3>{}));
        EXPECT_EQ(definition.totalsLine, totals);
        for (std::size_t k = 0; k < 12; ++k) {
            // The lines not listed are fillers of 120 columns even in the reports that are 90
            // wide.
            const ReportLine expected = k < c.lines.size() ? LineOf(c.lines[k]) : LineOf({F(120)});
            EXPECT_EQ(definition.lines[k], expected) << "line " << k + 1;
        }
        // The stored record is exactly the encoding: flags as 1, undefined bytes as zeros.
        const ReportDefinitionBytes bytes = EncodeReportDefinition(definition);
        // Compares the stored bytes themselves, so a difference that decoding would hide still
        // shows.
        EXPECT_EQ(file.substr(index * RecordSize, RecordSize),
                  std::string(bytes.begin(), bytes.end()));
    }
}

// A file that exists holds the user's own reports, however few: it is never filled up with
// standard reports (a user could never keep fewer than six); only an incomplete last record, as
// a write of an earlier version cut short leaves it, is cut.
TEST_F(ReportFileTest, AFileOfFewerReportsIsTheUsersOwn) {
    ASSERT_TRUE(WriteStandardReports());
    // The standard bytes serve as material for the cases and, at the end, as the expected contents
    // of a newly created file.
    const std::string standard = FileBytes(File());
    std::string mine;
    for (const char* name : {"First of mine", "Second of mine", "Third of mine"}) {
        const ReportDefinitionBytes bytes = EncodeReportDefinition(Named(name));
        mine.append(bytes.begin(), bytes.end());
    }
    struct Case {
        const char* what;
        std::string content; // the file at start-up
        std::string kept;    // the file afterwards
    };
    // Whole records decide what is kept: three records and 1000 bytes, 60493 in all, shrink to
    // 59493. An empty file is a file that exists, so it stays empty, and 500 bytes without a whole
    // record leave an empty file.
    const Case cases[] = {
        {"three of mine", mine, mine},
        {"three of mine and a torn fourth", mine + standard.substr(3 * RecordSize, 1000), mine},
        {"one of the standard reports", standard.substr(0, RecordSize),
         standard.substr(0, RecordSize)},
        {"none", "", ""},
        {"only a torn record", standard.substr(0, 500), ""},
        {"six and more", standard + mine, standard + mine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteWholeFile(File(), c.content));
        EnsureReportDefinitions();
        EXPECT_EQ(FileBytes(File()), c.kept);
        EXPECT_EQ(ListReportNames().size(), c.kept.size() / RecordSize);
        EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());
    }
    // Looks at the file the last case left, so the case with the six standard reports and three
    // more has to stay last in the table.
    EXPECT_EQ(
        ListReportNames(),
        (std::vector<std::string>{"Title and Media Number Report", "Ratings Report", "Star Report",
                                  "Oscar Report", "Complete Report", "Statistic/Summary Report",
                                  "First of mine", "Second of mine", "Third of mine"}));

    // Only a missing file gets the standard reports.
    fs::remove(File());
    EnsureReportDefinitions();
    // The file made at start-up must have the same bytes as the one WriteStandardReports wrote at
    // the top of the test.
    EXPECT_EQ(FileBytes(File()), standard);
}

// The standard reports are written whole or not at all: a full disk leaves no file, so the next
// start writes them.
TEST_F(ReportFileTest, AFullDiskLeavesNoPartialFileAndTheNextStartWritesTheSix) {
    const fs::path small = dir_.Path() / "small";
    // Fills up long before the six standard reports are written.
    const SmallFileSystem disk(small, "48k");
    if (!disk.WhyNot().empty()) {
        GTEST_SKIP() << disk.WhyNot();
    }
    SetProgramDir(small);
    EnsureReportDefinitions();
    EXPECT_FALSE(fs::exists(small / "Reel2.CFR"));
    // An empty directory also means that no temporary file was left behind.
    EXPECT_TRUE(fs::is_empty(small));
    EXPECT_FALSE(WriteStandardReports());
    EXPECT_TRUE(fs::is_empty(small));

    ASSERT_TRUE(disk.Resize("4m"));
    EnsureReportDefinitions();
    EXPECT_EQ(ListReportNames().size(), 6u);
    EXPECT_EQ(fs::file_size(small / "Reel2.CFR"), 6 * RecordSize);
    // Back to the fixture's directory before the small file system goes out of scope at the end of
    // the test.
    SetProgramDir(dir_.Path());
}

TEST_F(ReportFileTest, CompleteReportLineThreeIsWiderThanThePage) {
    ASSERT_TRUE(WriteStandardReports());
    ReportDefinition complete;
    ASSERT_TRUE(ReadReportDefinition(4, complete));
    const std::span<const ReportItem> items = UsedItems(complete.lines[2]);
    // 9 + 1 + 28 + 11 + 1 + 28 + 14 + 1 + 37 = 130, ten more than the page has. The definition is
    // kept as it is: neither reading nor UsedItems trims a line to the page, so whatever prints it
    // must cope with the excess.
    const int width =
        std::accumulate(items.begin(), items.end(), 0,
                        [](int sum, const ReportItem& item) { return sum + item.width; });
    EXPECT_EQ(items.size(), 9U);
    EXPECT_EQ(width, 130);
    EXPECT_EQ(complete.charsPerLine, 120);

    ReportDefinition summary;
    ASSERT_TRUE(ReadReportDefinition(5, summary));
    EXPECT_TRUE(ItemLines(summary).empty());
}

TEST_F(ReportFileTest, ReadingWhatIsNotThereChangesNothing) {
    ReportDefinition definition;
    InitBlankReport(definition);
    // A name that is not in the file, so a failed read that still touched the definition would
    // show.
    definition.name = "kept";
    const ReportDefinition before = definition;
    EXPECT_FALSE(ReadReportDefinition(0, definition)); // no file
    EXPECT_TRUE(ListReportNames().empty());

    // Two records and an incomplete third: the tail is not a report.
    const ReportDefinitionBytes first = EncodeReportDefinition(Named("One"));
    const ReportDefinitionBytes second = EncodeReportDefinition(Named("Two"));
    // Written under another spelling than the usual one: the file is found whatever the case of
    // its name.
    dir_.Write("REEL2.CFR", std::string(first.begin(), first.end()) +
                                std::string(second.begin(), second.end()) +
                                std::string(first.begin(), first.begin() + 100));
    EXPECT_EQ(ListReportNames(), (std::vector<std::string>{"One", "Two"}));
    // Index 2 would be the record of which 100 bytes are there; it is refused like an index below
    // 0.
    EXPECT_FALSE(ReadReportDefinition(2, definition));
    EXPECT_FALSE(ReadReportDefinition(-1, definition));
    EXPECT_EQ(definition, before);
    EXPECT_TRUE(ReadReportDefinition(1, definition));
    EXPECT_EQ(definition, Named("Two"));
}

// A record whose items are absurdly wide reads with every width held to 0..120, in the lines and
// in the totals line; the file itself is not changed.
TEST_F(ReportFileTest, ItemWidthsAreHeldToOneHundredAndTwentyOnReading) {
    // Pairs of the stored width and the width expected after reading, with both limits and the
    // values just outside them.
    const std::pair<int, int> widths[] = {{32767, 120}, {121, 120},  {120, 120}, {1, 1},
                                          {-1, 0},      {-32768, 0}, {0, 0}};
    ReportDefinition stored = Named("Absurd");
    ReportDefinition held = stored;
    for (std::size_t j = 0; j < std::size(widths); ++j) {
        const auto [width, expected] = widths[j];
        for (std::size_t k = 0; k < stored.lines.size(); ++k) {
            stored.lines[k][j] = F(width);
            held.lines[k][j] = F(expected);
        }
        stored.totalsLine[j] = C("List Price", 1, width);
        held.totalsLine[j] = C("List Price", 1, expected);
    }
    // The encoder stores the widths as given, which is how the absurd ones get into the file at
    // all; the limit applies on reading.
    const ReportDefinitionBytes bytes = EncodeReportDefinition(stored);
    dir_.Write("Reel2.CFR", std::string(bytes.begin(), bytes.end()));
    ReportDefinition definition;
    ASSERT_TRUE(ReadReportDefinition(0, definition));
    EXPECT_EQ(definition, held);
    EXPECT_EQ(FileBytes(File()), std::string(bytes.begin(), bytes.end()));
}

TEST_F(ReportFileTest, SaveAppendAndDelete) {
    // Appending creates a missing file.
    ASSERT_TRUE(AppendReportDefinition(Named("Mine")));
    EXPECT_EQ(FileSize(), RecordSize);
    // Replaces the file as a whole: the report appended before is gone and six names remain.
    ASSERT_TRUE(WriteStandardReports());
    EXPECT_EQ(ListReportNames().size(), 6U);

    ReportDefinition changed = Named("Changed");
    changed.headings[0] = "My heading";
    changed.lineCount = 0;
    ASSERT_TRUE(SaveReportDefinition(2, changed));
    // Index 6 is one past the last of six records. Saving there is refused and does not append,
    // which has a call of its own.
    EXPECT_FALSE(SaveReportDefinition(6, changed));
    EXPECT_FALSE(SaveReportDefinition(-1, changed));
    ASSERT_TRUE(AppendReportDefinition(Named("Seventh")));
    EXPECT_EQ(FileSize(), 7 * RecordSize);
    EXPECT_EQ(ListReportNames(),
              (std::vector<std::string>{"Title and Media Number Report", "Ratings Report",
                                        "Changed", "Oscar Report", "Complete Report",
                                        "Statistic/Summary Report", "Seventh"}));
    ReportDefinition read;
    ASSERT_TRUE(ReadReportDefinition(2, read));
    EXPECT_EQ(read, changed);

    ReportDefinition oscar;
    // Read before the deletion, to show that the record moves from index 3 to index 2 with its
    // contents unchanged.
    ASSERT_TRUE(ReadReportDefinition(3, oscar));
    ASSERT_TRUE(DeleteReportDefinition(1));
    EXPECT_EQ(FileSize(), 6 * RecordSize);
    EXPECT_EQ(ListReportNames(),
              (std::vector<std::string>{"Title and Media Number Report", "Changed", "Oscar Report",
                                        "Complete Report", "Statistic/Summary Report", "Seventh"}));
    ASSERT_TRUE(ReadReportDefinition(2, read));
    EXPECT_EQ(read, oscar);

    // Six records are left at this point, so index 6 is refused and index 5 is the last one, which
    // the next call removes.
    EXPECT_FALSE(DeleteReportDefinition(6));
    ASSERT_TRUE(DeleteReportDefinition(5));
    EXPECT_EQ(ListReportNames().back(), "Statistic/Summary Report");

    // An incomplete tail is written over, so the new record starts on a record boundary.
    {
        std::ofstream tail(File(), std::ios::binary | std::ios::app);
        tail << "torn";
    }
    ASSERT_TRUE(AppendReportDefinition(Named("After the tail")));
    // Five whole records were left, so the new one makes six and the four torn bytes are gone.
    // Appended behind them it would start off a boundary and could not be read as a record.
    EXPECT_EQ(FileSize(), 6 * RecordSize);
    EXPECT_EQ(ListReportNames().back(), "After the tail");
}

TEST_F(ReportFileTest, AnExistingFileIsNeverReplaced) {
    const ReportDefinitionBytes mine = EncodeReportDefinition(Named("My own report"));
    const std::string contents(mine.begin(), mine.end());
    // Lower case on purpose: a check for the usual spelling alone would miss this file and create
    // a second one beside it.
    const fs::path file = dir_.Write("reel2.cfr", contents);
    EnsureReportDefinitions();
    // The file of that spelling is the user's, left as it is.
    EXPECT_EQ(FileBytes(file), contents);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ListReportNames(), (std::vector<std::string>{"My own report"}));

    // Root may read a file whatever its permissions, so this part has to run without those rights.
    // Where that cannot be arranged the call returns the reason, and the test is reported as
    // skipped.
    const std::string skipped = RunUnprivileged(dir_.Path(), [&] {
        fs::permissions(file, fs::perms::none);
        // A file that exists but cannot be opened must not be taken for a missing one, or the
        // standard reports would replace the user's.
        EnsureReportDefinitions();
        EXPECT_FALSE(AppendReportDefinition(Named("Another")));
        ReportDefinition definition = Named("unchanged");
        EXPECT_FALSE(ReadReportDefinition(0, definition));
        EXPECT_EQ(definition, Named("unchanged"));
        EXPECT_TRUE(ListReportNames().empty());
        // The right to read is given back first, since the comparison itself has to open the file.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(FileBytes(file), contents);
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

} // namespace
