#pragma once

// The installation engine: it creates the destination, copies the copy entries one per step
// with a progress count and status lines, runs the self-extracting archives, deletes the listed
// files and has the program group created.

#include "core/Utilities.h"
#include "setup/InstallCommands.h"
#include "setup/ProgramGroup.h"

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files are copied in blocks of this size; each started block of a file is one unit.
inline constexpr std::size_t InstallBlockSize = 16384;

// A program item's description is cut to this many characters (its command line, the path of
// the program, never is).
inline constexpr std::size_t ProgramItemChars = 100;

enum class MessageOwner { MainWindow, ProgressWindow };

// What the engine shows: the windows implement it.
class InstallDisplay {
public:
    virtual ~InstallDisplay() = default;
    // Status line index (from 0) was added.
    virtual void ShowStatusLine(std::size_t index) = 0;
    // The units done changed.
    virtual void ShowProgress() = 0;
    // A box with the exclamation beep and icon and OK.
    virtual void ShowWarning(MessageOwner owner, const std::string& text,
                             const std::string& caption) = 0;
    // True once the installation is to stop (a termination signal): the copy of the current file
    // stops at its next block, its temporary copy is removed, and nothing more is done.
    virtual bool StopRequested() const { return false; }
};

// What follows a copy step: the next entry, the finish, or the end after a copy error (the
// error has been shown; both windows close) or a stop.
enum class AfterEntry { NextEntry, Finish, Abort };

class InstallEngine : public GroupProgress {
public:
    // settings holds the checked source and destination, without a trailing "/".
    InstallEngine(const InstallSettings& settings, InstallDisplay& display);

    // The total units: every block of the files that will be copied, the group, each item,
    // each archive and each file to delete that is there now.
    void CountInstallUnits();
    // Handles the next copy entry: a missing REQUIRED file is reported and the installation
    // goes on; a NOTEXIST file already in the destination is left as it is; a copy error is
    // reported and ends the installation; a stop ends it without a word.
    AfterEntry CopyNextEntry();
    // Starts the archives in the destination (without waiting), deletes the files to delete,
    // has the group made through conversation (nullptr: no client), names the group or item the
    // service did not take, and shows the completion message, which says so when no menu entry
    // could be made. Does nothing after a copy error or a stop.
    void FinishInstallation(GroupConversation* conversation);

    void AddStatusLine(std::string_view text) override;
    void CountUnitDone() override;

    const std::vector<std::string>& StatusLines() const { return statusLines_; }
    int TotalUnits() const { return totalUnits_; }
    int DoneUnits() const { return doneUnits_; }
    bool Aborted() const { return aborted_; }
    // The items of the program group: the destination and FILENAME, with FILEDESC.
    std::vector<ProgramItem> ProgramItems() const;

private:
    std::string SourceFile(const std::string& name) const;
    std::string DestinationFile(const std::string& name) const;

    const InstallSettings& settings_;
    InstallDisplay& display_;
    std::vector<std::string> statusLines_;
    std::size_t copyIndex_ = 0;
    int totalUnits_ = 0;
    int doneUnits_ = 0;
    bool aborted_ = false;
};

// Creates every missing directory along path; failures show later, as copy errors.
void CreateDestinationPath(const std::string& path);

// True when a regular file that may be read is there (links followed). The name is examined, not
// opened, so that a named pipe never holds the installation up.
bool FileExists(const std::filesystem::path& file);

// The permission bits of the installed copy of a file of mode medium: the medium's bits less the
// process's umask, without set-user-ID, set-group-ID and sticky bits; the owner may read and
// write the copy, and run it when the medium's file could be run.
mode_t InstalledFileMode(mode_t medium);

// Copies source to destination in InstallBlockSize blocks (blockCopied after each; its false
// stops the copy), keeping the source's time stamp, with InstalledFileMode. The copy is made
// under a temporary name in the destination's directory and renamed onto destination once whole:
// a name there that is a symbolic link or not a regular file is never written through, it is a
// copy error. The message of a copy error, or nothing (the copy is done, or it was stopped and
// destination is as it was).
std::optional<std::string> CopyInstallFile(const std::string& source,
                                           const std::string& destination,
                                           const BlockCopied& blockCopied);

// The progress bar's width in pixels (of 361) and the percentage text, "  50.00%".
int ProgressBarWidth(int done, int total);
std::string ProgressPercentText(int done, int total);
