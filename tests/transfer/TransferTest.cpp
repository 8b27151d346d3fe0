// Export and import over real catalogues in scratch program directories, with real files.

#include "transfer/Transfer.h"

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/RecordString.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Files.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Video = std::vector<std::string>; // fields 1..28 as text
using Videos = std::vector<Video>;

// Every video of RDEX2 in title order, all fields as text.
Videos StoredVideos() {
    // The walk uses the shared handle videoTable itself and so moves its current record. Tests
    // that care about the grid's position must not call this in between.
    const RbDb db = VideoData().videoDb;
    const RbTable table = VideoData().videoTable;
    Videos videos;
    for (bool found = RbFirst(db, table); found; found = RbNext(db, table)) {
        Video video;
        // Fields are numbered from 1 but the vector from 0, so field n lands at index n - 1. That
        // is why the tests read videos[i][VideoField::Year - 1].
        for (int field = 1; field <= FieldCount; ++field) {
            video.push_back(RbGetText(db, table, FieldNames[field]));
        }
        videos.push_back(video);
    }
    return videos;
}

// A video with every field filled: texts with quotes, commas, accents and ^ marks.
std::string FullRecord(int n) {
    RecordString record;
    for (int field = 1; field <= FieldCount; ++field) {
        // List Price is a number and goes in through AddListPrice, so the filler text of the other
        // fields would not do for it. For n = 1 it gets "1.95".
        if (field == VideoField::ListPrice) {
            record.AddListPrice(std::to_string(n) + ".95");
        } else {
            // For the Title and n = 1 the stored value is Title 1 "quoted", Amélie x. The ^ marks
            // delimit texts in a record string and are gone once the value is stored, while quotes
            // and the comma stay and put the export's quoting to the test. The bytes C3 A9 are é
            // in UTF-8.
            record.AddText(field, std::string(FieldNames[field]) + " " + std::to_string(n) +
                                      " \"quoted\", Am\xC3\xA9lie ^x^");
        }
    }
    return record.Text();
}

// Builds a selection from pairs of field number and column number. {{Title, 3}, {Year, 1}} marks
// both fields as used and puts Year before Title. Fields that are not named keep what a default
// FieldSelection holds.
FieldSelection Selection(std::initializer_list<std::pair<int, int>> fieldOrders) {
    FieldSelection selection;
    for (auto [field, order] : fieldOrders) {
        selection.used.Set(field, true);
        selection.order.Set(field, static_cast<std::int16_t>(order));
    }
    return selection;
}

// Each test gets a catalogue and, apart from it, a scratch directory for the transferred files. As
// the two are separate, a file exported from one catalogue is still there after NewCatalogue() and
// can be imported into the next. Members are destroyed in reverse order, so the catalogue goes
// before the directory.
class TransferTest : public ::testing::Test {
protected:
    // An empty catalogue in place of the one before; files of the scratch directory go with it.
    void NewCatalogue() {
        // The old fixture must be gone before the new one is built. Assigning alone would
        // construct the second while the first still lived, and the first one's destruction would
        // then come after the set-up of the second, although both stand behind the same
        // VideoData() and Config().
        catalogue_.reset();
        catalogue_ = std::make_unique<CatalogueFixture>();
    }
    fs::path File(const char* name) const { return files_.Path() / name; }

    ScratchDir files_;
    std::unique_ptr<CatalogueFixture> catalogue_ = std::make_unique<CatalogueFixture>();
};

