#pragma once

// The colour settings: the twelve predefined schemes, the two pairs of 3-D edge colours, and
// which of the configuration's colour sets an edited set goes to.

#include "core/Configuration.h"

#include <array>

// Which set the colour window edits, by its stored number.
enum class ColourTarget {
    Main = 1,
    Edit = 2,
    Maintenance = 3,
    Search = 4,
    Report = 5,
    All = 6,
};

inline constexpr int SchemeCount = 12;
inline constexpr int ThreeDPairCount = 2;

// The name of a predefined scheme, in the order of the Sets list.
extern const std::array<const char*, SchemeCount> SchemeNames;
// The name of a 3-D pair, in the order of the 3D list: "White & Gray", "Gray & Black".
extern const std::array<const char*, ThreeDPairCount> ThreeDPairNames;

// All eight roles of the predefined scheme at index (0 .. SchemeCount - 1).
ColourSet SchemeColours(int index);

// The 3-D pair a set shows: 0 ("White & Gray") when its 3-D light is exactly white, else 1.
int ThreeDPairOf(const ColourSet& set);
// Gives the set the light and dark edge of the 3-D pair at index.
void ApplyThreeDPair(ColourSet& set, int index);

// The stored set the window starts from: Main for All.
ColourSet StoredColours(ColourTarget target);

// Stores an edited set in the configuration record: in the target's set, or for All in Main
// and then copied into the other four. The subscribers to the settings hear of it; the file
// has it at its next write.
void StoreColours(const ColourSet& colours, ColourTarget target);
