#include "reports/ui/ReportPrinting.h"

#include "core/ui/WindowKit.h"
#include "ctlaid/CtlAid.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr const char* JobTitlePrefix = "Reelvault Videos -- Page ";
constexpr int JobTitleChars = 50;

constexpr const char* CancelWindowName = "ReportPrinting";
constexpr const char* CancelWindowTitle = "Printing";
constexpr const char* CancelButtonName = "ReportPrinting_Cancel";
constexpr const char* CancelButtonText = "Cancel";
constexpr const char* FailedCaption = "Print Failed";
constexpr const char* ReplacePagesText =
    "Each page is printed to a file of its own, named with its page number (%2, ...), and %1 "
    "already exists.  Do you want to replace the files of this report's pages?";
constexpr const char* ReplacePagesCaption = "Print Report";

// The small window shown while a page is spooled; its Cancel button stops the job.
class CancelWindow : public QWidget {
public:
    CancelWindow(QWidget* owner, const QString& job, const QString& printer)
        : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(CancelWindowName);
        setWindowTitle(CancelWindowTitle);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QString("%1\non %2").arg(job, printer), this));
        auto* cancel = new QPushButton(CancelButtonText, this);
        cancel->setObjectName(CancelButtonName);
        connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
        layout->addWidget(cancel);
    }
    bool Cancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

// The printer cannot take a job now: it is missing, or its queue is stopped (a job sent to it
// would wait there).
bool PrinterUnavailable(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        return printer.outputFileName().isEmpty();
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    return info.isNull() || info.state() == QPrinter::Error;
}

QString PrinterName(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName()
                                                            : printer.outputFileName();
}

// The file of page's job when the printer writes file: "report.pdf" gives "report-3.pdf".
QString PageFileName(const QString& file, int page) {
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    return info.dir().filePath(
        QString("%1-%2%3").arg(info.completeBaseName()).arg(page).arg(suffix));
}

// The first file of a page's job of file that exists already; empty when there is none.
QString ExistingPageFile(const QString& file) {
    const QFileInfo info(file);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QRegularExpression pageFile(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.completeBaseName()) +
                                            "-[1-9][0-9]*" + QRegularExpression::escape(suffix)));
    const QStringList names = info.dir().entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (pageFile.match(name).hasMatch()) {
            return info.dir().filePath(name);
        }
    }
    return {};
}

} // namespace

QString PrintJobTitle(int page) {
    return (JobTitlePrefix + QString::number(page)).left(JobTitleChars);
}

bool PrintReportPage(QWidget* owner, ReportRun& run, QPrinter& printer) {
    const QString title = PrintJobTitle(run.Page());
    const QString name = PrinterName(printer);
    auto fail = [&](const QString& why) {
        const QString where = name.isEmpty() ? QString() : " on " + name;
        Warn(owner, QString("%1 was not printed%2: %3.").arg(title, where, why), FailedCaption);
        return false;
    };
    if (PrinterUnavailable(printer)) {
        return fail(name.isEmpty() ? "there is no printer" : "the printer is not ready");
    }
    // The page is spooled into a picture first, so that a cancel sends nothing to the printer.
    CancelWindow cancel(owner, title, name);
    cancel.show();
    QPicture spooled;
    {
        QPainter recorder(&spooled);
        PaintReportPage(recorder, run);
    }
    // The user's chance to stop the job before it goes to the printer.
    QCoreApplication::processEvents();
    if (cancel.Cancelled()) {
        return false;
    }
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return fail("the print job could not be started");
    }
    MapReportPage(painter, run, QSize(printer.width(), printer.height()));
    painter.drawPicture(0, 0, spooled);
    if (!painter.end()) {
        return fail("the print job could not be finished");
    }
    return true;
}

void PrintWholeReport(QWidget* owner, ReportRun& run, QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::NativeFormat || printer.outputFileName().isEmpty()) {
        run.RestartReport([&] { return PrintReportPage(owner, run, printer); });
        return;
    }
    // A printer that writes a file: each page's job gets a file of its own, named with its page
    // number, so that no job writes over the one before.
    const QString file = printer.outputFileName();
    const QString existing = ExistingPageFile(file);
    if (!existing.isEmpty() &&
        !AskYesNo(owner, QString(ReplacePagesText).arg(existing, PageFileName(file, 1)),
                  ReplacePagesCaption)) {
        return;
    }
    run.RestartReport([&] {
        printer.setOutputFileName(PageFileName(file, run.Page()));
        return PrintReportPage(owner, run, printer);
    });
    printer.setOutputFileName(file);
}
