// reel_bench_startup LAUNCH_NS DIR: starts REELDEX on the catalogue in DIR as the program does, up
// to the first painted page of the main window, then browses it, and prints one line
//   seconds peak_rss_kb private_kb rows browse_rss_kb browse_private_kb
// the time from LAUNCH_NS (the launcher's clock at the moment it started this process,
// CLOCK_REALTIME in nanoseconds) to the first painted page, the peak resident size of the start
// and its private memory then (bench/ProcFiles.h), the rows of that page, and the resident size
// and the private memory after browsing: 200 pages forward and back again, each painted. It ends
// without the rest of the run.

#include "app/main/ReeldexMain.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "bench/ProcFiles.h"
#include "core/ui/WindowKinds.h"
#include "ctlaid/CtlGrid.h"

#include <QApplication>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int BrowsedPages = 200;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: reel_bench_startup LAUNCH_NS DIR\n");
        return 2;
    }
    const long long launched = std::atoll(argv[1]);
    std::filesystem::current_path(argv[2]);
    QApplication app(argc, argv);
    if (!ClaimSingleInstance() || !RegisterWindowKinds() || !StartUp()) {
        return 1;
    }
    MainWindow window;
    window.show();
    window.repaint();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long painted = now.tv_sec * 1000000000LL + now.tv_nsec;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long privateKb = PrivateKb("/proc/self");
    const int rows = window.Grid()->RowCount();

    CtlGrid* grid = window.Grid();
    for (int page = 0; page < BrowsedPages; ++page) {
        grid->PageForward(rows);
        grid->repaint();
    }
    for (int page = 0; page < BrowsedPages; ++page) {
        grid->PageBack(rows);
        grid->repaint();
    }
    const std::string self = "/proc/self/smaps_rollup";
    std::printf("%.6f %ld %lld %d %lld %lld\n", static_cast<double>(painted - launched) * 1e-9,
                usage.ru_maxrss, privateKb, rows, ProcValue(self, "Rss"), PrivateKb("/proc/self"));
    std::fflush(stdout);
    ShutDown();
    _exit(0);
}
