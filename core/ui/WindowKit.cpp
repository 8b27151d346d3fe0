/*
 * Does the work that windows share, from message boxes and palettes to sizing, control set-up and
 * keys. PlaceControl takes a control just created, styles, places and fits it, makes the window
 * its event filter and records it in the ControlMap. Key events then come back through that filter
 * to KeyRules, which looks up the button to press in the same map. A window's size is kept by a
 * WindowSizer, a child object of the window that watches its events. Colours are read from the
 * configuration at the time of a call, so a palette made here does not follow a later change.
 */
#include "core/ui/WindowKit.h"

#include "core/ui/WindowKinds.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// Gives its window its size again whenever the window manager's frame changes.
class WindowSizer : public QObject {
public:
    // The window is the parent, so the sizer goes when the window does. Before the window is shown
    // this first size counts the margins as they are then; the filter corrects it later.
    WindowSizer(QWidget* window, QSize size, WindowSizeKind kind)
        : QObject(window), window_(window), size_(size), kind_(kind) {
        Apply();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Comparing with the stored margins leaves a user's own resize alone as long as the frame
        // stays the same, and ends the recursion when Apply itself causes a Resize event.
        if (watched == window_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            FrameMargins(window_) != frame_) {
            Apply();
        }
        return false;
    }

private:
    void Apply() {
        // Stored before the resize: the Resize event that SizeWindow sets off must already find
        // the new margins here, or it would apply the size again.
        frame_ = FrameMargins(window_);
        SizeWindow(window_, size_, kind_, frame_);
    }

    QWidget* window_;
    QSize size_;
    WindowSizeKind kind_;
    QMargins frame_;
};

// The marks of check boxes and radio buttons as the classic window system drew them (13 pixels,
// 3 pixels before the caption), and its drop-down lists: an arrow button of 17 pixels, the
// entry shown from 3 pixels in up to it.
class ClassicStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control == CC_ComboBox && (part == SC_ComboBoxArrow || part == SC_ComboBoxEditField)) {
            const QRect r = option->rect;
            // QRect::right() is the last pixel inside, hence the + 1. For a list of 100 by 20 at
            // 0,0 the arrow starts at 83 and the entry is 78 wide from x = 3, 16 high from y = 2.
            const int arrowLeft = r.right() + 1 - ListArrowWidth;
            if (part == SC_ComboBoxArrow) {
                return QRect(arrowLeft, r.top(), ListArrowWidth, r.height());
            }
            return QRect(r.left() + ListTextIndent, r.top() + ListFrame,
                         arrowLeft - ListFrame - r.left() - ListTextIndent,
                         r.height() - 2 * ListFrame);
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return MarkSize;
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return MarkSpacing;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    static constexpr int MarkSize = 13;
    static constexpr int MarkSpacing = 3;
    static constexpr int ListArrowWidth = 17;
    static constexpr int ListTextIndent = 3;
    static constexpr int ListFrame = 2;
};

// QWidget::setStyle takes no ownership, so one instance serves all controls and belongs to the
// application. The QPointer turns null when the application deletes it, and the next call then
// makes a new one.
QStyle* Classic() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new ClassicStyle;
        style->setParent(qApp);
    }
    return style;
}

MsgAnswer Box(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
              MsgButtons buttons, MsgAnswer defaultAnswer) {
    return Messages().Show({owner, text, caption, icon, buttons, defaultAnswer});
}

} // namespace

// Whatever answer comes back other than Yes counts as No.
bool AskYesNo(QWidget* owner, const QString& text, const QString& caption) {
    Messages().Beep(BeepSound::Question);
    return Box(owner, text, caption, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) ==
           MsgAnswer::Yes;
}

void Warn(QWidget* owner, const QString& text, const QString& caption) {
    Messages().Beep(BeepSound::Exclamation);
    Box(owner, text, caption, MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok);
}

void ShowError(QWidget* owner, const QString& text) {
    Warn(owner, text, QStringLiteral("Error"));
}

