#include "setup/InstallEngine.h"

#include "core/Utilities.h"
#include "platform/FileReplacement.h"
#include "platform/ProgramStart.h"
#include "platform/TextEncoding.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// --- Texts ---------------------------------------------------------------------------------

constexpr const char* CopyingText = "Copying ";
constexpr const char* MissingText = "***Missing ";
constexpr const char* ExtractingText = "Extracting from ";
constexpr const char* DeletingText = "Deleting ";
constexpr const char* RequiredMissingText = "Required file \"%1\" is missing.";
constexpr const char* MayNotFunctionText = "  Program may not function properly.";
constexpr const char* ErrorCaption = "Error";
constexpr const char* CompleteText = "Installation Complete.";
constexpr const char* NoMenuEntryText = "  No menu entry could be made.";
constexpr const char* GroupNotMadeText = "Program group \"%1\" could not be created.";
constexpr const char* ItemNotAddedText = "Program \"%1\" could not be added to the program group.";
constexpr const char* CompleteCaption = "OK";
constexpr const char* AbortedText = ".  Installation will be aborted.";

constexpr std::size_t StatusLineChars = 60;
constexpr int FullBarWidth = 361;

std::string Fill(std::string text, const std::string& value) {
    return text.replace(text.find("%1"), 2, value);
}

// Something other than a regular file has the name: a copy error when it is to be copied, not a
// missing file.
bool HoldsOtherThanFile(const fs::path& file) {
    struct stat named {};
    return ::stat(file.c_str(), &named) == 0 && !S_ISREG(named.st_mode);
}

int BlocksOf(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        return 0;
    }
    return static_cast<int>((size + InstallBlockSize - 1) / InstallBlockSize);
}

} // namespace

InstallEngine::InstallEngine(const InstallSettings& settings, InstallDisplay& display)
    : settings_(settings), display_(display) {}

std::string InstallEngine::SourceFile(const std::string& name) const {
    return settings_.source + "/" + name;
}

std::string InstallEngine::DestinationFile(const std::string& name) const {
    return settings_.destination + "/" + name;
}

void InstallEngine::CountInstallUnits() {
    totalUnits_ = 0;
    for (std::size_t i = 0; i < settings_.copyEntries.size(); ++i) {
        const std::string& name = settings_.copyEntries[i];
        const bool onlyIfAbsent = (settings_.CopyMode(i) & CopyOnlyIfAbsent) != 0;
        if (FileExists(SourceFile(name)) && !(onlyIfAbsent && FileExists(DestinationFile(name)))) {
            totalUnits_ += BlocksOf(SourceFile(name));
        }
    }
    totalUnits_ += 1 + static_cast<int>(settings_.itemFiles.size()) +
                   static_cast<int>(settings_.archives.size());
    for (const std::string& name : settings_.deleteFiles) {
        if (FileExists(DestinationFile(name))) {
            ++totalUnits_;
        }
    }
}

AfterEntry InstallEngine::CopyNextEntry() {
    const std::size_t count = settings_.copyEntries.size();
    if (copyIndex_ >= count) {
        return AfterEntry::Finish;
    }
    const std::size_t k = copyIndex_++;
    if (!aborted_ && display_.StopRequested()) {
        aborted_ = true;
        return AfterEntry::Abort;
    }
    if (!aborted_) {
        const std::string& name = settings_.copyEntries[k];
        const std::uint16_t mode = settings_.CopyMode(k);
        if (!FileExists(SourceFile(name)) && !HoldsOtherThanFile(SourceFile(name))) {
            if ((mode & CopyRequired) != 0) {
                AddStatusLine(MissingText + name);
                display_.ShowWarning(MessageOwner::ProgressWindow,
                                     Fill(RequiredMissingText, name) + MayNotFunctionText,
                                     ErrorCaption);
            }
        } else if ((mode & CopyOnlyIfAbsent) == 0 || !FileExists(DestinationFile(name))) {
            AddStatusLine(CopyingText + name);
            const std::optional<std::string> error =
                CopyInstallFile(SourceFile(name), DestinationFile(name), [this] {
                    CountUnitDone();
                    return !display_.StopRequested();
                });
            if (display_.StopRequested()) {
                aborted_ = true;
                return AfterEntry::Abort;
            }
            if (error) {
                display_.ShowWarning(MessageOwner::MainWindow, *error, ErrorCaption);
                aborted_ = true;
                return AfterEntry::Abort;
            }
        }
    }
    return copyIndex_ >= count ? AfterEntry::Finish : AfterEntry::NextEntry;
}

