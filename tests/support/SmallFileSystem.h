#pragma once

// A file system of a few KB for the tests of full disks: a tmpfs mounted for the test's time.
// Only root may mount one; elsewhere the test skips with WhyNot().

#include <filesystem>
#include <string>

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
