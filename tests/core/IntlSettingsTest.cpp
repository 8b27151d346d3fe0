/*
 * Tests the reading of national formats from a WIN.INI file and the number and money texts made
 * from them. The settings live in one shared object, reached through Intl(), which reading fills
 * and the format functions consult. The fixture therefore resets it around each test and points
 * WINDIR at a scratch directory. Most tests write a small file, read it and check the settings or
 * a formatted amount; others set the separators or currency formats directly.
 */
#include "core/IntlSettings.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IntlSettingsTest : public ::testing::Test {
protected:
    IntlSettingsTest() : windir_("WINDIR", dir_.Path().string()) { ResetIntlSettings(); }
    // The settings outlive the fixture, so values read here would otherwise leak into later tests.
    ~IntlSettingsTest() override { ResetIntlSettings(); }

    void Read(std::string_view winIni, std::string_view name = "WIN.INI") {
        dir_.Write(name, winIni);
        ReadIntlSettings();
    }

    // Must stay ahead of windir_, which is built from this directory's path.
    ScratchDir dir_;
    ScopedEnv windir_;
};

TEST_F(IntlSettingsTest, WithoutWinIniTheDefaultsHold) {
    Intl().CurrencySymbol = "£"; // left from an earlier reading
    ReadIntlSettings();
    const IntlSettings& s = Intl();
    EXPECT_EQ(s.CurrencySymbol, "$");
    EXPECT_EQ(s.CountryName, "United States");
    EXPECT_EQ(s.CountryCode, 1);
    EXPECT_EQ(s.NumberDigits, 2);
    EXPECT_EQ(s.CurrencyDigits, 2);
    EXPECT_EQ(s.DecimalChar, ".");
    EXPECT_EQ(s.ThousandChar, ",");
    // The second argument is a minimum width: a longer text is not cut, so 1 means no padding. The
    // currency symbol is not part of the result.
    EXPECT_EQ(FormatMoney(1234.5, 1), "1,234.50");
    EXPECT_EQ(s.CurrencySymbol + FormatMoney(1234.5, 1), "$1,234.50");
}

// In a format, ¤ stands for the symbol and # for the amount without its sign. A negative amount
// gets its sign or brackets from the negative format alone: -7 with "−# ¤" shows that format's own
// minus character.
TEST_F(IntlSettingsTest, TheCurrencyFormatsPlaceTheSymbolAndTheSign) {
    struct Case {
        const char* positive;
        const char* negative;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"¤#", "¤-#", 1234.5, "$1,234.50"},
        {"¤#", "¤-#", -1234.5, "$-1,234.50"},
        {"# ¤", "(# ¤)", -0.5, "(0.50 $)"},
        {"# ¤", "(# ¤)", 0, "0.00 $"},
        // An amount that rounds to no cents is written as FormatMoney writes it: unsigned.
        {"# ¤", "(# ¤)", -0.001, "0.00 $"},
        {"¤ #", "−# ¤", -7, "−7.00 $"},
    };
    for (const Case& c : cases) {
        Intl().CurrencyFormat = c.positive;
        Intl().NegativeCurrencyFormat = c.negative;
        EXPECT_EQ(FormatCurrency(c.value), c.text) << c.value;
    }
}

// Section headings play no part: sCurrency is found under [windows]. Blanks around a value are
// dropped, and the file is also found under its lower-case name.
TEST_F(IntlSettingsTest, ReadsTheSevenKeysFromAnySection) {
    Read("[windows]\r\n"
         "sCurrency=kr\r\n"
         "[intl]\r\n"
         "sCountry= Sweden \r\n"
         "iCountry=46\r\n"
         "iDigits=3\r\n"
         "iCurrDigits=1\r\n"
         "sDecimal=,\r\n"
         "sThousand=.\r\n",
         "win.ini");
    const IntlSettings& s = Intl();
    EXPECT_EQ(s.CurrencySymbol, "kr");
    EXPECT_EQ(s.CountryName, "Sweden");
    EXPECT_EQ(s.CountryCode, 46);
    EXPECT_EQ(s.NumberDigits, 3);
    EXPECT_EQ(s.CurrencyDigits, 1);
    EXPECT_EQ(s.DecimalChar, ",");
    EXPECT_EQ(s.ThousandChar, ".");
    // iCurrDigits=1 rounds .891 to 9; iDigits=3 does not affect money.
    EXPECT_EQ(FormatMoney(1234567.891, 1), "1.234.567,9");
}

TEST_F(IntlSettingsTest, KeysMatchInExactCaseAnywhereInALineAndTheFirstOneCounts) {
    Read("scurrency=X\n"
         "; old: sCurrency=DM   \n"
         "sCurrency=Fr\n"
         "  iCountry=49 iDigits=0\n");
    // The lower-case key is skipped, the one inside the comment line matches, and the later Fr
    // comes too late.
    EXPECT_EQ(Intl().CurrencySymbol, "DM");
    // The rest of the line after the key is the value.
    EXPECT_EQ(Intl().CountryCode, 1); // "49 iDigits=0" is no integer: kept
    EXPECT_EQ(Intl().NumberDigits, 0);
}

TEST_F(IntlSettingsTest, InvalidIntegersKeepTheValueAndStillCount) {
    struct Case {
        std::string_view value;
        int digits;
    };
    const Case cases[] = {
        {"3", 3},   {" 4 ", 4}, {"+5", 5},    {"-1", -1}, {"two", 2},       {"", 2},
        {"3.0", 2}, {"1e2", 2}, {"40000", 2}, {"+-3", 2}, {"32767", 32767}, {"-32768", -32768},
    };
    for (const Case& c : cases) {
        ResetIntlSettings();
        // The second line would give 7 if an invalid first value left the key open. Values must
        // fit 16 bits: 32767 is taken, 40000 is not.
        Read("iCurrDigits=" + std::string(c.value) + "\niCurrDigits=7\n");
        EXPECT_EQ(Intl().CurrencyDigits, c.digits) << c.value;
    }
}

