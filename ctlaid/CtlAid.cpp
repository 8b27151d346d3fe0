/*
 * Lets window code work on Qt widgets through free functions. Many take a plain QWidget pointer,
 * find its kind with qobject_cast and run the matching Qt call; a null or unsuitable widget falls
 * through to nothing or an empty result. Texts enter through ToQString and leave through
 * FromQString, which cuts them to the caller's capacity. What must last between calls is stored on
 * the Qt objects themselves, Tab positions as a dynamic property and command ids in QAction::data.
 * The exception is the depth of the nested wait calls, a counter shared by the whole program.
 */
#include "ctlaid/CtlAid.h"

#include "ctlaid/QtText.h"
#include "platform/TextEncoding.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The dynamic property that holds a control's Tab position.
constexpr char kTabPositionProperty[] = "caTabPosition";

// Begins not yet ended. The override cursor is set while this is above 0. It is a plain int, so
// the calls belong on the GUI thread.
int waitDepth = 0;

// The cut is made after the conversion, on the UTF-8 text, so capacity does not count QString code
// units.
std::string FromQString(const QString& text, std::size_t capacity) {
    return CutToChars(ToStdString(text), capacity);
}

// Searches depth first in menu order, so the first of several actions with the same id wins. An
// action that opens a submenu is not a match itself, even when its data equals the command.
QAction* FindInActions(const QList<QAction*>& actions, int command) {
    for (QAction* action : actions) {
        const QVariant id = action->data();
        // An action without an id has an invalid QVariant, whose toInt() is 0. Without the isValid
        // test, a search for command 0 would find it.
        if (id.isValid() && id.toInt() == command && action->menu() == nullptr) {
            return action;
        }
        if (QMenu* menu = action->menu()) {
            if (QAction* found = FindInActions(menu->actions(), command)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

QFont CaCreateFont(int height, int weight, bool italic, bool underline, bool strikeOut,
                   const QString& face) {
    QFont font(face);
    // QFont accepts pixel sizes above 0 only, so height 0 must skip the call.
    if (height != 0) {
        font.setPixelSize(std::abs(height));
    }
    // QFont weights run from 1 to 1000. A weight of 0 thus becomes 1, the lightest, and not the
    // normal 400.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

QFont ArialBold(int height) {
    return CaCreateFont(height, 700, false, false, false, "Arial");
}

void CaDraw3DFrame(QPainter* painter, int left, int top, int right, int bottom, int thickness,
                   const QColor& colour1, const QColor& colour2) {
    if (painter == nullptr) {
        return;
    }
    // Draws one ring a pixel wide per pass, each a pixel further in. With left 0 and right 10 the
    // first ring spans columns 0 to 9, the second 1 to 8.
    for (int i = 0; i < thickness; ++i) {
        const int l = left + i;
        const int t = top + i;
        const int r = right - 1 - i;  // the last column inside
        const int b = bottom - 1 - i; // the last row inside
        // The thickness is more than the rectangle can hold: no ring is left to draw.
        if (r < l || b < t) {
            break;
        }
        painter->fillRect(l, t, r - l + 1, 1, colour1);
        painter->fillRect(l, t, 1, b - t + 1, colour1);
        // Starting one pixel in leaves the bottom left and top right corners in colour1.
        painter->fillRect(l + 1, b, r - l, 1, colour2);
        painter->fillRect(r, t + 1, 1, b - t, colour2);
    }
}

void CaSetTabOrder(QWidget* control, int position) {
    if (control == nullptr) {
        return;
    }
    // The position stays on the control, and each call links the whole window again, so positions
    // may be given in any order. The control must already be inside its window: without a parent,
    // window() is the control itself and its later neighbours are not found.
    control->setProperty(kTabPositionProperty, position);
    QWidget* window = control->window();
    std::vector<QWidget*> ordered;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->property(kTabPositionProperty).isValid()) {
            ordered.push_back(w);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) {
        return a->property(kTabPositionProperty).toInt() <
               b->property(kTabPositionProperty).toInt();
    });
    // Links neighbours from the front: for a, b, c it calls (a, b), then (b, c). Qt needs the
    // pairs in this order to build one chain.
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
    }
}

void CaClickButton(QAbstractButton* button) {
    if (button != nullptr) {
        button->click();
    }
}

void CaCloseWindow(QWidget* window) {
    if (window != nullptr) {
        // A control inside the window may be passed too, as window() goes up to the top level. The
        // close handling may refuse, which the caller is not told.
        window->window()->close();
    }
}

void CaAttachToOpener(QWidget* window, QWidget* opener) {
    if (window == nullptr || opener == nullptr) {
        return;
    }
    // Creates the native window now. Before that windowHandle() is null, and it is used unchecked
    // below.
    window->winId();
    // An opener that has no native window yet gives no owner; the tie for deletion is still made.
    if (QWindow* owner = opener->window()->windowHandle()) {
        window->windowHandle()->setTransientParent(owner);
    }
    // With window as the context object, the connection ends when window is deleted first, so it
    // is not deleted twice. Window must have been made with new.
    QObject::connect(opener, &QObject::destroyed, window, [window] { delete window; });
}

void CaSetMenuCommand(QAction* action, int command) {
    if (action != nullptr) {
        action->setData(command);
    }
}

QAction* CaFindMenuCommand(QWidget* holder, int command) {
    if (holder == nullptr) {
        return nullptr;
    }
    if (auto* main = qobject_cast<QMainWindow*>(holder)) {
        // menuBar() would create a menu bar the window does not have.
        QWidget* bar = main->menuWidget();
        return bar != nullptr ? FindInActions(bar->actions(), command) : nullptr;
    }
    // For a menu or a menu bar, actions() are its entries. Another widget is asked for its own
    // actions first, then for the menu bars directly inside it.
    if (QAction* found = FindInActions(holder->actions(), command)) {
        return found;
    }
    for (QMenuBar* bar : holder->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
        if (QAction* found = FindInActions(bar->actions(), command)) {
            return found;
        }
    }
    return nullptr;
}

void CaSetMenuItemState(QWidget* holder, int command, int state) {
    if (QAction* action = CaFindMenuCommand(holder, command)) {
        // Either of the low bits greys. CaMenuEnable is not tested: 0x1000 enables, as 0 does, but
        // 0x1001 still greys.
        action->setEnabled((state & (CaMenuGrey | CaMenuDisabled)) == 0);
    }
}

void CaBeginWait() {
    // Qt stacks override cursors, so a nested begin must not set another: two begins and two ends
    // make one set and one restore.
    if (waitDepth++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CaEndWait() {
    // Going down to -1 would make the next CaBeginWait miss its test for 0 and show no cursor.
    if (waitDepth == 0) {
        return;
    }
    if (--waitDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void CaSetText(QWidget* control, std::string_view text) {
    const QString value = ToQString(text);
    // The window test comes last because an edit or button without a parent is a window too, and
    // its text is meant, not its title.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(value);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo box takes any text; another one moves to the item with this text and
        // stays as it is when there is none.
        combo->setCurrentText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Qt reads an ampersand in a button's text as the mark of its shortcut key, and CaGetText
        // returns it as part of the text.
        button->setText(value);
    } else if (control != nullptr && control->isWindow()) {
        control->setWindowTitle(value);
    }
}

std::string CaGetText(QWidget* control, std::size_t capacity) {
    QString value;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        value = edit->text();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        value = plain->toPlainText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        value = rich->toPlainText();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        value = combo->currentText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        value = button->text();
    } else if (control != nullptr && control->isWindow()) {
        value = control->windowTitle();
    }
    return FromQString(value, capacity);
}

bool CaIsChecked(QAbstractButton* button) {
    return button != nullptr && button->isChecked();
}

void CaSetCheck(QAbstractButton* button, bool checked) {
    if (button != nullptr) {
        // Emits toggled when the state changes, but not clicked. A button that is not checkable
        // ignores it.
        button->setChecked(checked);
    }
}

void CaSelectText(QWidget* edit, int start, int end) {
    QLineEdit* line = qobject_cast<QLineEdit*>(edit);
    if (auto* combo = qobject_cast<QComboBox*>(edit)) {
        // Null for a combo box that is not editable; the casts below then fail as well and nothing
        // is selected.
        line = combo->lineEdit();
    }
    if (line != nullptr) {
        const int length = static_cast<int>(line->text().size());
        // Clamping from first keeps the bounds of the second clamp in order. In a text of 5, start
        // 2 and end 9 select 3 characters from 2; end 1 becomes 2, an empty selection.
        const int from = std::clamp(start, 0, length);
        const int to = end < 0 ? length : std::clamp(end, from, length);
        line->setSelection(from, to - from);
        return;
    }
    auto select = [&](auto* textEdit) {
        QTextCursor cursor = textEdit->textCursor();
        // characterCount() includes the closing paragraph mark, so an empty document counts 1.
        // Without the subtraction a position past the end could be set.
        const int length = static_cast<int>(textEdit->document()->characterCount()) - 1;
        const int from = std::clamp(start, 0, length);
        const int to = end < 0 ? length : std::clamp(end, from, length);
        // The first call sets both anchor and cursor, the second moves the cursor alone. The
        // cursor is a copy, so the edit must be given it back.
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        textEdit->setTextCursor(cursor);
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) {
        select(plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(edit)) {
        select(rich);
    }
}

bool CaListBoxLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Texts that differ only in case still get a fixed order: "ABC" comes before "abc".
    return c != 0 ? c < 0 : a < b;
}

namespace {

// An item of a sorted list box: sorted without regard to case, as list boxes always were.
class NoCaseItem : public QListWidgetItem {
public:
    explicit NoCaseItem(const QString& text) : QListWidgetItem(text) {}
    // QListWidget sorts through this operator, so the order holds for items added by CaAddItem.
    bool operator<(const QListWidgetItem& other) const override {
        return CaListBoxLess(text(), other.text());
    }
};

} // namespace

void CaAddItem(QWidget* list, std::string_view text) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        // Adding the bare text would make a plain QListWidgetItem, which sorts by Qt's own rule.
        // The list takes ownership of the item.
        items->addItem(new NoCaseItem(ToQString(text)));
    } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
        combo->addItem(ToQString(text));
    }
}

void CaDeleteItem(QWidget* list, int index) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        if (index >= 0 && index < items->count()) {
            // takeItem hands the item over to the caller, who must delete it.
            delete items->takeItem(index);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
        // QComboBox ignores an index out of range itself.
        combo->removeItem(index);
    }
}

