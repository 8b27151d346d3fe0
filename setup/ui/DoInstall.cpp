/*
 * Runs an installation inside the event loop. The window posts itself a continue event for each
 * copy entry and a finish event for the rest, so painting and other events get their turn between
 * entries. The engine does the work and reports back through the InstallDisplay methods, which
 * only ask for a paint; paintEvent then reads units and status lines from the engine. The window
 * ignores close requests until CloseBoth marks the installation as over.
 */
#include "setup/ui/DoInstall.h"

#include "core/ui/PopUpWindow.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "platform/TerminationSignals.h"
#include "setup/InstallEngine.h"
#include "setup/progman/ProgmanClient.h"
#include "setup/ui/InstallerLook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "DoInstall";
constexpr const char* TitleSuffix = " Install";
// The outer size, at the frame's top-left corner.
constexpr QRect WindowPlace(100, 10, 440, 460);

constexpr int HeadingFontHeight = 16;
constexpr PlacedText Headings[] = {
    {"Status Bar", QRect(QPoint(89, 7), QPoint(345, 26))},
    {"Action", QRect(QPoint(89, 77), QPoint(345, 96))},
};

// Raised frames: left, top, right, bottom (right and bottom just outside).
struct Frame {
    int left, top, right, bottom;
};
constexpr Frame BarFrame = {10, 31, 375, 64};
constexpr Frame StatusFrame = {10, 101, 425, 431};
constexpr int FrameThickness = 2;

// The bar fills the inside of BarFrame: its edges 10, 31 and 64 moved inwards by the thickness of
// 2 give 12, 33 and 62.
constexpr int BarLeft = 12, BarTop = 33, BarBottom = 62;
constexpr QRect PercentPlace(QPoint(376, 33), QPoint(434, 61));
constexpr int StatusFontHeight = 13;

// Status lines: two columns of 16 lines, 210 x 20 each; when more lines come, the list scrolls.
constexpr int LinesPerColumn = 16;
constexpr std::size_t VisibleLines = 2 * LinesPerColumn;
constexpr int FirstColumnLeft = 15, SecondColumnLeft = 221, LinesTop = 105;
constexpr int LineWidth = 210, LineHeight = 20;

// The window is painted at most this often while files are copied (a block or a small file takes
// far less than one paint), and before each message.
constexpr int PaintIntervalMs = 40;

// The continue event runs the next copy entry; the finish event the rest.
const QEvent::Type ContinueEvent = QEvent::Type(QEvent::User + 0);
const QEvent::Type FinishEvent = QEvent::Type(QEvent::User + 1);

// Window and engine display in one object: the engine gets a reference to it and calls the Show
// methods while CopyNextEntry or FinishInstallation is running.
class DoInstallWindow : public PopUpWindow, public InstallDisplay {
public:
    DoInstallWindow(QWidget* mainWindow, const InstallSettings& settings,
                    const std::filesystem::path& setupDir);

