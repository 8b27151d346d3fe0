#pragma once

// The installation engine: it creates the destination, copies the copy entries one per step
// with a progress count and status lines, runs the self-extracting archives, deletes the listed
// files and has the program group created.

#include "setup/InstallCommands.h"
#include "setup/ProgramGroup.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files are copied in blocks of this size; each started block of a file is one unit.
inline constexpr std::size_t InstallBlockSize = 16384;

// A command line and a description are cut to this many characters.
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
};

// What follows a copy step: the next entry, the finish, or the end after a copy error (the
// error has been shown; both windows close).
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
    // reported and ends the installation.
    AfterEntry CopyNextEntry();
    // Starts the archives in the destination (without waiting), deletes the files to delete,
    // has the group made through conversation (nullptr: no client) and shows the completion
    // message. Does nothing after a copy error.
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

// True when the file can be opened for reading.
bool FileExists(const std::filesystem::path& file);

// Copies source to destination in InstallBlockSize blocks (blockCopied after each), keeping the
// source's time stamp and permissions (the owner may write the copy). The message of a copy
// error, or nothing.
std::optional<std::string> CopyInstallFile(const std::string& source,
                                           const std::string& destination,
                                           const std::function<void()>& blockCopied);

// The progress bar's width in pixels (of 361) and the percentage text, "  50.00%".
int ProgressBarWidth(int done, int total);
std::string ProgressPercentText(int done, int total);
