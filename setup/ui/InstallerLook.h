#pragma once

// What SETUP's two windows draw alike: the light grey background, the colours of their raised
// and sunken frames, and texts placed in rectangles.

#include <QColor>
#include <QRect>
#include <QWidget>

inline constexpr QColor InstallerBackground(192, 192, 192);
inline constexpr QColor FrameLight(255, 255, 255);
inline constexpr QColor FrameShadow(127, 127, 127);

// A text of a window's table and the rectangle it is drawn in.
struct PlacedText {
    const char* text;
    QRect place;
};

// Gives window the installer's background.
inline void SetInstallerBackground(QWidget* window) {
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, InstallerBackground);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}
