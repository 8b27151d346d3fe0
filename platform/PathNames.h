#pragma once

#include <filesystem>
#include <string_view>

// Working files are found without regard to case: asking for "Reel2.Hlp" finds "REEL2.HLP" or
// "reel2.hlp". An exact match wins; when no entry matches, the result is dir/name, the spelling
// a new file is created with.
std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name);

// The user's configuration and data directories: $XDG_CONFIG_HOME, else ~/.config, and
// $XDG_DATA_HOME, else ~/.local/share; a relative XDG_CONFIG_HOME or XDG_DATA_HOME is ignored.
std::filesystem::path UserConfigHome();
std::filesystem::path UserDataHome();

// The directory that holds WIN.INI: $WINDIR when set, else UserConfigHome()/reelvault.
std::filesystem::path WindowsDirectory();
