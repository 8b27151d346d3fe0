#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Working files are found without regard to case: asking for "Reel2.Hlp" finds "REEL2.HLP" or
// "reel2.hlp". An exact match wins; when no entry matches, the result is dir/name, the spelling
// a new file is created with.
std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name);

// The user's configuration and data directories: $XDG_CONFIG_HOME, else ~/.config, and
// $XDG_DATA_HOME, else ~/.local/share. A relative value is no value (it would name a different
// directory from every working directory).
std::filesystem::path UserConfigHome();
std::filesystem::path UserDataHome();

// The directory of the user's sockets and locks: $XDG_RUNTIME_DIR when it is an absolute path of
// a directory. Else a replacement of the user's own, $XDG_CACHE_HOME (else ~/.cache)
// /reelvault-runtime: made when missing, given mode 0700, and taken only when it is a directory
// owned by the user, not a symbolic link; standard error then says once that it is used. Nothing
// when neither can be had.
std::optional<std::filesystem::path> UserRuntimeDirectory();

// The directory that holds WIN.INI: $WINDIR when set, else UserConfigHome()/reelvault.
std::filesystem::path WindowsDirectory();
