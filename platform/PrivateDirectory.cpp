/*
 * Makes a uniquely named temporary directory on construction and deletes it on destruction; an
 * empty path marks a failed construction, which leaves nothing to delete.
 */
#include "platform/PrivateDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

PrivateDirectory::PrivateDirectory(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary directory: " + ec.message();
        return;
    }
    std::string name = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp writes over the six X's in place, so name holds the real path afterwards.
    if (::mkdtemp(name.data()) == nullptr) {
        error_ = "cannot make a directory in " + base.string() + ": " + std::strerror(errno);
        return;
    }
    path_ = name;
}

PrivateDirectory::~PrivateDirectory() {
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}
