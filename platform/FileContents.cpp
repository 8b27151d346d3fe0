/*
 * Reads a file whole through a descriptor, or replaces it through a temporary file that takes over
 * the target's name only at Commit.
 */
#include "platform/FileContents.h"

#include "platform/FileDescriptor.h"
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    // Examined before it is opened (opening a device may do something), and again once open, for
    // a name that changed in between.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return std::nullopt;
    }
    // O_NONBLOCK keeps open from waiting for a writer should the name have become a named pipe
    // since stat; fstat then turns it away.
    const FileDescriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!in || ::fstat(in.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return std::nullopt;
    }
    std::string bytes;
    // The size only guides the allocation: the loop reads until read gives 0, so a file that grew
    // is still read to its end.
    bytes.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        if (got < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes,
                         std::optional<mode_t> mode, std::string* error) {
    FileReplacement out;
    // The first step to fail skips the rest, and out's destructor removes the temporary file.
    if (out.Begin(file, mode) && out.Write(bytes) && out.Commit()) {
        return true;
    }
    if (error != nullptr) {
        *error = out.Error();
    }
    return false;
}
