#pragma once

// The standard dialogs (choosing a file, a font, a colour, printer settings) go through one
// service, so that tests can install one that scripts the answers and reads back what was asked
// while nothing blocks on a real modal dialog.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QPrinter;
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

class DialogService {
public:
    virtual ~DialogService() = default;
    // The path chosen, absolute; nothing when the user cancelled. The program's current
    // directory is the same afterwards.
    virtual std::optional<QString> ChooseFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QFont> ChooseFont(const FontDialogRequest& request) = 0;
    // request.customColours holds the custom table as the user left it, also after a cancel.
    virtual std::optional<QColor> ChooseColour(ColourDialogRequest& request) = 0;
    // The print dialog on printer; true when the user confirmed (printer then holds the choice),
    // false with printer as it was when the user cancelled.
    virtual bool SetUpPrinter(QWidget* owner, QPrinter& printer) = 0;
};

// The service in use: the Qt one unless a test installed another.
DialogService& Dialogs();

// Installs service (not owned); nullptr restores the Qt service.
void InstallDialogService(DialogService* service);
