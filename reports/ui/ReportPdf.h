#pragma once

// A whole report as one PDF document, for the report browser's Send Report to PDF and rvreport.
// Qt Gui only.

#include "reports/ReportEngine.h"

#include <filesystem>

// Writes every page of the report (the whole-report pass, which ends back on the current page) to
// file as one PDF document, a page of it for each report page composed as a printed page is: the
// whole page with its margins stretched in x and y onto the printable area of an A4 sheet (Letter
// where the system's measurements are American), its text kept as text in the report's font. The
// file is written as a FileReplacement: put in place only when whole; one that cannot be created
// or written is reported with the reason and stays as it was.
ReportFileOutcome SendReportToPdf(ReportRun& run, const std::filesystem::path& file);
