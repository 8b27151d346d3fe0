#pragma once

// Desktop entry files read as the desktop does: the keys of the [Desktop Entry] group with their
// string values unescaped, the Exec key split into the program and its arguments, and the
// desktop's own checker. No test framework, so that every test program can use them.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The keys of file's [Desktop Entry] group and their values, with the escapes of string values
// (\s, \n, \t, \r, \\) undone; nothing when the file cannot be read or a line is no "key=value"
// (comments and blank lines aside) or holds an unknown escape.
std::optional<std::map<std::string, std::string>>
ReadDesktopEntry(const std::filesystem::path& file);

// An Exec value (already unescaped as a string) as the program and its arguments: blanks
// separate arguments; an argument in double quotes takes any character, a backslash inside the
// quotes standing before a quote, a backquote, a dollar sign or a backslash; %% is a "%".
// Nothing when it breaks these rules or holds a field code.
std::optional<std::vector<std::string>> ExecArguments(const std::string& exec);

// desktop-file-validate's report on file: empty when it has nothing to say (and passes).
std::string DesktopFileComplaints(const std::filesystem::path& file);