    void ShowStatusLine(std::size_t index) override;
    void ShowProgress() override;
    void ShowWarning(MessageOwner owner, const std::string& text,
                     const std::string& caption) override;
    // Lets the engine ask in the middle of an entry, when no event of this window is being
    // handled.
    bool StopRequested() const override { return TerminationRequested(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Post(QEvent::Type type);
    // Closes the progress window (which enables the main window) and the main window.
    void CloseBoth();

    // Own copy of the caller's settings. It must stay declared before engine_, which is
    // constructed from it, as members are initialised in order of declaration.
    InstallSettings settings_;
    std::filesystem::path setupDir_;
    InstallEngine engine_;
    bool copying_ = false; // from the first continue event on
    bool ended_ = false;   // the installation is over: the window may close
    // Paints now when the last paint is PaintIntervalMs old, else once that time is up.
    void PaintSoon();

    QElapsedTimer sincePaint_;
    QTimer paintTimer_;
};

DoInstallWindow::DoInstallWindow(QWidget* mainWindow, const InstallSettings& settings,
                                 const std::filesystem::path& setupDir)
    : PopUpWindow(mainWindow, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      settings_(settings), setupDir_(setupDir), engine_(settings_, *this) {
    setWindowTitle(ToQString(settings_.programName + TitleSuffix));
    SetInstallerBackground(this);
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedOuter);
    paintTimer_.setSingleShot(true);
    connect(&paintTimer_, &QTimer::timeout, this, [this] { repaint(); });
    // The units are counted before the first continue event, so the total is there when progress
    // is first painted.
    engine_.CountInstallUnits();
    // Only queued here: the first entry is copied once the event loop delivers the event, after
    // the constructor has returned.
    Post(ContinueEvent);
    SetCreated(true);
}

void DoInstallWindow::Post(QEvent::Type type) {
    QCoreApplication::postEvent(this, new QEvent(type));
}

// Handles one step per event. A continue event posts its successor only after its entry is done,
// so there is never more than one step waiting; Abort skips the finish step and closes at once.
void DoInstallWindow::customEvent(QEvent* event) {
    if (event->type() == ContinueEvent) {
        copying_ = true;
        switch (engine_.CopyNextEntry()) {
        case AfterEntry::NextEntry:
            Post(ContinueEvent);
            break;
        case AfterEntry::Finish:
            Post(FinishEvent);
            break;
        case AfterEntry::Abort:
            CloseBoth();
            break;
        }
    } else if (event->type() == FinishEvent) {
        // The client is kept in a local so that it outlives the call to FinishInstallation, which
        // gets only a plain pointer.
        const std::unique_ptr<GroupConversation> client = MakeProgmanClient(setupDir_);
        engine_.FinishInstallation(client.get());
        CloseBoth();
    }
}

void DoInstallWindow::closeEvent(QCloseEvent* event) {
    // A close request of the window manager would stop the installation between two files.
    if (!ended_) {
        event->ignore();
        return;
    }
    PopUpWindow::closeEvent(event);
}

void DoInstallWindow::CloseBoth() {
    // Must come first, or closeEvent would ignore the close that follows.
    ended_ = true;
    // Fetched before this window closes, and as a QPointer, which turns null should the main
    // window be deleted in the meantime. The main window is closed second because it refuses to
    // close while it is disabled.
    const QPointer<QWidget> mainWindow = Opener();
    CaCloseWindow(this);
    if (mainWindow) {
        CaCloseWindow(mainWindow);
    }
}

// With the last paint 15 ms ago, the timer is set to the remaining 25 ms; before any paint the
// interval counts as over. A running timer is not restarted, otherwise a quick run of reports
// would keep putting the paint off.
void DoInstallWindow::PaintSoon() {
    const qint64 since = sincePaint_.isValid() ? sincePaint_.elapsed() : PaintIntervalMs;
    if (since >= PaintIntervalMs) {
        repaint();
    } else if (!paintTimer_.isActive()) {
        paintTimer_.start(PaintIntervalMs - static_cast<int>(since));
    }
}

void DoInstallWindow::ShowStatusLine(std::size_t) {
    PaintSoon();
}

void DoInstallWindow::ShowProgress() {
    PaintSoon();
}

void DoInstallWindow::ShowWarning(MessageOwner owner, const std::string& text,
                                  const std::string& caption) {
    // Paints at once, without the interval, so that the window behind the message shows the
    // current state while the box is open.
    repaint();
    Warn(owner == MessageOwner::MainWindow ? Opener() : this, ToQString(text), ToQString(caption));
}

void DoInstallWindow::paintEvent(QPaintEvent*) {
    // Every paint counts for the interval, also one the window system asked for. It shows the
    // latest state, so a paint still waiting on the timer is dropped.
    sincePaint_.start();
    paintTimer_.stop();
    QPainter painter(this);
    painter.setPen(Qt::red);
    painter.setFont(ArialBold(HeadingFontHeight));
    for (const PlacedText& heading : Headings) {
        painter.drawText(heading.place, Qt::AlignCenter | Qt::TextSingleLine,
                         ToQString(heading.text));
    }
    for (const Frame& frame : {BarFrame, StatusFrame}) {
        CaDraw3DFrame(&painter, frame.left, frame.top, frame.right, frame.bottom, FrameThickness,
                      FrameLight, FrameShadow);
    }
    // Before the first continue event only headings and empty frames are drawn, without a bar or
    // percentage.
    if (!copying_) {
        return;
    }
    const int done = engine_.DoneUnits();
    const int total = engine_.TotalUnits();
    painter.fillRect(QRect(BarLeft, BarTop, ProgressBarWidth(done, total), BarBottom - BarTop),
                     Qt::red);
    painter.setFont(ArialBold(StatusFontHeight));
    painter.fillRect(PercentPlace, InstallerBackground);
    painter.setPen(Qt::black);
    painter.drawText(PercentPlace, Qt::AlignCenter | Qt::TextSingleLine,
                     ToQString(ProgressPercentText(done, total)));

    const std::vector<std::string>& lines = engine_.StatusLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRect place = StatusLinePlace(i, lines.size());
        // Lines scrolled out of sight have an empty rectangle and are skipped.
        if (!place.isEmpty()) {
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             ToQString(lines[i]));
        }
    }
}

} // namespace

QRect StatusLinePlace(std::size_t index, std::size_t count) {
    const std::size_t first = count > VisibleLines ? count - VisibleLines : 0;
    if (index < first || index >= count) {
        return {};
    }
    const int place = static_cast<int>(index - first);
    const int left = place < LinesPerColumn ? FirstColumnLeft : SecondColumnLeft;
    const int top = LinesTop + LineHeight * (place % LinesPerColumn);
    return QRect(left, top, LineWidth, LineHeight);
}

QWidget* OpenDoInstall(QWidget* mainWindow, const InstallSettings& settings,
                       const std::filesystem::path& setupDir) {
    return OpenPopUp<DoInstallWindow>(WindowName, mainWindow, settings, setupDir);
}

// Finds the window by its object name among the top-level widgets. The visibility test leaves out
// a window that has been closed but not yet deleted.
bool InstallationRunning() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->objectName() == WindowName && window->isVisible();
    });
}
