#pragma once

// Windows and controls found by their object names, as the tests drive them.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;

// The visible top-level window of that object name; nullptr when none is shown (a closed window
// is hidden until it is deleted).
QWidget* FindWindow(const QString& objectName);

// The control of that object name in window; nullptr when there is none, or no window.
template <typename T = QWidget>
T* FindControl(const QWidget* window, const QString& objectName) {
    return window == nullptr ? nullptr : window->findChild<T*>(objectName);
}

// Waits until window itself is the active window (a transient window counts as active with its
// owner); false when it does not become active in time, or is nullptr.
bool WaitUntilActive(const QWidget* window);

// The texts of a list box's items, in order.
QStringList ItemTexts(const QListWidget* list);

// The size of a window as a size lock counts it: the frame's width and the client area's height.
QSize OuterWidthClientHeight(const QWidget* window);

// Waits until window is the active window and focus has the keyboard focus; false when that
// does not happen in time.
bool KeyboardIsWith(const QWidget* window, const QWidget* focus);

// The buttons, check boxes and radio buttons of window whose caption (without its mnemonic
// marks) is wider than the room their style leaves for it (CaptionExcess), each as "name:
// caption (N pixels too wide)", and the entries of drop-down lists wider than the room the list
// shows them in (ListEntryRoom), as "name: entry (N pixels too wide)"; empty when every caption
// and entry fits.
QStringList CaptionsThatDoNotFit(const QWidget* window);
