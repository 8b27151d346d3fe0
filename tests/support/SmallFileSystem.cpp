#include "tests/support/SmallFileSystem.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

SmallFileSystem::SmallFileSystem(const std::filesystem::path& where, const std::string& size)
    : where_(where) {
    std::error_code ec;
    std::filesystem::create_directories(where, ec);
    if (::geteuid() != 0) {
        why_ = "only root can mount a small file system";
    } else if (::mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
        why_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (why_.empty()) {
        ::umount(where_.c_str());
    }
}

bool SmallFileSystem::Resize(const std::string& size) const {
    return why_.empty() &&
           ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT, ("size=" + size).c_str()) == 0;
}