TEST_F(TransferTest, DefaultsExportEveryFieldAndImportThemBackTheSame) {
    // Added from 3 down to 1, so that the order of insertion is the reverse of the title order the
    // export is expected to write.
    for (int n = 3; n >= 1; --n) {
        ASSERT_FALSE(AddVideo(FullRecord(n)).empty()) << RbLastError();
    }
    // A title of spaces only, as data that did not come through the input window may hold: it
    // is written as two quotes.
    ASSERT_FALSE(AddVideo("Title=^   ^,ListPrice=0").empty());
    // The title of three spaces cannot survive the round trip, because it is written as two quotes
    // and read back as an empty text. The copy kept for the last comparison is therefore changed
    // to hold "" there, after a check that the spaces really were stored.
    Videos before = StoredVideos();
    ASSERT_EQ(before[0][0], "   ");
    before[0][0] = "";
    const fs::path file = File("all.txt");
    const ExportOutcome exported = RunExport(Config().exportFields, file);
    EXPECT_EQ(exported.kind, ExportOutcome::Complete);
    EXPECT_EQ(exported.written, 4);
    EXPECT_EQ(ExportMessage(exported, file), "Export Complete");

    const std::string text = FileBytes(file);
    std::vector<std::string> lines;
    // Cuts the text at each CR LF. With "ab\r\ncd\r\n" the lines are "ab" and "cd", and at reaches
    // 8, the size, which ends the loop. A last line without its CR LF fails the assertion. The
    // values in this test hold no line breaks, so a cut cannot fall inside one.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 4u);
    // Title order: the empty title first; 28 quoted values each, quotes doubled.
    EXPECT_TRUE(lines[0].starts_with("\"\",\"\",")) << lines[0];
    // Each quote inside a value is doubled and the whole value is put in quotes, so "quoted"
    // becomes ""quoted"". The comma after it needs nothing more, as it stands inside the quotes.
    EXPECT_TRUE(lines[1].starts_with("\"Title 1 \"\"quoted\"\", Am\xC3\xA9lie x\",\"Star1 1 "))
        << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",\"1.95\",\"OscarNom 1 \"\"quoted\"\", Am\xC3\xA9lie x\","
                                   "\"OscarAward 1 \"\"quoted\"\", Am\xC3\xA9lie x\""))
        << lines[1];

    // The import goes into an empty catalogue, so what is compared below can only have come from
    // the file.
    NewCatalogue();
    const ImportOutcome imported = RunImport(Config().importFields, file);
    EXPECT_EQ(imported.kind, ImportOutcome::Complete);
    EXPECT_EQ(imported.records, 5); // the empty read after the last line break counts
    EXPECT_EQ(imported.added, 4);
    EXPECT_EQ(ImportMessage(imported, file), "Import Complete");
    // Compares all 28 fields of the four videos in title order, which does not depend on the keys
    // the videos were given.
    EXPECT_EQ(StoredVideos(), before);
}

// Every text field holding line breaks of each kind, a tab and quotes comes back from an export
// as it was stored, and the video after it is a video of its own.
TEST_F(TransferTest, ValuesWithLineBreaksComeBack) {
    RecordString record;
    for (int field = 1; field <= FieldCount; ++field) {
        if (field == VideoField::ListPrice) {
            record.AddListPrice("4.50");
        } else {
            // The hard cases are a CR LF and a lone LF inside the value, two quotes in a row, and
            // a quote as the last character. Doubling turns "" into four quotes, and "end" at the
            // close of the value becomes ""end""" with the closing quote. A reader that ended
            // records at any line break, or values at the first quote, would break this one apart.
            record.AddText(field, std::string(FieldNames[field]) +
                                      " line 1\r\nline 2\nsaid \"hi\"\tthen \"\"\r\n\"end\"");
        }
    }
    ASSERT_FALSE(AddVideo(record.Text()).empty()) << RbLastError();
    // Zulu follows the first video in title order and so in the file. If the reader lost track of
    // the quotes in the record before it, this video would be swallowed or split, and the count of
    // 2 below would not hold.
    ASSERT_FALSE(AddVideo("Title=^Zulu^,Year=^1964^,ListPrice=^1.25^").empty());
    const Videos before = StoredVideos();
    const fs::path file = File("broken.txt");
    ASSERT_EQ(RunExport(Config().exportFields, file).kind, ExportOutcome::Complete);

    NewCatalogue();
    const ImportOutcome imported = RunImport(Config().importFields, file);
    EXPECT_EQ(ImportMessage(imported, file), "Import Complete");
    EXPECT_EQ(imported.added, 2);
    EXPECT_EQ(StoredVideos(), before);
}

TEST_F(TransferTest, ColumnsGoInTheOrderOfTheirNumbers) {
    ASSERT_FALSE(AddVideo("Title=^Casablanca^,Year=^1942^,Rating=^PG^,ListPrice=0").empty());
    ASSERT_FALSE(AddVideo("Title=^Alien^,Year=^1979^,Rating=^R^,ListPrice=0").empty());
    // The fields are listed with Title first, yet its number 3 makes it the last column. Year with
    // 1 and Rating with 2 come before it, so neither the listing nor the field numbers decide the
    // order.
    const FieldSelection selection =
        Selection({{VideoField::Title, 3}, {VideoField::Year, 1}, {VideoField::Rating, 2}});
    EXPECT_EQ(TransferColumns(selection),
              (std::vector<int>{VideoField::Year, VideoField::Rating, VideoField::Title}));
    const fs::path file = File("three.txt");
    ASSERT_EQ(RunExport(selection, file).kind, ExportOutcome::Complete);
    // The column numbers order the values within a line only. The lines themselves stay in title
    // order, so Alien comes before Casablanca although it was added second.
    EXPECT_EQ(FileBytes(file), "\"1979\",\"R\",\"Alien\"\r\n\"1942\",\"PG\",\"Casablanca\"\r\n");

    NewCatalogue();
    // The same selection maps the columns back: the first value of a line goes to Year, the second
    // to Rating and the third to Title.
    ASSERT_EQ(RunImport(selection, file).added, 2);
    const Videos videos = StoredVideos();
    ASSERT_EQ(videos.size(), 2u);
    // Index 1 is Casablanca, because Alien sorts first.
    EXPECT_EQ(videos[1][VideoField::Title - 1], "Casablanca");
    EXPECT_EQ(videos[1][VideoField::Year - 1], "1942");
    EXPECT_EQ(videos[1][VideoField::Rating - 1], "PG");
}

