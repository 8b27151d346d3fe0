#pragma once

#include <cstdint>
#include <string>

// The national number and money settings, read from WIN.INI at start-up (without one, the
// locale's). One record for the whole process. DecimalChar and ThousandChar each hold one UTF-8
// character. The two currency formats place an amount: "¤" stands for CurrencySymbol and "#"
// for the amount as FormatMoney gives it, without its minus sign.
struct IntlSettings {
    std::string CurrencySymbol = "$";          // at most 3 characters
    std::string CountryName = "United States"; // at most 40 characters
    std::int16_t CountryCode = 1;
    std::int16_t NumberDigits = 2;
    std::int16_t CurrencyDigits = 2;
    std::string DecimalChar = ".";
    std::string ThousandChar = ",";
    std::string CurrencyFormat = "¤#";
    std::string NegativeCurrencyFormat = "¤-#";
};

IntlSettings& Intl();

// Puts the defaults back.
void ResetIntlSettings();

// Sets the defaults, then takes the keys sCurrency=, sCountry=, iCountry=, iDigits=,
// iCurrDigits=, sDecimal= and sThousand= from WIN.INI in the Windows directory (see
// WindowsDirectory()): each at its first line that contains it, in any section, with the value
// trimmed of blanks. Without the file the settings are withoutWinIni (the locale's, for the
// programs); an integer that is not valid, or an empty character, keeps the value it replaces;
// sThousand=" " gives a blank.
void ReadIntlSettings(const IntlSettings& withoutWinIni = IntlSettings());

// value with decimals decimals, DecimalChar as the decimal point and ThousandChar between the
// groups of three integer digits, right-aligned in width.
std::string FormatLocalNumber(double value, int width, int decimals);

// A money amount: FormatLocalNumber with CurrencyDigits decimals, without the currency symbol.
std::string FormatMoney(double value, int width);

// A money amount with its currency symbol, placed by CurrencyFormat (NegativeCurrencyFormat when
// FormatMoney gives it a minus sign): "$1,234.50" and "$-1,234.50" by default.
std::string FormatCurrency(double value);
