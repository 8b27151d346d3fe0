/*
 * Shows the installer's first window and starts the installation from it. The constructor builds
 * the controls from a table, reads the command file into settings_ and fills both boxes from it;
 * only then does the window count as created. Start takes the paths back from the boxes, checks
 * them and opens the progress window, which disables this one. Painting uses the same settings_
 * for the product's name and the branding.
 */
#include "setup/ui/MainWindow.h"

#include "core/ui/Drawing.h"
#include "core/ui/WindowKinds.h"
#include "core/ui/WindowKit.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "platform/PathNames.h"
#include "setup/InstallCommands.h"
#include "setup/InstallEngine.h"
#include "setup/InstallPaths.h"
#include "setup/ui/DoInstall.h"
#include "setup/ui/InstallerLook.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <climits>
#include <memory>
#include <string>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "MainWindow";
constexpr const char* WindowTitle = "QVS Install";
// The outer size, at the frame's top-left corner; the thin border is the window's own.
constexpr QRect WindowPlace(160, 100, 310, 240);

// The ids link the control table, the creation order, the Alt keys and the lookups in controls_.
enum Id { DestinationId = 2, SourceId = 3, StartId = 4, ExitId = 5 };
enum class Kind { Entry, Button };

// A box holds the longest path the system takes.
constexpr int EntryLimit = PATH_MAX;

// Each control's row; they are created in CreationOrder.
constexpr ControlRow<Kind> Controls[] = {
    {SourceId, "MainWindow_Source", Kind::Entry, "", 92, 132, 196, 24, 1, 13, EntryLimit},
    {DestinationId, "MainWindow_Destination", Kind::Entry, "", 92, 158, 196, 24, 2, 13, EntryLimit},
    {StartId, "MainWindow_Start", Kind::Button, "&Start Installation", 17, 197, 122, 28, 3, 13},
    {ExitId, "MainWindow_Exit", Kind::Button, "E&xit", 164, 197, 122, 28, 4, 13},
};
// Lists ids, not rows: the destination box is created before the source box although its row comes
// second. An added control needs an entry here as well as its row.
constexpr int CreationOrder[] = {DestinationId, SourceId, StartId, ExitId};

// The letters match those marked with & in the captions of the two buttons; change them together.
constexpr AltKey AltKeys[] = {{Qt::Key_S, StartId}, {Qt::Key_X, ExitId}};

constexpr int LabelFontHeight = 13;
constexpr PlacedText BoxLabels[] = {
    {"Source", QRect(QPoint(12, 132), QPoint(91, 155))},
    {"Destination", QRect(QPoint(12, 158), QPoint(91, 181))},
};

// The publisher's frame and caption, shown with the branding.
constexpr const char* PublisherCaption = "Reelvault Software";
constexpr int PublisherFontHeight = 15;
// A QRect made from two points includes the second one, so right() is 290 here. CaDraw3DFrame
// takes edges just outside, hence the + 1 where the frames are painted.
constexpr QRect PublisherFrame(QPoint(87, 15), QPoint(290, 41)); // right and bottom inside
constexpr QRect PublisherText(QPoint(94, 20), QPoint(281, 37));
constexpr int PublisherFrameThickness = 3;

constexpr QRect NameFrame(QPoint(7, 60), QPoint(296, 120));
constexpr int NameFontHeight = 24;
constexpr QRect ProgramNameText(QPoint(11, 64), QPoint(290, 93));
constexpr const char* InstallationText = "Installation";
constexpr QRect InstallationPlace(QPoint(9, 91), QPoint(288, 120));

// The logo, when the program carries one: 51 x 52 pixels at (19, 3) in a black rectangle.
constexpr const char* LogoResource = ":/MyLogo.png";
// Covers columns 19 to 69 and rows 3 to 54; the outline's edges lie around it.
constexpr QRect LogoPlace(19, 3, 51, 52);
constexpr int LogoBorderLeft = 18, LogoBorderTop = 2, LogoBorderRight = 71, LogoBorderBottom = 56;

void DrawText(QPainter& painter, const QRect& place, const char* text, int flags) {
    painter.drawText(place, flags | Qt::TextSingleLine, ToQString(text));
}

class SetupMainWindow : public QWidget {
public:
    explicit SetupMainWindow(const std::filesystem::path& setupDir);

    // False when a control could not be created or the command file stopped the installer.
    bool Created() const { return created_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row);
    void Start();

    std::filesystem::path setupDir_;
    // Filled from the command file, then overwritten with the contents of the boxes at each Start.
    InstallSettings settings_;
    ControlMap controls_;
    // Built from controls_, so it must stay declared after it.
    KeyRules keys_{controls_, AltKeys};
    // Null when the program carries no such resource; paintEvent then leaves out the logo and its
    // outline.
    QPixmap logo_{LogoResource};
    // Set by the constructor's last statement, so each early return leaves it false.
    bool created_ = false;
};

// A constructor has no result to return, so failure shows in Created(), which OpenSetupMainWindow
// must ask before showing the window.
SetupMainWindow::SetupMainWindow(const std::filesystem::path& setupDir)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), setupDir_(setupDir) {
    setObjectName(WindowName);
    setWindowTitle(WindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    SetInstallerBackground(this);
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedOuter);

    if (!CreateControls(
            this, Controls, CreationOrder,
            [this](const ControlRow<Kind>& row) { return CreateControl(row); }, controls_)) {
        return;
    }
    std::error_code ec;
    // The error_code overload does not throw when the current directory cannot be found; it gives
    // an empty path, and the outcome is then left to reading the command file.
    const std::optional<std::string> error = ReadInstallCommands(
        ResolveFileName(std::filesystem::current_path(ec), CommandFileName), setupDir_, settings_);
    if (error) {
        ShowError(this, ToQString(*error));
        return;
    }
    CaSetText(controls_.Get(SourceId), settings_.source);
    CaSetText(controls_.Get(DestinationId), settings_.destination);
    // The window's own setFocus(), called after it is shown, thereby puts the cursor in the source
    // box.
    setFocusProxy(controls_.Get(SourceId));
    created_ = true;
}

