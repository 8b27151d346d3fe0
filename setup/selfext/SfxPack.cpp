// sfxpack EXTRACTOR OUTPUT FILE...: makes the self-extracting archive OUTPUT of the files.

#include "platform/ProgramVersion.h"
#include "setup/selfext/SfxArchive.h"

#include <cstdio>

namespace {
constexpr const char* UsageText =
    "usage: sfxpack EXTRACTOR OUTPUT FILE...\n"
    "Makes the self-extracting archive OUTPUT: the extractor program EXTRACTOR (selfext) with\n"
    "the FILEs appended, which it unpacks into the directory it is started in.\n"
    "Exit codes: 0 made; 1 the archive could not be made; 2 bad arguments.\n";
} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, "sfxpack", UsageText)) {
        return *answered;
    }
    // argc counts the program's own name too, so 4 means extractor, output and at least one file.
    if (argc < 4) {
        std::fputs(UsageText, stderr);
        return 2;
    }
    // Everything from the fourth argument on is a file to pack; the range constructor turns each C
    // string into a path, in the order given on the command line.
    std::vector<std::filesystem::path> files(argv + 3, argv + argc);
    if (!WriteSfxArchive(argv[1], argv[2], files)) {
        std::fprintf(stderr, "sfxpack: %s could not be made\n", argv[2]);
        return 1;
    }
    return 0;
}
