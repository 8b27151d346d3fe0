#include "setup/InstallCommands.h"

#include "core/Utilities.h"
#include "platform/FileContents.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// --- Texts and capacities --------------------------------------------------------------------

constexpr const char* NotFoundText = "Installation Command File could not be found.";
constexpr const char* MissingEqualsText = "Error in Installation Command File: Line missing \"=\".";
constexpr const char* InvalidCommandText = "Error in Installation Command File: Invalid command.";
constexpr const char* InvalidNameText = "Error in Installation Command File: Invalid file name.";
constexpr const char* TableFullText = "Error in Installation Command File: Too many entries.";

constexpr std::size_t LineChars = 255;
constexpr std::size_t CommandChars = 20;
constexpr std::size_t LongChars = 255;
constexpr std::size_t GroupChars = 40;
constexpr std::size_t FileNameChars = 13;

enum class Command {
    ProgName,
    GroupName,
    GroupFile,
    FirstExe,
    FileName,
    FileDesc,
    CopyFile,
    CopyMode,
    Dest,
    Source,
    DelFile,
    SelfExt,
    TestFile,
    NoQvs,
};

struct CommandName {
    const char* name;
    Command command;
};

constexpr CommandName Commands[] = {
    {"PROGNAME", Command::ProgName},   {"GROUPNAME", Command::GroupName},
    {"GROUPFILE", Command::GroupFile}, {"FIRSTEXE", Command::FirstExe},
    {"FILENAME", Command::FileName},   {"FILEDESC", Command::FileDesc},
    {"COPYFILE", Command::CopyFile},   {"COPYMODE", Command::CopyMode},
    {"DEST", Command::Dest},           {"SOURCE", Command::Source},
    {"DELFILE", Command::DelFile},     {"SELFEXT", Command::SelfExt},
    {"TESTFILE", Command::TestFile},   {"NOQVS", Command::NoQvs},
};

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Adds value to table unless it is full; false when it is.
bool Append(std::vector<std::string>& table, std::size_t capacity, std::string value) {
    if (table.size() >= capacity) {
        return false;
    }
    table.push_back(std::move(value));
    return true;
}

std::uint16_t ParseCopyMode(std::string_view value) {
    const std::string upper = UpperCase(std::string(value));
    std::uint16_t mode = 0;
    if (upper.find("NOTEXIST") != std::string::npos) {
        mode |= CopyOnlyIfAbsent;
    }
    if (upper.find("REQUIRED") != std::string::npos) {
        mode |= CopyRequired;
    }
    return mode;
}

// path with a leading "~/" standing for $HOME (unchanged when HOME is not set).
std::string InHome(std::string path) {
    const char* home = std::getenv("HOME");
    if (path.starts_with("~/") && home != nullptr && *home != '\0') {
        path.replace(0, 1, home);
    }
    return path;
}

// Applies one command; the error text when the line is refused.
std::optional<std::string> Apply(Command command, const std::string& value, InstallSettings& s) {
    const std::string fileName = CutToChars(value, FileNameChars);
    const bool namesFile = command == Command::CopyFile || command == Command::SelfExt ||
                           command == Command::DelFile || command == Command::FileName;
    if (namesFile && !IsPlainFileName(fileName)) {
        return InvalidNameText;
    }
    bool stored = true;
    switch (command) {
    case Command::ProgName:
        s.programName = CutToChars(value, LongChars);
        break;
    case Command::GroupName:
        s.groupName = CutToChars(value, GroupChars);
        break;
    case Command::GroupFile:
        s.groupFile = CutToChars(value, LongChars);
        break;
    case Command::FirstExe:
        s.firstProgram = CutToChars(value, GroupChars);
        break;
    case Command::FileName:
        stored = Append(s.itemFiles, MaxProgramItems, fileName);
        break;
    case Command::FileDesc:
        stored = Append(s.itemDescriptions, MaxProgramItems, CutToChars(value, LongChars));
        break;
    case Command::CopyFile:
        stored = Append(s.copyEntries, MaxCopyEntries, fileName);
        break;
    case Command::CopyMode:
        stored = s.copyModes.size() < MaxCopyEntries;
        if (stored) {
            s.copyModes.push_back(ParseCopyMode(value));
        }
        break;
    case Command::Dest:
        s.destination = InHome(CutToChars(value, LongChars));
        break;
    case Command::Source:
        s.source = CutToChars(value, LongChars);
        break;
    case Command::DelFile:
        stored = Append(s.deleteFiles, MaxDeleteFiles, fileName);
        break;
    case Command::SelfExt:
        // The archive is also the next copy entry: copied first, then run.
        stored = s.archives.size() < MaxArchives && s.copyEntries.size() < MaxCopyEntries;
        if (stored) {
            s.archives.push_back(fileName);
            s.copyEntries.push_back(fileName);
        }
        break;
    case Command::TestFile:
        s.testFile = fileName;
        break;
    case Command::NoQvs:
        s.branding = false;
        break;
    }
    if (!stored) {
        return TableFullText;
    }
    return std::nullopt;
}

std::optional<std::string> HandleLine(std::string_view line, InstallSettings& s) {
    if (line.front() == '[') {
        return std::nullopt;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return MissingEqualsText;
    }
    const std::string name =
        UpperCase(CutToChars(TrimBlanks(line.substr(0, equals)), CommandChars));
    const std::string value = TrimBlanks(line.substr(equals + 1));
    const auto known = std::find_if(std::begin(Commands), std::end(Commands),
                                    [&](const CommandName& c) { return name == c.name; });
    if (known == std::end(Commands)) {
        return InvalidCommandText;
    }
    return Apply(known->command, value, s);
}

} // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::uint16_t InstallSettings::CopyMode(std::size_t index) const {
    return index < copyModes.size() ? copyModes[index] : 0;
}

std::optional<std::string> ReadInstallCommands(const std::filesystem::path& commandFile,
                                               const std::filesystem::path& setupDir,
                                               InstallSettings& settings) {
    settings = InstallSettings();
    const std::optional<std::string> bytes = ReadWholeFile(commandFile);
    if (!bytes) {
        const std::filesystem::path dir = commandFile.parent_path();
        return std::string(NotFoundText) + "\n" + (dir.empty() ? "." : dir.string());
    }
    const std::string text = DecodeText(*bytes);
    for (std::string_view raw : TextLines(text)) {
        const std::string line = TrimBlanks(CutToChars(raw, LineChars));
        if (line.empty()) {
            continue;
        }
        if (std::optional<std::string> error = HandleLine(line, settings)) {
            return error;
        }
        if (line.front() != '[' && settings.source.empty()) {
            settings.source = setupDir.string();
        }
    }
    return std::nullopt;
}
