#include "setup/InstallEngine.h"

#include "core/Utilities.h"
#include "platform/ProgramStart.h"
#include "platform/TextEncoding.h"

#include <fcntl.h>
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
constexpr const char* CompleteCaption = "OK";
constexpr const char* AbortedText = ".  Installation will be aborted.";

constexpr std::size_t StatusLineChars = 60;
constexpr int FullBarWidth = 361;

std::string Fill(std::string text, const std::string& value) {
    return text.replace(text.find("%1"), 2, value);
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
    if (!aborted_) {
        const std::string& name = settings_.copyEntries[k];
        const std::uint16_t mode = settings_.CopyMode(k);
        if (!FileExists(SourceFile(name))) {
            if ((mode & CopyRequired) != 0) {
                AddStatusLine(MissingText + name);
                display_.ShowWarning(MessageOwner::ProgressWindow,
                                     Fill(RequiredMissingText, name) + MayNotFunctionText,
                                     ErrorCaption);
            }
        } else if ((mode & CopyOnlyIfAbsent) == 0 || !FileExists(DestinationFile(name))) {
            AddStatusLine(CopyingText + name);
            const std::optional<std::string> error = CopyInstallFile(
                SourceFile(name), DestinationFile(name), [this] { CountUnitDone(); });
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
    CreateProgramGroup(settings_.groupName, ProgramItems(), conversation, *this);
    display_.ShowWarning(MessageOwner::ProgressWindow, CompleteText, CompleteCaption);
}

std::vector<ProgramItem> InstallEngine::ProgramItems() const {
    std::vector<ProgramItem> items;
    for (std::size_t i = 0; i < settings_.itemFiles.size(); ++i) {
        const std::string description =
            i < settings_.itemDescriptions.size() ? settings_.itemDescriptions[i] : "";
        items.push_back({CutToChars(DestinationFile(settings_.itemFiles[i]), ProgramItemChars),
                         CutToChars(description, ProgramItemChars)});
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
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

std::optional<std::string> CopyInstallFile(const std::string& source,
                                           const std::string& destination,
                                           const std::function<void()>& blockCopied) {
    const std::string copying = "Error copying " + source + " to " + destination;
    const CopyOutcome outcome =
        CopyFileInBlocks(source, destination, InstallBlockSize, blockCopied);
    switch (outcome.failure) {
    case CopyFailure::None:
        break;
    case CopyFailure::OpenSource:
        return copying + ".  Could not find " + source + AbortedText;
    case CopyFailure::CreateTarget:
        return copying + ".  Could not create " + destination + AbortedText;
    case CopyFailure::WriteTarget:
        return copying + "Drive " + destination.substr(0, 1) + ": may be full." + AbortedText;
    case CopyFailure::ReadSource:
        return copying + ".  Could not read " + source + AbortedText;
    }
    // Programs stay programs; a copy from a read-only medium is the user's to change.
    std::error_code ec;
    const fs::perms perms = fs::status(source, ec).permissions();
    if (!ec) {
        fs::permissions(destination, perms | fs::perms::owner_read | fs::perms::owner_write, ec);
    }
    return std::nullopt;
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
