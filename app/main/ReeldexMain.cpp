#include "app/main/ReeldexMain.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/ui/WindowKinds.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"
#include "platform/PathNames.h"

#include <QApplication>
#include <QLockFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* AlreadyRunningText = "Reelvault Videos is already running.";
// The claim of the running instance, in the user's runtime directory.
constexpr const char* LockName = "reelvault-reeldex.lock";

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
    QApplication app(argc, argv);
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
    return app.exec();
}
