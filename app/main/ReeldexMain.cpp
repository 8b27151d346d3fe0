#include "app/main/ReeldexMain.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/ui/ApplicationStart.h"
#include "core/ui/WindowKinds.h"
#include "ctlaid/MessageService.h"
#include "platform/ProgramVersion.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* AlreadyRunningText = "Reelvault Videos is already running.";

constexpr const char* UsageText =
    "usage: reeldex\n"
    "Reelvault Videos: the catalogue of recorded videos. It works in the current directory, its\n"
    "program directory (Reel2.SC, the video table, the settings, the reports and the pick\n"
    "lists). Needs a desktop session (DISPLAY or WAYLAND_DISPLAY); without one:\n"
    "  xvfb-run -a reeldex\n"
    "SIGTERM and SIGINT end it in order.\n";

// SIGTERM and SIGINT close the main window, which runs the orderly shut-down, even while a
// pop-up holds it disabled (a disabled window refuses the window manager's close). They are
// caught from the process's first moments: one that comes during start-up closes the box start-up
// shows (its Cancel or OK), and the program shuts down as soon as start-up is done.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

class TerminationSignals {
public:
    TerminationSignals() {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
            return;
        }
        notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Arrived(); });
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

    // From now on a signal closes window.
    void Attach(MainWindow* window) { window_ = window; }
    // A signal came before there was a main window.
    bool Requested() const { return requested_; }

private:
    void Arrived() {
        char byte;
        [[maybe_unused]] ssize_t n = read(signalPipe[0], &byte, 1);
        if (window_ == nullptr) {
            requested_ = true;
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
            return;
        }
        window_->CloseProgram();
        // A window that a nested event loop (the report browser's) kept disabled may still be
        // open: the program ends all the same, its shut-down done.
        QCoreApplication::exit(0);
    }

    std::unique_ptr<QSocketNotifier> notifier_;
    MainWindow* window_ = nullptr;
    bool requested_ = false;
};

} // namespace

bool ClaimSingleInstance() {
    static std::unique_ptr<QLockFile> lock;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    auto claim = std::make_unique<QLockFile>(runtime + "/reelvault-reeldex.lock");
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
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, "reeldex", UsageText)) {
        return *answered;
    }
    const std::unique_ptr<QApplication> app = StartApplication(argc, argv, "reeldex");
    if (!app) {
        return 1;
    }
    TerminationSignals termination;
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
    termination.Attach(&window);
    window.show();
    window.repaint();
    return app->exec();
}