TEST_F(TransferTest, SearchModeExportsOnlyTheResult) {
    ASSERT_FALSE(AddVideo("Title=^Casablanca^,Category=^Drama^,ListPrice=0").empty());
    ASSERT_FALSE(AddVideo("Title=^Alien^,Category=^Horror^,ListPrice=0").empty());
    ASSERT_FALSE(AddVideo("Title=^Brief Encounter^,Category=^Drama^,ListPrice=0").empty());
    // The search leaves two of the three videos, Brief Encounter and Casablanca, in the browsed
    // table. Alien, a Horror title, must be missing from the file.
    ASSERT_TRUE(EnterSearch("RDEX2 RESTRICT (Category = ^Drama^)"));
    // The grid's current record stays where it was: the export reads through a handle of its own.
    ASSERT_TRUE(RbLast(VideoData().videoDb, BrowsedTable()));
    const fs::path file = File("drama.txt");
    const ExportOutcome outcome = RunExport(Selection({{VideoField::Title, 1}}), file);
    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(FileBytes(file), "\"Brief Encounter\"\r\n\"Casablanca\"\r\n");
    EXPECT_EQ(RbGetText(VideoData().videoDb, BrowsedTable(), "Title"), "Casablanca");
    // The title alone shows that the handle is on Casablanca. That no record follows shows that it
    // still is the last position set by RbLast, so the export did not disturb the cursor of the
    // result.
    EXPECT_FALSE(RbNext(VideoData().videoDb, BrowsedTable()));
}

TEST_F(TransferTest, AnEmptyTableExportsNothingAndMakesNoFile) {
    const fs::path file = File("none.txt");
    const ExportOutcome outcome = RunExport(Config().exportFields, file);
    EXPECT_EQ(outcome.kind, ExportOutcome::NoRecords);
    EXPECT_EQ(ExportMessage(outcome, file),
              "Export Failed.  No database records were available for export.");
    // The lack of records has to be found before the file is created, otherwise an empty file
    // would be left behind.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TransferTest, ImportReadsEachLineByTheRules) {
    const fs::path file = File("rules.txt");
    // Eight lines, each for one rule: a complete line, a blank one, an empty title alone, too few
    // values, too many, ^ marks with blanks around a value, no quotes at all, and a last line
    // without a line break.
    WriteWholeFile(file, "\"Casablanca\",\"1942\",\"PG\"\r\n"
                         "\r\n"
                         "\"\"\r\n"
                         "\"Short\",\"1950\"\r\n"
                         "\"Long\",\"1960\",\"R\",\"Extra\",\"More\"\r\n"
                         "\"Up^per\", \"19^70\" ,\"G\"\r\n"
                         "Alien,1979,R\r\n"
                         "\"Last\",\"1999\",\"PG-13\"");
    const FieldSelection selection =
        Selection({{VideoField::Title, 1}, {VideoField::Year, 2}, {VideoField::Rating, 3}});
    const ImportOutcome outcome = RunImport(selection, file);
    EXPECT_EQ(outcome.kind, ImportOutcome::Complete);
    // Eight reads for eight lines. The last line has no line break after it, so no empty read
    // follows, unlike a file that ends with CR LF, where one more is counted.
    EXPECT_EQ(outcome.records, 8);
    // The blank line and the line with only an empty title add no video, which leaves 6 of the 8.
    // The line with five values for three columns is stored with its first three and counted in
    // longLines.
    EXPECT_EQ(outcome.added, 6);
    EXPECT_EQ(outcome.longLines, 1);
    EXPECT_EQ(ImportMessage(outcome, file),
              "Import Complete  1 line had more values than the chosen columns; the values "
              "beyond them were left out.");

    struct Expected {
        const char* title;
        const char* year;
        const char* rating;
    };
    // In title order, as StoredVideos() returns them, not in the order of the file. The line
    // without quotes is taken as one value with its commas, so the whole of it becomes the title
    // and Year and Rating stay empty.
    const Expected expected[] = {
        {"Alien,1979,R", "", ""},
        {"Casablanca", "1942", "PG"},
        {"Last", "1999", "PG-13"},
        {"Long", "1960", "R"},
        {"Short", "1950", ""},
        // A closing quote before a blank: the reading keeps two quotes and the
        // next value takes the comma.
        {"Upper", "1970\"\"", ",G"},
    };
    const Videos videos = StoredVideos();
    // Must stop the test on a difference, because the loop below uses the same index for both
    // arrays.
    ASSERT_EQ(videos.size(), std::size(expected));
    for (std::size_t i = 0; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i][VideoField::Title - 1], expected[i].title);
        EXPECT_EQ(videos[i][VideoField::Year - 1], expected[i].year) << expected[i].title;
        EXPECT_EQ(videos[i][VideoField::Rating - 1], expected[i].rating) << expected[i].title;
        // The fields not imported are empty, the price 0.
        EXPECT_EQ(videos[i][VideoField::Star1 - 1], "");
        EXPECT_EQ(videos[i][VideoField::ListPrice - 1], "0.00");
    }
}

