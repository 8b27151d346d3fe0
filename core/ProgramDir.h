#pragma once

#include <filesystem>
#include <string_view>

// The directory of every working file (the program directory, or the temporary directory when
// the program runs from a read-only medium). Set once at start-up. The file-system root is held
// as the empty text.
const std::filesystem::path& ProgramDir();
void SetProgramDir(const std::filesystem::path& dir);

// A working file in ProgramDir, found without regard to case.
std::filesystem::path ProgramFile(std::string_view name);

// The help file every window's Help opens.
inline constexpr const char* HelpFileName = "Reel2.Hlp";