// Called by CreateControls for a row of the table. The control is a child of the window, which
// deletes it.
QWidget* SetupMainWindow::CreateControl(const ControlRow<Kind>& row) {
    if (row.kind == Kind::Entry) {
        auto* entry = new QLineEdit(this);
        entry->setMaxLength(row.limit);
        return entry;
    }
    auto* button = new QPushButton(ToQString(row.caption), this);
    button->setAutoDefault(false);
    // Start is the one button told apart by its id; any other button, now just Exit, closes the
    // window.
    if (row.id == StartId) {
        connect(button, &QPushButton::clicked, this, [this] { Start(); });
    } else {
        connect(button, &QPushButton::clicked, this, [this] { CaCloseWindow(this); });
    }
    return button;
}

// Works on what the boxes hold now, not on what the command file said. After a refusal no
// directory has been created, and the user can correct the path and press Start again.
void SetupMainWindow::Start() {
    settings_.source = CaGetText(controls_.Get(SourceId));
    settings_.destination = CaGetText(controls_.Get(DestinationId));
    if (const std::optional<PathRefusal> refusal =
            CheckInstallPaths(settings_.source, settings_.destination, settings_.testFile)) {
        ShowError(this, ToQString(refusal->text));
        // The refusal names the box at fault, which gets the focus with its text selected, so that
        // typing replaces the bad path.
        QWidget* box = controls_.Get(refusal->box == PathBox::Source ? SourceId : DestinationId);
        box->setFocus();
        CaSelectText(box);
        return;
    }
    // Done only once both paths have passed the check, and before the progress window starts
    // copying.
    CreateDestinationPath(settings_.destination);
    // The progress window keeps its own copy of settings_, so later changes here do not reach a
    // running installation.
    OpenDoInstall(this, settings_, setupDir_);
}

bool SetupMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The key rules see the event first. A value is their final answer, true or false; without one
    // the event goes on to QWidget.
    if (const std::optional<bool> taken = keys_.Apply(watched, event)) {
        return *taken;
    }
    return QWidget::eventFilter(watched, event);
}

void SetupMainWindow::closeEvent(QCloseEvent* event) {
    // The window is disabled while the progress window is open, so it cannot be closed under a
    // running installation. The progress window therefore closes itself first and this window
    // after it.
    if (RefuseCloseWhileDisabled(this, event)) {
        return;
    }
    event->accept();
}

void SetupMainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawOutline(&painter, 1, Qt::black, 0, 0, width(), height(), true); // the thin border
    painter.setPen(Qt::black);
    painter.setFont(ArialBold(LabelFontHeight));
    for (const PlacedText& label : BoxLabels) {
        DrawText(painter, label.place, label.text, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Publisher and logo depend on the branding setting; the name frame and its texts are painted
    // either way.
    if (settings_.branding) {
        CaDraw3DFrame(&painter, PublisherFrame.left(), PublisherFrame.top(),
                      PublisherFrame.right() + 1, PublisherFrame.bottom() + 1,
                      PublisherFrameThickness, FrameLight, FrameShadow);
        painter.setPen(Qt::black);
        painter.setFont(ArialBold(PublisherFontHeight));
        DrawText(painter, PublisherText, PublisherCaption, Qt::AlignCenter);
    }
    // Dark colour first and light second, the reverse of the publisher's frame, which makes this
    // frame look sunken.
    CaDraw3DFrame(&painter, NameFrame.left(), NameFrame.top(), NameFrame.right() + 1,
                  NameFrame.bottom() + 1, 1, Qt::black, FrameLight);
    painter.setPen(Qt::red);
    painter.setFont(ArialBold(NameFontHeight));
    painter.drawText(ProgramNameText, Qt::AlignCenter | Qt::TextSingleLine,
                     ToQString(settings_.programName));
    DrawText(painter, InstallationPlace, InstallationText, Qt::AlignCenter);
    if (settings_.branding && !logo_.isNull()) {
        // The source rectangle cuts a larger picture down to 51 x 52 pixels instead of scaling it.
        painter.drawPixmap(LogoPlace.topLeft(), logo_, QRect(QPoint(0, 0), LogoPlace.size()));
        DrawOutline(&painter, 1, Qt::black, LogoBorderLeft, LogoBorderTop, LogoBorderRight,
                    LogoBorderBottom, true);
    }
}

} // namespace

// The unique_ptr deletes a window that failed. Once the window is good it is released, because
// WA_DeleteOnClose makes Qt delete it and a second owner would delete it twice.
QWidget* OpenSetupMainWindow(const std::filesystem::path& setupDir) {
    auto window = std::make_unique<SetupMainWindow>(setupDir);
    if (!WindowCreatedOrFatal(window.get(), WindowName) || !window->Created()) {
        return nullptr;
    }
    // Deleted when it closes.
    SetupMainWindow* shown = window.release();
    shown->show();
    shown->activateWindow();
    shown->setFocus();
    return shown;
}