// The values of the list fields are kept as stored (^ removed, trimmed), only of stored videos.
TEST_F(TransferTest, ImportKeepsTheValuesOfTheListFields) {
    const fs::path file = File("lists.txt");
    // " PG " is trimmed and "R^" loses its mark, so they count as PG and R. The empty Record Speed
    // of B and the empty Personal Rating of C add nothing to the lists.
    WriteWholeFile(file, "\"A\",\"Drama\",\" PG \",\"SP\",\"Good\"\r\n"
                         "\"B\",\"Thriller/Suspense\",\"R^\",\"\",\"Good\"\r\n"
                         "\"C\",\"Drama\",\"PG\",\"EP\",\"\",\"\"\r\n"
                         "\"D\",\"Western\",\"PG\",\"LP\",\"Good\",\"x\"\r\n");
    // The list price of the last line is no number: that video is stored with List Price 0, its
    // list values with it.
    const FieldSelection selection = Selection({{VideoField::Title, 1},
                                                {VideoField::Category, 2},
                                                {VideoField::Rating, 3},
                                                {VideoField::RecSpeed, 4},
                                                {VideoField::PersonalRate, 5},
                                                {VideoField::ListPrice, 6}});
    const ImportOutcome outcome = RunImport(selection, file);
    EXPECT_EQ(outcome.added, 4);
    // Only the "x" of D counts as unreadable. The empty price of C and the price that A and B
    // leave out are taken as 0 without being reported.
    EXPECT_EQ(outcome.unreadablePrices, 1);
    using Values = std::map<int, std::set<std::string>>;
    // The values are gathered by field number into sets, so PG, which three of the videos hold, is
    // listed once. Title and List Price are imported too but have no entry here.
    EXPECT_EQ(outcome.listValues,
              (Values{{VideoField::Rating, {"PG", "R"}},
                      {VideoField::Category, {"Drama", "Thriller/Suspense", "Western"}},
                      {VideoField::PersonalRate, {"Good"}},
                      {VideoField::RecSpeed, {"EP", "LP", "SP"}}}));
}

// The first videos of a file are looked up by Title and Media Number, as the import reads them.
TEST_F(TransferTest, PreviewCountsTheFirstVideosStoredAlready) {
    // Two titles differ only in case and have different media numbers, so the lookup has to tell
    // them apart by both.
    ASSERT_FALSE(AddVideo("Title=^Casablanca^,MediaNum=^T1^").empty());
    ASSERT_FALSE(AddVideo("Title=^casablanca^,MediaNum=^T2^").empty());
    ASSERT_FALSE(AddVideo("Title=^Alien^,MediaNum=^T3^").empty());
    const FieldSelection selection = Selection({{VideoField::Title, 1}, {VideoField::MediaNum, 2}});
    // Here count is how many videos the preview may look at, videos how many it read, and stored
    // how many of those are in the catalogue. In the third case Alien and T1 both exist, but on
    // different videos, so nothing matches. In the last but one, the limit of 1 stops before
    // "New", and " T3 " matches after trimming.
    const struct {
        const char* text;
        int count;
        int videos;
        int stored;
    } cases[] = {
        {"\"Casablanca\",\"T1\"\r\n\r\n\"casablanca\",\"T2\"\r\n\"Alien\",\"T3\"\r\n", 10, 3, 3},
        // Case counts; a blank line adds no video.
        {"\"CASABLANCA\",\"T1\"\r\n\"Alien\",\"T3\"\r\n", 10, 2, 1},
        {"\"Alien\",\"T1\"\r\n", 10, 1, 0},
        {"\"Alien\",\" T3 \"\r\n\"New\",\"T9\"\r\n", 1, 1, 1},
        {"", 10, 0, 0},
    };
    for (const auto& c : cases) {
        const fs::path file = File("preview.txt");
        WriteWholeFile(file, c.text);
        const ImportPreview preview = PreviewImport(selection, file, c.count);
        EXPECT_EQ(preview.videos, c.videos) << c.text;
        EXPECT_EQ(preview.stored, c.stored) << c.text;
    }
    // Without both columns nothing is read.
    EXPECT_EQ(PreviewImport(Selection({{VideoField::Title, 1}}), File("preview.txt")).videos, 0);
    // A file that cannot be opened gives a preview of zero videos and no error of its own.
    EXPECT_EQ(PreviewImport(selection, File("missing.txt")).videos, 0);
}

