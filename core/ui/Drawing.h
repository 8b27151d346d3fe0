#pragma once

#include <QColor>

class QPainter;

// Drawing primitives over a painter. Each draws with a solid pen of penWidth pixels (and, for
// DrawFilled, a solid brush) and leaves the painter's pen and brush as it found them.
// Coordinates follow the window system's convention: a figure's right and bottom coordinates
// and a line's end point lie just outside what is drawn.

// A solid line from (x1, y1) to (x2, y2).
void DrawLine(QPainter* painter, int penWidth, const QColor& colour, int x1, int y1, int x2,
              int y2);

// An unfilled rectangle (rectangle true) or ellipse (rectangle false) in left, top, right,
// bottom.
void DrawOutline(QPainter* painter, int penWidth, const QColor& colour, int left, int top,
                 int right, int bottom, bool rectangle);

// A rectangle or ellipse outlined with penColour and filled with fillColour.
void DrawFilled(QPainter* painter, int penWidth, const QColor& penColour, const QColor& fillColour,
                int left, int top, int right, int bottom, bool rectangle);
