// The comma-separated text of export and import: lines written and read back, and the text files
// read line by line in either encoding and written with their failures.

#include "transfer/Delimited.h"
#include "transfer/TextFiles.h"

#include "core/Utilities.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Values = std::vector<std::string>;

// One row for the writer: the values given and the exact bytes expected, line break included.
struct WrittenLine {
    const char* name;
    Values values;
    std::string line;
};

// Two tests share these rows, so a new one must hold for writing and for reading back. Blanks at
// the ends are trimmed before quoting, so three spaces become an empty pair of quotes, while
// quotes inside are doubled: say "hi" has two and is written with four, besides the enclosing
// pair.
const WrittenLine WrittenLines[] = {
    {"the example", {"Casablanca", "1942", "PG"}, "\"Casablanca\",\"1942\",\"PG\"\r\n"},
    {"doubled quotes", {"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
    {"only spaces", {"   ", "x"}, "\"\",\"x\"\r\n"},
    {"spaces trimmed", {"  Rear Window  "}, "\"Rear Window\"\r\n"},
    {"leading and trailing quote", {"\"lead", "trail\""}, "\"\"\"lead\",\"trail\"\"\"\r\n"},
    {"empty values", {"", "", ""}, "\"\",\"\",\"\"\r\n"},
    {"commas inside", {"Good, Bad, Ugly"}, "\"Good, Bad, Ugly\"\r\n"},
    {"accented", {"Am\xC3\xA9lie"}, "\"Am\xC3\xA9lie\"\r\n"},
    {"line breaks and tabs inside", {"a\r\nb\nc\td"}, "\"a\r\nb\nc\td\"\r\n"},
};

TEST(DelimitedTest, WritesEveryValueQuotedWithItsQuotesDoubled) {
    for (const WrittenLine& c : WrittenLines) {
        std::string out;
        AppendDelimitedLine(out, c.values);
        EXPECT_EQ(out, c.line) << c.name;
    }
}

// Every record of a file of bytes, with the line each begins on.
struct Record {
    DelimitedLine read;
    // Counted from 1, in lines of the file and not in records.
    std::int64_t firstLine = 0;
};
// Writes the bytes to a scratch file and reads it to the end. The same DelimitedLine is handed to
// each call of Next, so every result is copied before the following call.
std::vector<Record> Records(const std::string& bytes, int columns) {
    ScratchDir dir;
    TextFileReader file;
    EXPECT_TRUE(file.Open(dir.Write("in.txt", bytes))) << file.Error();
    DelimitedReader reader(file, columns);
    std::vector<Record> records;
    DelimitedLine read;
    while (reader.Next(read)) {
        records.push_back({read, reader.FirstLine()});
    }
    // Next also ends the loop if the file fails, so an empty error is what tells the end of the
    // file from a failed read.
    EXPECT_EQ(file.Error(), "");
    return records;
}

// One row for the reader. The line stands without its break, which the test adds, and the two
// flags default to false so that rows name them just where they matter.
struct ReadLine {
    const char* name;
    std::string line;
    int columns;
    Values values;
    bool skipped = false;
    bool extraValues = false;
};

// Has to stay above ReadLines: objects in one file are initialised in the order of their
// definition, and the table copies this string.
const std::string LongValue(100000, 'x');

// The malformed rows pin down an odd result. In "ab"x,"c" the x after the closing quote is lost,
// the first value ends in two quotes, and the comma starts the second value, giving ab"" and ,c.
// The row after it does the same with a character of two bytes, which must vanish whole and leave
// no stray byte.
const ReadLine ReadLines[] = {
    {"the example", "\"Casablanca\",\"1942\",\"PG\"", 3, {"Casablanca", "1942", "PG"}},
    {"doubled quotes become one", "\"say \"\"hi\"\"\"", 1, {"say \"hi\""}},
    {"a value of spaces is read as it stands", "\"   \",\"x\"", 2, {"   ", "x"}},
    {"leading and trailing quote", "\"\"\"lead\",\"trail\"\"\"", 2, {"\"lead", "trail\""}},
    {"commas outside quotes are text", "Casablanca,1942,PG", 3, {"Casablanca,1942,PG"}},
    {"spaces before an opening quote", "\"a\", \"b\"", 2, {"a", " b"}},
    {"characters below a blank are dropped outside quotes", "\"a\",b\tc\x01", 2, {"a", "bc"}},
    {"and kept inside them", "\"a\tb\x01\"", 1, {"a\tb\x01"}},
    {"a blank line", "", 3, {}, true},
    {"only an empty value", "\"\"", 3, {}, true},
    {"an empty first value before others", "\"\",\"1942\"", 2, {"", "1942"}},
    {"a short line", "\"a\",\"b\"", 3, {"a", "b"}},
    {"a comma ending the line", "\"a\",\"b\",", 2, {"a", "b"}},
    {"an unclosed quote runs to the end", "\"a\",\"b", 2, {"a", "b"}},
    {"a long line", "\"" + LongValue + "\",\"" + LongValue + "\"", 2, {LongValue, LongValue}},
    {"extra values are left out", "\"a\",\"b\",\"c\",\"d\"", 2, {"a", "b"}, false, true},
    {"malformed quoting", "\"ab\"x,\"c\"", 2, {"ab\"\"", ",c"}},
    {"a character after a closing quote goes whole", "\"ab\"\xC3\xBF,\"c\"", 2, {"ab\"\"", ",c"}},
    {"accented", "\"Am\xC3\xA9lie\"", 1, {"Am\xC3\xA9lie"}},
};

TEST(DelimitedTest, ReadsValuesByTheQuotingRules) {
    for (const ReadLine& c : ReadLines) {
        // The line, then the empty one after its break.
        const std::vector<Record> records = Records(c.line + "\r\n", c.columns);
        // Stops here on a wrong count, since both records are indexed below.
        ASSERT_EQ(records.size(), 2u) << c.name;
        EXPECT_TRUE(records[1].read.skipped) << c.name;
        const DelimitedLine& read = records[0].read;
        EXPECT_EQ(read.values, c.values) << c.name;
        EXPECT_EQ(read.skipped, c.skipped) << c.name;
        EXPECT_EQ(read.extraValues, c.extraValues) << c.name;
    }
}

// A value holding line breaks is written on several lines and read back whole, each break as it
// was; the records after it begin on their own lines.
TEST(DelimitedTest, AValueGoesOnOverItsLineBreaks) {
    // Holds each kind of break (CR LF, LF alone, CR alone), a value that is nothing but a break,
    // and quotes right beside a break, where doubled quotes could be taken for closing ones.
    const Values broken = {"one\r\ntwo\nthree\rfour", "\t\"tab\"\t", "\r\n", "x\"\n\"y"};
    std::string text;
    AppendDelimitedLine(text, broken);
    AppendDelimitedLine(text, {"after", "it"});
    const std::vector<Record> records = Records(text, 4);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].read.values, broken);
    EXPECT_EQ(records[0].firstLine, 1);
    EXPECT_EQ(records[1].read.values, (Values{"after", "it"}));
    EXPECT_EQ(records[1].firstLine, 7);
    EXPECT_TRUE(records[2].read.skipped) << "the empty line after the last break";
}

