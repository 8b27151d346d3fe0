/*
 * Turns SIGTERM and SIGINT into a flag and a readable descriptor. The handler writes to one end of
 * a socket pair, and the event loop watches and empties the other; emptying it leaves the flag
 * set.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

volatile std::sig_atomic_t requested = 0;
int signalPair[2] = {-1, -1};

void OnSignal(int) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPair[1], &byte, 1);
    errno = saved;
}

} // namespace

void CatchTerminationSignals() {
    static bool caught = false;
    if (caught) {
        return;
    }
    caught = true;
    // Non-blocking, so a full socket cannot stall the handler and the reading loop ends once the
    // socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPair) != 0) {
        signalPair[0] = signalPair[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
    return requested != 0;
}

int TerminationSignalDescriptor() {
    return signalPair[0];
}

void TakeTerminationSignals() {
    char bytes[64];
    while (signalPair[0] >= 0 && ::read(signalPair[0], bytes, sizeof bytes) > 0) {
    }
}
