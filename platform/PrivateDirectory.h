#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A new directory for this user only (mode 0700, as mkdtemp makes it) in the system's temporary
// directory ($TMPDIR, else /tmp), named prefix and six random characters, removed with its
// contents when the object goes.
class PrivateDirectory {
public:
    explicit PrivateDirectory(std::string_view prefix);
    ~PrivateDirectory();
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;

    // Empty when the directory could not be made; Error() then says why.
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};