void Tell(QWidget* owner, const QString& text, const QString& caption) {
    Box(owner, text, caption, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
}

// Alpha is dropped, so a colour that goes through the configuration comes back opaque. QColor's
// components lie in 0 to 255 and fit the bytes.
Colour ToColour(const QColor& colour) {
    return Colour{static_cast<std::uint8_t>(colour.red()),
                  static_cast<std::uint8_t>(colour.green()),
                  static_cast<std::uint8_t>(colour.blue())};
}

QColor ToQColor(Colour colour) {
    return QColor(colour.r, colour.g, colour.b);
}

QColor WindowColour(ColourSetOf set, ColourRole role) {
    return WindowColour(Config().colourSets[set], role);
}

QColor WindowColour(const ColourSet& set, ColourRole role) {
    return ToQColor(set[role]);
}

QPalette ColouredPalette(QPalette palette, ColourSetOf set,
                         std::initializer_list<std::pair<QPalette::ColorRole, ColourRole>> roles) {
    return ColouredPalette(std::move(palette), Config().colourSets[set], roles);
}

QPalette ColouredPalette(QPalette palette, const ColourSet& set,
                         std::initializer_list<std::pair<QPalette::ColorRole, ColourRole>> roles) {
    for (const auto& [paletteRole, role] : roles) {
        const QColor colour = WindowColour(set, role);
        if (paletteRole == QPalette::WindowText || paletteRole == QPalette::Text ||
            paletteRole == QPalette::ButtonText) {
            // A disabled control's text is grey whatever the colour set says.
            palette.setColor(QPalette::Active, paletteRole, colour);
            // The inactive group is set too, or the text would change colour when its window loses
            // activation.
            palette.setColor(QPalette::Inactive, paletteRole, colour);
            palette.setColor(QPalette::Disabled, paletteRole, DisabledTextColour);
        } else {
            // Without a group, setColor sets the active, inactive and disabled colours alike, so a
            // background looks the same on a disabled control.
            palette.setColor(paletteRole, colour);
        }
    }
    return palette;
}

QPalette EntryPalette(const QPalette& window, ColourSetOf set) {
    return EntryPalette(window, Config().colourSets[set]);
}

// Roles other than Base and Text keep the window's colours. Text is a text role, so a disabled
// entry box turns grey.
QPalette EntryPalette(const QPalette& window, const ColourSet& set) {
    return ColouredPalette(
        window, set,
        {{QPalette::Base, ColourRole::EditBackground}, {QPalette::Text, ColourRole::EditText}});
}

// With margins of 4 left, right and bottom and 23 on top, 400 by 300 gives a client area of 392 by
// 273, or 392 by 300 for FixedClientHeight.
QSize ClientSizeFor(QSize size, WindowSizeKind kind, const QMargins& frame) {
    const int height = kind == WindowSizeKind::FixedClientHeight
                           ? size.height()
                           : size.height() - frame.top() - frame.bottom();
    return {size.width() - frame.left() - frame.right(), height};
}

// Both rectangles count right and bottom as the last pixel inside, so the plain differences are
// the border widths.
QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void SizeWindow(QWidget* window, QSize size, WindowSizeKind kind, const QMargins& frame) {
    const QSize client = ClientSizeFor(size, kind, frame);
    // resize leaves the window resizable, while setFixedSize sets its minimum and maximum
    // together; a later call for another frame moves that lock along.
    if (kind == WindowSizeKind::Outer) {
        window->resize(client);
    } else {
        window->setFixedSize(client);
    }
}

// For a top-level window, move places the frame's corner, not the client area's. Each call adds a
// sizer with its own size, so call it once per window.
void PlaceWindow(QWidget* window, QRect place, WindowSizeKind kind) {
    window->move(place.topLeft());
    new WindowSizer(window, place.size(), kind);
}

// Rewrites the input in place before accepts_ sees it, so the predicate judges the text the box
// would hold. The answer is Invalid or Acceptable, not Intermediate: a text that accepts_ refuses
// is refused at once, even if more typing would complete it.
QValidator::State OneLineValidator::validate(QString& input, int& position) const {
    QString text;
    text.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') {
            // CR LF is one line break: one blank.
            if (i < position) {
                --position;
            }
            // The CR is skipped and the LF becomes the blank on the next turn: "a\r\nb" ends as "a
            // b", while a lone CR falls through to the line below.
            continue;
        }
        text += c.unicode() < 32 ? QChar(' ') : c;
    }
    input = text;
    if (accepts_ && !accepts_(input)) {
        return Invalid;
    }
    return Acceptable;
}

