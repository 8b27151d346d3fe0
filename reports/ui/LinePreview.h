#pragma once

// The preview of a report line in the user report editor and in the line dialog: a box for each
// item, as wide as its share of the report width.

#include "reports/ReportDefinitions.h"

#include <span>

class QPainter;
class QRect;

// Draws items into row (the row's left and right edge stand for columns 0 and width): for each
// item of positive width a hollow black box, the last one reaching the row's right edge; in it,
// in Arial 9, a label item's text right-aligned in red, a field item's name left-aligned in
// black, nothing for a filler.
void DrawLinePreview(QPainter& painter, std::span<const ReportItem> items, const QRect& row,
                     int width);
