/*
 * Shows a fixed-size white pop-up with two logos, a version line, two notices and one OK button.
 * The constructor places the window and creates the button; the logos and texts are not controls
 * but are drawn afresh in each paintEvent. InstallAboutScreen connects the menu command to
 * OpenAboutScreen, which creates the window.
 */
#include "appearance/ui/AboutScreen.h"

#include "app/MainWindow.h"
#include "core/Configuration.h"
#include "core/ui/PopUpWindow.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "AboutScreen";
constexpr const char* WindowTitle = "About";
// The outer width and the client height (outer 400 x 300), at the frame's top-left corner.
constexpr QRect WindowPlace{120, 90, 400, 280};

// A single value, needed because ControlRow and the creation callback are typed by a kind.
enum class Kind { Ok };

constexpr ControlRow<Kind> Controls[] = {
    {1, "AboutScreen_OK", Kind::Ok, "OK", 170, 231, 60, 26, 1, 13},
};
// Must equal the id in the row above, since the button is looked up by it.
constexpr int OkId = 1;

// The pictures supplied with the program (data/ProgLogo.png and data/MyLogo.png, built in).
constexpr const char* ProgLogoFile = ":/logos/ProgLogo.png";
constexpr QRect ProgLogoRect{39, 18, 320, 100};
constexpr const char* MyLogoFile = ":/logos/MyLogo.png";
constexpr QRect MyLogoRect{28, 204, 51, 52};

// Painted texts, each centred on one line in black; the first (no text) is the version line.
constexpr int OneLine = Qt::AlignCenter | Qt::TextSingleLine;
// The trailing space separates the word from ConfigurationVersion, which paintEvent appends.
constexpr const char* VersionText = "Version ";
constexpr PaintedText Texts[] = {
    {nullptr, 103, 119, 278, 143, OneLine, 19, BoldWeight},
    {"\u00a9 Reelvault Videos. All rights reserved.", 39, 148, 359, 173, OneLine, 13, BoldWeight},
    {"Made with the Qt toolkit and the SQLite database engine.", 39, 172, 359, 197, OneLine, 11,
     NormalWeight},
};

class AboutScreen : public PopUpWindow {
public:
    explicit AboutScreen(MainWindow& main);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Loaded once with the window, so that repainting does not read the pictures again.
    QPixmap progLogo_{ProgLogoFile};
    QPixmap myLogo_{MyLogoFile};
};

AboutScreen::AboutScreen(MainWindow& main)
    : PopUpWindow(&main, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(WindowTitle);
    // Qt then fills the window with the palette's Window colour before paintEvent runs, which is
    // why that colour is set to white below and paintEvent draws no background.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    // Lets a click on the bare window give it the focus, which focusInEvent then passes to OK.
    setFocusPolicy(Qt::ClickFocus);
    if (!CreateControls(
            this, Controls, {},
            [this](const ControlRow<Kind>& row) {
                auto* ok = new QPushButton(ToQString(row.caption), this);
                ok->setAutoDefault(false);
                connect(ok, &QPushButton::clicked, this, [this] { CaCloseWindow(this); });
                return ok;
            },
            controls_)) {
        // Leaves before SetCreated(true), so a window whose controls failed is not marked as
        // created.
        return;
    }
    controls_.Get(OkId)->setFocus();
    SetCreated(true);
}

void AboutScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawing into a rectangle scales the picture to fit it, whatever its own size: this one
    // always fills 320 by 100.
    painter.drawPixmap(ProgLogoRect, progLogo_);
    painter.setPen(Qt::black);
    for (const PaintedText& t : Texts) {
        painter.setFont(CaCreateFont(t.fontHeight, t.fontWeight, false, false, false, "Arial"));
        // A null text marks the version line, which is put together here because the table holds
        // only constant strings.
        const QString text = t.text != nullptr
                                 ? ToQString(t.text)
                                 : ToQString(VersionText) + ToQString(ConfigurationVersion);
        painter.drawText(RectOf(t), t.flags, text);
    }
    painter.drawPixmap(MyLogoRect, myLogo_);
}

// The window's focus always goes on to OK.
void AboutScreen::focusInEvent(QFocusEvent*) {
    // The check covers focus that arrives when there is no OK button, as before the controls are
    // created.
    if (QWidget* ok = controls_.Get(OkId)) {
        ok->setFocus();
    }
}

} // namespace

QWidget* OpenAboutScreen(MainWindow& main) {
    return OpenPopUp<AboutScreen>(WindowName, main);
}

// The handler holds main by reference and is registered with main itself.
void InstallAboutScreen(MainWindow& main) {
    main.SetCommandHandler(CmdHelpAbout, [&main] { OpenAboutScreen(main); });
}
