/*
 * Checks the helpers that format and read numbers, trim, centre and repeat text, and delete and
 * copy files. The text helpers run through tables of inputs and expected results. The copy tests
 * work in a scratch directory and compare contents, time stamps and error codes, also looking at
 * what a failed copy leaves behind.
 */
#include "core/Utilities.h"

#include "platform/TextEncoding.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

namespace {

// A row of both number tables. The width is a minimum: 7 in width 4 gets three blanks in front,
// while 12345 in width 3 stays whole.
struct NumberCase {
    double value;
    int width;
    int decimals;
    std::string_view text;
};

TEST(UtilitiesTest, FormatNumber) {
    // A double holds 1.005 as slightly less than that, so rounding its binary value would give
    // 1.00; the expected 1.01 needs rounding on the decimal digits. A negative value that rounds
    // to zero loses its sign. Negative decimals count as none, and a negative width adds no
    // blanks.
    const NumberCase cases[] = {
        {7, 4, 0, "   7"},
        {-12.5, 1, 2, "-12.50"},
        {3.14159, 8, 3, "   3.142"},
        {12345, 3, 0, "12345"},
        {0, 1, 0, "0"},
        {1234567.891, 1, 2, "1234567.89"},
        // Halves round away from zero, in the decimal form the amount was written in.
        {2.5, 1, 0, "3"},
        {-2.5, 1, 0, "-3"},
        {1.005, 1, 2, "1.01"},
        {2.675, 1, 2, "2.68"},
        {0.125, 1, 2, "0.13"},
        {9.995, 1, 2, "10.00"},
        {999.5, 6, 0, "  1000"},
        {0.1 + 0.2, 1, 2, "0.30"},
        {-0.001, 1, 2, "0.00"},
        {-0.0, 1, 0, "0"},
        {1e22, 1, 0, "10000000000000000000000"},
        {5, 1, -3, "5"},
        {5, -3, 1, "5.0"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(UtilitiesTest, FormatThousands) {
    // Grouping follows rounding, so 999999.999 with two decimals gains a digit and a second comma.
    // Commas count towards the width: "1,000" in width 8 gets three blanks, not four. The minus
    // sign does not count as a digit, so -999 has no comma.
    const NumberCase cases[] = {
        {1234567.891, 1, 2, "1,234,567.89"},
        {-123456, 1, 0, "-123,456"},
        {999, 1, 0, "999"},
        {100, 1, 0, "100"},
        {123456, 1, 0, "123,456"},
        {-123456.5, 1, 1, "-123,456.5"},
        {1000, 8, 0, "   1,000"},
        {1000, 2, 0, "1,000"},
        {-999, 1, 0, "-999"},
        {-1000, 1, 0, "-1,000"},
        {-100000, 1, 2, "-100,000.00"},
        {1234, 1, 3, "1,234.000"},
        {1500, 1, 0, "1,500"},
        {999999.999, 1, 2, "1,000,000.00"},
        {0.5, 1, 2, "0.50"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(FormatThousands(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(UtilitiesTest, ResultsAreCutTo255Characters) {
    // 1e300 has 301 digits before the cut.
    EXPECT_EQ(FormatNumber(1e300, 1, 0).size(), 255u);
    EXPECT_EQ(FormatNumber(1, 1, 255), "1." + std::string(253, '0'));
    // The width itself is limited to 255. Padding to 300 and cutting afterwards would leave only
    // blanks and lose the digit.
    EXPECT_EQ(FormatThousands(1, 300, 0), std::string(254, ' ') + "1");
    // The blank is removed before the cut; the other order would leave 254 letters.
    EXPECT_EQ(TrimBlanks(" " + std::string(300, 'a')), std::string(255, 'a'));
    EXPECT_EQ(RepeatChar("-", 300), std::string(255, '-'));
    // The limit counts characters, not bytes: each é takes two bytes in UTF-8, so this text is 510
    // bytes long.
    EXPECT_EQ(CountChars(RepeatChar("é", 300)), 255u);
}

TEST(UtilitiesTest, TrimBlanksRemovesOnlyBlanksAtTheEnds) {
    struct Case {
        std::string_view text, trimmed;
    };
    const Case cases[] = {
        {"  Casablanca  ", "Casablanca"},
        {"   ", ""},
        {"", ""},
        {"a  b", "a  b"},
        {"\tx\t", "\tx\t"},
        {" \n ", "\n"},
        {" Amélie ", "Amélie"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text;
    }
}

// The decimal reader takes what is typed into a List Price box, of any length, and nothing else.
TEST(UtilitiesTest, ReadDecimal) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    // The row of 300 zeros and a 7 shows that the 255-character limit of the other helpers does
    // not apply here, since a cut would lose the 7. An exponent without digits and a value beyond
    // the range of a double both give no value.
    const Case cases[] = {
        {"12.5", 12.5},
        {"  -.5 ", -0.5},
        {"+1E3", 1000},
        {"2.5e-1", 0.25},
        {"1" + std::string(299, '0'), 1e299},
        {"  " + std::string(300, '0') + "7  ", 7},
        {"", std::nullopt},
        {"9,95", std::nullopt},
        {"$9.95", std::nullopt},
        {"1e", std::nullopt},
        {"1E400", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
    }
}

TEST(UtilitiesTest, CentringCountsCharacters) {
    struct Case {
        std::string text, expected;
    };
    // When the free space is odd, the extra blank goes to the right: "abc" in 8 leaves five, two
    // before and three after. Text as long as the width or longer comes back whole. RepeatChar
    // uses only the first character of its text, and a count of zero or less gives an empty text.
    const Case cases[] = {
        {CentreText("abc", 8), "  abc   "},
        {CentreText("abc", 9), "   abc   "},
        {CentreText("abcdefgh", 8), "abcdefgh"},
        {CentreText("abcdefghij", 8), "abcdefghij"},
        {CentreText("", 3), "   "},
        {CentreText("äöü", 7), "  äöü  "},
        {RepeatChar("-", 3), "---"},
        {RepeatChar("-", 0), ""},
        {RepeatChar("=", -1), ""},
        {RepeatChar("─", 2), "──"},
        {RepeatChar("ab", 2), "aa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(UtilitiesTest, DeleteFileQuietly) {
    ScratchDir dir;
    const auto file = dir.Write("VIDEO.URP", "x");
    DeleteFileQuietly(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    DeleteFileQuietly(file); // already gone: nothing happens
    DeleteFileQuietly(dir.Path() / "missing" / "deeper.txt");
    // The directory is empty, so a plain std::filesystem::remove would delete it. The helper must
    // leave directories alone.
    std::filesystem::create_directory(dir.Path() / "SUBDIR");
    DeleteFileQuietly(dir.Path() / "SUBDIR");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "SUBDIR"));
}

// The test framework builds a new fixture object for each test, so no test works in the ScratchDir
// object of another.
class CopyFileKeepTimeTest : public ::testing::Test {
protected:
    ScratchDir dir_;
};

TEST_F(CopyFileKeepTimeTest, CopiesTheContentsAndKeepsTheTimeStamp) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) { // two full blocks and a part of one
        bytes += static_cast<char>(i * 7);
    }
    const auto source = dir_.Write("Reel2.SC", bytes);
    const auto stamp = std::filesystem::last_write_time(source) - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(source, stamp);

    const auto target = dir_.Path() / "copy";
    EXPECT_EQ(CopyFileKeepTime(source, target), 0);
    EXPECT_EQ(FileBytes(target), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(target), stamp);
}

TEST_F(CopyFileKeepTimeTest, OverwritesALongerTargetAndCopiesAnEmptyFile) {
    const auto source = dir_.Write("RATING.LST", "G\r\nPG\r\n");
    // The target starts out longer than the source, so a copy that did not shorten it would leave
    // a tail of x characters.
    const auto target = dir_.Write("target.lst", std::string(10000, 'x'));
    EXPECT_EQ(CopyFileKeepTime(source, target), 0);
    EXPECT_EQ(FileBytes(target), "G\r\nPG\r\n");

    const auto empty = dir_.Write("OSCAR.LST", "");
    EXPECT_EQ(CopyFileKeepTime(empty, target), 0);
    EXPECT_EQ(FileBytes(target), "");
}

TEST_F(CopyFileKeepTimeTest, MissingSourceCreatesNoTarget) {
    const auto target = dir_.Path() / "CATEGORY.LST";
    EXPECT_EQ(CopyFileKeepTime(dir_.Path() / "missing.lst", target), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(CopyFileKeepTimeTest, FailuresReportTheirCode) {
    const auto source = dir_.Write("Reel2.HLP", "help");
    // A missing target directory gives the same code as a missing source, so the code alone does
    // not tell which side failed.
    EXPECT_EQ(CopyFileKeepTime(source, dir_.Path() / "no-such-dir" / "Reel2.HLP"), ENOENT);
    std::filesystem::create_directory(dir_.Path() / "SUB");
    EXPECT_EQ(CopyFileKeepTime(dir_.Path() / "SUB", dir_.Path() / "copy"), EISDIR);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "copy"));
    // Only failure is required here, not a particular code.
    EXPECT_NE(CopyFileKeepTime(source, dir_.Path() / "SUB"), 0);
    EXPECT_EQ(FileBytes(source), "help");
}

// An exclusive copy only ever makes a new file: a file or a symbolic link of the target's name,
// even one to the source, stays as it is.
TEST_F(CopyFileKeepTimeTest, AnExclusiveCopyCreatesOnlyANewFile) {
    const auto source = dir_.Write("Reel2.SC", "schema");
    const auto stamp = std::filesystem::last_write_time(source) - std::chrono::hours(24);
    std::filesystem::last_write_time(source, stamp);
    const auto target = dir_.Path() / "new";
    EXPECT_EQ(CopyFileKeepTime(source, target, CopyTarget::Exclusive), 0);
    EXPECT_EQ(FileBytes(target), "schema");
    EXPECT_EQ(std::filesystem::last_write_time(target), stamp);

    const auto victim = dir_.Write("victim", "keep me");
    const auto existing = dir_.Write("existing", "mine");
    std::filesystem::create_symlink(victim, dir_.Path() / "link");
    std::filesystem::create_symlink(source, dir_.Path() / "to-source");
    std::filesystem::create_symlink(dir_.Path() / "missing", dir_.Path() / "dangling");
    // "new" is the file made by the exclusive copy above, so repeating that copy is refused too.
    // "dangling" points to nothing, yet its name is taken.
    for (const char* name : {"link", "existing", "to-source", "dangling", "new"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CopyFileKeepTime(source, dir_.Path() / name, CopyTarget::Exclusive), EEXIST);
    }
    EXPECT_EQ(FileBytes(victim), "keep me");
    EXPECT_EQ(FileBytes(existing), "mine");
    EXPECT_EQ(FileBytes(target), "schema");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / "link"));
    // Had the copy followed the dangling link, it would have created this file.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "missing"));
}

TEST_F(CopyFileKeepTimeTest, CopyOntoItselfKeepsTheFile) {
    const auto source = dir_.Write("PERSRATE.LST", "Excellent\r\n");
    EXPECT_EQ(CopyFileKeepTime(source, source), 0);
    // The same file under another spelling: comparing the two paths as text would not notice it,
    // and emptying the target first would destroy the source.
    EXPECT_EQ(CopyFileKeepTime(source, dir_.Path() / "." / "PERSRATE.LST"), 0);
    EXPECT_EQ(FileBytes(source), "Excellent\r\n");
}

// The blocks are counted as the bytes arrive, however many of them the system moves at once: one
// call a started block, across copies of many blocks in one go too.
TEST_F(CopyFileKeepTimeTest, EveryStartedBlockIsCountedOnce) {
    constexpr std::size_t Block = 512;
    // The sizes lie on and just past block boundaries, where a count is most easily one off.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, Block, Block + 1, 64 * Block,
                                   64 * Block + 1, 130 * Block + 5}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // i * 13 alone repeats every 256 bytes and would make all blocks alike. The second
            // term shifts the pattern, so a block swapped with its neighbour shows.
            bytes[i] = static_cast<char>(i * 13 + i / 251);
        }
        const auto source = dir_.Write("source", bytes);
        const auto target = dir_.Path() / "target";
        std::size_t blocks = 0;
        const CopyOutcome outcome = CopyFileInBlocks(source, target, Block, [&] {
            ++blocks;
            return true;
        });
        EXPECT_EQ(outcome.failure, CopyFailure::None);
        // Division rounded up: 513 bytes give (513 + 511) / 512 = 2 blocks, and an empty file
        // gives none.
        EXPECT_EQ(blocks, (size + Block - 1) / Block);
        EXPECT_EQ(FileBytes(target), bytes);
    }
}

// Files of /proc say they are empty and are not: the copy holds what reading them gives.
TEST_F(CopyFileKeepTimeTest, AFileThatCallsItselfEmptyIsReadToItsEnd) {
    const auto target = dir_.Path() / "version";
    EXPECT_EQ(CopyFileKeepTime("/proc/version", target), 0);
    EXPECT_FALSE(FileBytes(target).empty());
    // The source is read again for the comparison, which works because this text stays the same
    // while the system runs.
    EXPECT_EQ(FileBytes(target), FileBytes("/proc/version"));
}

} // namespace
