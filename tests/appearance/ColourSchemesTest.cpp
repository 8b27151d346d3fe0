// The predefined schemes, the 3-D pairs and where an edited colour set is stored.

#include "appearance/ColourSchemes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests write into the shared Config(), so the defaults are put back both before and after
// each test; otherwise a stored Wine set would reach whichever test runs next.
class ColourSchemesTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultConfiguration(Config()); }
    void TearDown() override { SetDefaultConfiguration(Config()); }
};

// Writes a set as "r,g,b " for each role in the set's own order, so one string comparison covers
// both colours and role order, and a failure prints the whole set. The space after the last colour
// is why the expected strings end in one.
std::string Text(const ColourSet& set) {
    std::string text;
    for (const Colour& c : set) {
        text += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " ";
    }
    return text;
}

TEST_F(ColourSchemesTest, SchemesStandInTheListsOrderWithTheirColours) {
    struct Expected {
        const char* name;
        const char* colours;
    };
    // The array takes its length from SchemeCount: a surplus row does not compile, and a row left
    // out would hold null pointers. A new scheme therefore needs its row here, at the same index
    // as in SchemeNames.
    const Expected schemes[SchemeCount] = {
        {"Monochrome", "255,255,255 0,0,0 0,0,0 255,255,255 0,0,0 0,0,0 192,192,192 0,0,0 "},
        {"Gray Mist", "192,192,192 0,0,0 0,0,0 255,255,255 0,0,0 0,0,0 255,255,255 127,127,127 "},
        {"Midnight Black",
         "0,0,0 192,192,192 255,255,255 127,127,127 0,0,0 255,255,255 255,255,255 127,127,127 "},
        {"Desert Sunset", "255,255,128 0,0,0 0,0,0 255,255,0 0,0,0 0,0,0 255,255,255 127,127,127 "},
        {"Easter Pastel",
         "255,128,255 0,0,255 0,0,0 128,0,128 0,255,255 0,0,0 255,255,255 127,127,127 "},
        {"Ocean Blue",
         "0,255,255 255,0,0 0,0,0 255,255,255 0,0,128 0,0,0 255,255,255 127,127,127 "},
        {"Fiery Red", "255,0,0 0,0,128 0,0,0 255,255,255 255,0,0 0,0,0 255,255,255 127,127,127 "},
        {"Christmas Season",
         "0,255,0 255,255,255 255,0,0 255,0,0 255,255,255 255,0,0 255,255,255 127,127,127 "},
        {"Wine", "128,0,64 255,0,0 255,0,255 128,0,128 255,0,0 255,0,255 255,255,255 127,127,127 "},
        {"More Pastels",
         "0,255,128 255,0,255 128,0,128 0,255,255 0,0,255 128,0,128 255,255,255 127,127,127 "},
        {"Green Glow", "0,0,0 0,255,0 0,255,0 0,255,0 0,0,0 0,255,0 255,255,255 127,127,127 "},
        {"Camouflage", "128,128,0 0,128,0 127,127,127 0,128,128 192,192,192 127,127,127 "
                       "255,255,255 127,127,127 "},
    };
    for (int i = 0; i < SchemeCount; ++i) {
        EXPECT_STREQ(SchemeNames[i], schemes[i].name);
        EXPECT_EQ(Text(SchemeColours(i)), schemes[i].colours) << schemes[i].name;
    }
}

TEST_F(ColourSchemesTest, TheThreeDPairFollowsTheLightEdgeExactly) {
    EXPECT_STREQ(ThreeDPairNames[0], "White & Gray");
    EXPECT_STREQ(ThreeDPairNames[1], "Gray & Black");
    // Scheme 5, Ocean Blue, has the light edge 255,255,255, so it starts on pair 0 and the change
    // to pair 1 is visible.
    ColourSet set = SchemeColours(5);
    EXPECT_EQ(ThreeDPairOf(set), 0);
    ApplyThreeDPair(set, 1);
    EXPECT_EQ(set[ColourRole::Light3D], (Colour{192, 192, 192}));
    EXPECT_EQ(set[ColourRole::Dark3D], (Colour{0, 0, 0}));
    EXPECT_EQ(ThreeDPairOf(set), 1);
    // One step off white in blue alone still gives pair 1: the light edge must be exactly
    // 255,255,255 to count as pair 0.
    set[ColourRole::Light3D] = Colour{255, 255, 254};
    EXPECT_EQ(ThreeDPairOf(set), 1);
    ApplyThreeDPair(set, 0);
    EXPECT_EQ(set[ColourRole::Light3D], (Colour{255, 255, 255}));
    EXPECT_EQ(set[ColourRole::Dark3D], (Colour{127, 127, 127}));
}

TEST_F(ColourSchemesTest, EachTargetStoresIntoItsOwnSetAndAllIntoEvery) {
    struct Case {
        ColourTarget target;
        ColourSetOf set;
    };
    const Case cases[] = {
        {ColourTarget::Main, ColourSetOf::MainWindow},
        {ColourTarget::Edit, ColourSetOf::EditWindow},
        {ColourTarget::Maintenance, ColourSetOf::MaintenanceWindow},
        {ColourTarget::Search, ColourSetOf::SearchWindow},
        {ColourTarget::Report, ColourSetOf::ReportWindow},
    };
    const ColourSet wine = SchemeColours(8);
    for (const Case& c : cases) {
        // The pass before left Wine in another set, so each target starts again from the defaults;
        // before is a copy and keeps those defaults while StoreColours changes Config().
        SetDefaultConfiguration(Config());
        const auto before = Config().colourSets;
        StoreColours(wine, c.target);
        for (int s = 0; s < ColourSetCount; ++s) {
            const auto which = static_cast<ColourSetOf>(s);
            EXPECT_EQ(Config().colourSets[which], which == c.set ? wine : before[which])
                << static_cast<int>(c.target) << " " << s;
        }
        EXPECT_EQ(StoredColours(c.target), wine);
    }
    // Only the main window's set becomes scheme 2 here, while the report set still holds Wine from
    // the last pass. Getting scheme 2 back shows that All reads the main window's set, although it
    // stores into all of them.
    Config().colourSets[ColourSetOf::MainWindow] = SchemeColours(2);
    EXPECT_EQ(StoredColours(ColourTarget::All), SchemeColours(2));
    StoreColours(wine, ColourTarget::All);
    for (const ColourSet& set : Config().colourSets) {
        EXPECT_EQ(set, wine);
    }
}

} // namespace
