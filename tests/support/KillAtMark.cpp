/*
 * Forks a child to run a test's work and ends it with SIGKILL, so that no destructor, exit handler
 * or buffer flush runs in it. KillAtMark takes the moment from a byte the child sends through a
 * pipe, KillAfter from a sleep in the parent. Both finish in EndOf, which reaps the child and
 * turns its status into the result.
 */
#include "tests/support/KillAtMark.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace {

// Waits for the child's end; -1 when a signal ended it, else its exit code.
int EndOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? -1 : WEXITSTATUS(status);
}

} // namespace

int KillAtMark(const std::function<void(const std::function<void()>& mark)>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        return 2;
    }
    if (child == 0) {
        close(fds[0]);
        work([&] {
            if (write(fds[1], "!", 1) != 1) {
                _exit(2);
            }
            // pause() returns after a handled signal, so the loop holds the child at its mark
            // until SIGKILL.
            for (;;) {
                pause();
            }
        });
        _exit(2);
    }
    // With the parent's write end open, read would never see the end of file when the child exits
    // without a mark.
    close(fds[1]);
    char mark = 0;
    const bool marked = read(fds[0], &mark, 1) == 1;
    close(fds[0]);
    if (marked) {
        kill(child, SIGKILL);
    }
    return EndOf(child);
}

int KillAfter(std::chrono::microseconds delay, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child < 0) {
        return 2;
    }
    if (child == 0) {
        work();
        _exit(2);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    return EndOf(child);
}
