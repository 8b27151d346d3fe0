#pragma once

// The report line dialog "Edit Report Line": the items of one line of a report definition (or of
// its totals line), kept exactly as wide as the report while the user edits them.

#include "reports/ReportDefinitions.h"

#include <functional>

class QWidget;

// Opens the dialog over editor (disabled while it is open) on line, which is line number (1..12)
// of the definition, or its totals line for number 0, in a report of width characters per line.
// Ok writes the edited items back into line; closing calls closed either way.
void OpenEditARepLine(QWidget& editor, ReportLine& line, int number, int width,
                      std::function<void()> closed);
