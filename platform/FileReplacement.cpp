#include "platform/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bytes gathered before they are written.
constexpr std::size_t BlockSize = 1 << 20;
// The longest name a directory entry may have.
constexpr std::size_t NameMax = 255;
// A temporary file's unique part: six of these letters, as mkstemp makes them.
constexpr std::string_view NameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t UniqueLetters = 6;
// Names tried before the directory is taken to refuse new files.
constexpr int CreateAttempts = 100;

// ".NAME.": how the names of the temporary files of target name begin, with NAME cut (at a
// character boundary) so that a whole temporary name stays within NameMax bytes.
std::string TemporaryPrefix(std::string_view name) {
    std::size_t keep = std::min(name.size(), NameMax - 2 - UniqueLetters);
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return "." + std::string(name.substr(0, keep)) + ".";
}

bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
    return entry.size() == prefix.size() + UniqueLetters && entry.starts_with(prefix) &&
           entry.substr(prefix.size()).find_first_not_of(NameLetters) == std::string_view::npos;
}

std::string UniquePart() {
    unsigned char random[UniqueLetters];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        static std::mt19937 fallback(static_cast<unsigned>(::getpid()) ^
                                     static_cast<unsigned>(std::time(nullptr)));
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(fallback());
        }
    }
    std::string part;
    for (unsigned char c : random) {
        part += NameLetters[c % NameLetters.size()];
    }
    return part;
}

