#pragma once

// Files and directories of the tests: a scratch directory, whole-file reads and writes, copies of
// the shipped data files (RV_DATA_DIR) and a scoped environment variable. No test framework and no
// Qt, so that every test program can use them.

#include "platform/PrivateDirectory.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The whole contents of file (ReadWholeFile); empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& file);

// Replaces the contents of file with bytes; false when it cannot be written.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// The names in dir that begin with a full stop, sorted: the temporary files of replacements
// (platform/FileReplacement.h) still there; nothing is left behind after a replacement.
std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& dir);

// What the tree under dir holds, one line per entry in name order: its path, type, permission bits,
// size, modification time and content (a symbolic link's target), so that two listings differ
// when anything in the tree changed.
std::string TreeListing(const std::filesystem::path& dir);

// A new empty directory under the system's temporary directory, for its owner only (as
// mkdtemp makes them), removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return dir_.Path(); }

    // Writes bytes to name in the directory and returns its path; throws when it cannot.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
    // Copies the shipped data file name into the directory and returns its path.
    std::filesystem::path CopyShipped(std::string_view name) const;
    // Copies every shipped data file (each file of RV_DATA_DIR) into the directory.
    void CopyAllShipped() const;

private:
    PrivateDirectory dir_;
};

// Sets (or, with nullopt, unsets) an environment variable and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value);

    const char* name_;
    std::optional<std::string> old_;
};