// A quote that opens no value across lines is read as it always was: the line end ends the
// value, and the lines after it are records of their own.
TEST(DelimitedTest, AQuoteThatNeverClosesEndsItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Values> records;
    };
    // The opening line and MaxRecordLines more make a text one line longer than the limit. Each
    // line is then expected as a record of its own, the first without its quote.
    std::string manyLines = "\"open";
    std::vector<Values> manyRecords = {{"open"}};
    for (std::size_t i = 1; i <= DelimitedReader::MaxRecordLines; ++i) {
        manyLines += "\r\nline " + std::to_string(i);
        manyRecords.push_back({"line " + std::to_string(i)});
    }
    // This line alone uses up MaxRecordBytes, so the record around it is too long even though its
    // quote does close on the third line.
    const std::string longLine(DelimitedReader::MaxRecordBytes, 'x');
    // An empty list of values stands for the skipped line after a final break. In ab"cd the quote
    // comes after other text, so it opens nothing and is dropped.
    const Case cases[] = {
        {"unclosed at the end of the file", "\"a\",\"b\r\nc,d\r\ne", {{"a", "b"}, {"c,d"}, {"e"}}},
        {"unclosed before the file's last break", "\"a\r\n", {{"a"}, {}}},
        {"a quote inside a value", "ab\"cd\r\nef\"", {{"abcd"}, {"ef"}}},
        {"more lines than a record may take", manyLines, manyRecords},
        {"more bytes than a record may take",
         "\"a\r\n" + longLine + "\r\nb\"",
         {{"a"}, {longLine}, {"b"}}},
    };
    for (const Case& c : cases) {
        const std::vector<Record> records = Records(c.text, 2);
        ASSERT_EQ(records.size(), c.records.size()) << c.name;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].read.values, c.records[i]) << c.name << " " << i;
            // With no record joined over a break, record i must begin on line i + 1.
            EXPECT_EQ(records[i].firstLine, static_cast<std::int64_t>(i) + 1) << c.name;
        }
    }
}

