/*
 * Saves images as PNG files in SCREENSHOT_DIR, creating missing directories first; a widget is
 * rendered to an image and saved the same way.
 */
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

bool SaveScreenshot(const QImage& image, const QString& name) {
    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    return QDir().mkpath(dir) && image.save(dir + "/" + name + ".png");
}

bool SaveScreenshot(QWidget* widget, const QString& name) {
    return SaveScreenshot(widget->grab().toImage(), name);
}
