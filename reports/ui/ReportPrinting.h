#pragma once

// Report pages on the printer: one print job per page, through the platform's printing service.

#include <QString>

class QPrinter;
class QWidget;
class ReportRun;

// "Reelvault Videos -- Page N": the title of the print job of page N.
QString PrintJobTitle(int page);

// Prints the run's current page on printer as one job titled with its page number: the whole
// page, margins included, scaled independently in x and y to fill the printable area. While the
// page is spooled a small window (owned by owner) lets the user cancel it. False when the job
// could not be made (a message box owned by owner says why) or was cancelled.
bool PrintReportPage(QWidget* owner, ReportRun& run, QPrinter& printer);

// The whole-report pass on printer, each page its own job; the pass ends at the first page that
// fails. When printer writes a file ("report.pdf"), each page's job goes to a file of its own
// named with its page number ("report-1.pdf", "report-2.pdf", ...), after one question (owned by
// owner) when any such file exists already; No prints nothing.
void PrintWholeReport(QWidget* owner, ReportRun& run, QPrinter& printer);
