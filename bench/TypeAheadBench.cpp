// reel_bench_typeahead [benchmark options] DIR: the grid's type-ahead over the catalogue in DIR
// (offscreen): the grid shows RDEX2 in title order with the default viewer's columns, 50 rows a
// page, and each iteration types one letter after Escape, from the key press to the grid painted
// with the selection on the first title that begins with it (the page turned to it, since every
// letter's titles stand on another page than the last one's).

#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/CtlGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

namespace {

constexpr int RowsPerPage = 50;
constexpr const char* Columns = "MediaNum,CounterStart,CounterStop,Title,Year,Star1,Star2,RunTime,"
                                "Rating,Category,PersonalRate,Description,Content,Format";
// First letters of titles spread over the table.
constexpr std::string_view Letters = "lbswdmfrgchtpk";

CtlGrid* grid = nullptr;
std::size_t next = 0; // the next letter's place, kept from one run to the next

void Press(Qt::Key key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(grid, &event);
}

void TypeAheadKey(benchmark::State& state) {
    for (auto _ : state) {
        const char letter = Letters[next++ % Letters.size()];
        Press(Qt::Key_Escape, QString());
        const QString before = grid->CellText(0, 3);
        QElapsedTimer timer;
        timer.start();
        Press(static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')), QString(QChar(letter)));
        grid->repaint();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
        const QString selected = grid->CellText(grid->SelectedRow(), 3);
        if (!selected.startsWith(QChar(letter), Qt::CaseInsensitive) ||
            grid->CellText(0, 3) == before) {
            state.SkipWithError("the selection did not move to the letter's first title");
            break;
        }
    }
}
BENCHMARK(TypeAheadKey)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: reel_bench_typeahead [benchmark options] DIR\n");
        return 2;
    }
    QApplication app(argc, argv);
    SetProgramDir(argv[1]);
    if (!OpenVideoDatabase()) {
        std::fprintf(stderr, "reel_bench_typeahead: cannot open the catalogue in %s\n", argv[1]);
        return 1;
    }
    {
        CtlGrid view;
        grid = &view;
        view.setFont(CaCreateFont(-12, 700, false, false, false, "Arial"));
        view.resize(603, 275);
        view.Bind(VideoData().videoDb, VideoData().videoTable);
        view.SetColumns(Columns);
        view.ResetSelection();
        view.Rewind();
        view.PageForward(RowsPerPage);
        view.show();
        view.ShowPage();
        benchmark::RunSpecifiedBenchmarks();
        grid = nullptr;
    }
    CloseVideoDatabase();
    benchmark::Shutdown();
    return 0;
}
