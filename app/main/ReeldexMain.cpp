#include "app/main/ReeldexMain.h"

#include "app/main/TerminationSignals.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/ui/ApplicationStart.h"
#include "core/ui/WindowKinds.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"
#include "platform/PathNames.h"
#include "platform/ProgramVersion.h"

#include <QApplication>
#include <QLockFile>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr const char* AlreadyRunningText = "Reelvault Videos is already running.";
// The claim of the running instance, in the user's runtime directory.
constexpr const char* LockName = "reelvault-reeldex.lock";

constexpr const char* UsageText =
    "usage: reeldex\n"
    "Reelvault Videos: the catalogue of recorded videos. It works in the current directory, its\n"
    "program directory (Reel2.SC, the video table, the settings, the reports and the pick\n"
    "lists). Needs a desktop session (DISPLAY or WAYLAND_DISPLAY); without one:\n"
    "  xvfb-run -a reeldex\n"
    "SIGTERM and SIGINT end it in order.\n";

} // namespace

bool ClaimSingleInstance() {
    static std::unique_ptr<QLockFile> lock;
    const std::optional<std::filesystem::path> runtime = UserRuntimeDirectory();
    if (!runtime) {
        // Nowhere of the user's own to keep the claim: the program runs all the same.
        std::fprintf(stderr, "reeldex: no runtime directory; a second instance is not detected\n");
        return true;
    }
    auto claim = std::make_unique<QLockFile>(ToQString((*runtime / LockName).string()));
    claim->setStaleLockTime(0);
    if (!claim->tryLock(0)) {
        MessageRequest request;
        request.text = AlreadyRunningText;
        request.modality = MsgModality::Task;
        Messages().Show(request);
        return false;
    }
    lock = std::move(claim);
    return true;
}

int ReeldexMain(int argc, char** argv, const std::function<void(MainWindow&)>& installWindows) {
    TerminationSignals termination;
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, "reeldex", UsageText)) {
        return *answered;
    }
    const std::unique_ptr<QApplication> app = StartApplication(argc, argv, "reeldex");
    if (!app) {
        return 1;
    }
    termination.Listen();
    if (!ClaimSingleInstance() || !RegisterWindowKinds() || !StartUp()) {
        return 0;
    }
    if (termination.Requested()) {
        ShutDown();
        return 0;
    }
    MainWindow window;
    if (!WindowCreatedOrFatal(&window, "MainWindow")) {
        return 0;
    }
    installWindows(window);
    termination.Attach([&window] { window.CloseProgram(); });
    window.show();
    window.repaint();
    return app->exec();
}
