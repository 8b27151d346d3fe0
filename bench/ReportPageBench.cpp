// reel_bench_report DIR: the time to compose one report page on screen. The Complete Report
// sorted by Category runs over the catalogue in DIR, and each iteration moves to the next page
// and composes it onto a page image, as the report browser paints it.
// reel_bench_report sql DIR: prints the SELECT through which sqlite3 writes the entry lines of the
// Complete Report (DIR's Reel2.CFR, or the standard one) for every video of its table "videos"
// in the order of the Category sort, as the report's text file has them: a field's text cut and
// padded with blanks on the right to its width, a label cut and blanks put before it, a filler
// blanks; each video one result row, its lines joined by CR LF.

#include "core/FieldCatalogue.h"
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

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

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

// An SQL text literal.
std::string SqlText(std::string_view text) {
    std::string literal = "'";
    for (char c : text) {
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return literal + "'";
}

// The SQL of an item's text in a line of the file: cut to its width and padded (in characters).
std::string ItemSql(const ReportItem& item) {
    const std::string width = std::to_string(std::max<int>(item.width, 0));
    if (item.name == LabelItemName) {
        return "printf('%!" + width + "." + width + "s', " + SqlText(item.label) + ")";
    }
    if (item.name == FillerItemName || !IsFieldNumber(item.code)) {
        return "printf('%" + width + "s', '')";
    }
    const std::string field(FieldNames[item.code]);
    const std::string text =
        IsNumericField(item.code) ? "'$' || printf('%.2f', " + field + ")" : field;
    return "printf('%!-" + width + "." + width + "s', " + text + ")";
}

int PrintReportSql(const char* dir) {
    SetProgramDir(dir);
    EnsureReportDefinitions();
    ReportDefinition definition;
    ReadReportDefinition(CompleteReport, definition);
    std::string lines;
    for (const ReportLine& line : ItemLines(definition)) {
        std::string items;
        for (const ReportItem& item : UsedItems(line)) {
            items += (items.empty() ? "" : " || ") + ItemSql(item);
        }
        lines += (lines.empty() ? "" : " || char(13, 10) || ") + items;
    }
    std::printf("SELECT %s FROM videos ORDER BY Category COLLATE NOCASE, Title COLLATE NOCASE, "
                "rid;\n",
                lines.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "sql") {
        return PrintReportSql(argv[2]);
    }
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
