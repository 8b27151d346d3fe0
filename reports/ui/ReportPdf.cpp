#include "reports/ui/ReportPdf.h"

#include "ctlaid/QtText.h"
#include "reports/ui/ReportPainter.h"

#include <QFile>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr const char* Creator = "Reelvault Videos";
// The printable area's margins, as a printer's usually are.
constexpr QMarginsF SheetMargins{6.35, 6.35, 6.35, 6.35};

QPageSize SheetSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

} // namespace

ReportFileOutcome SendReportToPdf(ReportRun& run, const std::filesystem::path& file) {
    ReportFileOutcome outcome;
    QFile out(ToQString(file.string()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        outcome.error = ToStdString(out.errorString());
        return outcome;
    }
    {
        QPdfWriter writer(&out);
        writer.setCreator(Creator);
        writer.setTitle(ToQString(run.Definition().name));
        writer.setPageLayout(
            QPageLayout(SheetSize(), QPageLayout::Portrait, SheetMargins, QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            outcome.error = "the PDF document could not be started";
        } else {
            bool first = true;
            outcome.pages = run.RestartReport([&] {
                // A file that fails (a full disk) ends the pass at once.
                if (!first && !writer.newPage()) {
                    return false;
                }
                first = false;
                painter.save();
                MapReportPage(painter, run, QSize(writer.width(), writer.height()));
                PaintReportPage(painter, run);
                painter.restore();
                return out.error() == QFileDevice::NoError;
            });
            painter.end();
        }
    }
    if (outcome.error.empty() && out.error() == QFileDevice::NoError) {
        out.flush();
    }
    if (outcome.error.empty() && out.error() != QFileDevice::NoError) {
        outcome.error = ToStdString(out.errorString());
    }
    out.close();
    if (!outcome.error.empty()) {
        outcome.pages = 0;
        std::error_code ec;
        // A device (such as /dev/full) is not ours to remove.
        if (std::filesystem::is_regular_file(file, ec)) {
            std::filesystem::remove(file, ec);
        }
    }
    return outcome;
}
