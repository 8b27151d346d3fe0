/*
 * Builds the text of the two commands for the client and takes it apart again for the service. The
 * builders pass their fields through CommandField, which quotes a field that could be misread.
 * ParseProgmanCommand strips the fixed frame with Inside and hands the body to ReadField, which
 * also reports how many characters the field took; that count locates the comma and shows up text
 * left over after a field. No state is kept between calls.
 */
#include "setup/ProgmanProtocol.h"

#include "platform/PathNames.h"

#include <algorithm>

namespace {

constexpr std::string_view CreateGroupOpen = "[CreateGroup(";
constexpr std::string_view AddItemOpen = "[AddItem(";
constexpr std::string_view CommandClose = ")]";
constexpr std::string_view HexDigits = "0123456789ABCDEF";

bool IsControl(char c) {
    // The cast matters where char is signed: the byte 0xC3 of a UTF-8 letter would be negative
    // there and count as a control character.
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}

bool IsPlain(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    if (text.front() == ' ' || text.back() == ' ') {
        return false;
    }
    return std::none_of(text.begin(), text.end(), [](char c) {
        return IsControl(c) || std::string_view(",[]()\"\\").find(c) != std::string_view::npos;
    });
}

int HexValue(char c) {
    const std::size_t at = HexDigits.find(static_cast<char>(c >= 'a' && c <= 'f' ? c - 32 : c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Reads a quoted field from the start of text (which begins with the quote); the field and the
// number of characters it took, or nothing when it is malformed.
std::optional<std::pair<std::string, std::size_t>> ReadQuoted(std::string_view text) {
    std::string field;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // The count takes in both quotes: for "a,b" it is 5, the index of whatever follows the
            // field.
            return std::make_pair(field, i + 1);
        }
        if (c != '\\') {
            field += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            return std::nullopt;
        }
        const char escaped = text[++i];
        if (escaped == '"' || escaped == '\\') {
            field += escaped;
        } else if (escaped == 'x' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            // Two digits are needed: \x0A is 0 * 16 + 10 = 10, a line feed. Zero is refused, so
            // that no NUL gets into a field this way.
            if (high < 0 || low < 0 || high * 16 + low == 0) {
                return std::nullopt;
            }
            field += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Reads the field at the start of text: a quoted one, or a plain one up to end (a plain field
// ends at the first comma when end is ','; else it is all of text). The field and the
// characters it took.
std::optional<std::pair<std::string, std::size_t>> ReadField(std::string_view text, char end) {
    if (!text.empty() && text.front() == '"') {
        return ReadQuoted(text);
    }
    // Without a comma find gives npos and the field runs to the end of text; ParseProgmanCommand
    // then sees no separator behind it and refuses the AddItem.
    const std::size_t length = end == ',' ? text.find(',') : text.size();
    const std::string_view plain = text.substr(0, length);
    if (plain.find_first_of("[]\"") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::make_pair(std::string(plain), plain.size());
}

// The text between open and close when text is exactly open ... close.
std::optional<std::string_view> Inside(std::string_view text, std::string_view open) {
    if (text.size() < open.size() + CommandClose.size() || !text.starts_with(open) ||
        !text.ends_with(CommandClose)) {
        return std::nullopt;
    }
    return text.substr(open.size(), text.size() - open.size() - CommandClose.size());
}

} // namespace

std::optional<std::filesystem::path> ProgmanSocketPath() {
    const std::optional<std::filesystem::path> runtime = UserRuntimeDirectory();
    if (!runtime) {
        return std::nullopt;
    }
    return *runtime / ProgmanName;
}

bool FitsInMessage(std::string_view command) {
    // The prefix counts towards the limit, the closing "\n" does not: with a PATH_MAX of 4096 a
    // command may have 32768 - 8 = 32760 bytes. A raw line end would split the message in two for
    // the service, which reads by lines.
    return command.size() + std::string_view(ExecutePrefix).size() <= MaxMessageBytes &&
           command.find_first_of("\r\n") == std::string_view::npos;
}

std::string CommandField(std::string_view text) {
    if (IsPlain(text)) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (IsControl(c)) {
            // Byte 0x1F gives 31 / 16 = 1 and 31 % 16 = 15, written \x1F.
            const auto byte = static_cast<unsigned char>(c);
            quoted += "\\x";
            quoted += HexDigits[byte / 16];
            quoted += HexDigits[byte % 16];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string CreateGroupCommand(std::string_view name) {
    return std::string(CreateGroupOpen) + CommandField(name) + std::string(CommandClose);
}

std::string AddItemCommand(std::string_view commandLine, std::string_view description) {
    return std::string(AddItemOpen) + CommandField(commandLine) + "," + CommandField(description) +
           std::string(CommandClose);
}

std::optional<ProgmanCommand> ParseProgmanCommand(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), IsControl)) {
        return std::nullopt;
    }
    if (const auto body = Inside(text, CreateGroupOpen)) {
        const auto name = ReadField(*body, ')');
        // A count short of the body means text after the closing quote, as in "a"b. The search for
        // a non-blank refuses an empty name too.
        if (!name || name->second != body->size() ||
            name->first.find_first_not_of(' ') == std::string::npos) {
            return std::nullopt;
        }
        return ProgmanCommand{ProgmanCommand::Kind::CreateGroup, name->first, ""};
    }
    if (const auto body = Inside(text, AddItemOpen)) {
        const auto commandLine = ReadField(*body, ',');
        // The count is also the index of the separator: in "/a,b",X the quoted path takes 6
        // characters and the comma is at 6. The size is tested first because that index may be the
        // end of the body.
        if (!commandLine || commandLine->second >= body->size() ||
            (*body)[commandLine->second] != ',' || !commandLine->first.starts_with('/')) {
            return std::nullopt;
        }
        const std::string_view rest = body->substr(commandLine->second + 1);
        // With ')' a plain description keeps its commas: /bin/x,a,b gives "a,b". An empty
        // description is accepted.
        const auto description = ReadField(rest, ')');
        if (!description || description->second != rest.size()) {
            return std::nullopt;
        }
        return ProgmanCommand{ProgmanCommand::Kind::AddItem, description->first,
                              commandLine->first};
    }
    return std::nullopt;
}