TEST_F(TransferTest, AWindows1252FileGivesItsAccentedTitles) {
    const fs::path file = File("latin.txt");
    // The bytes E9 and EF are é and ï in Windows-1252, and 93 and 94 are the curly quotes. A lone
    // E9 followed by a plain letter is not valid UTF-8, so the file cannot be taken for UTF-8
    // text.
    WriteWholeFile(file,
                   "\"Am\xE9lie\"\r\n\"Les Mis\xE9rables\"\r\n\"Na\xEFve \x93Quotes\x94\"\r\n");
    ASSERT_EQ(RunImport(Selection({{VideoField::Title, 1}}), file).added, 3);
    const Videos videos = StoredVideos();
    ASSERT_EQ(videos.size(), 3u);
    EXPECT_EQ(videos[0][0], "Am\xC3\xA9lie");
    EXPECT_EQ(videos[1][0], "Les Mis\xC3\xA9rables");
    // The byte 93 becomes U+201C, which is E2 80 9C in UTF-8, and 94 becomes U+201D. In ISO 8859-1
    // these two bytes would be control characters, so this title tells the two encodings apart.
    EXPECT_EQ(videos[2][0], "Na\xC3\xAFve \xE2\x80\x9CQuotes\xE2\x80\x9D");
}

TEST_F(TransferTest, LongValuesAreReadWholeUpToTheFieldsCapacity) {
    const std::string title(300, 't');
    const std::string keywords(2000, 'k');
    const fs::path file = File("long.txt");
    WriteWholeFile(file, "\"" + title + "\",\"" + keywords + "\"\r\n");
    ASSERT_EQ(RunImport(Selection({{VideoField::Title, 1}, {VideoField::KeyWords, 2}}), file).added,
              1);
    const Videos videos = StoredVideos();
    ASSERT_EQ(videos.size(), 1u);
    // Of 300 and 2000 characters the first 255 are kept. The title must still be read to its
    // closing quote before it is cut, or its last 45 characters would spill into the next column
    // and KeyWords would not begin with k.
    EXPECT_EQ(videos[0][VideoField::Title - 1], std::string(255, 't'));
    EXPECT_EQ(videos[0][VideoField::KeyWords - 1], std::string(255, 'k'));
}

// A List Price reads as the input window reads one, exponents included; amounts of any size
// are exported in plain digits and come back the same.
TEST_F(TransferTest, ListPricesOfAnySizeComeBack) {
    const fs::path file = File("prices.txt");
    // Line by line: 1E2 is 100, 2.5e-1 with blanks around it is 0.25, and 1e+20 is written out in
    // 21 digits. 123456789012345678 comes back as 123456789012345680, the nearest double, since
    // doubles of this size lie 16 apart. An empty price is 0, and 9.999 keeps its third decimal.
    WriteWholeFile(file, "\"A\",\"9.95\"\r\n"
                         "\"B\",\"1E2\"\r\n"
                         "\"C\",\" 2.5e-1 \"\r\n"
                         "\"D\",\"1e+20\"\r\n"
                         "\"E\",\"123456789012345678\"\r\n"
                         "\"F\",\"\"\r\n"
                         "\"G\",\"9.999\"\r\n");
    const FieldSelection selection =
        Selection({{VideoField::Title, 1}, {VideoField::ListPrice, 2}});
    ImportOutcome outcome = RunImport(selection, file);
    EXPECT_EQ(outcome.added, 7);
    EXPECT_EQ(ImportMessage(outcome, file), "Import Complete");
    const char* const prices[] = {
        "9.95", "100.00", "0.25", "100000000000000000000.00", "123456789012345680.00",
        "0.00", "9.999"};
    Videos videos = StoredVideos();
    ASSERT_EQ(videos.size(), std::size(prices));
    for (std::size_t i = 0; i < videos.size(); ++i) {
        EXPECT_EQ(videos[i][VideoField::ListPrice - 1], prices[i]) << videos[i][0];
    }

    const fs::path exported = File("exported.txt");
    ASSERT_EQ(RunExport(selection, exported).kind, ExportOutcome::Complete);
    // The amount read as 1e+20 must leave in plain digits, not with an exponent.
    EXPECT_NE(FileBytes(exported).find("\"D\",\"100000000000000000000.00\"\r\n"),
              std::string::npos);
    NewCatalogue();
    outcome = RunImport(selection, exported);
    EXPECT_EQ(ImportMessage(outcome, exported), "Import Complete");
    // The rounding happened on the first import, so a second trip through a file changes nothing
    // more.
    EXPECT_EQ(StoredVideos(), videos);
}

