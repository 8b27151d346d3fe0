#include "reports/ui/ReportPrinting.h"

#include "core/ui/WindowKit.h"
#include "ctlaid/CtlAid.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPainter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* JobTitlePrefix = "Reelvault Videos -- Page ";
constexpr int JobTitleChars = 50;

constexpr const char* CancelWindowName = "ReportPrinting";
constexpr const char* CancelWindowTitle = "Printing";
constexpr const char* CancelButtonName = "ReportPrinting_Cancel";
constexpr const char* CancelButtonText = "Cancel";
constexpr const char* FailedCaption = "Print Failed";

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

} // namespace

QString PrintJobTitle(int page) {
    return (JobTitlePrefix + QString::number(page)).left(JobTitleChars);
}

bool PrintReportPage(QWidget* owner, ReportRun& run, QPrinter& printer) {
    const QString title = PrintJobTitle(run.Page());
    const QString name = PrinterName(printer);
    auto fail = [&](const QString& why) {
        Warn(owner, QString("%1 was not printed on %2: %3.").arg(title, name, why), FailedCaption);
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