// The directory dir ("" for the current one), for the calls relative to it: open for reading
// where it may be read (to list it and flush it), else only as a place.
int OpenDirectory(const fs::path& dir) {
    const char* name = dir.empty() ? "." : dir.c_str();
    const int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    return ::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Removes the temporary files of prefix in dir that writers killed before they finished left
// behind: the process's own, of which no writer holds the lock.
void RemoveStaleTemporaries(int dir, const std::string& prefix) {
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> list(::fdopendir(listed), ::closedir);
    if (!list) {
        ::close(listed);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list.get())) {
        if (IsTemporaryName(entry->d_name, prefix)) {
            names.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : names) {
        const FileDescriptor file(
            ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (!file || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        struct stat named {};
        if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(dir, name.c_str(), 0);
        }
    }
}

// A new temporary file of prefix in dir, locked for as long as it is open, and its name; a
// closed descriptor (errno set) when none can be made.
FileDescriptor CreateTemporary(int dir, const std::string& prefix, std::string& name) {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        name = prefix + UniquePart();
        FileDescriptor file(::openat(dir, name.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file) {
            if (errno == EEXIST) {
                continue;
            }
            return file;
        }
        while (::flock(file.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        // A writer cleaning up after a killed one may have taken the file before it was locked.
        struct stat made {};
        if (::fstat(file.Get(), &made) == 0 && made.st_nlink > 0) {
            return file;
        }
    }
    errno = EEXIST;
    return FileDescriptor();
}

// Writes all of bytes; false (errno set) when the file takes less.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Renames from onto to in dir, failing with EEXIST when to has a name already.
int RenameNoReplace(int dir, const char* from, const char* to) {
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return -1;
    }
    // A file system without the exclusive rename: a second link, which fails when the name is
    // taken, then the temporary name removed.
    if (::linkat(dir, from, dir, to, 0) != 0) {
        return -1;
    }
    ::unlinkat(dir, from, 0);
    return 0;
}

} // namespace

FileReplacement::~FileReplacement() {
    Discard();
}

bool FileReplacement::Fail(int code) {
    return Fail(code, std::strerror(code));
}

bool FileReplacement::Fail(int code, std::string reason) {
    code_ = code;
    error_ = std::move(reason);
    return false;
}

bool FileReplacement::Begin(const fs::path& target, std::optional<mode_t> mode,
                            ExistingFile existing) {
    Discard();
    target_ = target;
    existing_ = existing;
    owner_.reset();
    group_.reset();
    error_.clear();
    code_ = 0;
    name_ = target.filename().string();
    if (name_.empty() || name_ == "." || name_ == "..") {
        return Fail(EISDIR);
    }
    dir_.Reset(OpenDirectory(target.parent_path()));
    if (!dir_) {
        return Fail(errno);
    }
    struct stat old {};
    if (::fstatat(dir_.Get(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (existing == ExistingFile::Keep) {
            return Fail(EEXIST);
        }
        if (!S_ISREG(old.st_mode)) {
            const int code = S_ISLNK(old.st_mode) ? ELOOP : S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return Fail(code, NotRegularFileReason(old.st_mode));
        }
        if (::faccessat(dir_.Get(), name_.c_str(), W_OK, AT_EACCESS) != 0) {
            return Fail(errno);
        }
        mode_ = mode ? *mode : old.st_mode;
        if (old.st_uid != ::geteuid()) {
            owner_ = old.st_uid;
        }
        if (old.st_gid != ::getegid()) {
            group_ = old.st_gid;
        }
    } else if (errno != ENOENT) {
        return Fail(errno);
    } else {
        mode_ = mode ? *mode : 0666 & ~ProcessUmask();
    }
    mode_ &= 07777;
    const std::string prefix = TemporaryPrefix(name_);
    RemoveStaleTemporaries(dir_.Get(), prefix);
    file_ = CreateTemporary(dir_.Get(), prefix, temporary_);
    if (!file_) {
        const int code = errno;
        temporary_.clear();
        return Fail(code);
    }
    return true;
}

bool FileReplacement::WriteOut(std::string_view bytes) {
    if (!file_) {
        return code_ != 0 ? false : Fail(EBADF);
    }
    errno = 0;
    if (WriteAll(file_.Get(), bytes)) {
        return true;
    }
    Fail(errno != 0 ? errno : EIO);
    Discard();
    return false;
}

bool FileReplacement::Flush() {
    const bool written = WriteOut(block_);
    block_.clear();
    return written;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (block_.empty() && bytes.size() >= BlockSize) {
        return WriteOut(bytes);
    }
    block_ += bytes;
    return block_.size() < BlockSize || Flush();
}

int FileReplacement::Descriptor() {
    return Flush() ? file_.Get() : -1;
}

bool FileReplacement::Commit() {
    if (!Flush()) {
        return false;
    }
    const int fd = file_.Get();
    // Only a member may give a file to another group, and only root to another user: the group
    // and the owner are kept where the process may keep them, each on its own.
    if (group_) {
        [[maybe_unused]] const int given = ::fchown(fd, static_cast<uid_t>(-1), *group_);
    }
    if (owner_) {
        [[maybe_unused]] const int given = ::fchown(fd, *owner_, static_cast<gid_t>(-1));
    }
    int code = 0;
    if (::fchmod(fd, mode_) != 0) {
        // A file system with modes of its own (FAT) may refuse: accepted when what it gives
        // allows no more than asked.
        code = errno;
        struct stat made {};
        if (::fstat(fd, &made) == 0 && (made.st_mode & 07777 & ~mode_) == 0) {
            code = 0;
        }
    }
    if (code == 0 && ::fsync(fd) != 0) {
        code = errno;
    }
    if (code == 0) {
        const int renamed =
            existing_ == ExistingFile::Replace
                ? ::renameat(dir_.Get(), temporary_.c_str(), dir_.Get(), name_.c_str())
                : RenameNoReplace(dir_.Get(), temporary_.c_str(), name_.c_str());
        if (renamed != 0) {
            code = errno;
        }
    }
    if (code != 0) {
        Fail(code);
        Discard();
        return false;
    }
    temporary_.clear();
    file_.Reset();
    // The rename lasts through a power cut once the directory is on disk. The file is in place
    // by now whatever this says (some file systems cannot flush a directory).
    ::fsync(dir_.Get());
    dir_.Reset();
    return true;
}

void FileReplacement::Discard() {
    if (!temporary_.empty() && dir_) {
        ::unlinkat(dir_.Get(), temporary_.c_str(), 0);
    }
    temporary_.clear();
    block_.clear();
    file_.Reset();
    dir_.Reset();
}

bool CanCreateFileIn(const fs::path& dir, std::string_view name) {
    const FileDescriptor place(OpenDirectory(dir));
    if (!place) {
        return false;
    }
    const std::string prefix = TemporaryPrefix(name);
    RemoveStaleTemporaries(place.Get(), prefix);
    std::string made;
    const FileDescriptor file = CreateTemporary(place.Get(), prefix, made);
    if (!file) {
        return false;
    }
    ::unlinkat(place.Get(), made.c_str(), 0);
    return true;
}

mode_t ProcessUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
        }
    }
    // Without /proc: the umask can only be read by setting it.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string NotRegularFileReason(mode_t type) {
    if (S_ISDIR(type)) {
        return std::strerror(EISDIR);
    }
    if (S_ISLNK(type)) {
        return "Is a symbolic link";
    }
    if (S_ISFIFO(type)) {
        return "Is a named pipe";
    }
    if (S_ISSOCK(type)) {
        return "Is a socket";
    }
    if (S_ISCHR(type) || S_ISBLK(type)) {
        return "Is a device";
    }
    return "Not a regular file";
}
