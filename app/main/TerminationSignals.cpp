#include "app/main/TerminationSignals.h"

#include "relbase/Relbase.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The handler writes the signal's number to both: the event loop reads loopSocket[0] through a
// notifier, the watchdog watchPipe[0], where the event loop also says that it answered.
int loopSocket[2] = {-1, -1};
int watchPipe[2] = {-1, -1};
constexpr char Answered = 100; // beyond every signal's number

// Who ends the process: the program itself, in order, or the watchdog. The first to claim it
// decides; the other waits for it or gives up.
enum : int { Running, EndingInOrder, EndingByWatchdog };
std::atomic<int> ending{Running};

void OnSignal(int signal) {
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] ssize_t toLoop = write(loopSocket[1], &number, 1);
    [[maybe_unused]] ssize_t toWatchdog = write(watchPipe[1], &number, 1);
    errno = saved;
}

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The next byte of the watchdog's pipe, waiting at most until deadline (none: for ever); nullopt
// when the time is up or the pipe fails.
std::optional<char> NextByte(std::optional<Clock::time_point> deadline) {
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
        pollfd ready{watchPipe[0], POLLIN, 0};
        const int polled = poll(&ready, 1, timeout);
        if (polled < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (polled <= 0) {
            continue;
        }
        char byte = 0;
        const ssize_t n = read(watchPipe[0], &byte, 1);
        if (n == 1) {
            return byte;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            return std::nullopt;
        }
    }
}

// The watchdog: from the first signal on, the event loop has AnswerLimit to answer; when it
// does not, the databases are closed and the process ends. An answered signal's orderly
// shut-down has until EndLimit.
void Watch() {
    std::optional<char> first;
    do {
        first = NextByte(std::nullopt);
        if (!first) {
            return;
        }
    } while (*first == Answered);
    const Clock::time_point start = Clock::now();
    bool answered = false;
    while (!answered) {
        const std::optional<char> byte = NextByte(start + TerminationSignals::AnswerLimit);
        if (!byte) {
            break;
        }
        answered = *byte == Answered;
    }
    if (answered) {
        while (NextByte(start + TerminationSignals::EndLimit)) {
        }
    }
    int expected = Running;
    if (!ending.compare_exchange_strong(expected, EndingByWatchdog)) {
        return; // the program is ending by itself
    }
    // An operation of the engine under way may still finish within the limit; the database's
    // files are sound either way (every write is its own transaction).
    (void)RbCloseForExit(start + TerminationSignals::EndLimit);
    _exit(128 + *first);
}

} // namespace

TerminationSignals::TerminationSignals() {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, loopSocket) != 0) {
        return;
    }
    if (pipe2(watchPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::thread(Watch).detach();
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
    if (loopSocket[0] < 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(loopSocket[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { Arrived(); });
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void TerminationSignals::Attach(std::function<void()> closeProgram) {
    closeProgram_ = std::move(closeProgram);
}

void TerminationSignals::Arrived() {
    char numbers[64];
    while (read(loopSocket[0], numbers, sizeof numbers) > 0) {
    }
    [[maybe_unused]] ssize_t told = write(watchPipe[1], &Answered, 1);
    if (!closeProgram_) {
        requested_ = true;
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
