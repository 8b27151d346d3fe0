#pragma once

// The protocol between SETUP and the program-group service "progman", over a local socket named
// PROGMAN in the user's runtime directory. Each message is one line of UTF-8 text ending with
// "\n":
//
//   client                              service
//   INITIATE PROGMAN PROGMAN       ->   ACK                 (application and topic)
//   EXECUTE <command>              ->   ACK+ or ACK-        (accepted, refused)
//   TERMINATE                      ->   TERMINATE           (then the service closes)
//
// The commands are "[CreateGroup(name)]", which makes the group current, and
// "[AddItem(command line,description)]", which adds an item to the current group.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* ProgmanName = "PROGMAN";
inline constexpr const char* ProgmanProgram = "progman";

inline constexpr const char* InitiateMessage = "INITIATE PROGMAN PROGMAN";
inline constexpr const char* InitiateAck = "ACK";
inline constexpr const char* ExecutePrefix = "EXECUTE ";
inline constexpr const char* PositiveAck = "ACK+";
inline constexpr const char* NegativeAck = "ACK-";
inline constexpr const char* TerminateMessage = "TERMINATE";

// A message's text holds at most this many bytes.
inline constexpr std::size_t MaxMessageBytes = 1024;

// $XDG_RUNTIME_DIR/PROGMAN; nothing when the runtime directory is not set or is no directory.
std::optional<std::filesystem::path> ProgmanSocketPath();

// True when command can be sent in one message: short enough, without a line end.
bool FitsInMessage(std::string_view command);

std::string CreateGroupCommand(std::string_view name);
std::string AddItemCommand(std::string_view commandLine, std::string_view description);

struct ProgmanCommand {
    enum class Kind { CreateGroup, AddItem };
    Kind kind;
    std::string name;        // CreateGroup: the group's name; AddItem: the description
    std::string commandLine; // AddItem: the program's absolute path
};

// The command of an EXECUTE message; nothing when it is malformed: not exactly one of the two
// commands (a bracket inside one), an empty group name, a command line that is not an absolute
// path, or a control character anywhere.
std::optional<ProgmanCommand> ParseProgmanCommand(std::string_view text);
