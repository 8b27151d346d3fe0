#pragma once

// The comma-separated text of export and import, one line at a time: every value between double
// quotes, a quote inside a value written twice, values joined by single commas, each line ended
// by carriage return and line feed, no header.

#include <string>
#include <string_view>
#include <vector>

// Appends one line to out: each value with its quotes doubled and blanks trimmed at both ends,
// between quotes, the values joined by commas, then carriage return and line feed.
void AppendDelimitedLine(std::string& out, const std::vector<std::string>& values);

// One line read back.
struct DelimitedLine {
    std::vector<std::string> values; // in file order, at most the number of columns asked for
    bool skipped = false;            // the line ends after an empty first value (or is empty)
    bool extraValues = false;        // the line had more values than columns; they were left out
};

// Reads up to columns values from line (without its line break). A value starts at the start of
// the line or after the comma that ended the one before; a double quote opens the quoted part;
// inside it a double quote followed by a comma (or by the end of the line) ends the value, and
// two double quotes stand for one. A comma outside quotes, and every character from a blank
// upwards, is part of the value; characters below a blank are dropped. A closing quote followed
// by any other character ends the value too, that character (all of its UTF-8 bytes) is consumed
// and two quotes are kept in the value. Values are returned as read, blanks included.
DelimitedLine ReadDelimitedLine(std::string_view line, int columns);
