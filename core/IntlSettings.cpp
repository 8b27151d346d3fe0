/*
 * Keeps one set of number and currency settings for the process, fills it from WIN.INI and formats
 * numbers and money with it. ReadIntlSettings looks for the keys of a table in each line, and the
 * key's function stores the value in the object behind Intl(). The formatting functions read that
 * object at each call, so a later read changes their results from then on.
 */
#include "core/IntlSettings.h"

#include "core/Utilities.h"
#include "platform/FileContents.h"
#include "platform/PathNames.h"
#include "platform/TextEncoding.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t CurrencySymbolChars = 3;
constexpr std::size_t CountryNameChars = 40;
constexpr std::size_t LineChars = 255;
// The marks of the currency formats.
constexpr std::string_view CurrencyMark = "¤";
constexpr char AmountMark = '#';

// A decimal integer with an optional sign that fits 16 bits; anything else is no integer.
std::optional<std::int16_t> ParseInteger(std::string_view text) {
    // std::from_chars takes a minus but no plus, so a plus is removed first; without the inner
    // test "+-5" would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int16_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// A value that is no 16-bit integer, such as "2x" or "40000", leaves target as it was.
void StoreInteger(std::int16_t& target, const std::string& value) {
    if (const auto number = ParseInteger(value)) {
        target = *number;
    }
}

void StoreChar(std::string& target, const std::string& value) {
    if (!value.empty()) {
        target = CutToChars(value, 1);
    }
}

struct IntlKey {
    std::string_view key;
    void (*store)(IntlSettings& settings, const std::string& value);
};

// In the order the keys are looked for on each line.
const std::array<IntlKey, 7> Keys = {{
    {"sCurrency=",
     [](IntlSettings& s, const std::string& v) {
         // Unlike the separators, an empty value is stored too and clears the symbol.
         s.CurrencySymbol = CutToChars(v, CurrencySymbolChars);
     }},
    {"sCountry=", [](IntlSettings& s,
                     const std::string& v) { s.CountryName = CutToChars(v, CountryNameChars); }},
    {"iCountry=", [](IntlSettings& s, const std::string& v) { StoreInteger(s.CountryCode, v); }},
    {"iDigits=", [](IntlSettings& s, const std::string& v) { StoreInteger(s.NumberDigits, v); }},
    {"iCurrDigits=",
     [](IntlSettings& s, const std::string& v) { StoreInteger(s.CurrencyDigits, v); }},
    {"sDecimal=", [](IntlSettings& s, const std::string& v) { StoreChar(s.DecimalChar, v); }},
    {"sThousand=",
     [](IntlSettings& s, const std::string& v) {
         // The value arrives trimmed, so a blank separator has to be written in quotes; without
         // this case StoreChar would keep the quotation mark.
         StoreChar(s.ThousandChar, v == "\" \"" ? std::string(" ") : v);
     }},
}};

} // namespace

IntlSettings& Intl() {
    static IntlSettings settings;
    return settings;
}

void ResetIntlSettings() {
    Intl() = IntlSettings();
}

void ReadIntlSettings(const IntlSettings& withoutWinIni) {
    // Resetting first makes a key that WIN.INI lacks end at its default and not at the value of an
    // earlier read.
    ResetIntlSettings();
    const std::optional<std::string> bytes =
        ReadWholeFile(ResolveFileName(WindowsDirectory(), "WIN.INI"));
    if (!bytes) {
        Intl() = withoutWinIni;
        return;
    }
    const std::string text = DecodeText(*bytes);

    std::array<bool, Keys.size()> found{};
    std::size_t missing = Keys.size();
    for (std::string_view line : TextLines(text)) {
        if (missing == 0) {
            break;
        }
        const std::string cut = CutToChars(line, LineChars);
        for (std::size_t i = 0; i < Keys.size(); ++i) {
            // The first line that holds a key wins, wherever in the line the key stands. It counts
            // as found even when its value is refused, so a later line cannot supply it.
            const std::size_t at = found[i] ? std::string::npos : cut.find(Keys[i].key);
            if (at != std::string::npos) {
                Keys[i].store(Intl(),
                              TrimBlanks(std::string_view(cut).substr(at + Keys[i].key.size())));
                found[i] = true;
                --missing;
            }
        }
    }
}

std::string FormatLocalNumber(double value, int width, int decimals) {
    return FormatGroupedNumber(value, width, decimals, Intl().DecimalChar, Intl().ThousandChar);
}

std::string FormatMoney(double value, int width) {
    return FormatLocalNumber(value, width, Intl().CurrencyDigits);
}

std::string FormatCurrency(double value) {
    std::string amount = FormatMoney(value, 1);
    // The sign is taken from the formatted text, so the format chosen agrees with the amount
    // shown. With a negative format "(¤#)", symbol "$" and amount "-5.00", the minus is dropped
    // and the result is "($5.00)".
    const bool negative = amount.starts_with('-');
    if (negative) {
        amount.erase(0, 1);
    }
    std::string text;
    for (std::string_view format = negative ? Intl().NegativeCurrencyFormat : Intl().CurrencyFormat;
         !format.empty();) {
        // The mark can take more than one byte, so it is matched and skipped as a string.
        if (format.starts_with(CurrencyMark)) {
            text += Intl().CurrencySymbol;
            format.remove_prefix(CurrencyMark.size());
        } else if (format.front() == AmountMark) {
            text += amount;
            format.remove_prefix(1);
        } else {
            text += format.front();
            format.remove_prefix(1);
        }
    }
    return text;
}
