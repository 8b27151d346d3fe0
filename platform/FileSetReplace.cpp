#include "platform/FileSetReplace.h"

#include "platform/FileContents.h"
#include "platform/FileDescriptor.h"
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* StagingName = "REPLACE.NEW";
// Lines "put NAME" (from the staging directory) and "remove NAME", removals first.
constexpr const char* JournalName = "REPLACE.JNL";
constexpr std::string_view PutWord = "put ";
constexpr std::string_view RemoveWord = "remove ";

// The file-system root is held as the empty text.
fs::path DirOf(const fs::path& dir) {
    return dir.empty() ? fs::path("/") : dir;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\n\r") == std::string::npos;
}

// The directory's entries reach the disk: the renames and removals made in it last.
void SyncDirectory(const fs::path& dir) {
    const FileDescriptor fd(::open(DirOf(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        ::fsync(fd.Get());
    }
}

struct Journal {
    std::vector<std::string> puts;
    std::vector<std::string> removals;
};

std::optional<Journal> ReadJournal(const fs::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        return std::nullopt;
    }
    Journal journal;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(PutWord) && IsPlainName(line.substr(PutWord.size()))) {
            journal.puts.push_back(line.substr(PutWord.size()));
        } else if (line.starts_with(RemoveWord) && IsPlainName(line.substr(RemoveWord.size()))) {
            journal.removals.push_back(line.substr(RemoveWord.size()));
        } else {
            return std::nullopt;
        }
    }
    return journal;
}

// Carries out a written journal; each step can be taken again, so an interrupted run is
// completed by the next. The journal goes only when every step was taken; false with the reason
// of the first that failed.
bool Apply(const fs::path& dir, const Journal& journal, std::string& error) {
    const fs::path staging = StagingDirectory(dir);
    auto failed = [&](const std::string& name, const std::error_code& ec) {
        if (error.empty()) {
            error = name + ": " + ec.message();
        }
    };
    std::error_code ec;
    for (const std::string& name : journal.removals) {
        if (!fs::remove(DirOf(dir) / name, ec) && ec) {
            failed(name, ec);
        }
    }
    for (const std::string& name : journal.puts) {
        if (fs::exists(staging / name, ec)) {
            fs::rename(staging / name, DirOf(dir) / name, ec);
            if (ec) {
                failed(name, ec);
            }
        }
    }
    SyncDirectory(dir);
    if (!error.empty()) {
        return false;
    }
    fs::remove(DirOf(dir) / JournalName, ec);
    SyncDirectory(dir);
    fs::remove_all(staging, ec);
    return true;
}

} // namespace

fs::path StagingDirectory(const fs::path& dir) {
    return DirOf(dir) / StagingName;
}

bool BeginStaging(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::remove_all(StagingDirectory(dir), ec);
    if (!fs::create_directory(StagingDirectory(dir), ec)) {
        error = ec ? ec.message() : "it exists";
        return false;
    }
    return true;
}

bool ReplaceFilesFromStaging(const fs::path& dir, const std::vector<std::string>& names,
                             std::string& error) {
    const fs::path staging = StagingDirectory(dir);
    Journal steps;
    std::string text;
    for (const std::string& name : names) {
        if (!IsPlainName(name)) {
            error = "\"" + name + "\" is no plain file name";
            return false;
        }
        std::error_code ec;
        if (fs::is_regular_file(staging / name, ec)) {
            steps.puts.push_back(name);
        } else {
            steps.removals.push_back(name);
            text += std::string(RemoveWord) + name + "\n";
        }
    }
    for (const std::string& name : steps.puts) {
        text += std::string(PutWord) + name + "\n";
    }
    SyncDirectory(staging);
    FileReplacement journal;
    if (!journal.Begin(DirOf(dir) / JournalName) || !journal.Write(text) || !journal.Commit()) {
        error = journal.Error();
        return false;
    }
    return Apply(dir, steps, error);
}

void FinishReplacingFiles(const fs::path& dir) {
    std::error_code ec;
    if (const std::optional<Journal> journal = ReadJournal(DirOf(dir) / JournalName)) {
        std::string error;
        Apply(dir, *journal, error);
        return;
    }
    // The journal is written whole or not at all: one that does not read is none of ours.
    fs::remove(DirOf(dir) / JournalName, ec);
    if (fs::exists(StagingDirectory(dir), ec)) {
        DiscardStaging(dir);
    }
}

void DiscardStaging(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(StagingDirectory(dir), ec);
}
