#include "core/Miscellaneous.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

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

TEST(MiscellaneousTest, IsDecodedByTheFormsLoop) {
    struct Case {
        std::string_view stored;
        MiscSelection selection;
    };
    const Case cases[] = {
        {"", Marked({})},
        {"Noise Reduction, Surround Sound,", Marked({NoiseReduction, SurroundSound})},
        {"Noise Reduction, THX,", Marked({NoiseReduction, Thx})},
        {"Surround Sound, Dolby", Marked({SurroundSound}, true, "Dolby")},
        {"Noise Reduction, Close Captioned, Surround Sound",
         Marked({NoiseReduction, CloseCaptioned, SurroundSound})},
        // A piece that is no option name takes the rest of the text with it, yet the options
        // after it are marked too.
        {"Dolby, Noise Reduction", Marked({NoiseReduction}, true, "Dolby Noise Reduction")},
        // A later piece that is no option name replaces the Other text.
        {"Dolby, DTS", Marked({}, true, "DTS")},
        {"a, b, THX, c", Marked({Thx}, true, "c")},
        // Names count only in exact case and without blanks before the comma.
        {"noise reduction", Marked({}, true, "noise reduction")},
        {"THX , x", Marked({}, true, "x")},
        // An empty piece is no option name either.
        {"Noise Reduction,, THX", Marked({NoiseReduction, Thx}, true, "THX")},
        {"   ", Marked({}, true, "")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeMiscellaneous(c.stored), c.selection) << c.stored;
    }
}

TEST(MiscellaneousTest, DecodingReadsEightyCharacters) {
    const std::string filler(66, 'x'); // 66 + ", " + "Surround Sound" passes 80 characters
    EXPECT_EQ(DecodeMiscellaneous(filler + ", THX"), Marked({Thx}, true, filler + " THX"));
    EXPECT_EQ(DecodeMiscellaneous(filler + ", Surround Sound"), Marked({}, true, "Surround Sou"));
}

TEST(MiscellaneousTest, SurvivesSaveAndLoad) {
    const MiscSelection selections[] = {
        Marked({NoiseReduction, SurroundSound}),
        Marked({NoiseReduction, Thx}),
        Marked({SurroundSound}, true, "Dolby"),
        Marked({NoiseReduction, CloseCaptioned, SurroundSound, Thx}, true, "Dolby"),
    };
    for (const MiscSelection& selection : selections) {
        const std::string stored = EncodeMiscellaneous(selection);
        EXPECT_EQ(DecodeMiscellaneous(stored), selection) << stored;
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