// The validator belongs to the entry box and the entry box to the window. The palette is set once,
// so a window whose colours change has to set EntryPalette again.
QLineEdit* CreateEntryBox(QWidget* window, int limit, ColourSetOf set) {
    auto* entry = new QLineEdit(window);
    entry->setValidator(new OneLineValidator(entry));
    entry->setMaxLength(limit);
    entry->setPalette(EntryPalette(window->palette(), set));
    return entry;
}

// Uses find because indexing the map would add an empty entry for an unknown id.
QWidget* ControlMap::Get(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// qobject_cast passes a null pointer on, so an unknown id and a control that is no button both
// give nullptr.
QAbstractButton* ControlMap::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Get(id));
}

// Since 0 means "not found", no control should have the id 0.
int ControlMap::IdOf(const QObject* control) const {
    for (const auto& [id, widget] : controls_) {
        if (widget == control) {
            return id;
        }
    }
    return 0;
}

// The order matters: the font decides the item height and the caption's width, and the geometry
// decides the room FitCaption measures, so both are set before it runs. A control that failed is
// neither changed nor recorded.
bool PlaceControl(QWidget* window, QWidget* control, const ControlPlacement& placement,
                  ControlMap& controls, const QString& objectName) {
    if (!CreatedOrFatal(control, placement.name)) {
        return false;
    }
    control->setObjectName(objectName.isEmpty() ? ToQString(placement.name) : objectName);
    control->setFont(
        CaCreateFont(placement.fontHeight, placement.fontWeight, false, false, false, "Arial"));
    QRect geometry = placement.geometry;
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setStyle(Classic());
        // A row height of 120 and a font height of 14 give items of 16 pixels and (120 - 20) / 16
        // = 6 visible ones. The lower bounds of 1 rule out a division by zero and a list without
        // items.
        const int itemHeight = std::max(1, list->fontMetrics().height() + 2);
        list->setMaxVisibleItems(
            std::max(1, (geometry.height() - DropDownClosedHeight) / itemHeight));
        geometry.setHeight(DropDownClosedHeight);
    }
    control->setGeometry(geometry);
    FitCaption(control);
    if (placement.tabOrder != 0) {
        CaSetTabOrder(control, placement.tabOrder);
    }
    // From here on the window sees the control's events before the control does, which is what
    // KeyRules depends on.
    control->installEventFilter(window);
    controls.Add(placement.id, control);
    return true;
}

// initFrom fills in the rectangle, state and font but not the text. The room depends on the style
// and the kind of button, so the result holds for the button's present size, style and font: 66
// pixels of caption in 60 of room give 6.
int CaptionExcess(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    }
    const int room = button->style()->subElementRect(contents, &option, button).width();
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() - room;
}

// Asks the list's own style, so call it after the style and size are set; a list 100 pixels wide
// in the classic style gives 78.
int ListEntryRoom(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    return list->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
        .width();
}

