#include "tests/support/Controls.h"

#include <QApplication>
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
