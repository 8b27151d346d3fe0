/*
 * Runs a launcher as a child process in a prepared home, waits until it handles SIGTERM, ends it
 * with that signal and hands back its output and exit code. The environment is the test's own with
 * the variables that decide the home, data and display replaced or removed. The helpers below it
 * tell tests where the collection lies by default and which file names, fixed when the tests are
 * built, belong in it.
 */
#include "tests/packaging/Launch.h"

#include "tests/support/Programs.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace fs = std::filesystem;

namespace {

constexpr int StartMilliseconds = 60000;
constexpr int EndMilliseconds = 60000;
} // namespace

LaunchResult LaunchAndEnd(const fs::path& launcher, const fs::path& home,
                          const std::optional<std::string>& xdgDataHome) {
    const fs::path runtime = home / "run";
    fs::create_directories(runtime);
    // The XDG rules want the runtime directory open to its owner alone, and Qt complains about one
    // with wider permissions.
    fs::permissions(runtime, fs::perms::owner_all);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("WINDIR");
    environment.remove("XDG_DATA_HOME");
    if (xdgDataHome) {
        environment.insert("XDG_DATA_HOME", QString::fromStdString(*xdgDataHome));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QString::fromStdString(home.string()));
    process.start(QString::fromStdString(launcher.string()), {});
    LaunchResult result;
    if (!process.waitForStarted(StartMilliseconds)) {
        return result;
    }
    // The launcher becomes reeldex (exec), which catches SIGTERM once it is up.
    const QDeadlineTimer deadline(StartMilliseconds);
    // Until a handler is installed, SIGTERM would simply kill the process, so it is polled every
    // 20 ms. The exec keeps the process id, so the same id serves throughout.
    while (!CatchesSignal(process.processId(), SIGTERM) && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        QThread::msleep(20);
    }
    // The loop can also end by the deadline or an early exit, so the signal is asked about once
    // more.
    result.started = CatchesSignal(process.processId(), SIGTERM);
    process.terminate();
    if (!process.waitForFinished(EndMilliseconds)) {
        // A killed process does not count as a normal exit, so exitCode stays -1.
        process.kill();
        process.waitForFinished();
    }
    result.output = process.readAll().toStdString();
    if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    return result;
}

fs::path CollectionOf(const fs::path& home) {
    return home / ".local" / "share" / "reelvault";
}

const std::vector<std::string>& ShippedFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const std::string all = SHIPPED_NAMES; // separated by ":"
        // With "a:b" the starts are 0 and 2, giving "a" and "b"; the next start, 4, is past the
        // size 3 and ends the loop.
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t end = std::min(all.find(':', start), all.size());
            list.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return list;
    }();
    return names;
}
