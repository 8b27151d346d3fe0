/*
 * File helpers for tests: whole-file reading and writing, directory snapshots, scratch directories
 * and temporary environment changes. TreeListing turns a directory into text, so comparing two
 * listings shows whether anything in it changed in between. ScratchDir and ScopedEnv tie their
 * effect to an object's lifetime, and ScratchDir's constructor and Write throw on failure so that
 * a test does not run on a half-made setup.
 */
#include "tests/support/Files.h"

#include "platform/FileContents.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
    // A file that cannot be read gives the same empty string as an empty one; a test that must
    // tell them apart has to check for existence as well.
    return ReadWholeFile(file).value_or(std::string());
}

bool WriteWholeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in good().
    out.close();
    return out.good();
}

std::vector<std::string> TemporaryFilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code, a missing directory gives an empty range instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string TreeListing(const fs::path& dir) {
    std::vector<std::string> lines;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        struct stat named {};
        // lstat describes a symbolic link itself, so a link is listed with its own mode and target
        // and a dangling one still appears. An entry that has vanished meanwhile is skipped.
        if (::lstat(path.c_str(), &named) != 0) {
            continue;
        }
        std::string line =
            fs::relative(path, dir).string() + " mode " + std::to_string(named.st_mode) + " size " +
            std::to_string(named.st_size) + " time " + std::to_string(named.st_mtim.tv_sec) + "." +
            std::to_string(named.st_mtim.tv_nsec);
        if (S_ISLNK(named.st_mode)) {
            line += " to " + fs::read_symlink(path, ec).string();
        } else if (S_ISREG(named.st_mode)) {
            // The hash reveals changed contents even where size and time are the same.
            line += " holds " + std::to_string(std::hash<std::string>()(FileBytes(path)));
        }
        lines.push_back(line);
    }
    // Directory iteration has no fixed order; sorting makes listings comparable.
    std::sort(lines.begin(), lines.end());
    std::string listing;
    for (const std::string& line : lines) {
        listing += line + "\n";
    }
    return listing;
}

ScratchDir::ScratchDir() : dir_("rv-test-") {
    if (dir_.Path().empty()) {
        throw std::runtime_error(dir_.Error());
    }
}

fs::path ScratchDir::Write(std::string_view name, std::string_view bytes) const {
    const fs::path file = Path() / fs::path(name);
    if (!WriteWholeFile(file, bytes)) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

fs::path ScratchDir::CopyShipped(std::string_view name) const {
    const fs::path file = Path() / fs::path(name);
    // copy_file throws if the target already exists, so a shipped file can be copied into a
    // directory only once.
    fs::copy_file(fs::path(RV_DATA_DIR) / fs::path(name), file);
    return file;
}

void ScratchDir::CopyAllShipped() const {
    for (const auto& entry : fs::directory_iterator(RV_DATA_DIR)) {
        if (!entry.is_regular_file()) {
            continue; // the icons' folder
        }
        fs::copy_file(entry.path(), Path() / entry.path().filename());
    }
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value must be read before Set replaces it, and copied, since the pointer from getenv
    // may not outlive a setenv.
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    Set(value);
}

ScopedEnv::~ScopedEnv() {
    Set(old_);
}

// No value removes the variable altogether, which programs can tell from one set to an empty
// string.
void ScopedEnv::Set(const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name_, value->c_str(), 1);
    } else {
        ::unsetenv(name_);
    }
}
