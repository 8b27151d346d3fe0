#pragma once

// The national formats of the user's locale, for the programs that run without WIN.INI.

#include "core/IntlSettings.h"

// The settings as QLocale reports them for the locales of LC_NUMERIC (the decimal and thousands
// separators) and LC_MONETARY (the currency symbol, where it goes and how a negative amount is
// written), each named as the C library picks it: LC_ALL, else the category, else LANG. The C
// locale and United States English keep the defaults, which are theirs; so do the country, the
// digits and a locale with no currency symbol.
IntlSettings LocaleIntlSettings();
