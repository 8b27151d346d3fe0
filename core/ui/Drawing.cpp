#include "core/ui/Drawing.h"

#include <QPainter>

namespace {

// Puts back the painter's pen and brush when a drawing routine ends.
class PenAndBrushKeeper {
public:
    explicit PenAndBrushKeeper(QPainter* painter)
        : painter_(painter), pen_(painter->pen()), brush_(painter->brush()) {}
    ~PenAndBrushKeeper() {
        painter_->setPen(pen_);
        painter_->setBrush(brush_);
    }
    PenAndBrushKeeper(const PenAndBrushKeeper&) = delete;
    PenAndBrushKeeper& operator=(const PenAndBrushKeeper&) = delete;

private:
    QPainter* painter_;
    QPen pen_;
    QBrush brush_;
};

QPen SolidPen(int width, const QColor& colour) {
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// A stroked QRect covers one pixel more than its size in each direction, so the figure of
// left..right, top..bottom, right and bottom excluded, is the QRect one pixel smaller.
void DrawFigure(QPainter* painter, int left, int top, int right, int bottom, bool rectangle) {
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    if (rectangle) {
        painter->drawRect(box);
    } else {
        painter->drawEllipse(box);
    }
}

} // namespace

void DrawLine(QPainter* painter, int penWidth, const QColor& colour, int x1, int y1, int x2,
              int y2) {
    if (painter == nullptr) {
        return;
    }
    PenAndBrushKeeper keeper(painter);
    painter->setPen(SolidPen(penWidth, colour));
    painter->drawLine(x1, y1, x2, y2);
}

void DrawOutline(QPainter* painter, int penWidth, const QColor& colour, int left, int top,
                 int right, int bottom, bool rectangle) {
    if (painter == nullptr) {
        return;
    }
    PenAndBrushKeeper keeper(painter);
    painter->setPen(SolidPen(penWidth, colour));
    painter->setBrush(Qt::NoBrush);
    DrawFigure(painter, left, top, right, bottom, rectangle);
}

void DrawFilled(QPainter* painter, int penWidth, const QColor& penColour, const QColor& fillColour,
                int left, int top, int right, int bottom, bool rectangle) {
    if (painter == nullptr) {
        return;
    }
    PenAndBrushKeeper keeper(painter);
    painter->setPen(SolidPen(penWidth, penColour));
    painter->setBrush(QBrush(fillColour));
    DrawFigure(painter, left, top, right, bottom, rectangle);
}
