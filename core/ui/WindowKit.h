#pragma once

// What every window does the same way: its message boxes, the colours of its colour set, its
// place and size, the creation of its controls from the table at the top of its file, its Alt
// letters, Enter and arrow keys, and refusing to close while a pop-up holds it disabled.

#include "core/Configuration.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QMargins>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QValidator>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <utility>

class QCloseEvent;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

// --- Message boxes ---------------------------------------------------------------------------

// The question beep, then a question box with Yes and No, No the default; true for Yes.
bool AskYesNo(QWidget* owner, const QString& text, const QString& caption);
// The exclamation beep, then a box with the exclamation icon and OK.
void Warn(QWidget* owner, const QString& text, const QString& caption);
// A warning with the caption "Error".
void ShowError(QWidget* owner, const QString& text);
// A box with no icon and OK, without a beep.
void Tell(QWidget* owner, const QString& text, const QString& caption);

// --- Colours ---------------------------------------------------------------------------------

// A colour as the configuration stores it, and back.
Colour ToColour(const QColor& colour);
QColor ToQColor(Colour colour);

// The colour of a role in one of the configuration's colour sets, or in a set being edited.
QColor WindowColour(ColourSetOf set, ColourRole role);
QColor WindowColour(const ColourSet& set, ColourRole role);

// The grey text of a disabled control, in every colour set.
inline const QColor DisabledTextColour{128, 128, 128};

// palette with each of its roles given the colour of a role of the set; a text role (WindowText,
// Text, ButtonText) only while the control is enabled: disabled, its text is DisabledTextColour.
QPalette ColouredPalette(QPalette palette, ColourSetOf set,
                         std::initializer_list<std::pair<QPalette::ColorRole, ColourRole>> roles);
QPalette ColouredPalette(QPalette palette, const ColourSet& set,
                         std::initializer_list<std::pair<QPalette::ColorRole, ColourRole>> roles);

// The palette of an entry box on window's palette: the set's edit background and edit text.
QPalette EntryPalette(const QPalette& window, ColourSetOf set);
QPalette EntryPalette(const QPalette& window, const ColourSet& set);

// --- Place and size --------------------------------------------------------------------------

// How a window's size counts.
enum class WindowSizeKind {
    Outer,             // the frame (caption and borders included) has the size; it can be resized
    FixedOuter,        // the frame has the size; without a sizing border the size is locked
    FixedClientHeight, // the frame has the width, the client area the height; the size is locked
};

// The size of the client area (the widget's own geometry) that gives a window the size
// inside a frame of these margins.
QSize ClientSizeFor(QSize size, WindowSizeKind kind, const QMargins& frame);

// The window manager's frame around window's client area; none before the window is shown, and
// none on platforms without a window manager.
QMargins FrameMargins(const QWidget* window);

// Gives window the size inside a frame of these margins, as kind counts it.
void SizeWindow(QWidget* window, QSize size, WindowSizeKind kind, const QMargins& frame);

// Puts window's frame at the place's top-left corner and gives the window the place's size.
// The frame is known once the window is shown (and may change when a window manager takes it):
// the size is then given again with the frame as it is.
void PlaceWindow(QWidget* window, QRect place, WindowSizeKind kind);

// --- Controls --------------------------------------------------------------------------------

inline constexpr int BoldWeight = 700;
inline constexpr int NormalWeight = 400;

// --- Painted texts ---------------------------------------------------------------------------

// A row of a window's table of the texts it paints: the place as left, top, right and bottom of
// the window system (right and bottom just outside the rectangle), the alignment, and the pixel
// height and weight of its Arial font and the role of its colour where the window paints it so.
struct PaintedText {
    const char* text;
    int left, top, right, bottom;
    int flags = Qt::AlignCenter | Qt::TextWordWrap;
    int fontHeight = 0;
    int fontWeight = BoldWeight;
    ColourRole colour = ColourRole::MinorTitles;
};
QRect RectOf(const PaintedText& t);

// A radio button or check box whose mark only the window sets: a click anywhere on the control
// reports itself and changes nothing.
template <typename ButtonBase>
class MarkedByWindow : public ButtonBase {
public:
    MarkedByWindow(const QString& caption, QWidget* parent) : ButtonBase(caption, parent) {
        this->setAutoExclusive(false);
    }

protected:
    void nextCheckState() override {}
    // The whole control answers a click, not only its mark and caption.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A drop-down list's own height; its row in a table gives the height with the dropped-down part.
inline constexpr int DropDownClosedHeight = 20;

// One row of a window's control table; Kind is the window's own kinds of control.
template <typename Kind>
struct ControlRow {
    int id;
    const char* name; // the object name, and the name a creation failure reports
    Kind kind;
    const char* caption;          // buttons, choices and options; "" for the others
    int left, top, width, height; // a drop-down list's height includes its dropped-down part
    int tabOrder;                 // the CaSetTabOrder position; 0: the window moves the focus
    int fontHeight;               // Arial, of this character height
    int limit = 0;                // characters an entry box accepts
    int fontWeight = BoldWeight;
};

// A window's controls by their ids.
class ControlMap {
public:
    void Add(int id, QWidget* control) { controls_[id] = control; }
    // nullptr when there is none.
    QWidget* Get(int id) const;
    QAbstractButton* Button(int id) const;
    // 0 when control is none of them.
    int IdOf(const QObject* control) const;

private:
    std::map<int, QWidget*> controls_;
};

// The rule of every one-line entry box: it holds no character below 32. Whatever is typed, pasted,
// dropped or set turns each line break (CR LF, CR or LF) and every other such character into one
// blank. accepts, when given, decides further which texts the box takes.
class OneLineValidator : public QValidator {
public:
    explicit OneLineValidator(QObject* parent, std::function<bool(const QString&)> accepts = {})
        : QValidator(parent), accepts_(std::move(accepts)) {}

