/*
 * Parses desktop entry files strictly enough for tests to compare their keys and commands.
 * ReadDesktopEntry splits the file into lines and unescapes each value; an Exec value taken from
 * its map can then go to ExecArguments, which undoes the second layer of quoting. Both give
 * nothing at the first malformed piece, not a partial result. DesktopFileComplaints instead runs
 * the external validator and passes on its output.
 */
#include "tests/support/DesktopEntry.h"

#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <string_view>

namespace {

std::optional<std::string> UnescapeString(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the value is malformed.
        if (++i == value.size()) {
            return std::nullopt;
        }
        switch (value[i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

std::optional<std::map<std::string, std::string>>
ReadDesktopEntry(const std::filesystem::path& file) {
    const std::string bytes = FileBytes(file);
    if (bytes.empty()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> keys;
    bool inEntry = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string_view line(bytes.data() + start, end - start);
        // For a last line without a newline, end is the file size, so start moves past it and the
        // loop stops.
        start = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Each group header switches collection on or off, so keys of later groups, such as
            // actions, stay out of the map.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        // Values are unescaped before the group is looked at, so a bad escape in another group
        // also rejects the whole file.
        std::optional<std::string> value = UnescapeString(line.substr(equals + 1));
        if (!value) {
            return std::nullopt;
        }
        if (inEntry) {
            // A key given twice keeps its last value. Blanks around the equals sign are not
            // trimmed and stay in key and value.
            keys[std::string(line.substr(0, equals))] = *value;
        }
    }
    return keys;
}

// Each turn of the loop skips one blank or reads one whole argument. For example, "a b" in double
// quotes followed by 50%% gives the two arguments a b and 50%. An empty pair of quotes gives an
// empty argument, while a blank or empty exec gives nothing, as there is no program to name.
std::optional<std::vector<std::string>> ExecArguments(const std::string& exec) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        if (exec[i] == '"') {
            for (++i;; ++i) {
                if (i >= exec.size()) {
                    return std::nullopt;
                }
                if (exec[i] == '"') {
                    ++i;
                    break;
                }
                // Stepping over the backslash lets the escaped character be appended below without
                // being taken as a closing quote.
                if (exec[i] == '\\') {
                    if (i + 1 >= exec.size() ||
                        std::string_view("\"`$\\").find(exec[i + 1]) == std::string_view::npos) {
                        return std::nullopt;
                    }
                    ++i;
                }
                argument += exec[i];
            }
            // A closing quote must end the argument, so text directly after it, as in "a"b, is
            // refused.
            if (i < exec.size() && exec[i] != ' ') {
                return std::nullopt;
            }
        } else {
            for (; i < exec.size() && exec[i] != ' '; ++i) {
                // Reserved characters need quotes.
                if (std::string_view("\t\n\"'\\><~|&;$*?#()`").find(exec[i]) !=
                    std::string_view::npos) {
                    return std::nullopt;
                }
                argument += exec[i];
            }
        }
        // Field codes: %% is a percent sign; this reader takes no other.
        std::string unpercented;
        // Percent signs are resolved after the quotes are gone, so the rule holds for quoted and
        // unquoted arguments alike.
        for (std::size_t k = 0; k < argument.size(); ++k) {
            if (argument[k] == '%') {
                if (k + 1 >= argument.size() || argument[k + 1] != '%') {
                    return std::nullopt;
                }
                ++k;
            }
            unpercented += argument[k];
        }
        arguments.push_back(unpercented);
    }
    if (arguments.empty()) {
        return std::nullopt;
    }
    return arguments;
}

std::string DesktopFileComplaints(const std::filesystem::path& file) {
    ScratchDir out;
    const ProgramResult result = RunProgram("desktop-file-validate", {file.string()}, out.Path());
    // Output counts as a complaint even when the exit code is 0, so mere warnings are reported
    // too.
    if (result.exitCode == 0 && result.out.empty() && result.err.empty()) {
        return {};
    }
    return "exit code " + std::to_string(result.exitCode) + ": " + result.out + result.err;
}
