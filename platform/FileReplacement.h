#pragma once

// The one way the programs make or replace a file. The bytes go to a new temporary file in the
// target's own directory, created under a fresh name (as mkstemp makes one) with O_CREAT | O_EXCL |
// O_NOFOLLOW; it is flushed to disk, given its mode and renamed onto the target's name, and the
// directory is flushed after the rename. So a crash, a kill or a full disk leaves the old file or
// the new one, never a torn one, and a name that another user could have planted (in a directory
// others may write) is never opened for writing: a target that is a symbolic link, or anything but
// a regular file, is refused and stays as it is.
//
// The temporary file is named ".NAME.XXXXXX" after the target NAME. A replacement that is not
// committed removes it; one that a kill cut short leaves it behind, and the next replacement of the
// same target removes it (a writer holds a lock on its temporary file while it works, so only the
// files of writers that are gone are taken).

#include "platform/FileDescriptor.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What a replacement does with a file that already has the target's name.
enum class ExistingFile {
    Replace, // replaces a regular file (that the process may write)
    Keep,    // fails with EEXIST, whatever has the name: the target must be a new file
};

class FileReplacement {
public:
    FileReplacement() = default;
    // Removes the temporary file unless the replacement was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Checks the target and makes the temporary file. The target's name must be free or a regular
    // file the process may write (a read-only file keeps its content); a symbolic link, a
    // directory, a named pipe or a device is refused. mode: the permission bits of the new file,
    // exactly; without it, those of the file replaced, or for a new file 0666 less the umask. A
    // replaced file keeps its owner and group where the process may give them.
    bool Begin(const std::filesystem::path& target, std::optional<mode_t> mode = std::nullopt,
               ExistingFile existing = ExistingFile::Replace);
    // Appends bytes (gathered in large blocks); false when the file cannot take them (the
    // temporary file is then removed at once, and Commit fails).
    bool Write(std::string_view bytes);
    // The temporary file's descriptor, for writing to it directly (a copy), after the bytes that
    // Write gathered; -1 when they cannot be written.
    int Descriptor();
    // Writes what is left, flushes the file, gives it its mode and puts it in the target's place.
    // False when any step fails: the target is then as it was.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const std::filesystem::path& Target() const { return target_; }
    // Why the last step failed, in the system's words ("No space left on device", "Is a symbolic
    // link"), and its errno code (ELOOP for a symbolic link, EISDIR for a directory, EINVAL for
    // another file that is not a regular one).
    const std::string& Error() const { return error_; }
    int ErrorCode() const { return code_; }

private:
    bool Fail(int code);
    bool Fail(int code, std::string reason);
    bool WriteOut(std::string_view bytes);
    bool Flush();

    std::filesystem::path target_;
    std::string name_;      // the target's name in its directory
    std::string temporary_; // the temporary file's name there
    FileDescriptor dir_;
    FileDescriptor file_;
    ExistingFile existing_ = ExistingFile::Replace;
    mode_t mode_ = 0;
    std::optional<uid_t> owner_;
    std::optional<gid_t> group_;
    std::string block_;
    std::string error_;
    int code_ = 0;
};

// True when a new file can be made in dir: a temporary file named after name is made there and
// removed at once. Nothing that already has a name in dir is touched.
bool CanCreateFileIn(const std::filesystem::path& dir, std::string_view name);

// The process's umask, read without changing it.
mode_t ProcessUmask();

// Why a file of this type (st_mode) is not a regular file, in the system's words: "Is a
// directory", "Is a symbolic link", "Is a named pipe", "Is a socket", "Is a device".
std::string NotRegularFileReason(mode_t type);
