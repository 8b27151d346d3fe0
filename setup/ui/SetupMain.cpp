#include "setup/ui/SetupMain.h"

#include "platform/TerminationSignals.h"
#include "setup/ui/DoInstall.h"
#include "setup/ui/MainWindow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <memory>

namespace {

constexpr int ExitStopped = 1;

// A signal came: an installation stops by itself (the progress window asks at every block); any
// other time SETUP ends now.
void StopOnSignal() {
    TakeTerminationSignals();
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
    }
    if (!InstallationRunning()) {
        QCoreApplication::exit(ExitStopped);
    }
}

} // namespace

int SetupMain(int argc, char** argv, const std::function<void(QWidget*)>& opened) {
    CatchTerminationSignals();
    QApplication app(argc, argv);
    std::unique_ptr<QSocketNotifier> notifier;
    if (TerminationSignalDescriptor() >= 0) {
        notifier =
            std::make_unique<QSocketNotifier>(TerminationSignalDescriptor(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { StopOnSignal(); });
    }
    QWidget* window = OpenSetupMainWindow(QCoreApplication::applicationDirPath().toStdString());
    if (TerminationRequested()) {
        return ExitStopped;
    }
    if (window == nullptr) {
        return 1; // the reason has been shown
    }
    if (opened) {
        opened(window);
    }
    const int code = app.exec();
    return TerminationRequested() ? ExitStopped : code;
}
