/*
 * Turns an assignment string into name and value pairs in one pass from left to right over a
 * single index. Each round reads a name, the equals sign and a value, then ends with the text or
 * steps over a comma. The first error stops the parse and no pairs are returned.
 */
#include "relbase/Assignments.h"

#include "relbase/Schema.h"

#include <algorithm>

namespace relbase {

std::optional<std::vector<Assignment>> ParseAssignments(std::string_view text, std::string& error) {
    std::vector<Assignment> pairs;
    // Commas inside ^ marks count too, so this may reserve too much but never too little.
    pairs.reserve(1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')));
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    auto fail = [&](const std::string& why) {
        error = "assignment string, at character " + std::to_string(i + 1) + ": " + why;
        return std::nullopt;
    };
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        return fail("empty");
    }
    while (true) {
        skipBlanks();
        std::size_t nameStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != ',') {
            ++i;
        }
        std::string_view name = text.substr(nameStart, i - nameStart);
        if (!IsIdentifier(name)) {
            return fail("field name expected");
        }
        skipBlanks();
        if (i >= text.size() || text[i] != '=') {
            return fail("\"=\" expected after " + std::string(name));
        }
        ++i;
        Assignment pair{std::string(name), {}};
        if (i < text.size() && text[i] == '^') {
            std::size_t close = text.find('^', i + 1);
            if (close == std::string_view::npos) {
                return fail("closing ^ missing");
            }
            // Commas between the marks belong to the value: in "A=^x,y^" i is 2 and close is 6,
            // which gives "x,y".
            pair.value = std::string(text.substr(i + 1, close - i - 1));
            i = close + 1;
            skipBlanks();
        } else {
            std::size_t comma = text.find(',', i);
            std::size_t end = comma == std::string_view::npos ? text.size() : comma;
            // Blanks are kept here: "A= x ,B=1" gives A the value " x ".
            pair.value = std::string(text.substr(i, end - i));
            if (pair.value.find('^') != std::string::npos) {
                return fail("stray ^ in an unquoted value");
            }
            i = end;
        }
        pairs.push_back(std::move(pair));
        // A text that ends in a comma does not return here: the loop goes round again and looks
        // for a name.
        if (i == text.size()) {
            return pairs;
        }
        if (text[i] != ',') {
            return fail("\",\" expected");
        }
        ++i;
    }
}

} // namespace relbase
