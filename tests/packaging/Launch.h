#pragma once

// The launcher reelvault run as a user runs it from the desktop menu: in a home of its own, on
// the offscreen platform, ended as the session ends it (SIGTERM) once REELDEX has started.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct LaunchResult {
    bool started = false; // REELDEX was up (it caught SIGTERM) before the launch was ended
    int exitCode = -1;    // -1 when it did not end normally
    std::string output;   // standard output and error
};

// Runs launcher with HOME=home, XDG_DATA_HOME=xdgDataHome (unset for nullopt), no
// XDG_CONFIG_HOME and a runtime directory of its own under home.
LaunchResult LaunchAndEnd(const std::filesystem::path& launcher, const std::filesystem::path& home,
                          const std::optional<std::string>& xdgDataHome = std::nullopt);

// The collection of a fresh home: HOME/.local/share/reelvault.
std::filesystem::path CollectionOf(const std::filesystem::path& home);

// The names of the shipped files a collection starts with.
const std::vector<std::string>& ShippedFileNames();
