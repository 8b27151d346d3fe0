/*
 * Draws report pages on a grid of character cells and maps a whole page onto a printer or PDF
 * sheet. PaintReportPage builds a ReportPainter and hands it to the run, which calls back with
 * rows of cells, titles and rules; BeginPage has to come first, since it sets the font and the
 * width that the later calls measure with. ReportPageSize and the drawing take their margins from
 * the same configuration, so the size and the contents agree.
 */
#include "reports/ui/ReportPainter.h"

#include "core/Configuration.h"
#include "ctlaid/QtText.h"
#include "platform/FontMatch.h"
#include "platform/TextEncoding.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {

// The pitch and family byte of a font record.
constexpr int FixedPitch = 0x01;
constexpr int FamilyMask = 0xF0;
constexpr int FamilyRoman = 0x10;
constexpr int FamilySwiss = 0x20;
constexpr int FamilyModern = 0x30;
constexpr int FamilyScript = 0x40;
constexpr int FamilyDecorative = 0x50;

constexpr int GroupTitleExtraCells = 6;

// The family in the high four bits decides first, and the pitch bit counts only where no known
// family is given: 0x31 masks to 0x30 and gives TypeWriter, a bare 0x01 gives TypeWriter too, and
// 0 gives AnyStyle.
QFont::StyleHint StyleHintOf(int pitchAndFamily) {
    switch (pitchAndFamily & FamilyMask) {
    case FamilyRoman:
        return QFont::Serif;
    case FamilySwiss:
        return QFont::SansSerif;
    case FamilyModern:
        return QFont::TypeWriter;
    case FamilyScript:
        return QFont::Cursive;
    case FamilyDecorative:
        return QFont::Decorative;
    default:
        return (pitchAndFamily & FixedPitch) != 0 ? QFont::TypeWriter : QFont::AnyStyle;
    }
}

GenericFont GenericOf(QFont::StyleHint hint) {
    switch (hint) {
    case QFont::SansSerif:
        return GenericFont::SansSerif;
    case QFont::Serif:
        return GenericFont::Serif;
    case QFont::TypeWriter:
        return GenericFont::Monospace;
    default:
        return GenericFont::Any;
    }
}

} // namespace

QFont CreateReportFont(const ReportFont& record) {
    const QFont::StyleHint hint = StyleHintOf(record.pitchAndFamily);
    QFont font(ToQString(InstalledFontFamily(record.faceName, GenericOf(hint))));
    if (record.height != 0) {
        // Pixels, not points, so that the text scales with the cell grid when the page is mapped
        // onto a sheet; a height of 0 keeps Qt's default size.
        font.setPixelSize(std::abs(record.height));
    }
    if (record.weight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(record.weight, 1, 1000)));
    }
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    font.setStyleHint(hint);
    font.setFixedPitch((record.pitchAndFamily & FixedPitch) != 0);
    return font;
}

ReportPainter::ReportPainter(QPainter& painter, int topMargin, int leftMargin)
    : painter_(painter), topMargin_(topMargin), leftMargin_(leftMargin) {}

void ReportPainter::BeginPage(const ReportFont& font, int width) {
    width_ = width;
    painter_.save();
    painter_.setPen(QPen(Qt::black));
    painter_.setBrush(Qt::NoBrush);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setFont(CreateReportFont(font));
}

void ReportPainter::EndPage() {
    painter_.restore();
}

void ReportPainter::Cells(int row, std::span<const ReportCell> cells) {
    for (const ReportCell& cell : cells) {
        if (cell.text.empty() || cell.width <= 0) {
            continue;
        }
        // With a left margin of 2, a cell at column 10 that is 5 wide starts at pixel 96 and is 40
        // pixels wide.
        const QRect box(X(cell.column), Y(row), ReportCellWidth * cell.width, ReportCellHeight);
        // Qt clips to the rectangle unless told not to; a label keeps its first characters.
        if (cell.alignment == CellAlignment::Left) {
            painter_.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              ToQString(cell.text));
        } else {
            painter_.drawText(
                box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                ToQString(CutToChars(cell.text, static_cast<std::size_t>(cell.width))));
        }
    }
}

void ReportPainter::CentredLine(int row, std::string_view text) {
    const QRect box(X(0), Y(row), ReportCellWidth * width_, ReportCellHeight);
    painter_.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      ToQString(text));
}

void ReportPainter::GroupTitle(int row, std::string_view text) {
    const QRect textBox(X(0), Y(row) + ReportCellHeight / 2, ReportCellWidth * width_,
                        ReportCellHeight);
    painter_.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      ToQString(text));
    // The box: left and top inside it, right and bottom just outside, as a stroked QRect of one
    // pixel less in each direction covers.
    const int boxWidth =
        ReportCellWidth * (static_cast<int>(CountChars(text)) + GroupTitleExtraCells);
    // A title of 5 characters makes a box of 8 * 11 = 88 pixels; in a report 80 columns wide it
    // starts (640 - 88) / 2 = 276 pixels from column 0.
    const int left = X(0) + (ReportCellWidth * width_ - boxWidth) / 2;
    const int top = Y(row) + 2;
    const int bottom = Y(row + 2) - 2;
    painter_.save();
    painter_.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawRect(QRect(left, top, boxWidth - 1, bottom - top - 1));
    painter_.restore();
}

void ReportPainter::Rule(int row) {
    const int y = Y(row) + ReportCellHeight / 2;
    painter_.save();
    // The flat cap ends the line exactly at the report's edges; a square one would add half the
    // pen width at both ends.
    painter_.setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawLine(X(0), y, X(width_), y);
    painter_.restore();
}

QSize ReportPageSize(const ReportRun& run) {
    return {ReportCellWidth * (run.Width() + Config().reportLeftMargin),
            ReportCellHeight * (run.LinesPerPage() + Config().reportTopMargin)};
}

void MapReportPage(QPainter& painter, const ReportRun& run, QSize area) {
    const QRect page(QPoint(0, 0), ReportPageSize(run));
    // Viewport and window together give the scale: a page of 680 by 1008 units on an area of 1360
    // by 3024 is stretched 2 times across and 3 times down. The clip comes after them because it
    // is given in page units.
    painter.setViewport(0, 0, area.width(), area.height());
    painter.setWindow(page);
    painter.setClipRect(page);
}

void PaintReportPage(QPainter& painter, ReportRun& run) {
    ReportPainter target(painter, Config().reportTopMargin, Config().reportLeftMargin);
    run.ComposePage(target);
}
