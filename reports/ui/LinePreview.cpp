/*
 * Lays the items of a report line out as boxes side by side and writes their texts in a single
 * pass, leaving the painter's state as it found it.
 */
#include "reports/ui/LinePreview.h"

#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"

#include <QPainter>
#include <QRect>

namespace {

constexpr int PreviewFontHeight = 9;
constexpr int PreviewFontWeight = 400;

} // namespace

void DrawLinePreview(QPainter& painter, std::span<const ReportItem> items, const QRect& row,
                     int width) {
    painter.save();
    painter.setFont(
        CaCreateFont(PreviewFontHeight, PreviewFontWeight, false, false, false, "Arial"));
    painter.setBrush(Qt::NoBrush);
    // Edges as the window system counts them: the right one just outside the box.
    const int left = row.left();
    const int right = row.right() + 1;
    int edge = left;
    int total = 0;
    for (std::size_t j = 0; j < items.size(); ++j) {
        const ReportItem& item = items[j];
        if (item.width <= 0) {
            continue;
        }
        total += item.width;
        // The edges come from the running total, not from each item's own scaled width, so
        // rounding errors do not add up and the boxes meet without gaps: in a row of 100 pixels
        // for 80 columns, widths 10, 20 and 50 end at 12, 37 and 100.
        const int next = j + 1 == items.size()
                             ? right
                             : left + static_cast<int>(static_cast<long long>(total) *
                                                       (right - left) / std::max(width, 1));
        const QRect box(QPoint(edge, row.top()), QPoint(next - 1, row.bottom()));
        painter.setPen(Qt::black);
        // One pixel less each way, because a stroked rectangle covers one pixel more than its
        // size.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (item.name == LabelItemName) {
            painter.setPen(Qt::red);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             ToQString(item.label));
        } else if (item.name != FillerItemName) {
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             ToQString(item.name));
        }
        edge = next;
    }
    painter.restore();
}