// A List Price that is no number stores the video with its other values and List Price 0; the
// message counts them and names the first few with their lines.
TEST_F(TransferTest, AnUnreadableListPriceStoresTheVideoWithPriceZero) {
    struct Case {
        int bad; // lines with a price of decimal commas, among good ones
        const char* message;
    };
    const Case cases[] = {
        {1, "Import Complete  1 List Price could not be read as a number; its video was stored "
            "with List Price 0: line 2 \"9,95\"."},
        {7, "Import Complete  7 List Prices could not be read as a number; their videos were "
            "stored with List Price 0: line 2 \"9,95\", line 4 \"$9.95\", line 6 \"9,95\", "
            "line 8 \"$9.95\", line 10 \"9,95\" and 2 more."},
    };
    for (const Case& c : cases) {
        // A fresh catalogue for each case, as the counts and the title order below are those of
        // this file alone.
        NewCatalogue();
        std::string text;
        for (int i = 0; i < 2 * c.bad; ++i) {
            const char* price = i % 2 == 0 ? "1.50" : (i % 4 == 1 ? "9,95" : "$9.95");
            // Numbering from 10 keeps the titles at two digits, 10 to 23 at most, so that title
            // order equals line order. With 1 to 14, "Video 10" would sort before "Video 2" and
            // the check by index below would not fit.
            text += "\"Video " + std::to_string(10 + i) + "\",\"" + price + "\",\"PG\"\r\n";
        }
        const fs::path file = File("commas.txt");
        WriteWholeFile(file, text);
        const ImportOutcome outcome = RunImport(
            Selection(
                {{VideoField::Title, 1}, {VideoField::ListPrice, 2}, {VideoField::Rating, 3}}),
            file);
        EXPECT_EQ(outcome.added, 2 * c.bad);
        EXPECT_EQ(outcome.unreadablePrices, c.bad);
        EXPECT_EQ(ImportMessage(outcome, file), c.message);
        const Videos videos = StoredVideos();
        ASSERT_EQ(videos.size(), static_cast<std::size_t>(2 * c.bad));
        for (std::size_t i = 0; i < videos.size(); ++i) {
            EXPECT_EQ(videos[i][VideoField::ListPrice - 1], i % 2 == 0 ? "1.50" : "0.00");
            EXPECT_EQ(videos[i][VideoField::Rating - 1], "PG") << "the other values are kept";
        }
    }
}

// The line named is the one the video's record begins on.
TEST_F(TransferTest, AnUnreadableListPriceIsNamedByItsRecordsFirstLine) {
    const fs::path file = File("lines.txt");
    WriteWholeFile(file, "\"Two\r\nlines\",\"9,95\"\r\n\"Three\nlines\nhere\",\"1.00\"\r\n"
                         "\"One line\",\"free\"\r\n");
    const ImportOutcome outcome =
        RunImport(Selection({{VideoField::Title, 1}, {VideoField::ListPrice, 2}}), file);
    EXPECT_EQ(outcome.added, 3);
    EXPECT_EQ(outcome.firstUnreadablePrices,
              (std::vector<UnreadablePrice>{{1, "9,95"}, {6, "free"}}));
}

// A line the engine refuses (its keys have run out) is counted with the reason, and the import
// goes on.
TEST_F(TransferTest, ARefusedLineIsCountedAndTheRestImported) {
    const fs::path file = File("keys.txt");
    WriteWholeFile(file, "\"A\"\r\n\"B\"\r\n\"C\"\r\n");
    // Leaves the engine a single key: "A" takes it, and "B" and "C" are refused.
    WriteKeyCounter(catalogue_->Path() / "RDEX2.DBB", INT32_MAX - 1);
    const ImportOutcome outcome = RunImport(Selection({{VideoField::Title, 1}}), file);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.refused, 2);
    EXPECT_EQ(ImportMessage(outcome, file),
              "Import Complete  2 lines could not be stored: the key counter is exhausted.");
}

