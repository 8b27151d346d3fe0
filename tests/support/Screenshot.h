#pragma once

// Pictures for a person to look at, saved in the build's screenshots directory (SCREENSHOT_DIR).

#include <QImage>
#include <QString>

class QWidget;

// Saves image as name.png; false when it cannot be saved.
bool SaveScreenshot(const QImage& image, const QString& name);
// Saves what widget shows as name.png; false when it cannot be saved.
bool SaveScreenshot(QWidget* widget, const QString& name);