    State validate(QString& input, int& position) const override;

private:
    std::function<bool(const QString&)> accepts_;
};

// An entry box of window that accepts limit characters on one line, in the set's entry colours.
QLineEdit* CreateEntryBox(QWidget* window, int limit, ColourSetOf set);

// What SetUpControl gives a control.
struct ControlPlacement {
    int id;
    const char* name;
    QRect geometry;
    int tabOrder;
    int fontHeight;
    int fontWeight;
};

// Gives a control just created the name, font, place and Tab position, makes window its event
// filter and records it in controls; objectName, when given, replaces the name as the object
// name. A drop-down list gets its closed height and as many visible items as its dropped-down
// height holds and the classic arrow button. A check box or radio button gets the classic mark
// (FitCaption). False, with the
// fatal box shown, when the control could not be created.
bool PlaceControl(QWidget* window, QWidget* control, const ControlPlacement& placement,
                  ControlMap& controls, const QString& objectName = {});

// How many pixels wider than the room its style leaves for it a button's caption (without its
// mnemonic marks) is; 0 or less when it fits.
int CaptionExcess(const QAbstractButton* button);

// The width in pixels in which a drop-down list shows its entry.
int ListEntryRoom(const QComboBox* list);

// Gives a check box or radio button the classic mark, close to its caption; a caption that still
// does not fit the control's width is narrowed just enough to fit. Other controls are left alone.
void FitCaption(QWidget* control);

template <typename Kind>
bool SetUpControl(QWidget* window, QWidget* control, const ControlRow<Kind>& row,
                  ControlMap& controls, const QString& objectName = {}) {
    return PlaceControl(window, control,
                        {row.id, row.name, QRect(row.left, row.top, row.width, row.height),
                         row.tabOrder, row.fontHeight, row.fontWeight},
                        controls, objectName);
}

// Creates the controls of rows, in the order of the ids in order (in table order when order is
// empty): make(row) creates the control of the row's kind, a child of window (or of a widget
// in it), connected; SetUpControl does the rest. False after a control could not be created
// (the fatal box has then been shown).
template <typename Rows, typename Make>
bool CreateControls(QWidget* window, const Rows& rows, std::span<const int> order, Make make,
                    ControlMap& controls) {
    auto create = [&](const auto& row) { return SetUpControl(window, make(row), row, controls); };
    if (order.empty()) {
        for (const auto& row : rows) {
            if (!create(row)) {
                return false;
            }
        }
        return true;
    }
    for (int id : order) {
        for (const auto& row : rows) {
            if (row.id == id && !create(row)) {
                return false;
            }
        }
    }
    return true;
}

// --- Keys ------------------------------------------------------------------------------------

// Alt with a letter (either case: Shift may be held) presses a button of the window.
struct AltKey {
    int key; // Qt::Key_A ... Qt::Key_Z
    int id;  // the button's id
};

// Which focused controls Enter presses.
enum class EnterPresses { PushButtons, AllButtons };

// Tab (true: forward) or Shift+Tab (false: backward), which Qt may report as Backtab; nothing for
// any other key, Ctrl+Tab and Alt+Tab included.
std::optional<bool> TabDirection(const QKeyEvent* key);

// The keys every window handles alike, for the event filter the window installs on its
// controls: Alt + a letter of its table presses that button (nothing happens while it is
// disabled) and is consumed, also against menu mnemonics; Alt + another letter types nothing
// into an entry box (one-line or multi-line); other Alt keys go on to the control.
// Enter in a focused button presses it, and the key then still reaches the button. The arrow
// keys move nothing from a button, choice or option (they are consumed) unless the window's own
// keys take them.
class KeyRules {
public:
    KeyRules(const ControlMap& controls, std::span<const AltKey> altKeys,
             EnterPresses enter = EnterPresses::PushButtons)
        : controls_(controls), altKeys_(altKeys), enter_(enter) {}

    // What the event filter returns when the rules decided about the event; nothing when the
    // window's own handling follows.
    std::optional<bool> Apply(QObject* watched, QEvent* event) const {
        return Apply(watched, event, [](QKeyEvent*) { return false; });
    }
    // The same, with the window's own keys(key) between the rules above and the arrow rule: it
    // returns true when it took the key (the key is then consumed).
    template <typename OwnKeys>
    std::optional<bool> Apply(QObject* watched, QEvent* event, OwnKeys keys) const {
        if (const std::optional<bool> taken = ApplyLetters(watched, event)) {
            return taken;
        }
        if (event->type() != QEvent::KeyPress) {
            return std::nullopt;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (keys(key) || IsButtonArrow(watched, key)) {
            event->accept();
            return true;
        }
        return std::nullopt;
    }

private:
    std::optional<bool> ApplyLetters(QObject* watched, QEvent* event) const;
    static bool IsButtonArrow(const QObject* watched, const QKeyEvent* key);

    const ControlMap& controls_;
    std::span<const AltKey> altKeys_;
    EnterPresses enter_;
};

// --- Closing ---------------------------------------------------------------------------------

// For a window's close handling: a window disabled by its pop-up refuses to close (the close
// event is ignored), so that what the pop-up or the window holds is not thrown away. True when
// the close was refused.
bool RefuseCloseWhileDisabled(QWidget* window, QCloseEvent* event);