// Bare blanks are trimmed away to nothing, so a space has to be written in quotes. Otherwise the
// first character counts, not the first byte: "ab" gives a, and a quoted apostrophe gives the
// opening quote.
TEST_F(IntlSettingsTest, ThousandsSeparatorCases) {
    struct Case {
        std::string_view value;
        std::string_view thousandChar;
        std::string_view money;
    };
    const Case cases[] = {
        {"\" \"", " ", "1 234 567.89"},
        {"\"'\"", "\"", "1\"234\"567.89"},
        {"'", "'", "1'234'567.89"},
        {"", ",", "1,234,567.89"}, // empty: the separator stays as it was
        {"   ", ",", "1,234,567.89"},
        {"’", "’", "1’234’567.89"}, // one character of three bytes
        {"ab", "a", "1a234a567.89"},
    };
    for (const Case& c : cases) {
        ResetIntlSettings();
        Read("sThousand=" + std::string(c.value) + "\r\n");
        EXPECT_EQ(Intl().ThousandChar, c.thousandChar) << c.value;
        EXPECT_EQ(FormatMoney(1234567.891, 1), c.money) << c.value;
    }
}

TEST_F(IntlSettingsTest, EmptyDecimalKeepsThePoint) {
    // The empty first value counts as found, so the comma on the second line is not used.
    Read("sDecimal=\nsDecimal=,\n");
    EXPECT_EQ(Intl().DecimalChar, ".");
}

TEST_F(IntlSettingsTest, TextsAreCutToTheirCapacity) {
    Read("sCurrency=EURO\nsCountry=" + std::string(50, 'c') + "\n");
    EXPECT_EQ(Intl().CurrencySymbol, "EUR");
    EXPECT_EQ(Intl().CountryName, std::string(40, 'c'));
}

TEST_F(IntlSettingsTest, Windows1252FileIsDecoded) {
    // These single bytes are not valid UTF-8 and are read as Windows-1252: 80 is the euro sign, D6
    // is Ö and A0 the no-break space, which is not trimmed like an ordinary blank.
    Read("[intl]\r\nsCurrency=\x80\r\nsCountry=\xD6sterreich\r\nsThousand=\xA0\r\n");
    EXPECT_EQ(Intl().CurrencySymbol, "€");
    EXPECT_EQ(Intl().CountryName, "Österreich");
    EXPECT_EQ(Intl().ThousandChar, "\u00A0");
    // Width counts characters: nine plus three blanks make 12, although each no-break space takes
    // two bytes in UTF-8.
    EXPECT_EQ(FormatLocalNumber(1234567, 12, 0), "   1\u00A0234\u00A0567");
}

TEST_F(IntlSettingsTest, OnlyTheFirst255CharactersOfALineAreRead) {
    // 243 blanks and the ten characters of "sCurrency=" leave room for two more, so ABC becomes
    // AB. On the second line the limit falls inside the key, after five of its characters, so the
    // key is not recognised.
    Read(std::string(243, ' ') + "sCurrency=ABC\n" + std::string(250, 'x') + "sCountry=Nowhere\n");
    EXPECT_EQ(Intl().CurrencySymbol, "AB");
    EXPECT_EQ(Intl().CountryName, "United States");
}

TEST_F(IntlSettingsTest, ReadingStopsWhenAllKeysAreFound) {
    // The last line repeats sCurrency after all seven keys have been met, and A stays.
    Read("sCurrency=A\nsCountry=B\niCountry=3\niDigits=4\niCurrDigits=5\nsDecimal=,\n"
         "sThousand=.\nsCurrency=Z\n");
    EXPECT_EQ(Intl().CurrencySymbol, "A");
    EXPECT_EQ(Intl().CountryName, "B");
    EXPECT_EQ(Intl().CountryCode, 3);
    EXPECT_EQ(Intl().NumberDigits, 4);
    EXPECT_EQ(Intl().CurrencyDigits, 5);
}

// The sign does not count towards the groups of three, so -123456 gets no separator after the
// minus. It does count towards the width: -1.234,50 has nine characters and gets one blank to
// reach 10.
TEST_F(IntlSettingsTest, LocalNumbers) {
    struct Case {
        std::string_view decimalChar, thousandChar;
        double value;
        int width, decimals;
        std::string_view text;
    };
    const Case cases[] = {
        {".", ",", -123456, 1, 0, "-123,456"},
        {".", ",", -123456.5, 1, 1, "-123,456.5"},
        {",", ".", 1234567.891, 1, 2, "1.234.567,89"},
        {",", ".", -1234.5, 10, 2, " -1.234,50"},
        {",", " ", 999, 5, 0, "  999"},
        {"·", "’", 1234.5, 9, 1, "  1’234·5"},
    };
    for (const Case& c : cases) {
        Intl().DecimalChar = c.decimalChar;
        Intl().ThousandChar = c.thousandChar;
        EXPECT_EQ(FormatLocalNumber(c.value, c.width, c.decimals), c.text) << c.value;
    }
}

TEST_F(IntlSettingsTest, MoneyUsesTheCurrencyDigits) {
    Read("iCurrDigits=0\niDigits=3\n");
    // With no decimals 1234.5 becomes 1,235, so a half is rounded up here and not to the even
    // 1,234.
    EXPECT_EQ(FormatMoney(1234.5, 1), "1,235");
    EXPECT_EQ(FormatMoney(-1234567, 12), "  -1,234,567");
}

} // namespace
