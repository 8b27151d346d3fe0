#include "app/main/TerminationSignals.h"

#include "platform/TerminationSignals.h"
#include "relbase/Relbase.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The event loop answered a signal: the orderly shut-down is under way.
std::atomic<bool> answered{false};

// Who ends the process: the program itself, in order, or the watchdog. The first to claim it
// decides; the other waits for it or gives up.
enum : int { Running, EndingInOrder, EndingByWatchdog };
std::atomic<int> ending{Running};

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The number of the next signal, waiting at most until deadline (none: for ever); nothing when
// the time is up or the descriptor fails.
std::optional<int> NextSignal(std::optional<Clock::time_point> deadline) {
    const int watch = TerminationWatchDescriptor();
    for (;;) {
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            timeout = static_cast<int>(left);
        }
        pollfd ready{watch, POLLIN, 0};
        const int polled = poll(&ready, 1, timeout);
        if (polled < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (polled <= 0) {
            continue;
        }
        char number = 0;
        const ssize_t n = read(watch, &number, 1);
        if (n == 1) {
            return number;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            return std::nullopt;
        }
    }
}

// The watchdog: from the first signal on, the event loop has AnswerLimit to answer; when it
// has not, the databases are closed and the process ends. An answered signal's orderly
// shut-down has until EndLimit.
void Watch() {
    const std::optional<int> signal = NextSignal(std::nullopt);
    if (!signal) {
        return;
    }
    const Clock::time_point start = Clock::now();
    while (NextSignal(start + TerminationSignals::AnswerLimit)) {
    }
    if (answered) {
        while (NextSignal(start + TerminationSignals::EndLimit)) {
        }
    }
    int expected = Running;
    if (!ending.compare_exchange_strong(expected, EndingByWatchdog)) {
        return; // the program is ending by itself
    }
    // An operation of the engine under way may still finish within the limit; the database's
    // files are sound either way (every write is its own transaction).
    (void)RbCloseForExit(start + TerminationSignals::EndLimit);
    _exit(128 + *signal);
}

} // namespace

TerminationSignals::TerminationSignals() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    CatchTerminationSignals();
    if (TerminationWatchDescriptor() >= 0) {
        std::thread(Watch).detach();
    }
}

TerminationSignals::~TerminationSignals() {
    int expected = Running;
    if (!ending.compare_exchange_strong(expected, EndingInOrder)) {
        // The watchdog is closing the databases and ends the process.
        for (;;) {
            pause();
        }
    }
}

void TerminationSignals::Listen() {
    if (TerminationSignalDescriptor() >= 0) {
        auto* notifier = new QSocketNotifier(TerminationSignalDescriptor(), QSocketNotifier::Read,
                                             QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [this] { Arrived(); });
    }
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void TerminationSignals::Attach(std::function<void()> closeProgram) {
    closeProgram_ = std::move(closeProgram);
}

bool TerminationSignals::Requested() const {
    return TerminationRequested();
}

void TerminationSignals::Arrived() {
    TakeTerminationSignals();
    answered = true;
    if (!closeProgram_) {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
        return;
    }
    closeProgram_();
    // A window that a nested event loop (the report browser's) kept disabled may still be
    // open: the program ends all the same, its shut-down done.
    QCoreApplication::exit(0);
}
