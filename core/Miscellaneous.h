#pragma once

// The text of the Miscellaneous field: the marked options by name, then the Other text.

#include "core/FieldCatalogue.h"

#include <array>
#include <string>
#include <string_view>

// The Miscellaneous field as the input window shows it: four options and an Other text.
struct MiscSelection {
    std::array<bool, MiscOptionCount> options{}; // indexed like MiscOptionNames
    bool other = false;
    std::string otherText;

    bool operator==(const MiscSelection&) const = default;
};

// The stored text as the input window saves it: the marked options in the order Noise
// Reduction, Surround Sound, Close Captioned, THX, each followed by ", ", then the Other text as
// typed when Other is marked; blanks trimmed from the whole, so it may end in ",".
std::string EncodeMiscellaneous(const MiscSelection& selection);

// The form's reading of a stored text (at most 80 characters of it are looked at, without the
// blanks around them): the option names at the front, each followed by a comma and at most one
// blank, mark their options; the rest, from the first piece that is no option name, is the Other
// text, commas and all. A last piece that is an option name marks that option too (the
// conversion writes no comma after the last name). So everything the form saves loads again as
// it was saved, except an Other text that begins with an option name and a comma, or is one.
MiscSelection DecodeMiscellaneous(std::string_view stored);

// The text the conversion gives an old video from its three feature fields, each counting
// only when it is exactly "Yes": the features in the order Noise Reduction, Close Captioned,
// Surround Sound, joined by ", ".
std::string JoinOldFeatures(std::string_view noiseRed, std::string_view closeCapt,
                            std::string_view surroundSound);
