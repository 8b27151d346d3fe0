// WIN.INI: any file gives national settings within their limits (a currency symbol of at most 3
// characters, a country name of at most 40, one character each as the decimal and thousands
// marks, valid UTF-8), and numbers are formatted with them.

#include "core/IntlSettings.h"
#include "fuzz/FuzzCheck.h"
#include "platform/TextEncoding.h"
#include "tests/support/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir;
    static const ScopedEnv windowsDir("WINDIR", dir.Path().string());
    dir.Write("WIN.INI", FuzzText(data, size));
    ReadIntlSettings();
    const IntlSettings& intl = Intl();
    FuzzCheck(IsValidUtf8(intl.CurrencySymbol) && CountChars(intl.CurrencySymbol) <= 3,
              "the currency symbol is at most 3 characters");
    FuzzCheck(IsValidUtf8(intl.CountryName) && CountChars(intl.CountryName) <= 40,
              "the country name is at most 40 characters");
    for (const std::string* mark : {&intl.DecimalChar, &intl.ThousandChar}) {
        FuzzCheck(IsValidUtf8(*mark) && CountChars(*mark) == 1, "a mark is one character");
    }
    FuzzCheck(IsValidUtf8(FormatMoney(-1234567.891, 30)), "an amount is formatted as UTF-8");
    FuzzCheck(IsValidUtf8(FormatLocalNumber(1234.5, 20, intl.NumberDigits)),
              "a number is formatted as UTF-8");
    return 0;
}
