#pragma once

// What a standard dialog is asked for: the owner, the initial value and the choices offered.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>

class QWidget;

struct FileDialogRequest {
    QWidget* owner = nullptr;
    QString title;
    QStringList filters;   // "Text Files (*.txt)", ...; the first is preselected
    QString defaultSuffix; // added to a name typed without one
    bool save = false;     // a file to write (asks before replacing one) or one that exists
};

struct FontDialogRequest {
    QWidget* owner = nullptr;
    QFont initial;
    int pointSize = 10;       // the only size offered
    bool scalableOnly = true; // no bitmap fonts
};

struct ColourDialogRequest {
    QWidget* owner = nullptr;
    QColor initial;
    std::array<QColor, 16> customColours{}; // in/out: what the user left in the custom table
};
