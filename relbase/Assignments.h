#pragma once

// Record assignment strings: "Name=^value^,Other=^^,ListPrice=12.50". A value stands between ^
// marks (there is no escape for the mark) or, unquoted, runs to the next comma.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relbase {

struct Assignment {
    std::string name;
    std::string value;
};

std::optional<std::vector<Assignment>> ParseAssignments(std::string_view text, std::string& error);

} // namespace relbase
