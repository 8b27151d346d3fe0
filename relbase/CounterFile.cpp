/*
 * Keeps one signed 32-bit number in the first four bytes of a file, through a descriptor that Open
 * gets and the destructor closes. Read and Write work at offset 0 without moving the file
 * position, so neither depends on the other's calls once Open has succeeded.
 */
#include "relbase/CounterFile.h"

#include "relbase/LastError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fs = std::filesystem;

namespace relbase {

CounterFile& CounterFile::operator=(CounterFile&& other) noexcept {
    // The descriptor held here before is closed when the other object is destroyed.
    std::swap(fd_, other.fd_);
    std::swap(path_, other.path_);
    return *this;
}

CounterFile::~CounterFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CounterFile::Open(const fs::path& path, bool create) {
    path_ = path;
    // Never through a symbolic link: in a directory others may write, one could point anywhere.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd_ >= 0) {
        return true;
    }
    // Kept at once, since building the message may change errno.
    const int error = errno;
    if (error == ENOENT && !create) {
        return Fail("the key counter file " + path.string() + " does not exist");
    }
    return Fail("cannot open the key counter " + path.string() + ": " + std::strerror(error));
}

std::optional<std::int32_t> CounterFile::Read() const {
    // Zeros stand for bytes the file does not have, so a file just created reads as 0.
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (::pread(fd_, bytes, 4, 0) < 0) {
        Fail("the key counter " + path_.string() + " cannot be read");
        return std::nullopt;
    }
    const std::uint32_t v = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                            (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(v);
}

bool CounterFile::Write(std::int32_t value) const {
    const auto v = static_cast<std::uint32_t>(value);
    // Lowest byte first: 258 is written as 2, 1, 0, 0.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return ::pwrite(fd_, bytes, 4, 0) == 4 ||
           Fail("cannot write the key counter " + path_.string());
}

} // namespace relbase
