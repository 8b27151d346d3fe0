#pragma once

// The installation command file SETUP.INF and the settings it fills: the product's name, the
// files to copy and how, the archives to unpack, the files to remove, the program group with
// its items, and the default source and destination.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* CommandFileName = "SETUP.INF";

// The bits of a copy entry's mode.
inline constexpr std::uint16_t CopyOnlyIfAbsent = 0x0001; // NOTEXIST
inline constexpr std::uint16_t CopyRequired = 0x0002;     // REQUIRED

// The tables' capacities.
inline constexpr std::size_t MaxProgramItems = 10;
inline constexpr std::size_t MaxCopyEntries = 50;
inline constexpr std::size_t MaxDeleteFiles = 10;
inline constexpr std::size_t MaxArchives = 5;

struct InstallSettings {
    std::string programName;                   // PROGNAME
    std::string groupName;                     // GROUPNAME; empty: no program group
    std::string groupFile;                     // GROUPFILE, kept only
    std::string firstProgram;                  // FIRSTEXE, kept only
    std::vector<std::string> itemFiles;        // FILENAME
    std::vector<std::string> itemDescriptions; // FILEDESC
    std::vector<std::string> copyEntries;      // COPYFILE and SELFEXT, in their order
    std::vector<std::uint16_t> copyModes;      // COPYMODE; the n-th is the n-th entry's mode
    std::vector<std::string> deleteFiles;      // DELFILE
    std::vector<std::string> archives;         // SELFEXT
    std::string testFile;                      // TESTFILE
    std::string destination;                   // DEST
    std::string source;                        // SOURCE
    bool branding = true;                      // cleared by NOQVS

    // The mode of copy entry index (from 0): 0 beyond the last COPYMODE line.
    std::uint16_t CopyMode(std::size_t index) const;
};

// A name that stays inside the directory it is put in, one component of a path: not empty, not
// "." or "..", no "/" ("a..b" is a name like any other).
bool IsPlainFileName(std::string_view name);

// Reads commandFile into settings, which start empty. Lines are trimmed; blank lines and
// [section] lines are skipped; a command is the text before the first "=" in any case, its value
// the text after it. A DEST beginning with "~/" is in $HOME. While SOURCE is empty after a line,
// it is setupDir, the directory of the running installer, whole. Returns the text of the error
// that stopped the reading (the lines before it have been applied): the file is missing (a
// second line names the directory it was looked for in), a line has no "=", a command is
// unknown, a file name is not a plain name (COPYFILE, SELFEXT, DELFILE, FILENAME), or a table is
// full.
std::optional<std::string> ReadInstallCommands(const std::filesystem::path& commandFile,
                                               const std::filesystem::path& setupDir,
                                               InstallSettings& settings);
