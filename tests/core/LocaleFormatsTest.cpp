// The national formats without WIN.INI: the user's locale (LC_ALL, LC_MONETARY, LC_NUMERIC,
// LANG) as QLocale reports it; the documented defaults for C and United States English; WIN.INI,
// when there is one, wins.

#include "core/locale/LocaleFormats.h"
#include "core/IntlSettings.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The locale variables of one case, every other one unset.
struct Locale {
    std::optional<std::string> all = std::nullopt, monetary = std::nullopt, numeric = std::nullopt,
                               lang = std::nullopt;
};

class LocaleFormatsTest : public ::testing::Test {
protected:
    LocaleFormatsTest() : windir_("WINDIR", dir_.Path().string()) { ResetIntlSettings(); }
    ~LocaleFormatsTest() override { ResetIntlSettings(); }

    // Reads the settings as the programs do, under locale.
    void ReadUnder(const Locale& locale) {
        ScopedEnv all("LC_ALL", locale.all);
        ScopedEnv monetary("LC_MONETARY", locale.monetary);
        ScopedEnv numeric("LC_NUMERIC", locale.numeric);
        ScopedEnv lang("LANG", locale.lang);
        ReadIntlSettings(LocaleIntlSettings());
    }

    ScratchDir dir_;
    ScopedEnv windir_;
};

TEST_F(LocaleFormatsTest, WithoutWinIniTheLocaleGivesTheFormats) {
    const std::string nbsp = "\u00A0";
    const std::string narrow = "\u202F";
    struct Case {
        const char* name;
        Locale locale;
        std::string symbol, decimal, thousand, positive, negative;
    };
    const Case cases[] = {
        {"German",
         {.lang = "de_DE.UTF-8"},
         "€",
         ",",
         ".",
         "1.234,50" + nbsp + "€",
         "-1.234,50" + nbsp + "€"},
        {"French",
         {.lang = "fr_FR.UTF-8"},
         "€",
         ",",
         narrow,
         "1" + narrow + "234,50" + nbsp + "€",
         "(1" + narrow + "234,50" + nbsp + "€)"},
        // The documented defaults are those of C and of United States English.
        {"C", {.lang = "C"}, "$", ".", ",", "$1,234.50", "$-1,234.50"},
        {"C.UTF-8", {.lang = "C.UTF-8"}, "$", ".", ",", "$1,234.50", "$-1,234.50"},
        {"POSIX", {.lang = "POSIX"}, "$", ".", ",", "$1,234.50", "$-1,234.50"},
        {"US English", {.lang = "en_US.UTF-8"}, "$", ".", ",", "$1,234.50", "$-1,234.50"},
        {"no locale at all", {}, "$", ".", ",", "$1,234.50", "$-1,234.50"},
        // LC_ALL rules every category; each category rules over LANG.
        {"LC_ALL over LANG",
         {.all = "de_DE.UTF-8", .lang = "C"},
         "€",
         ",",
         ".",
         "1.234,50" + nbsp + "€",
         "-1.234,50" + nbsp + "€"},
        {"LC_ALL over the categories",
         {.all = "C", .monetary = "de_DE.UTF-8", .numeric = "de_DE.UTF-8"},
         "$",
         ".",
         ",",
         "$1,234.50",
         "$-1,234.50"},
        {"German money, C numbers",
         {.monetary = "de_DE.UTF-8", .lang = "C"},
         "€",
         ".",
         ",",
         "1,234.50" + nbsp + "€",
         "-1,234.50" + nbsp + "€"},
        {"German numbers, US money",
         {.numeric = "de_DE.UTF-8", .lang = "en_US.UTF-8"},
         "$",
         ",",
         ".",
         "$1.234,50",
         "$-1.234,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadUnder(c.locale);
        EXPECT_EQ(Intl().CurrencySymbol, c.symbol);
        EXPECT_EQ(Intl().DecimalChar, c.decimal);
        EXPECT_EQ(Intl().ThousandChar, c.thousand);
        EXPECT_EQ(FormatCurrency(1234.5), c.positive);
        EXPECT_EQ(FormatCurrency(-1234.5), c.negative);
        // What the locale does not give keeps its default.
        EXPECT_EQ(Intl().CountryName, "United States");
        EXPECT_EQ(Intl().CurrencyDigits, 2);
    }
}

TEST_F(LocaleFormatsTest, WinIniWinsOverTheLocale) {
    // Its keys, and the documented defaults for the keys it lacks.
    dir_.Write("WIN.INI", "[intl]\r\nsCurrency=kr\r\nsDecimal=,\r\n");
    ReadUnder({.lang = "de_DE.UTF-8"});
    EXPECT_EQ(Intl().CurrencySymbol, "kr");
    EXPECT_EQ(Intl().DecimalChar, ",");
    EXPECT_EQ(Intl().ThousandChar, ",");
    EXPECT_EQ(FormatCurrency(-1234.5), "kr-1,234,50");
    // Even an empty one.
    dir_.Write("WIN.INI", "");
    ReadUnder({.lang = "fr_FR.UTF-8"});
    EXPECT_EQ(FormatCurrency(1234.5), "$1,234.50");
}

} // namespace
