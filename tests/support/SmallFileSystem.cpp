/*
 * Makes writes fail for a test, by mounting a tmpfs of limited size or by making a directory
 * unwritable, and undoes this in the destructors. The constructors leave a reason in why_ when the
 * setup fails. The destructors go by the recorded state, so that they undo only what was done.
 */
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
    // A filled why_ means that nothing was mounted here, so there is nothing to remount.
    return why_.empty() &&
           ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT, ("size=" + size).c_str()) == 0;
}

UnwritableDir::UnwritableDir(const std::filesystem::path& dir) : dir_(dir) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        std::error_code ec;
        // The permissions are read before the write bits go, because the destructor puts back
        // exactly these.
        perms_ = fs::status(dir, ec).permissions();
        fs::permissions(dir,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
        if (ec) {
            why_ = "cannot take the write bits of " + dir.string() + ": " + ec.message();
            // The value unknown tells the destructor that there are no permissions to restore.
            perms_ = fs::perms::unknown;
        }
        return;
    }
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = std::string("cannot bind-mount a directory: ") + std::strerror(errno);
        return;
    }
    // Set before the second mount call: if that one fails, the bind mount already exists and must
    // still be unmounted.
    mounted_ = true;
    // Linux ignores MS_RDONLY in the call that creates a bind mount, so it takes this remount to
    // make it read-only.
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        why_ = std::string("cannot make a mount read-only: ") + std::strerror(errno);
    }
}

UnwritableDir::~UnwritableDir() {
    // MNT_DETACH takes the mount out of the tree even while something in it is still open.
    if (mounted_) {
        ::umount2(dir_.c_str(), MNT_DETACH);
    } else if (perms_ != std::filesystem::perms::unknown) {
        std::error_code ec;
        std::filesystem::permissions(dir_, perms_, ec);
    }
}
