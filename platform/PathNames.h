#pragma once

#include <filesystem>
#include <string_view>

// Working files are found without regard to case: asking for "Reel2.Hlp" finds "REEL2.HLP" or
// "reel2.hlp". An exact match wins; when no entry matches, the result is dir/name, the spelling
// a new file is created with.
std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name);

// The directory that holds WIN.INI: $WINDIR when set, else $XDG_CONFIG_HOME/reelvault,
// else ~/.config/reelvault.
std::filesystem::path WindowsDirectory();
