#include "core/ui/WindowKit.h"

#include "core/ui/WindowKinds.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

MsgAnswer Box(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
              MsgButtons buttons, MsgAnswer defaultAnswer) {
    return Messages().Show({owner, text, caption, icon, buttons, defaultAnswer});
}

} // namespace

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
        palette.setColor(paletteRole, WindowColour(set, role));
    }
    return palette;
}

QPalette EntryPalette(const QPalette& window, ColourSetOf set) {
    return EntryPalette(window, Config().colourSets[set]);
}

QPalette EntryPalette(const QPalette& window, const ColourSet& set) {
    return ColouredPalette(
        window, set,
        {{QPalette::Base, ColourRole::EditBackground}, {QPalette::Text, ColourRole::EditText}});
}

QLineEdit* CreateEntryBox(QWidget* window, int limit, ColourSetOf set) {
    auto* entry = new QLineEdit(window);
    entry->setMaxLength(limit);
    entry->setPalette(EntryPalette(window->palette(), set));
    return entry;
}

QWidget* ControlMap::Get(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QAbstractButton* ControlMap::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Get(id));
}

int ControlMap::IdOf(const QObject* control) const {
    for (const auto& [id, widget] : controls_) {
        if (widget == control) {
            return id;
        }
    }
    return 0;
}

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
        const int itemHeight = std::max(1, list->fontMetrics().height() + 2);
        list->setMaxVisibleItems(
            std::max(1, (geometry.height() - DropDownClosedHeight) / itemHeight));
        geometry.setHeight(DropDownClosedHeight);
    }
    control->setGeometry(geometry);
    if (placement.tabOrder != 0) {
        CaSetTabOrder(control, placement.tabOrder);
    }
    control->installEventFilter(window);
    controls.Add(placement.id, control);
    return true;
}

std::optional<bool> KeyRules::Apply(QObject* watched, QEvent* event) const {
    const bool shortcutOverride = event->type() == QEvent::ShortcutOverride;
    if (!shortcutOverride && event->type() != QEvent::KeyPress) {
        return std::nullopt;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & Qt::AltModifier) && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        for (const AltKey& alt : altKeys_) {
            if (key->key() == alt.key) {
                // Taking the override keeps the letter from the menu's mnemonics.
                event->accept();
                if (shortcutOverride) {
                    return false;
                }
                CaClickButton(controls_.Button(alt.id));
                return true;
            }
        }
        return false;
    }
    if (shortcutOverride) {
        return false;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && modifiers == Qt::NoModifier) {
        auto* button = enter_ == EnterPresses::AllButtons ? qobject_cast<QAbstractButton*>(watched)
                                                          : qobject_cast<QPushButton*>(watched);
        if (button != nullptr) {
            CaClickButton(button);
            return false;
        }
    }
    return std::nullopt;
}

bool RefuseCloseWhileDisabled(QWidget* window, QCloseEvent* event) {
    if (window->isEnabled()) {
        return false;
    }
    event->ignore();
    return true;
}