TEST(DelimitedTest, WrittenLinesReadBackAsTheTrimmedValues) {
    for (const WrittenLine& c : WrittenLines) {
        std::string out;
        AppendDelimitedLine(out, c.values);
        // As many columns as values, so none is cut off as extra.
        const std::vector<Record> records = Records(out, static_cast<int>(c.values.size()));
        ASSERT_EQ(records.size(), 2u) << c.name;
        // The writer trims and the reader does not, so the comparison is with the trimmed values:
        // "  Rear Window  " comes back as "Rear Window".
        Values trimmed;
        for (const std::string& v : c.values) {
            trimmed.push_back(TrimBlanks(v));
        }
        EXPECT_EQ(records[0].read.values, trimmed) << c.name;
    }
}

// The counterpart of Records one level down: the lines as TextFileReader gives them, without their
// breaks and with no quoting rules applied.
Values Lines(const std::string& bytes) {
    ScratchDir dir;
    TextFileReader reader;
    EXPECT_TRUE(reader.Open(dir.Write("in.txt", bytes))) << reader.Error();
    Values lines;
    std::string line;
    while (reader.NextLine(line)) {
        lines.push_back(line);
    }
    EXPECT_EQ(reader.Error(), "");
    return lines;
}

// The rows below place their bytes by this number. If the reader's block changes, it must change
// too, or those rows still pass without touching a block's edge.
constexpr std::size_t Block = 1 << 20; // the reader's block

struct FileCase {
    const char* name;
    std::string bytes;
    Values lines;
};

// Block - 1 letters leave room for one more byte in the first block: the CR, or the first byte of
// the two-byte character, with its partner opening the second. In the last row a whole block is
// plain ASCII, valid in both encodings, and the byte that rules out UTF-8 comes only afterwards.
// An empty file has no lines, whereas a final break gives one more, empty line.
const FileCase FileCases[] = {
    {"an empty file", "", {}},
    {"a final line break is followed by an empty line", "a\r\nb\r\n", {"a", "b", ""}},
    {"a last line without a line break", "a\r\nb", {"a", "b"}},
    {"blank lines", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
    {"line feeds or carriage returns alone", "a\nb\rc", {"a", "b", "c"}},
    {"a UTF-8 file with a byte-order mark",
     "\xEF\xBB\xBF\"Am\xC3\xA9lie\"\r\n",
     {"\"Am\xC3\xA9lie\"", ""}},
    {"a Windows-1252 file",
     "\"Am\xE9lie\"\r\n\"Les Mis\xE9rables\",\"\x80 5\"",
     {"\"Am\xC3\xA9lie\"", "\"Les Mis\xC3\xA9rables\",\"\xE2\x82\xAC 5\""}},
    {"a line break across blocks",
     std::string(Block - 1, 'x') + "\r\ny",
     {std::string(Block - 1, 'x'), "y"}},
    {"a character across blocks",
     std::string(Block - 1, 'x') + "\xC3\xA9\r\n",
     {std::string(Block - 1, 'x') + "\xC3\xA9", ""}},
    {"Windows-1252 found late",
     std::string(Block + 10, 'x') + "\xE9",
     {std::string(Block + 10, 'x') + "\xC3\xA9"}},
};

TEST(TextFileReaderTest, ReadsLinesInTheFilesEncoding) {
    for (const FileCase& c : FileCases) {
        EXPECT_EQ(Lines(c.bytes), c.lines) << c.name;
    }
}

TEST(TextFileReaderTest, AMissingFileSaysWhy) {
    ScratchDir dir;
    TextFileReader reader;
    EXPECT_FALSE(reader.Open(dir.Path() / "gone.txt"));
    EXPECT_EQ(reader.Error(), "No such file or directory");
    // A reader of its own, so the first failure's text cannot pass for this one's.
    TextFileReader directory;
    EXPECT_FALSE(directory.Open(dir.Path()));
    EXPECT_EQ(directory.Error(), "Is a directory");
}

} // namespace
