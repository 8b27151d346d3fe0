// SETUP.INF: a refused file says why; the settings read from any file keep the tables within
// their capacities, name only plain files to copy, unpack, remove and start, unpack only archives
// that are also copied (in the same order), keep every text within its size, and have a source.

#include "fuzz/FuzzCheck.h"
#include "platform/TextEncoding.h"
#include "setup/InstallCommands.h"
#include "tests/support/Files.h"

#include <cstdlib>

namespace {

void CheckSettings(const InstallSettings& s) {
    FuzzCheck(s.itemFiles.size() <= MaxProgramItems &&
                  s.itemDescriptions.size() <= MaxProgramItems &&
                  s.copyEntries.size() <= MaxCopyEntries && s.copyModes.size() <= MaxCopyEntries &&
                  s.deleteFiles.size() <= MaxDeleteFiles && s.archives.size() <= MaxArchives,
              "the tables stay within their capacities");
    for (const auto* names : {&s.copyEntries, &s.deleteFiles, &s.archives, &s.itemFiles}) {
        for (const std::string& name : *names) {
            FuzzCheck(IsPlainFileName(name) && CountChars(name) <= 13,
                      "a file to copy, unpack, remove or start has a plain name");
        }
    }
    std::size_t archive = 0;
    for (const std::string& entry : s.copyEntries) {
        archive += archive < s.archives.size() && s.archives[archive] == entry ? 1 : 0;
    }
    FuzzCheck(archive == s.archives.size(), "every archive is also copied, in order");
    for (std::size_t i = 0; i < s.copyModes.size(); ++i) {
        FuzzCheck((s.CopyMode(i) & ~(CopyOnlyIfAbsent | CopyRequired)) == 0,
                  "a copy mode has only its two bits");
    }
    FuzzCheck(s.CopyMode(s.copyModes.size()) == 0, "no mode beyond the last COPYMODE");
    for (const std::string* text : {&s.programName, &s.groupFile, &s.source}) {
        FuzzCheck(IsValidUtf8(*text) && CountChars(*text) <= 255,
                  "a text is at most 255 characters");
    }
    // A leading "~/" of the destination stands for the home directory.
    const char* home = std::getenv("HOME");
    const std::size_t homeChars = home != nullptr ? CountChars(home) : 0;
    FuzzCheck(IsValidUtf8(s.destination) && CountChars(s.destination) <= 255 + homeChars,
              "the destination is at most 255 characters beyond the home directory");
    for (const std::string* text : {&s.groupName, &s.firstProgram}) {
        FuzzCheck(IsValidUtf8(*text) && CountChars(*text) <= 40, "a name is at most 40 characters");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDir dir;
    const std::filesystem::path file = dir.Write(CommandFileName, FuzzText(data, size));
    InstallSettings settings;
    const auto error = ReadInstallCommands(file, dir.Path(), settings);
    if (error) {
        FuzzCheckReason(*error, "ReadInstallCommands");
    }
    CheckSettings(settings);
    const bool anyCommand = !settings.programName.empty() || !settings.copyEntries.empty() ||
                            !settings.itemFiles.empty() || !settings.deleteFiles.empty();
    FuzzCheck(!anyCommand || !settings.source.empty(), "the settings have a source");
    return 0;
}
