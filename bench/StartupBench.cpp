// reel_bench_startup LAUNCH_NS DIR: starts REELDEX on the catalogue in DIR as the program does, up
// to the first painted page of the main window, then prints the time since LAUNCH_NS (the
// launcher's clock at the moment it started this process, CLOCK_REALTIME in nanoseconds) and the
// peak memory of the process, and ends without the rest of the run.

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/main/ReeldexMain.h"
#include "core/ui/WindowKinds.h"
#include "ctlaid/CtlGrid.h"

#include <QApplication>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
    std::printf("%.6f %ld %d\n", static_cast<double>(painted - launched) * 1e-9, usage.ru_maxrss,
                window.Grid()->RowCount());
    std::fflush(stdout);
    ShutDown();
    _exit(0);
}
