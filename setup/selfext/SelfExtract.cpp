// The extractor of a self-extracting archive: it unpacks the payload appended to its own
// program file into the directory it is started in. SETUP starts it without arguments.

#include "platform/ProgramVersion.h"
#include "setup/selfext/SfxArchive.h"

#include <cstdio>
#include <system_error>

namespace {
constexpr const char* UsageText =
    "usage: selfext\n"
    "The extractor of Reelvault Videos' self-extracting archives (such as Reel2Hlp.sfx, made\n"
    "by sfxpack): an archive started without arguments unpacks the files it carries into the\n"
    "current directory.\n"
    "Exit codes: 0 unpacked; 1 the archive could not be unpacked.\n";
} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, "selfext", UsageText)) {
        return *answered;
    }
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec || !ExtractSfxArchive("/proc/self/exe", here)) {
        std::fprintf(stderr, "selfext: the archive could not be unpacked\n");
        return 1;
    }
    return 0;
}
