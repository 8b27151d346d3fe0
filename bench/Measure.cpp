// reel_bench_process OUT COMMAND [ARGUMENT...]: runs the command as a process of its own and
// writes to the file OUT one line "seconds write_bytes peak_rss_kb peak_private_kb": the wall
// time from its start to its end, the bytes it caused to be written to storage (write_bytes of
// /proc/PID/io, read when it has ended and before it is reaped), its peak resident size and the
// peak of its private memory (PrivateKb, from /proc/PID/smaps_rollup looked at every 10 ms while
// it runs). The command's exit code is this program's.

#include "bench/ProcFiles.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: reel_bench_process OUT COMMAND [ARGUMENT...]\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("reel_bench_process: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("reel_bench_process: exec");
        _exit(127);
    }
    const std::string proc = "/proc/" + std::to_string(child);
    long long privateKb = 0;
    siginfo_t info{};
    for (;;) {
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child) {
            break;
        }
        privateKb = std::max(privateKb, PrivateKb(proc));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long long written = ProcValue(proc + "/io", "write_bytes");
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::ofstream out(argv[1], std::ios::trunc);
    out << seconds << ' ' << written << ' ' << usage.ru_maxrss << ' ' << privateKb << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "reel_bench_process: cannot write %s\n", argv[1]);
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
