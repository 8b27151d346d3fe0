#pragma once

// The UI helper operations the windows call, as thin functions over Qt widgets, so that a
// window's code reads like its algorithm.
//
// Texts are UTF-8 std::string, as everywhere in the program's data. The texts a window reads
// back (CaGetText, CaGetItemText) are length-prefixed strings of the old interface: at most
// 255 characters unless the caller gives another capacity.
//
// Which widgets the operations serve:
// - edits: QLineEdit, QPlainTextEdit, QTextEdit, and an editable QComboBox (its edit part);
// - buttons: any QAbstractButton (push buttons, check boxes, radio buttons);
// - lists: QListWidget and QComboBox;
// - any other widget: its window title (for top-level windows) or nothing.
// A null widget is ignored (reads give empty results).

#include <QColor>
#include <QFont>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QAbstractButton;
class QAction;
class QEvent;
class QObject;
class QPainter;
class QWidget;

// --- Fonts and frames ---

// A font of the given character height in pixels (a negative height means the same; 0 keeps
// the default size), weight (400 normal, 700 bold), styles and face. "Arial" resolves to
// Liberation Sans through fontconfig.
QFont CaCreateFont(int height, int weight, bool italic, bool underline, bool strikeOut,
                   const QString& face);
// The windows' usual font: Arial, bold, of the given character height.
QFont ArialBold(int height);

// A three-dimensional frame of the given thickness inside left, top, right, bottom (right and
// bottom just outside, as the window system counts): colour1 on the top and left edges,
// colour2 on the bottom and right edges. Raised: light first; sunken: dark first.
void CaDraw3DFrame(QPainter* painter, int left, int top, int right, int bottom, int thickness,
                   const QColor& colour1, const QColor& colour2);

// --- Windows and controls ---

// Gives control the Tab position (from 1) within its window. Tab then moves through the
// window's controls in the order of their positions (controls of equal position in the order
// they were given one).
void CaSetTabOrder(QWidget* control, int position);

// The button acts as clicked (nothing happens when it is disabled).
void CaClickButton(QAbstractButton* button);

// Closes the window as its system menu's Close does (the window's close handling runs).
void CaCloseWindow(QWidget* window);

// Makes window, a pop-up with no Qt parent (a disabled parent would disable it too), belong to
// opener: it stays above opener's window and is deleted when opener is.
void CaAttachToOpener(QWidget* window, QWidget* opener);

// --- Menus ---

// A menu command is a QAction whose data() holds its command id.
void CaSetMenuCommand(QAction* action, int command);
// The action of a command in the menus of holder (a window, its menu bar, or a menu), searched
// through every submenu; nullptr when there is none.
QAction* CaFindMenuCommand(QWidget* holder, int command);

enum : int {
    CaMenuGrey = 0x0001,
    CaMenuDisabled = 0x0002,
    CaMenuEnable = 0x1000,
};
// Greys (CaMenuGrey or CaMenuDisabled) or enables (any other state, CaMenuEnable) the command.
void CaSetMenuItemState(QWidget* holder, int command, int state);

// --- Wait cursor ---

// The wait cursor is shown from the first CaBeginWait until the matching CaEndWait; calls
// nest. An unmatched CaEndWait does nothing.
void CaBeginWait();
void CaEndWait();

// --- Texts, check marks ---

inline constexpr std::size_t kCaTextCapacity = 255;

void CaSetText(QWidget* control, std::string_view text);
std::string CaGetText(QWidget* control, std::size_t capacity = kCaTextCapacity);

bool CaIsChecked(QAbstractButton* button);
void CaSetCheck(QAbstractButton* button, bool checked);

// Selects the characters from start to end (-1: to the end) of an edit; CaSelectText(edit)
// selects the whole text.
void CaSelectText(QWidget* edit, int start = 0, int end = -1);

// --- Lists ---

// Appends the item (a QListWidget with sorting enabled puts it in its sorted place).
void CaAddItem(QWidget* list, std::string_view text);
// The order of a sorted list box's items: without regard to case, then by their code units.
bool CaListBoxLess(const QString& a, const QString& b);
void CaDeleteItem(QWidget* list, int index);
void CaClearItems(QWidget* list);
int CaGetItemCount(QWidget* list);
std::string CaGetItemText(QWidget* list, int index, std::size_t capacity = kCaTextCapacity);
// Selects the item at index (from 0); -1 clears the selection.
void CaSetSelIndex(QWidget* list, int index);
// The selected item's index, -1 when none is selected.
int CaGetSelIndex(QWidget* list);
// Selects the item equal to text (the same spelling first, else the same without regard to
// case) and returns its index; -1 and the selection unchanged when there is none.
int CaSelectItemByText(QWidget* list, std::string_view text);
