/*
 * Writes a report as a PDF document by replaying the run page by page into one painter. The
 * painter draws on a QPdfWriter, whose bytes pass through ReplacementDevice into a
 * FileReplacement, and only the Commit at the end puts the file in place.
 */
#include "reports/ui/ReportPdf.h"

#include "ctlaid/QtText.h"
#include "platform/FileReplacement.h"
#include "reports/ui/ReportPainter.h"

#include <QIODevice>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <string_view>

namespace {

constexpr const char* Creator = "Reelvault Videos";
// The printable area's margins, as a printer's usually are.
constexpr QMarginsF SheetMargins{6.35, 6.35, 6.35, 6.35};

QPageSize SheetSize() {
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
               ? QPageSize(QPageSize::Letter)
               : QPageSize(QPageSize::A4);
}

// The document's bytes go to a FileReplacement, so the file is put in place only when whole.
class ReplacementDevice final : public QIODevice {
public:
    explicit ReplacementDevice(FileReplacement& out) : out_(out) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        // The -1 tells Qt that the write failed; the reason is read later from the FileReplacement
        // itself.
        return out_.Write(std::string_view(data, static_cast<std::size_t>(size))) ? size : -1;
    }

private:
    FileReplacement& out_;
};

} // namespace

ReportFileOutcome SendReportToPdf(ReportRun& run, const std::filesystem::path& file) {
    ReportFileOutcome outcome;
    FileReplacement out;
    if (!out.Begin(file)) {
        outcome.error = out.Error();
        return outcome;
    }
    {
        ReplacementDevice device(out);
        QPdfWriter writer(&device);
        writer.setCreator(Creator);
        writer.setTitle(ToQString(run.Definition().name));
        // The layout has to be set before the painter begins, because a change made while painting
        // applies only from the next page.
        writer.setPageLayout(
            QPageLayout(SheetSize(), QPageLayout::Portrait, SheetMargins, QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            outcome.error = "the PDF document could not be started";
        } else {
            // Beginning the painter has already opened the first page, so only later pages call
            // newPage; otherwise the document would start with a blank sheet.
            bool first = true;
            outcome.pages = run.RestartReport([&] {
                // A file that fails (a full disk) ends the pass at once.
                if (!first && !writer.newPage()) {
                    return false;
                }
                first = false;
                // Keeps one page's mapping and clip from carrying over to the next.
                painter.save();
                MapReportPage(painter, run, QSize(writer.width(), writer.height()));
                PaintReportPage(painter, run);
                painter.restore();
                return out.Error().empty();
            });
            painter.end();
        }
    }
    // The block above has closed the document and destroyed the writer and its device, so no bytes
    // can follow the commit.
    if (outcome.error.empty() && !out.Commit()) {
        outcome.error = out.Error();
    }
    if (!outcome.error.empty()) {
        outcome.pages = 0;
    }
    return outcome;
}
