/*
 * Checks text decoding, counting, cutting and line splitting against tables of inputs and expected
 * results. Valid UTF-8 is kept and other bytes are read as Windows-1252, so validity decides how
 * DecodeText takes its input. Cutting has two measures, characters and bytes, and neither may
 * split a character. Expected texts are written as plain characters, which relies on the compiler
 * storing literals as UTF-8.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEncodingTest, RecognisesValidUtf8) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Casablanca", true},
        {"Am\xC3\xA9lie", true},    // é
        {"\xE2\x82\xAC", true},     // €
        {"\xF0\x9F\x8E\xAC", true}, // a four-byte character
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF, the last one
        {"caf\xE9", false},         // Windows-1252 é
        {"\xC3", false},            // cut short
        {"\xE2\x82", false},
        {"\xC3\x28", false},             // not followed by a continuation byte
        {"\x80", false},                 // a continuation byte alone
        {"\xC0\xAF", false},             // overlong
        {"\xE0\x80\xAF", false},         // overlong
        {"\xED\xA0\x80", false},         // a surrogate
        {"\xF4\x90\x80\x80", false},     // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", false}, // five bytes
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        // PrintToString escapes the bytes, since many of these inputs could not be shown as text
        // in a failure message.
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(TextEncodingTest, DecodesWindows1252) {
    struct Case {
        std::string_view bytes;
        std::string_view utf8;
    };
    // The five bytes 81, 8D, 8F, 90 and 9D have no character in Windows-1252, so each becomes one
    // U+FFFD instead of being dropped.
    const Case cases[] = {
        {"plain ASCII\r\n", "plain ASCII\r\n"},
        {"\x80", "€"},
        {"\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\x8A\x99\x9F", "Š™Ÿ"},
        {"\x93quoted\x94", "“quoted”"},
        {"\xA0", "\u00A0"},
        {"caf\xE9", "café"},
        {"\xD6sterreich", "Österreich"},
        {"\xFF", "ÿ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8);
    }
}

TEST(TextEncodingTest, DecodeTextKeepsUtf8AndReadsEverythingElseAsWindows1252) {
    EXPECT_EQ(DecodeText("Am\xC3\xA9lie \xE2\x82\xAC"), "Amélie €");
    EXPECT_EQ(DecodeText("Am\xE9lie \x80"), "Amélie €");
    // One byte that is not UTF-8 makes the whole text Windows-1252.
    EXPECT_EQ(DecodeText("\xC3\xA9\xE9"), "Ã©é");
    EXPECT_EQ(DecodeText(""), "");
    // The literal is split because D is a hexadecimal digit and would otherwise be read as part of
    // the last escape.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF"
                         "Drama"),
              "Drama")
        << "byte-order mark dropped";
}

TEST(TextEncodingTest, CountsAndCutsCharacters) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::size_t max;
        std::string_view cut;
    };
    // A maximum above the count gives the whole text. In the row of six euro signs, each takes 3
    // bytes, so the third lies in bytes 6 to 8 and crosses the first group of eight; cutting to 3
    // characters keeps 9 bytes. The last row counts 8 + 1 + 8 = 17 characters in 20 bytes.
    const Case cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 0, ""},
        {"abc", 3, 5, "abc"},
        {"Amélie", 6, 3, "Amé"},
        {"Amélie", 6, 2, "Am"},
        {"€€€", 3, 2, "€€"},
        {"a\xF0\x9F\x8E\xAC"
         "b",
         3, 2, "a\xF0\x9F\x8E\xAC"},
        // Longer texts, counted eight bytes at a time, with characters across the eights.
        {"Renée Zellweger and François Truffaut", 37, 5, "Renée"},
        {"€€€€€€", 6, 3, "€€€"},
        {"12345678\xF0\x9F\x8E\xAC"
         "12345678",
         17, 9, "12345678\xF0\x9F\x8E\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountChars(c.text), c.count) << c.text;
        EXPECT_EQ(CutToChars(c.text, c.max), c.cut) << c.text;
    }
}

TEST(TextEncodingTest, CutsBytesAtACharacterBoundary) {
    struct Case {
        std::string_view text;
        std::size_t max;
        std::string_view cut;
    };
    // A cut inside a character falls back to its start. In Amélie the é takes bytes 2 and 3, so a
    // maximum of 3 gives Am and 4 gives Amé; a lone € does not fit in 2 bytes and leaves nothing.
    const Case cases[] = {
        {"abc", 3, "abc"},   {"abc", 2, "ab"},    {"abc", 0, ""},
        {"Amélie", 2, "Am"}, {"Amélie", 3, "Am"}, {"Amélie", 4, "Amé"},
        {"€", 2, ""},        {"a€", 3, "a"},      {"a€", 4, "a€"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutToBytes(c.text, c.max), c.cut) << c.text << " " << c.max;
    }
}

TEST(TextEncodingTest, SplitsTextIntoLines) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(TextLines(""), Lines{});
    EXPECT_EQ(TextLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    // A line feed ends a line rather than separating two, so no empty line follows the last one.
    EXPECT_EQ(TextLines("a\r\n\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(TextLines("\n"), Lines{""});
    // A carriage return is dropped only right before a line feed; elsewhere, even at the end of
    // the text, it stays in the line.
    EXPECT_EQ(TextLines("a\rb\r"), Lines{"a\rb"});
}

} // namespace
