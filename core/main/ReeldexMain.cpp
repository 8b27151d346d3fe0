#include "core/main/ReeldexMain.h"

#include "core/app/MainWindow.h"
#include "core/app/Program.h"
#include "core/ui/WindowKinds.h"
#include "ctlaid/MessageService.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* AlreadyRunningText = "Reelvault Videos is already running.";

// SIGTERM and SIGINT close the main window, which runs the orderly shut-down, even while a
// pop-up holds it disabled (a disabled window refuses the window manager's close).
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

void CatchTerminationSignals(MainWindow* window) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char byte;
        [[maybe_unused]] ssize_t n = read(signalPipe[0], &byte, 1);
        window->CloseProgram();
        // A window that a nested event loop (the report browser's) kept disabled may still be
        // open: the program ends all the same, its shut-down done.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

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
    QApplication app(argc, argv);
    if (!ClaimSingleInstance() || !RegisterWindowKinds() || !StartUp()) {
        return 0;
    }
    MainWindow window;
    if (!WindowCreatedOrFatal(&window, "MainWindow")) {
        return 0;
    }
    installWindows(window);
    CatchTerminationSignals(&window);
    window.show();
    window.repaint();
    return app.exec();
}
