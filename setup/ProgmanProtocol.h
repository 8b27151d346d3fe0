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
// "[AddItem(command line,description)]", which adds an item to the current group. A field is
// written as it is when it is plain; any other is quoted (CommandField), so that every name
// travels whole.

#include <climits>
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

// A message's text holds at most this many bytes: a command line of the longest path with every
// byte quoted, and a description.
inline constexpr std::size_t MaxMessageBytes = 8 * PATH_MAX;

// PROGMAN in the user's runtime directory (UserRuntimeDirectory); nothing when there is none.
std::optional<std::filesystem::path> ProgmanSocketPath();

// True when command can be sent in one message: short enough, without a line end.
bool FitsInMessage(std::string_view command);

// A field of a command: text as it is when it is plain (empty, or no blank at either end and no
// comma, bracket, parenthesis, quote, backslash or control character); else between double
// quotes, with a backslash before each quote and backslash and each control character written
// as \xHH (two hexadecimal digits).
std::string CommandField(std::string_view text);

std::string CreateGroupCommand(std::string_view name);
std::string AddItemCommand(std::string_view commandLine, std::string_view description);

struct ProgmanCommand {
    enum class Kind { CreateGroup, AddItem };
    Kind kind;
    std::string name;        // CreateGroup: the group's name; AddItem: the description
    std::string commandLine; // AddItem: the program's absolute path
};

// The command of an EXECUTE message; nothing when it is malformed: not exactly one of the two
// commands, a plain field holding a bracket or a quote, a quoted field not closed or with an
// escape other than those CommandField writes (or \x00), a control character outside an escape,
// a group name of blanks only, or a command line that is not an absolute path. Fields are taken
// as they stand; in AddItem the first comma outside quotes ends the command line.
std::optional<ProgmanCommand> ParseProgmanCommand(std::string_view text);
