#pragma once

// Windows and controls found by their object names, as the tests drive them.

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
