#pragma once

// File systems for the tests of writes that fail: a full disk, a directory that cannot be
// written.

#include <filesystem>
#include <string>

// A file system of a few KB for the tests of full disks: a tmpfs mounted for the test's time.
// Only root may mount one; elsewhere the test skips with WhyNot().
class SmallFileSystem {
public:
    // Mounts a tmpfs of size (as mount's size option: "64k") at where, which is made if missing.
    SmallFileSystem(const std::filesystem::path& where, const std::string& size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Why it could not be mounted; empty when it is.
    const std::string& WhyNot() const { return why_; }
    // Gives the mounted file system another size, keeping its files; false when it cannot.
    bool Resize(const std::string& size) const;

private:
    std::filesystem::path where_;
    std::string why_;
};

// A directory the process cannot write (but may read) for the object's lifetime: as root, where
// permissions do not hold, dir bind-mounted read-only onto itself; otherwise its write bits taken.
class UnwritableDir {
public:
    explicit UnwritableDir(const std::filesystem::path& dir);
    ~UnwritableDir();
    UnwritableDir(const UnwritableDir&) = delete;
    UnwritableDir& operator=(const UnwritableDir&) = delete;

    // Why dir could not be made unwritable; empty when it is.
    const std::string& WhyNot() const { return why_; }

private:
    std::filesystem::path dir_;
    std::string why_;
    bool mounted_ = false;
    std::filesystem::perms perms_ = std::filesystem::perms::unknown;
};
