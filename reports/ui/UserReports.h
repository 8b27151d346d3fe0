#pragma once

// The user report editor "User Defined Reports": one report definition's name, headings, width,
// font, number of lines, switches and, through the line dialog, its lines. Update writes it to
// Reel2.CFR, Delete removes it.

class DoReports;
class QAbstractButton;

// Opens the editor on the chooser's definition; the chooser is disabled while it is open.
void OpenUserReports(DoReports& chooser);