TEST_F(TransferTest, ImportTellsEverySubscriberOnceAndStoresInBatches) {
    std::string text;
    const int lines = 25000;
    for (int i = 1; i <= lines; ++i) {
        text += "\"Video " + std::to_string(i) + "\"\r\n";
    }
    const fs::path file = File("many.txt");
    WriteWholeFile(file, text);
    // Two windows listening, as the main window and another would.
    int changes = 0;
    int rebinds = 0;
    int otherChanges = 0;
    // Counts the two kinds of change apart, so that a rebinding cannot pass for a change of the
    // videos.
    const auto count = [&](VideoTableChange change) {
        ++(change == VideoTableChange::TablesRebound ? rebinds : changes);
    };
    // Held in an optional so that it can be ended before the scope does. The second subscription
    // lives to the end of the test and therefore counts only VideosChanged, which the rebinding
    // below does not raise.
    std::optional<VideoTableNotifier::Subscription> listening(SubscribeVideoTables(count));
    const VideoTableNotifier::Subscription other =
        SubscribeVideoTables([&](VideoTableChange change) {
            otherChanges += change == VideoTableChange::VideosChanged;
        });
    std::int64_t lastProgress = 0;
    const ImportOutcome outcome =
        RunImport(Selection({{VideoField::Title, 1}}), file, [&](std::int64_t record) {
            // The records are reported one by one from 1 without gaps or repeats. The last number
            // is 25001, because the empty read after the final line break is reported as well.
            EXPECT_EQ(record, lastProgress + 1);
            lastProgress = record;
        });
    listening.reset();
    RebindVideoTables();
    EXPECT_EQ(outcome.added, lines);
    EXPECT_EQ(ImportMessage(outcome, file), "Import Complete");
    EXPECT_EQ(lastProgress, lines + 1);
    // One notice for 25000 videos: the listeners hear of the import as a whole, not of each video
    // or batch.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(otherChanges, 1);
    EXPECT_EQ(rebinds, 0); // the rebinding came after the subscription ended
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), lines);
    // The many inserts must also leave the table sound, which the row count alone would not show.
    EXPECT_TRUE(RbCheckIntegrity(VideoData().videoDb, VideoData().videoTable));
}

