#pragma once

// The checks of the source and destination the user confirmed before the installation starts.

#include <optional>
#include <string>

enum class PathBox { Source, Destination };

// Why the paths were refused, and the box that gets the focus.
struct PathRefusal {
    std::string text;
    PathBox box;
};

// Trims source and destination and checks them in order: no space in the destination, the two
// different as typed, neither empty, both absolute; then removes one trailing "/" from each and,
// when testFile is named, checks that it is in the source; last, that the destination is not
// the source directory once both are resolved (links, "..", trailing slashes). The first
// refusal, or nothing when both are good.
std::optional<PathRefusal> CheckInstallPaths(std::string& source, std::string& destination,
                                             const std::string& testFile);
