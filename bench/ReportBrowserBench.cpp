// reel_bench_browser [benchmark options] DIR [CONDITIONS]: the report windows over the catalogue
// in DIR, as the user drives them (offscreen), with the Complete Report sorted by Category:
//   ViewPrintToFirstPage  from the click on the chooser's View/Print to the browser's first
//                         painted page;
//   NextPagePaint         the browser's Next Page command and the paint of the new page;
//   PrintReport           the browser's Print Report over the search result of CONDITIONS (the
//                         text inside "RESTRICT ( )") to the default printer, the queue PDF, whose
//                         jobs are waited for after each run; skipped without CONDITIONS.
// Every figure is the wall-clock time of one run of it (manual time). A message box shown by any
// of them is an error of the benchmark.

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/ui/WindowKinds.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/MessageService.h"
#include "reports/ui/DoReports.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int CompleteReport = 4;   // the standard reports' fifth, list position 5 in the chooser
constexpr int CmdPrintReport = 902; // the browser's menu commands
constexpr int CmdNextPage = 903;
constexpr const char* PrintQueue = "PDF";

std::string conditions; // the search of the print benchmark

// Any message box is a failure of what was timed; its text is kept for the error.
class NoMessages : public MessageService {
public:
    void Beep(BeepSound) override {}
    MsgAnswer Show(const MessageRequest& request) override {
        text = request.text.toStdString();
        return MsgAnswer::Ok;
    }
    std::string text;
};
NoMessages messages;

QWidget* TopLevel(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name) {
            return window;
        }
    }
    return nullptr;
}

// The chooser, opened by the main window's Reports button, on the Complete Report sorted by
// Category.
QWidget* OpenChooser() {
    MainWindow::Instance()->Command(CmdReportsButton);
    QWidget* chooser = TopLevel("DoReports");
    if (chooser == nullptr) {
        return nullptr;
    }
    chooser->findChild<QListWidget*>("DoReports_Reports")->setCurrentRow(CompleteReport + 1);
    chooser->findChild<QAbstractButton*>("DoReports_SortCategory")->click();
    return chooser;
}

// The chooser's View/Print, timed from the click; steps run inside the browser's event loop once
// its first page is painted, with the time up to that paint, and the browser is closed after
// them. False when no browser came or a message box was shown.
bool ViewPrint(const std::function<void(QWidget* browser, double seconds)>& steps) {
    QWidget* chooser = TopLevel("DoReports");
    if (chooser == nullptr && (chooser = OpenChooser()) == nullptr) {
        return false;
    }
    messages.text.clear();
    bool browsed = false;
    QElapsedTimer clock;
    QTimer poll; // fires inside the browser's event loop
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* browser = TopLevel("ReportBrowser");
        if (browser == nullptr) {
            return;
        }
        poll.stop();
        browsed = QTest::qWaitForWindowExposed(browser);
        browser->findChild<QAbstractScrollArea*>("ReportBrowser_Page")->viewport()->repaint();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        if (browsed) {
            steps(browser, seconds);
        }
        browser->close();
    });
    poll.start();
    clock.start();
    chooser->findChild<QAbstractButton*>("DoReports_View")->click();
    return browsed && messages.text.empty();
}

void Failed(benchmark::State& state) {
    state.SkipWithError(messages.text.empty() ? "no report browser" : messages.text.c_str());
}

void ViewPrintToFirstPage(benchmark::State& state) {
    for (auto _ : state) {
        if (!ViewPrint([&](QWidget*, double seconds) { state.SetIterationTime(seconds); })) {
            Failed(state);
            break;
        }
    }
}
BENCHMARK(ViewPrintToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void NextPagePaint(benchmark::State& state) {
    const bool browsed = ViewPrint([&](QWidget* browser, double) {
        QAction* next = CaFindMenuCommand(browser, CmdNextPage);
        QWidget* page = browser->findChild<QAbstractScrollArea*>("ReportBrowser_Page")->viewport();
        QElapsedTimer clock;
        for (auto _ : state) {
            clock.start();
            next->trigger();
            page->repaint();
            state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        }
    });
    if (!browsed) {
        Failed(state);
    }
}
BENCHMARK(NextPagePaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// Waits, a bounded time, until the printing service has finished the queue's jobs.
bool QueueDrained() {
    for (int i = 0; i < 600; ++i) {
        QProcess lpstat;
        lpstat.start("lpstat", {"-o", PrintQueue});
        if (lpstat.waitForFinished(30000) && lpstat.readAllStandardOutput().trimmed().isEmpty()) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

// The whole report printed, one job a page, until the last job is handed to the printing service.
void PrintReport(benchmark::State& state) {
    if (conditions.empty()) {
        state.SkipWithError("no search given for the printed report");
        return;
    }
    if (DeriveSearchResult("RDEX2 RESTRICT (" + conditions + ")") != SearchOutcome::Found) {
        state.SkipWithError("the search of the printed report found nothing");
        return;
    }
    EnterSearchMode();
    bool drained = true;
    const bool browsed = ViewPrint([&](QWidget* browser, double) {
        QAction* print = CaFindMenuCommand(browser, CmdPrintReport);
        QElapsedTimer clock;
        for (auto _ : state) {
            clock.start();
            print->trigger();
            state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
            if (!messages.text.empty() || !(drained = QueueDrained())) {
                break;
            }
        }
    });
    EndSearchMode();
    if (!drained) {
        state.SkipWithError("the print queue did not empty");
    } else if (!browsed) {
        Failed(state);
    }
}
BENCHMARK(PrintReport)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: reel_bench_browser [benchmark options] DIR [CONDITIONS]\n");
        return 2;
    }
    conditions = argc == 3 ? argv[2] : "";
    std::filesystem::current_path(argv[1]);
    QApplication app(argc, argv);
    InstallMessageService(&messages);
    if (!RegisterWindowKinds() || !StartUp()) {
        std::fprintf(stderr, "reel_bench_browser: the program does not start in %s\n", argv[1]);
        return 1;
    }
    {
        MainWindow window;
        InstallDoReports(window);
        window.show();
        benchmark::RunSpecifiedBenchmarks();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShutDown();
    benchmark::Shutdown();
    return 0;
}
