#pragma once

// Case-insensitive comparison and pattern matching of UTF-8 texts. Case folding covers ASCII,
// the accented Latin letters (Latin-1 and Latin Extended-A), Greek and Cyrillic.

#include <string>
#include <string_view>
#include <vector>

namespace relbase {

char32_t FoldChar(char32_t c);

// The text with every character folded to lower case.
std::string FoldText(std::string_view utf8);

// <0, 0, >0 comparing a and b without regard to case.
int CompareNoCase(std::string_view a, std::string_view b);
// text begins with prefix, compared as CompareNoCase compares.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// A pattern in which "*" matches any run of characters; every other character stands for itself,
// compared without regard to case. Build once, match many texts.
class Pattern {
public:
    explicit Pattern(std::string_view pattern);
    bool Matches(std::string_view text) const;

private:
    std::vector<std::string> pieces_; // folded texts between the stars
    bool asciiPattern_ = true;        // an ASCII text can then be matched without folding it
    bool within_ = false;             // "*text*": the text anywhere, the search's common pattern
};

} // namespace relbase
