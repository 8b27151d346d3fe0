/*
 * Shows a report run in a window of its own and lets menu commands page through it, print it or
 * send it to a file. The run holds the current page and the view composes that page anew on every
 * paint, so a command changes the run and then asks for a repaint. The window and its view keep
 * only a reference to the run, which must therefore outlive them; BrowseReport sees to this by
 * waiting in an event loop until the window has been destroyed.
 */
#include "reports/ui/ReportBrowser.h"

#include "app/MainWindow.h"
#include "core/ProgramDir.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/WindowKit.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/DialogService.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "reports/ReportEngine.h"
#include "reports/ui/ReportPainter.h"
#include "reports/ui/ReportPdf.h"
#include "reports/ui/ReportPrinting.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>

#include <filesystem>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "ReportBrowser";
constexpr const char* WindowTitle = "Reelvault Videos Report";
// The outer size, at the frame's top-left corner; the user may resize the window.
constexpr QRect WindowPlace{0, 0, 1024, 768};
constexpr const char* HelpKeyword = "Report Browser";
constexpr const char* OutputFileTitle = "Print File";
constexpr const char* FileFailedCaption = "Print File";

// Menu resource 900.
enum Command {
    CmdPrintPage = 901,
    CmdPrintReport = 902,
    CmdNextPage = 903,
    CmdPreviousPage = 904,
    CmdExit = 905,
    CmdSetup = 906,
    CmdHelp = 907,
    CmdPageToFile = 910,
    CmdReportToFile = 911,
    CmdReportToPdf = 912,
};
constexpr const char* PrintMenuText = "&Print";
struct MenuItem {
    int id;
    const char* text;
    bool inPrintMenu;
};
// The order here is the order on screen; entries marked for the Print menu go into it, the rest
// stand directly on the menu bar.
constexpr MenuItem MenuItems[] = {
    {CmdPrintPage, "Print &Page ", true},
    {CmdPrintReport, "Print &Report", true},
    {CmdPageToFile, "Send P&age to File", true},
    {CmdReportToFile, "Send R&eport to File", true},
    {CmdReportToPdf, "Send Report to P&DF", true},
    {CmdNextPage, "&Next Page", false},
    {CmdPreviousPage, "Pre&vious Page", false},
    {CmdExit, "E&xit", false},
    {CmdSetup, "&Setup", false},
    {CmdHelp, "&Help", false},
};

// The page, drawn on a white ground and scrolled by whole character cells: W + L cells across and
// P + T rows down.
class PageView : public QAbstractScrollArea {
public:
    PageView(ReportRun& run, QWidget* parent) : QAbstractScrollArea(parent), run_(run) {
        setObjectName("ReportBrowser_Page");
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette p = viewport()->palette();
        p.setColor(QPalette::Window, Qt::white);
        viewport()->setPalette(p);
        viewport()->setAutoFillBackground(true);
        const QSize page = ReportPageSize(run);
        // The scroll bars count cells, not pixels: a page 680 pixels wide gives a range of 0 to
        // 85. The ranges are set only here, so they rely on the page size staying the same while
        // the window is open.
        horizontalScrollBar()->setRange(0, page.width() / ReportCellWidth);
        verticalScrollBar()->setRange(0, page.height() / ReportCellHeight);
        UpdatePageSteps();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        // Moves the page's origin left and up by the scrolled cells; a horizontal value of 3
        // shifts it 24 pixels left.
        painter.translate(-ReportCellWidth * horizontalScrollBar()->value(),
                          -ReportCellHeight * verticalScrollBar()->value());
        PaintReportPage(painter, run_);
    }
    // Scrolling redraws the whole viewport, because paintEvent works out the offset from the
    // scroll bars itself.
    void scrollContentsBy(int, int) override { viewport()->update(); }
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        UpdatePageSteps();
    }

private:
    // One page step is the number of whole cells that fit, 125 for a viewport 1000 pixels wide; it
    // stays at least 1 so that a tiny viewport can still be paged.
    void UpdatePageSteps() {
        horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / ReportCellWidth));
        verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / ReportCellHeight));
    }

    ReportRun& run_;
};

class ReportBrowser : public QMainWindow {
public:
    explicit ReportBrowser(ReportRun& run);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenu();
    void Command(int id);
    void PrintReport();
    void SendToFile(ReportPages pages);
    void SendToPdf();
    // The message of a file that could not be written.
    void FileFailed(const QString& path, const std::string& error);
    void Repaint() { view_->viewport()->update(); }

