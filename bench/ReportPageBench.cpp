// reel_bench_report DIR: the time to compose one report page on screen. The Complete Report
// sorted by Category runs over the catalogue in DIR, and each iteration moves to the next page
// and composes it onto a page image, as the report browser paints it.

#include "core/IntlSettings.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int CompleteReport = 4; // the standard reports' fifth
ReportRun* run = nullptr;

void ComposeReportPage(benchmark::State& state) {
    QImage page(1024, 1400, QImage::Format_RGB32);
    for (auto _ : state) {
        if (!run->NextPage()) {
            state.SkipWithError("the report ended");
            break;
        }
        page.fill(Qt::white);
        QPainter painter(&page);
        PaintReportPage(painter, *run);
    }
}
BENCHMARK(ComposeReportPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: reel_bench_report [benchmark options] DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    SetProgramDir(argv[1]);
    if (!OpenVideoDatabase()) {
        std::fprintf(stderr, "reel_bench_report: cannot open the catalogue in %s\n", argv[1]);
        return 1;
    }
    EnsureReportDefinitions();
    ReadIntlSettings();
    ReportDefinition definition;
    const auto failure =
        RunReport(CompleteReport, definition, ReportSort::Category, [](ReportRun& started) {
            run = &started;
            benchmark::RunSpecifiedBenchmarks();
        });
    CloseVideoDatabase();
    if (failure) {
        std::fprintf(stderr, "reel_bench_report: %s\n", failure->text.c_str());
        return 1;
    }
    return 0;
}
