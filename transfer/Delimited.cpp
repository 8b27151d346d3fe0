#include "transfer/Delimited.h"

#include "core/Utilities.h"

namespace {

constexpr char Quote = '"';
constexpr char Separator = ',';
constexpr char FirstKeptCharacter = ' ';

bool Kept(char c) {
    return static_cast<unsigned char>(c) >= static_cast<unsigned char>(FirstKeptCharacter);
}

// The position after the character whose first byte ends just before at: its continuation bytes
// are skipped, so that a character is consumed whole.
std::size_t NextCharacter(std::string_view line, std::size_t at) {
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

} // namespace

void AppendDelimitedLine(std::string& out, const std::vector<std::string>& values) {
    bool first = true;
    for (const std::string& value : values) {
        if (!first) {
            out += Separator;
        }
        first = false;
        out += Quote;
        // Only blanks are trimmed, so doubling the quotes first changes nothing at the ends.
        const std::string text = TrimBlanks(value);
        for (char c : text) {
            out += c;
            if (c == Quote) {
                out += Quote;
            }
        }
        out += Quote;
    }
    out += "\r\n";
}

DelimitedLine ReadDelimitedLine(std::string_view line, int columns) {
    DelimitedLine result;
    std::size_t at = 0;
    bool lineEnded = false;
    for (int column = 1; column <= columns && !lineEnded; ++column) {
        std::string value;
        bool insideQuotes = false;
        bool valueEnded = false;
        while (!valueEnded && at < line.size()) {
            const char c = line[at++];
            if (c == Quote && !insideQuotes) {
                insideQuotes = true;
            } else if (c == Quote) {
                if (at == line.size()) {
                    valueEnded = true;
                } else {
                    const char next = line[at++];
                    if (next == Quote) {
                        value += Quote;
                    } else {
                        if (next != Separator) {
                            value += "\"\"";
                            at = NextCharacter(line, at);
                        }
                        valueEnded = true;
                    }
                }
            } else if (Kept(c)) {
                value += c;
            }
        }
        lineEnded = at == line.size();
        if (lineEnded && column == 1 && value.empty()) {
            result.skipped = true;
            return result;
        }
        result.values.push_back(std::move(value));
    }
    result.extraValues = !lineEnded;
    return result;
}
