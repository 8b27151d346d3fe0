/*
 * Finds windows and inspects their controls for the interface tests. The waiting helpers poll
 * through QTest::qWaitFor, which keeps processing events, since activation and focus arrive
 * asynchronously. The caption check measures texts against the room that ListEntryRoom and
 * CaptionExcess report, and returns readable lines that a failing test can print.
 */
#include "tests/support/Controls.h"

#include "core/ui/WindowKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

QWidget* FindWindow(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

bool WaitUntilActive(const QWidget* window) {
    return window != nullptr &&
           QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

QStringList ItemTexts(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    return items;
}

QSize OuterWidthClientHeight(const QWidget* window) {
    // frameGeometry() includes the window frame while height() leaves it out, so the two numbers
    // deliberately measure different rectangles.
    return {window->frameGeometry().width(), window->height()};
}

bool KeyboardIsWith(const QWidget* window, const QWidget* focus) {
    // Focus is waited for only after activation, as a window that is not active does not hold the
    // keyboard focus.
    return WaitUntilActive(window) &&
           QTest::qWaitFor([focus] { return QApplication::focusWidget() == focus; });
}

QStringList CaptionsThatDoNotFit(const QWidget* window) {
    QStringList overflowing;
    for (const QComboBox* list : window->findChildren<QComboBox*>()) {
        const int room = ListEntryRoom(list);
        for (int i = 0; i < list->count(); ++i) {
            // An entry 130 pixels wide in a room of 120 has an excess of 10 and is reported; an
            // exact fit gives 0 and passes.
            const int excess = list->fontMetrics().horizontalAdvance(list->itemText(i)) - room;
            if (excess > 0) {
                overflowing << QString("%1: %2 (%3 pixels too wide)")
                                   .arg(list->objectName(), list->itemText(i))
                                   .arg(excess);
            }
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const int excess = CaptionExcess(button);
        // Buttons without text have no caption to cut off, so they are passed over whatever their
        // excess.
        if (!button->text().isEmpty() && excess > 0) {
            overflowing << QString("%1: %2 (%3 pixels too wide)")
                               .arg(button->objectName(), button->text())
                               .arg(excess);
        }
    }
    return overflowing;
}