// Push buttons are narrowed as well but keep their style. The classic style has to come first,
// because its mark size and spacing change the room left for the caption.
void FitCaption(QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button == nullptr) {
        return;
    }
    if (qobject_cast<QCheckBox*>(button) != nullptr ||
        qobject_cast<QRadioButton*>(button) != nullptr) {
        button->setStyle(Classic());
    }
    // Each step takes a quarter pixel between two characters, down to a pixel and a half.
    constexpr qreal Step = 0.25;
    constexpr qreal Tightest = -1.5;
    QFont font = button->font();
    // A caption that fits keeps its font. Otherwise there are at most six steps, each set on the
    // button because CaptionExcess measures with the button's font: ten characters lose about 2.5
    // pixels per step. A caption still too wide at -1.5 stays that way.
    for (qreal spacing = -Step; CaptionExcess(button) > 0 && spacing >= Tightest; spacing -= Step) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        button->setFont(font);
    }
}

// Nothing means the window's own keys and the arrow rule come next; true consumes the event; false
// hands it to the control and skips those later rules.
std::optional<bool> KeyRules::ApplyLetters(QObject* watched, QEvent* event) const {
    const bool shortcutOverride = event->type() == QEvent::ShortcutOverride;
    if (!shortcutOverride && event->type() != QEvent::KeyPress) {
        return std::nullopt;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys of the numeric pad carry KeypadModifier; without masking it, the pad's Enter would fail
    // the test for no modifiers below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Alt together with Ctrl or Meta is not treated as an Alt letter, so characters typed with
    // such a combination still reach an entry box.
    if ((modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        for (const AltKey& alt : altKeys_) {
            if (key->key() == alt.key) {
                // Taking the override keeps the letter from the menu's mnemonics.
                event->accept();
                // Qt sends the key press after an accepted override, and the button is clicked
                // then; clicking here as well would press it twice.
                if (shortcutOverride) {
                    return false;
                }
                CaClickButton(controls_.Button(alt.id));
                return true;
            }
        }
        // Qt's entry boxes take Alt with a letter as text on X11, which the earlier platform
        // never did: here it types nothing. Menu mnemonics had the letter before this press.
        const int k = key->key();
        if (!shortcutOverride && k >= Qt::Key_A && k <= Qt::Key_Z &&
            (qobject_cast<const QLineEdit*>(watched) != nullptr ||
             qobject_cast<const QPlainTextEdit*>(watched) != nullptr)) {
            event->accept();
            return true;
        }
        // Other Alt keys end here, so Alt with an arrow on a button is not caught by the arrow
        // rule.
        return false;
    }
    if (shortcutOverride) {
        return false;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier) {
        // With PushButtons, Enter on a check box or radio button is left to the window's own
        // handling; with AllButtons it clicks them too.
        auto* button = enter_ == EnterPresses::AllButtons ? qobject_cast<QAbstractButton*>(watched)
                                                          : qobject_cast<QPushButton*>(watched);
        if (button != nullptr) {
            CaClickButton(button);
            return false;
        }
    }
    return std::nullopt;
}

// Backtab counts as backward whatever the modifiers. A plain Tab gives true and Tab with Shift
// gives false; Ctrl, Alt or Meta with Tab gives nothing.
std::optional<bool> TabDirection(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Backtab) {
        return false;
    }
    if (key->key() == Qt::Key_Tab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        return !(modifiers & Qt::ShiftModifier);
    }
    return std::nullopt;
}

// Qt's buttons move the focus to a neighbour on an arrow key, which consuming these keys prevents.
bool KeyRules::IsButtonArrow(const QObject* watched, const QKeyEvent* key) {
    const int k = key->key();
    return qobject_cast<const QAbstractButton*>(watched) != nullptr &&
           (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right);
}

// A close handler calls this first and returns on true, as PopUpWindow::closeEvent does; otherwise
// its closing work would run for a window that stays open.
bool RefuseCloseWhileDisabled(QWidget* window, QCloseEvent* event) {
    if (window->isEnabled()) {
        return false;
    }
    event->ignore();
    return true;
}

// Right and bottom lie just outside, so the difference is the full width: 10 to 110 gives 100
// pixels, the last one at 109.
QRect RectOf(const PaintedText& t) {
    return QRect(t.left, t.top, t.right - t.left, t.bottom - t.top);
}
