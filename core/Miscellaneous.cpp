#include "core/Miscellaneous.h"

#include "core/Utilities.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <utility>

namespace {

bool IsMarked(const MiscSelection& selection, int option) {
    return selection.options[static_cast<std::size_t>(option)];
}

} // namespace

std::string EncodeMiscellaneous(const MiscSelection& selection) {
    constexpr std::array<int, MiscOptionCount> SavedOrder = {
        MiscOption::NoiseReduction, MiscOption::SurroundSound, MiscOption::CloseCaptioned,
        MiscOption::Thx};
    std::string text;
    for (int option : SavedOrder) {
        if (IsMarked(selection, option)) {
            text += MiscOptionNames[static_cast<std::size_t>(option)];
            text += ", ";
        }
    }
    if (selection.other) {
        text += selection.otherText;
    }
    return TrimBlanks(text);
}

MiscSelection DecodeMiscellaneous(std::string_view stored) {
    MiscSelection selection;
    const std::string text = TrimBlanks(
        CutToChars(stored, static_cast<std::size_t>(FieldCapacity(VideoField::Miscellaneous))));
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const auto name = std::ranges::find(MiscOptionNames, rest.substr(0, comma));
        if (name == MiscOptionNames.end()) {
            selection.other = true;
            selection.otherText = rest;
            break;
        }
        selection.options[static_cast<std::size_t>(name - MiscOptionNames.begin())] = true;
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
        if (rest.starts_with(' ')) {
            rest.remove_prefix(1);
        }
    }
    return selection;
}

std::string JoinOldFeatures(std::string_view noiseRed, std::string_view closeCapt,
                            std::string_view surroundSound) {
    const std::array<std::pair<std::string_view, int>, 3> features = {{
        {noiseRed, MiscOption::NoiseReduction},
        {closeCapt, MiscOption::CloseCaptioned},
        {surroundSound, MiscOption::SurroundSound},
    }};
    std::string text;
    for (const auto& [value, option] : features) {
        if (value == "Yes") {
            if (!text.empty()) {
                text += ", ";
            }
            text += MiscOptionNames[static_cast<std::size_t>(option)];
        }
    }
    return text;
}
