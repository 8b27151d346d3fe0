#pragma once

// The user report editor "User Defined Reports": one report definition's name, headings, width,
// font, number of lines, switches and, through the line dialog, its lines. Update writes it to
// Reel2.CFR, Delete removes it.

#include "reports/ReportDefinitions.h"

class QWidget;

// What the editor asks of the window that opens it on a definition (the report chooser).
class ReportEditorOpener {
public:
    // The window the editor stands over and disables while it is open.
    virtual QWidget& Window() = 0;
    // The definition the editor works on.
    virtual ReportDefinition& Definition() = 0;
    // The definition is a blank new one, not yet in the file.
    virtual bool NewReport() const = 0;
    // The selected list position: 0 is "<NEW REPORT>", p >= 1 record p - 1 of Reel2.CFR; -1 when
    // nothing is selected.
    virtual int SelectedPosition() const = 0;
    // Lists "<NEW REPORT>" and the names of the file afresh and selects position.
    virtual void ListReports(int position) = 0;

protected:
    ~ReportEditorOpener() = default;
};

// Opens the editor on the opener's definition; the opener is disabled while it is open.
void OpenUserReports(ReportEditorOpener& chooser);