void CaClearItems(QWidget* list) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        items->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
        combo->clear();
    }
}

int CaGetItemCount(QWidget* list) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        return items->count();
    }
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        return combo->count();
    }
    return 0;
}

std::string CaGetItemText(QWidget* list, int index, std::size_t capacity) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        const QListWidgetItem* item = items->item(index);
        return item != nullptr ? FromQString(item->text(), capacity) : std::string();
    }
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        return index >= 0 && index < combo->count() ? FromQString(combo->itemText(index), capacity)
                                                    : std::string();
    }
    return {};
}

void CaSetSelIndex(QWidget* list, int index) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        if (index >= 0 && index < items->count()) {
            items->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        } else if (index == -1) {
            // Both are cleared, since the current row and the selection are separate in a
            // QListWidget. Another index out of range changes nothing.
            items->clearSelection();
            items->setCurrentRow(-1);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
        if (index >= -1 && index < combo->count()) {
            combo->setCurrentIndex(index);
        }
    }
}

int CaGetSelIndex(QWidget* list) {
    if (auto* items = qobject_cast<QListWidget*>(list)) {
        const QListWidgetItem* current = items->currentItem();
        // An item can be current without being selected, for example after it was deselected with
        // Ctrl and a click.
        return current != nullptr && current->isSelected() ? items->row(current) : -1;
    }
    if (auto* combo = qobject_cast<QComboBox*>(list)) {
        return combo->currentIndex();
    }
    return -1;
}

int CaSelectItemByText(QWidget* list, std::string_view text) {
    const QString wanted = ToQString(text);
    const int count = CaGetItemCount(list);
    // Needs no checks: the count is 0 unless list is one of these two kinds, so the loops do not
    // run for anything else.
    auto itemText = [&](int i) {
        if (auto* items = qobject_cast<QListWidget*>(list)) {
            return items->item(i)->text();
        }
        return qobject_cast<QComboBox*>(list)->itemText(i);
    };
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
        if (itemText(i) == wanted) {
            found = i;
        }
    }
    // Runs when no exact match was found. With "abc" and "ABC" in the list, "ABC" gives 1 by the
    // first loop and "Abc" gives 0 by this one.
    for (int i = 0; i < count && found < 0; ++i) {
        if (itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            found = i;
        }
    }
    if (found >= 0) {
        CaSetSelIndex(list, found);
    }
    return found;
}