void InstallEngine::FinishInstallation(GroupConversation* conversation) {
    if (aborted_) {
        return;
    }
    for (const std::string& name : settings_.archives) {
        std::error_code ec;
        const fs::path remembered = fs::current_path(ec);
        fs::current_path(settings_.destination.empty() ? "/" : settings_.destination, ec);
        AddStatusLine(ExtractingText + name);
        StartProgram(DestinationFile(name));
        CountUnitDone();
        fs::current_path(remembered, ec);
    }
    for (const std::string& name : settings_.deleteFiles) {
        std::error_code ec;
        if (FileExists(DestinationFile(name)) && fs::remove(DestinationFile(name), ec)) {
            AddStatusLine(DeletingText + name);
            CountUnitDone();
        }
    }
    const std::vector<ProgramItem> items = ProgramItems();
    const GroupResult group = CreateProgramGroup(settings_.groupName, items, conversation, *this);
    if (display_.StopRequested()) {
        return;
    }
    const bool refused = group.outcome == GroupRefused || group.outcome == GroupItemRefused ||
                         group.outcome == GroupCommandUnsendable;
    if (refused && !group.groupMade) {
        display_.ShowWarning(MessageOwner::ProgressWindow,
                             Fill(GroupNotMadeText, settings_.groupName), ErrorCaption);
    } else if (refused) {
        const ProgramItem& item = items[group.itemsAdded];
        const std::string name = item.description.empty()
                                     ? fs::path(item.commandLine).filename().string()
                                     : item.description;
        display_.ShowWarning(MessageOwner::ProgressWindow, Fill(ItemNotAddedText, name),
                             ErrorCaption);
    }
    const bool noEntry = !settings_.groupName.empty() &&
                         (!group.groupMade || (!items.empty() && group.itemsAdded == 0));
    display_.ShowWarning(MessageOwner::ProgressWindow,
                         std::string(CompleteText) + (noEntry ? NoMenuEntryText : ""),
                         CompleteCaption);
}

std::vector<ProgramItem> InstallEngine::ProgramItems() const {
    std::vector<ProgramItem> items;
    for (std::size_t i = 0; i < settings_.itemFiles.size(); ++i) {
        const std::string description =
            i < settings_.itemDescriptions.size() ? settings_.itemDescriptions[i] : "";
        items.push_back(
            {DestinationFile(settings_.itemFiles[i]), CutToChars(description, ProgramItemChars)});
    }
    return items;
}

void InstallEngine::AddStatusLine(std::string_view text) {
    statusLines_.push_back(CutToChars(text, StatusLineChars));
    display_.ShowStatusLine(statusLines_.size() - 1);
}

void InstallEngine::CountUnitDone() {
    ++doneUnits_;
    display_.ShowProgress();
}

void CreateDestinationPath(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
}

bool FileExists(const fs::path& file) {
    struct stat named {};
    return ::stat(file.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
           ::access(file.c_str(), R_OK) == 0;
}

mode_t InstalledFileMode(mode_t medium) {
    mode_t mode = (medium & 0777 & ~ProcessUmask()) | S_IRUSR | S_IWUSR;
    if ((medium & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
        mode |= S_IXUSR;
    }
    return mode;
}

std::optional<std::string> CopyInstallFile(const std::string& source,
                                           const std::string& destination,
                                           const BlockCopied& blockCopied) {
    struct stat medium {};
    std::optional<mode_t> mode;
    if (::stat(source.c_str(), &medium) == 0) {
        mode = InstalledFileMode(medium.st_mode);
    }
    const CopyOutcome outcome = CopyFileInBlocks(source, destination, InstallBlockSize, blockCopied,
                                                 CopyTarget::Replace, mode);
    const std::string copying = "Error copying " + source + " to " + destination;
    switch (outcome.failure) {
    case CopyFailure::None:
    case CopyFailure::Stopped:
        return std::nullopt;
    case CopyFailure::OpenSource:
        return copying + ".  Could not find " + source + AbortedText;
    case CopyFailure::CreateTarget:
        return copying + ".  Could not create " + destination + AbortedText;
    case CopyFailure::WriteTarget:
        return copying + "Drive " + destination.substr(0, 1) + ": may be full." + AbortedText;
    case CopyFailure::ReadSource:
        break;
    }
    return copying + ".  Could not read " + source + AbortedText;
}

int ProgressBarWidth(int done, int total) {
    if (total <= 0) {
        return FullBarWidth;
    }
    return FullBarWidth * std::min(done, total) / total;
}

std::string ProgressPercentText(int done, int total) {
    const double percent =
        total <= 0 ? 100.0 : 100.0 * static_cast<double>(std::min(done, total)) / total;
    return FormatNumber(percent, 5, 2) + "%";
}
