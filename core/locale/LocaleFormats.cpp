/*
 * Starts from the default IntlSettings and overwrites just what the user's locales can supply.
 * Separators are read directly, while currency formats are recovered by formatting a sample amount
 * and reducing the text to a pattern. The numeric and monetary halves are decided separately, so
 * one may keep its defaults while the other changes.
 */
#include "core/locale/LocaleFormats.h"

#include "ctlaid/QtText.h"
#include "platform/TextEncoding.h"

#include <QLocale>

#include <cstdlib>
#include <optional>

namespace {

constexpr std::size_t CurrencySymbolChars = 3;
// The amounts whose currency texts show the two formats.
constexpr double PositiveProbe = 1234.5;
constexpr double NegativeProbe = -1234.5;

QLocale CategoryLocale(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the search goes on to the next name.
        if (value != nullptr && *value != '\0') {
            return QLocale(QString::fromLocal8Bit(value));
        }
    }
    return QLocale::c();
}

// A name that QLocale does not know also gives the C locale, so it is caught here and keeps the
// defaults.
bool HasTheDefaults(const QLocale& locale) {
    return locale.language() == QLocale::C ||
           (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates);
}

// The currency format of the locale's text for amount: its digits and separators as "#", the
// symbol as "¤"; nothing when the text holds no digit or not the symbol.
std::optional<std::string> CurrencyFormatOf(const QLocale& locale, double amount,
                                            const QString& symbol) {
    const QString text = locale.toCurrencyString(amount, symbol);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isDigit()) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0) {
        return std::nullopt;
    }
    // The span from the first digit to the last becomes one "#", and a sign or symbol outside it
    // stays: "-1.234,50 €" gives "-# €", then "-# ¤".
    QString format = text.left(first) + "#" + text.mid(last + 1);
    // A symbol standing between the digits was cut away with them and fails here.
    if (!format.contains(symbol)) {
        return std::nullopt;
    }
    format.replace(symbol, QString::fromUtf8("¤"));
    return ToStdString(format);
}

void StoreChar(std::string& target, const QString& mark) {
    if (!mark.isEmpty()) {
        target = CutToChars(ToStdString(mark), 1);
    }
}

} // namespace

IntlSettings LocaleIntlSettings() {
    IntlSettings settings;
    const QLocale numeric = CategoryLocale("LC_NUMERIC");
    if (!HasTheDefaults(numeric)) {
        StoreChar(settings.DecimalChar, numeric.decimalPoint());
        StoreChar(settings.ThousandChar, numeric.groupSeparator());
    }
    const QLocale monetary = CategoryLocale("LC_MONETARY");
    const QString symbol = monetary.currencySymbol();
    if (!HasTheDefaults(monetary) && !symbol.isEmpty()) {
        const std::optional<std::string> positive =
            CurrencyFormatOf(monetary, PositiveProbe, symbol);
        const std::optional<std::string> negative =
            CurrencyFormatOf(monetary, NegativeProbe, symbol);
        // Symbol and formats change together or not at all, so a locale's symbol is not paired
        // with a default format.
        if (positive && negative) {
            // Shortened only now, because CurrencyFormatOf has to find the full symbol in its
            // text.
            settings.CurrencySymbol = CutToChars(ToStdString(symbol), CurrencySymbolChars);
            settings.CurrencyFormat = *positive;
            settings.NegativeCurrencyFormat = *negative;
        }
    }
    return settings;
}
