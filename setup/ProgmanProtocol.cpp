#include "setup/ProgmanProtocol.h"

#include "core/Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace {

constexpr std::string_view CreateGroupOpen = "[CreateGroup(";
constexpr std::string_view AddItemOpen = "[AddItem(";
constexpr std::string_view CommandClose = ")]";

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
}

// The text between open and close when text is exactly open ... close, with no bracket
// between them (which could begin another command).
std::optional<std::string_view> Inside(std::string_view text, std::string_view open) {
    if (text.size() < open.size() + CommandClose.size() || !text.starts_with(open) ||
        !text.ends_with(CommandClose)) {
        return std::nullopt;
    }
    const std::string_view body =
        text.substr(open.size(), text.size() - open.size() - CommandClose.size());
    if (body.find_first_of("[]") != std::string_view::npos) {
        return std::nullopt;
    }
    return body;
}

} // namespace

std::optional<std::filesystem::path> ProgmanSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime == nullptr || *runtime == '\0' || !std::filesystem::is_directory(runtime, ec)) {
        return std::nullopt;
    }
    return std::filesystem::path(runtime) / ProgmanName;
}

bool FitsInMessage(std::string_view command) {
    return command.size() + std::string_view(ExecutePrefix).size() <= MaxMessageBytes &&
           command.find_first_of("\r\n") == std::string_view::npos;
}

std::string CreateGroupCommand(std::string_view name) {
    return std::string(CreateGroupOpen) + std::string(name) + std::string(CommandClose);
}

std::string AddItemCommand(std::string_view commandLine, std::string_view description) {
    return std::string(AddItemOpen) + std::string(commandLine) + "," + std::string(description) +
           std::string(CommandClose);
}

std::optional<ProgmanCommand> ParseProgmanCommand(std::string_view text) {
    if (HasControlCharacter(text)) {
        return std::nullopt;
    }
    if (const auto name = Inside(text, CreateGroupOpen)) {
        const std::string trimmed = TrimBlanks(*name);
        if (trimmed.empty()) {
            return std::nullopt;
        }
        return ProgmanCommand{ProgmanCommand::Kind::CreateGroup, trimmed, ""};
    }
    if (const auto body = Inside(text, AddItemOpen)) {
        const std::size_t comma = body->find(',');
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string commandLine = TrimBlanks(body->substr(0, comma));
        if (commandLine.empty() || commandLine.front() != '/') {
            return std::nullopt;
        }
        return ProgmanCommand{ProgmanCommand::Kind::AddItem, TrimBlanks(body->substr(comma + 1)),
                              commandLine};
    }
    return std::nullopt;
}
