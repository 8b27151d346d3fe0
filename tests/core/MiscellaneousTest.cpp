#include "core/Miscellaneous.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

// How a failed comparison shows a selection.
void PrintTo(const MiscSelection& selection, std::ostream* out) {
    *out << "{";
    for (std::size_t option = 0; option < selection.options.size(); ++option) {
        if (selection.options[option]) {
            *out << MiscOptionNames[option] << "; ";
        }
    }
    *out << (selection.other ? "Other \"" + selection.otherText + "\"" : "no Other") << "}";
}

namespace {

MiscSelection Marked(std::initializer_list<int> options, bool other = false,
                     std::string otherText = {}) {
    MiscSelection selection;
    for (int option : options) {
        selection.options[static_cast<std::size_t>(option)] = true;
    }
    selection.other = other;
    selection.otherText = std::move(otherText);
    return selection;
}

using namespace MiscOption;

TEST(MiscellaneousTest, IsEncodedAsTheInputWindowSavesIt) {
    struct Case {
        MiscSelection selection;
        std::string_view stored;
    };
    const Case cases[] = {
        {Marked({}), ""},
        {Marked({NoiseReduction, SurroundSound}), "Noise Reduction, Surround Sound,"},
        {Marked({NoiseReduction, Thx}), "Noise Reduction, THX,"},
        {Marked({SurroundSound}, true, "Dolby"), "Surround Sound, Dolby"},
        {Marked({Thx, CloseCaptioned, SurroundSound, NoiseReduction}),
         "Noise Reduction, Surround Sound, Close Captioned, THX,"},
        {Marked({}, true, "  Dolby  "), "Dolby"},
        {Marked({CloseCaptioned}, true, " Dolby "), "Close Captioned,  Dolby"},
        {Marked({CloseCaptioned}, false, "Dolby"), "Close Captioned,"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeMiscellaneous(c.selection), c.stored);
    }
}

TEST(MiscellaneousTest, IsDecodedAsOptionsThenTheOtherTextWhole) {
    struct Case {
        std::string_view stored;
        MiscSelection selection;
    };
    const Case cases[] = {
        {"", Marked({})},
        {"Noise Reduction, Surround Sound,", Marked({NoiseReduction, SurroundSound})},
        {"Noise Reduction, THX,", Marked({NoiseReduction, Thx})},
        {"Surround Sound, Dolby", Marked({SurroundSound}, true, "Dolby")},
        // The conversion's text: option names only, without a comma at the end.
        {"Noise Reduction, Close Captioned, Surround Sound",
         Marked({NoiseReduction, CloseCaptioned, SurroundSound})},
        // The Other text runs from the first piece that is no option name to the end.
        {"Dolby, Noise Reduction", Marked({}, true, "Dolby, Noise Reduction")},
        {"Dolby, DTS", Marked({}, true, "Dolby, DTS")},
        {"a, b, THX, c", Marked({}, true, "a, b, THX, c")},
        {"Noise Reduction,, THX", Marked({NoiseReduction}, true, ", THX")},
        // Names count only in exact case and without blanks before the comma.
        {"noise reduction", Marked({}, true, "noise reduction")},
        {"THX , x", Marked({}, true, "THX , x")},
        // One blank after an option's comma belongs to the separator, further ones to the text.
        {"Noise Reduction,THX,", Marked({NoiseReduction, Thx})},
        {"Close Captioned,  Dolby", Marked({CloseCaptioned}, true, " Dolby")},
        // Blanks around the whole text are not part of it.
        {"   ", Marked({})},
        {"  Dolby  ", Marked({}, true, "Dolby")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeMiscellaneous(c.stored), c.selection) << c.stored;
    }
}

TEST(MiscellaneousTest, DecodingReadsEightyCharacters) {
    const std::string filler(66, 'x'); // 66 + ", " + "Surround Sound" passes 80 characters
    EXPECT_EQ(DecodeMiscellaneous(filler + ", THX"), Marked({}, true, filler + ", THX"));
    EXPECT_EQ(DecodeMiscellaneous(filler + ", Surround Sound"),
              Marked({}, true, filler + ", Surround Sou"));
    const std::string shorter(61, 'x'); // after "THX, ", as many characters as filler
    EXPECT_EQ(DecodeMiscellaneous("THX, " + shorter + ", Surround Sound"),
              Marked({Thx}, true, shorter + ", Surround Sou"));
}

// Whatever the input window saves, it loads again as it was saved.
TEST(MiscellaneousTest, EverythingTheFormSavesLoadsAgain) {
    const MiscSelection selections[] = {
        Marked({}),
        Marked({NoiseReduction, SurroundSound}),
        Marked({NoiseReduction, Thx}),
        Marked({NoiseReduction, CloseCaptioned, SurroundSound, Thx}),
        Marked({SurroundSound}, true, "Dolby"),
        Marked({NoiseReduction, CloseCaptioned, SurroundSound, Thx}, true, "Dolby"),
        // Other texts with commas.
        Marked({}, true, "Dolby, 5.1"),
        Marked({SurroundSound}, true, "Dolby, 5.1"),
        Marked({NoiseReduction, Thx}, true, "Dolby, DTS, 5.1"),
        Marked({}, true, "a,b,,c"),
        Marked({}, true, "Dolby,"),
        Marked({CloseCaptioned}, true, ","),
        // Option names inside the Other text.
        Marked({}, true, "Dolby Noise Reduction"),
        Marked({CloseCaptioned}, true, "Dolby, THX"),
        Marked({Thx}, true, "THX-certified, 2.0"),
        Marked({}, true, "Surround Sound 7.1, THX"),
        Marked({}, true, "noise reduction, thx"),
        // Blanks inside the Other text, and before it after an option.
        Marked({}, true, "Dolby  Stereo ,  5.1"),
        Marked({SurroundSound}, true, " Dolby"),
    };
    for (const MiscSelection& selection : selections) {
        const std::string stored = EncodeMiscellaneous(selection);
        EXPECT_EQ(DecodeMiscellaneous(stored), selection) << stored;
    }
}

// Selections whose stored text is also that of another selection load as the other one, and
// save again as they were saved.
TEST(MiscellaneousTest, SelectionsOfTheSameTextLoadAsOneAndSaveAsBefore) {
    struct Case {
        MiscSelection saved;
        MiscSelection loaded;
    };
    const Case cases[] = {
        {Marked({}, true, ""), Marked({})},
        {Marked({}, true, "  Dolby  "), Marked({}, true, "Dolby")},
        {Marked({Thx}, true, "Dolby   "), Marked({Thx}, true, "Dolby")},
        // An Other text that begins with an option name and a comma.
        {Marked({}, true, "THX, Dolby"), Marked({Thx}, true, "Dolby")},
    };
    for (const Case& c : cases) {
        const std::string stored = EncodeMiscellaneous(c.saved);
        EXPECT_EQ(DecodeMiscellaneous(stored), c.loaded) << stored;
        EXPECT_EQ(EncodeMiscellaneous(DecodeMiscellaneous(stored)), stored);
    }
}

TEST(MiscellaneousTest, OldFeaturesAreJoinedWithoutTrailingSeparator) {
    struct Case {
        std::string_view noiseRed, closeCapt, surroundSound, joined;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"Yes", "", "Yes", "Noise Reduction, Surround Sound"},
        {"Yes", "Yes", "Yes", "Noise Reduction, Close Captioned, Surround Sound"},
        {"", "Yes", "", "Close Captioned"},
        {"yes", "YES", " Yes", ""},
        {"No", "Yes ", "Y", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinOldFeatures(c.noiseRed, c.closeCapt, c.surroundSound), c.joined);
    }
}

} // namespace
