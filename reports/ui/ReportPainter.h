#pragma once

#include "reports/ReportEngine.h"

#include <QFont>
#include <QSize>

class QPainter;

// The report engine's target for the report browser's window and for a printer page: a grid of
// character cells drawn with a QPainter, the page's top-left corner at the painter's origin. The
// top margin is in rows, the left margin in columns (the configuration record's report margins).
// Text is black on a transparent background in the report's font; a field's text is
// left-aligned and clipped at its cell's edge, a label right-aligned; centred lines and group
// titles are not clipped. A printer page is the same drawing scaled to the printable area.

inline constexpr int ReportCellWidth = 8;
inline constexpr int ReportCellHeight = 16;

// The font of a report's font record: the installed family fontconfig's match gives for its face
// ("Courier New": Liberation Mono), its pitch and family choosing the kind of face that stands
// in for one fontconfig does not know; its character height in pixels (a negative height is the
// character height, a positive one taken as the same), weight, italic, underline, strike-out.
QFont CreateReportFont(const ReportFont& font);

class ReportPainter final : public ReportTarget {
public:
    ReportPainter(QPainter& painter, int topMargin, int leftMargin);

    // Selects the report font, a black pen and a transparent background; EndPage puts back what
    // the painter had before.
    void BeginPage(const ReportFont& font, int width) override;
    void Cells(int row, std::span<const ReportCell> cells) override;
    void CentredLine(int row, std::string_view text) override;
    // The text centred on the boundary between the two rows, in a black box of pen width 1 as
    // wide as the text and six more cells.
    void GroupTitle(int row, std::string_view text) override;
    // A black line of pen width 2 through the middle of the row.
    void Rule(int row) override;
    void BlankLine() override {}
    void EndPage() override;

private:
    int X(int column) const { return ReportCellWidth * (leftMargin_ + column); }
    int Y(int row) const { return ReportCellHeight * (topMargin_ + row); }

    QPainter& painter_;
    int topMargin_;
    int leftMargin_;
    int width_ = 0;
};

// The size of a whole report page with its margins: W + L cells across and P + T rows down.
QSize ReportPageSize(const ReportRun& run);

// Maps the whole page, margins included, onto area (device pixels from the origin), stretched
// independently in x and y, and clips to it: the page as a printed page shows it.
void MapReportPage(QPainter& painter, const ReportRun& run, QSize area);

// Composes the run's current page onto painter, the page's top-left corner (margins included)
// at the painter's origin, with the configuration's report margins.
void PaintReportPage(QPainter& painter, ReportRun& run);
