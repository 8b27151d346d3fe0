// The program-group service's commands: any text is parsed or refused without a crash; a parsed
// command has an absolute command line and a group name with more than blanks, and written again
// it parses to the same fields. Any text as a field travels whole.

#include "fuzz/FuzzCheck.h"
#include "setup/ProgmanProtocol.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    if (const std::optional<ProgmanCommand> command = ParseProgmanCommand(text)) {
        std::string again;
        if (command->kind == ProgmanCommand::Kind::CreateGroup) {
            FuzzCheck(command->name.find_first_not_of(' ') != std::string::npos,
                      "a group has a name");
            again = CreateGroupCommand(command->name);
        } else {
            FuzzCheck(command->commandLine.starts_with('/'), "a command line is absolute");
            again = AddItemCommand(command->commandLine, command->name);
        }
        const std::optional<ProgmanCommand> reparsed = ParseProgmanCommand(again);
        FuzzCheck(reparsed && reparsed->kind == command->kind && reparsed->name == command->name &&
                      reparsed->commandLine == command->commandLine,
                  "a command written again parses to the same fields");
    }
    // Any text without a NUL, as a name and as a command line, comes back whole.
    if (text.find('\0') == std::string_view::npos &&
        text.find_first_not_of(' ') != std::string_view::npos) {
        const std::string commandLine = "/" + std::string(text);
        const std::optional<ProgmanCommand> item =
            ParseProgmanCommand(AddItemCommand(commandLine, text));
        FuzzCheck(item && item->commandLine == commandLine && item->name == text,
                  "an item's fields travel whole");
        const std::optional<ProgmanCommand> group = ParseProgmanCommand(CreateGroupCommand(text));
        FuzzCheck(group && group->name == text, "a group's name travels whole");
    }
    return 0;
}