    ReportRun& run_;
    PageView* view_;
    // Bound to the system's default printer; Setup changes it for the next prints.
    QPrinter printer_;
};

ReportBrowser::ReportBrowser(ReportRun& run)
    : QMainWindow(nullptr), run_(run), view_(new PageView(run, this)) {
    setObjectName(WindowName);
    setWindowTitle(WindowTitle);
    // BrowseReport's loop ends on the window's destruction; without this attribute closing would
    // only hide the window and the caller would not get control back.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(view_);
    CreateMenu();
    PlaceWindow(this, WindowPlace, WindowSizeKind::Outer);
    // The program's end closes the browser too, which ends the run.
    if (MainWindow* main = MainWindow::Instance()) {
        // Qt drops the filter by itself when the browser is destroyed, so nothing has to remove
        // it.
        main->installEventFilter(this);
    }
}

void ReportBrowser::CreateMenu() {
    QMenuBar* bar = menuBar();
    QMenu* print = bar->addMenu(PrintMenuText);
    for (const MenuItem& item : MenuItems) {
        QAction* action =
            item.inPrintMenu ? print->addAction(item.text) : bar->addAction(item.text);
        CaSetMenuCommand(action, item.id);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
    }
}

void ReportBrowser::Command(int id) {
    switch (id) {
    case CmdPrintPage:
        // False means a cancel as well as a failed job, and both mark the run as aborted.
        if (!PrintReportPage(this, run_, printer_)) {
            run_.MarkAborted();
        }
        break;
    case CmdPrintReport:
        PrintReport();
        break;
    case CmdPageToFile:
        SendToFile(ReportPages::Current);
        break;
    case CmdReportToFile:
        SendToFile(ReportPages::Whole);
        break;
    case CmdReportToPdf:
        SendToPdf();
        break;
    case CmdNextPage:
        if (run_.NextPage()) {
            Repaint();
        }
        break;
    case CmdPreviousPage:
        if (run_.PreviousPage()) {
            Repaint();
        }
        break;
    case CmdExit:
        CaCloseWindow(this);
        break;
    case CmdSetup:
        Dialogs().SetUpPrinter(this, printer_);
        break;
    case CmdHelp:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        break;
    default:
        break;
    }
}

// Printing walks the same run through its pages and lets events through while doing so, so the
// view may meanwhile have painted a page that was being printed; the repaint brings back the run's
// current page.
void ReportBrowser::PrintReport() {
    PrintWholeReport(this, run_, printer_);
    Repaint();
}

void ReportBrowser::SendToFile(ReportPages pages) {
    const std::optional<QString> path = ChooseOutputFile(this, OutputFileTitle);
    if (!path) {
        return;
    }
    const ReportFileOutcome outcome =
        SendReportToFile(run_, std::filesystem::path(ToStdString(*path)), pages);
    FileFailed(*path, outcome.error);
    Repaint();
}

void ReportBrowser::SendToPdf() {
    const std::optional<QString> path = ChoosePdfFile(this, OutputFileTitle);
    if (!path) {
        return;
    }
    CaBeginWait();
    const ReportFileOutcome outcome =
        SendReportToPdf(run_, std::filesystem::path(ToStdString(*path)));
    CaEndWait();
    FileFailed(*path, outcome.error);
    Repaint();
}

void ReportBrowser::FileFailed(const QString& path, const std::string& error) {
    if (!error.empty()) {
        // Both values go in with one arg call, so a path that itself contains %2 is not filled in
        // a second time.
        Warn(this,
             QString("The report could not be written to the file %1: %2.")
                 .arg(path, ToQString(error)),
             FileFailedCaption);
    }
}

bool ReportBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainWindow::Instance() && event->type() == QEvent::Hide) {
        close();
    }
    // The event is only watched, not consumed, so the main window still handles its own hiding.
    return QMainWindow::eventFilter(watched, event);
}

void ReportBrowser::closeEvent(QCloseEvent* event) {
    event->accept();
    QMainWindow::closeEvent(event);
}

} // namespace

void BrowseReport(ReportRun& run) {
    QEventLoop loop;
    auto* browser = new ReportBrowser(run);
    // The signal comes from the QObject destructor, after the browser's own members are gone, so
    // the browser no longer uses the run once the loop stops.
    QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    browser->show();
    browser->activateWindow();
    loop.exec();
}
