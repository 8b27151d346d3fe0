#pragma once

// The report browser "Reelvault Videos Report": shows a report run's pages one at a time, pages
// forward and back, prints the page or the whole report, sends either to a text file.

class ReportRun;

// Shows run's current page in the browser and returns when the browser is closed (Exit or the
// system menu's Close); the browser runs its own event loop meanwhile.
void BrowseReport(ReportRun& run);
