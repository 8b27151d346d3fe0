/*
 * Turns the built-in colour tables into complete colour sets and moves sets to and from the
 * configuration. A scheme table row gives six roles and an edge pair the other two, so
 * SchemeColours joins both. Reading and storing go through the same mapping from target to set.
 */
#include "appearance/ColourSchemes.h"

namespace {

// The first six roles of a scheme: background, major titles, minor titles, edit background,
// edit text, radio & check.
struct Scheme {
    // SchemeColours casts the index straight to ColourRole, so this order must match that enum's
    // first six values.
    Colour roles[6];
};

constexpr Colour White{255, 255, 255};
constexpr Colour Black{0, 0, 0};
constexpr Colour LightGrey{192, 192, 192};
constexpr Colour DarkGrey{127, 127, 127};

// In the order of SchemeNames.
constexpr Scheme Schemes[SchemeCount] = {
    {{White, Black, Black, White, Black, Black}},
    {{LightGrey, Black, Black, White, Black, Black}},
    {{Black, LightGrey, White, DarkGrey, Black, White}},
    {{{255, 255, 128}, Black, Black, {255, 255, 0}, Black, Black}},
    {{{255, 128, 255}, {0, 0, 255}, Black, {128, 0, 128}, {0, 255, 255}, Black}},
    {{{0, 255, 255}, {255, 0, 0}, Black, White, {0, 0, 128}, Black}},
    {{{255, 0, 0}, {0, 0, 128}, Black, White, {255, 0, 0}, Black}},
    {{{0, 255, 0}, White, {255, 0, 0}, {255, 0, 0}, White, {255, 0, 0}}},
    {{{128, 0, 64}, {255, 0, 0}, {255, 0, 255}, {128, 0, 128}, {255, 0, 0}, {255, 0, 255}}},
    {{{0, 255, 128}, {255, 0, 255}, {128, 0, 128}, {0, 255, 255}, {0, 0, 255}, {128, 0, 128}}},
    {{Black, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, Black, {0, 255, 0}}},
    {{{128, 128, 0}, {0, 128, 0}, DarkGrey, {0, 128, 128}, LightGrey, DarkGrey}},
};
constexpr int Monochrome = 0;

struct EdgePair {
    Colour light;
    Colour dark;
};
// Same order as ThreeDPairNames. ThreeDPairOf tells the pairs apart by the light colour alone, so
// only pair 0 may have a white one.
constexpr EdgePair ThreeDPairs[ThreeDPairCount] = {{White, DarkGrey}, {LightGrey, Black}};

// Indexed by the target's number less one, so the rows must follow ColourTarget: Search is 4 and
// finds index 3.
constexpr ColourSetOf TargetSets[] = {
    ColourSetOf::MainWindow,        // Main
    ColourSetOf::EditWindow,        // Edit
    ColourSetOf::MaintenanceWindow, // Maintenance
    ColourSetOf::SearchWindow,      // Search
    ColourSetOf::ReportWindow,      // Report
};

// All has no set of its own and is answered first: its number 6 would give index 5, past the last
// row at 4.
ColourSetOf SetOf(ColourTarget target) {
    return target == ColourTarget::All ? ColourSetOf::MainWindow
                                       : TargetSets[static_cast<int>(target) - 1];
}

} // namespace

const std::array<const char*, SchemeCount> SchemeNames = {
    "Monochrome",    "Gray Mist",    "Midnight Black", "Desert Sunset",
    "Easter Pastel", "Ocean Blue",   "Fiery Red",      "Christmas Season",
    "Wine",          "More Pastels", "Green Glow",     "Camouflage",
};

const std::array<const char*, ThreeDPairCount> ThreeDPairNames = {"White & Gray", "Gray & Black"};

// Index 0, for example, gives a white background with light grey and black edges; index 1 gives a
// light grey background with white and dark grey edges.
ColourSet SchemeColours(int index) {
    ColourSet set;
    for (int role = 0; role < 6; ++role) {
        set[static_cast<ColourRole>(role)] = Schemes[index].roles[role];
    }
    // Monochrome has the grey and black edges, every other scheme the white and grey ones.
    ApplyThreeDPair(set, index == Monochrome ? 1 : 0);
    return set;
}

int ThreeDPairOf(const ColourSet& set) {
    return set[ColourRole::Light3D] == White ? 0 : 1;
}

void ApplyThreeDPair(ColourSet& set, int index) {
    set[ColourRole::Light3D] = ThreeDPairs[index].light;
    set[ColourRole::Dark3D] = ThreeDPairs[index].dark;
}

// Returns a copy, so a caller can edit the colours without touching the configuration until it
// calls StoreColours.
ColourSet StoredColours(ColourTarget target) {
    return Config().colourSets[SetOf(target)];
}

void StoreColours(const ColourSet& colours, ColourTarget target) {
    StoreSettings({SettingsPart::Colours}, SettingsWrite::Later, [&](Configuration& config) {
        auto& sets = config.colourSets;
        sets[SetOf(target)] = colours;
        if (target == ColourTarget::All) {
            for (ColourSet& set : sets) {
                set = colours;
            }
        }
    });
}