TEST_F(TransferTest, AnEmptyFileImportsNothingAndTellsNoOne) {
    const fs::path file = File("empty.txt");
    WriteWholeFile(file, "");
    int changes = 0;
    // The subscription has to be kept in a variable, as it ends when the object is destroyed. A
    // temporary would hear nothing and the count of 0 would prove nothing.
    const VideoTableNotifier::Subscription listening =
        SubscribeVideoTables([&](VideoTableChange) { ++changes; });
    const ImportOutcome outcome = RunImport(Config().importFields, file);
    EXPECT_EQ(ImportMessage(outcome, file), "Import Complete");
    // Not even the empty read is counted here, which a file with lines gets after its last line
    // break.
    EXPECT_EQ(outcome.records, 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(TransferTest, AFileThatVanishedSaysSo) {
    const fs::path file = File("gone.txt");
    const ImportOutcome outcome = RunImport(Config().importFields, file);
    EXPECT_EQ(outcome.kind, ImportOutcome::ReadFailed);
    EXPECT_EQ(ImportMessage(outcome, file), "Import Failed.  The file \"" + file.string() +
                                                "\" could not be read: No such file or "
                                                "directory.  No videos were added.");
}

// A file that is no regular file is refused before it is read: a named pipe that no one writes
// does not hold the import up, a device is not read.
TEST_F(TransferTest, ANamedPipeOrADeviceIsRefusedUnread) {
    const fs::path pipe = File("pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and /dev/zero gives bytes without
    // end. If either were read, the test would hang and not fail.
    for (const auto& [file, reason] : {std::pair<fs::path, std::string>{pipe, "Is a named pipe"},
                                       {"/dev/zero", "Is a device"}}) {
        const ImportOutcome outcome = RunImport(Config().importFields, file);
        EXPECT_EQ(outcome.kind, ImportOutcome::ReadFailed);
        EXPECT_EQ(ImportMessage(outcome, file), "Import Failed.  The file \"" + file.string() +
                                                    "\" could not be read: " + reason +
                                                    ".  No videos were added.");
    }
    EXPECT_TRUE(StoredVideos().empty());
}

TEST_F(TransferTest, AnUnreadableFileSaysSo) {
    const fs::path file = catalogue_->Path() / "secret.txt";
    WriteWholeFile(file, "\"Casablanca\"\r\n");
    ::chmod(file.c_str(), 0);
    // The permission bits do not bind the superuser, so the import runs without privileges. The
    // result is empty if that was possible, and otherwise gives the reason, which becomes the skip
    // message.
    const std::string skipped = RunUnprivileged(catalogue_->Path(), [&] {
        const ImportOutcome outcome = RunImport(Config().importFields, file);
        EXPECT_EQ(ImportMessage(outcome, file), "Import Failed.  The file \"" + file.string() +
                                                    "\" could not be read: Permission denied.  "
                                                    "No videos were added.");
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

TEST_F(TransferTest, AnUnwritableDirectorySaysSo) {
    ASSERT_FALSE(AddVideo("Title=^Casablanca^,ListPrice=0").empty());
    // The mode 0555 set below allows listing and entering the directory but not creating a file in
    // it.
    const fs::path locked = catalogue_->Path() / "locked";
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    const fs::path file = locked / "out.txt";
    const std::string skipped = RunUnprivileged(catalogue_->Path(), [&] {
        const ExportOutcome outcome = RunExport(Config().exportFields, file);
        EXPECT_EQ(outcome.kind, ExportOutcome::Failed);
        EXPECT_EQ(ExportMessage(outcome, file), "Export Failed.  The file \"" + file.string() +
                                                    "\" could not be created: Permission "
                                                    "denied.");
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TransferTest, AFullFileSystemStopsTheExportAndLeavesNoFile) {
    const SmallFileSystem small(files_.Path() / "small", "64k");
    if (!small.WhyNot().empty()) {
        GTEST_SKIP() << small.WhyNot();
    }
    VideoBatch batch;
    // 400 records with their fields filled come to more than the 64k of the file system, so the
    // export starts normally and runs out of space while it writes.
    for (int n = 1; n <= 400; ++n) {
        ASSERT_TRUE(batch.Insert(FullRecord(n)).saved);
    }
    ASSERT_TRUE(batch.Finish());
    const fs::path file = files_.Path() / "small" / "out.txt";
    const ExportOutcome outcome = RunExport(Config().exportFields, file);
    EXPECT_EQ(outcome.kind, ExportOutcome::Failed);
    EXPECT_EQ(ExportMessage(outcome, file), "Export Failed.  The file \"" + file.string() +
                                                "\" could not be written: No space left on "
                                                "device.");
    // The part written before the space ran out must be gone too.
    EXPECT_FALSE(fs::exists(file));
}

// An export that fails over an earlier one (a full disk, a name that is a link) leaves the earlier
// file as it was, and no temporary file.
TEST_F(TransferTest, AFailedExportKeepsTheEarlierFile) {
    VideoBatch batch;
    for (int n = 1; n <= 400; ++n) {
        ASSERT_TRUE(batch.Insert(FullRecord(n)).saved);
    }
    ASSERT_TRUE(batch.Finish());
    // The link part comes first because it needs no small file system, and so still runs where the
    // second part is skipped.
    const fs::path victim = files_.Write("victim.txt", "the user's own");
    fs::create_symlink(victim, File("link.csv"));
    const ExportOutcome linked = RunExport(Config().exportFields, File("link.csv"));
    EXPECT_EQ(ExportMessage(linked, File("link.csv")),
              "Export Failed.  The file \"" + File("link.csv").string() +
                  "\" could not be created: Is a symbolic link.");
    EXPECT_EQ(FileBytes(victim), "the user's own");
    // The link must remain a link: neither may its target be written through it, nor may the
    // export put a file of its own in its place.
    EXPECT_TRUE(fs::is_symlink(File("link.csv")));

    const SmallFileSystem small(files_.Path() / "small", "64k");
    if (!small.WhyNot().empty()) {
        GTEST_SKIP() << small.WhyNot();
    }
    const fs::path file = files_.Path() / "small" / "videos.csv";
    ASSERT_TRUE(WriteWholeFile(file, "\"The earlier export\"\r\n"));
    const ExportOutcome outcome = RunExport(Config().exportFields, file);
    EXPECT_EQ(outcome.kind, ExportOutcome::Failed);
    // The old line can only survive if the new text does not go straight into the file of that
    // name, since the export fails after it has begun to write.
    EXPECT_EQ(FileBytes(file), "\"The earlier export\"\r\n");
    EXPECT_TRUE(TemporaryFilesIn(files_.Path() / "small").empty());
}

} // namespace
