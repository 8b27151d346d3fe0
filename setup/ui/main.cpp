// SETUP: installs the program from its medium, as the command file SETUP.INF beside it says.

#include "platform/ProgramVersion.h"
#include "setup/ui/SetupMain.h"

namespace {
constexpr const char* UsageText =
    "usage: setup\n"
    "Installs Reelvault Videos from its medium as the command file SETUP.INF beside the program\n"
    "says: SETUP's window asks for the source and destination directories, copies the files and\n"
    "adds the program group to the desktop's menu. Needs a desktop session (DISPLAY or\n"
    "WAYLAND_DISPLAY); without one: xvfb-run -a setup\n";
} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, "setup", UsageText)) {
        return *answered;
    }
    return SetupMain(argc, argv);
}
