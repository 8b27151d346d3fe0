#pragma once

// The standard dialogs (choosing a file, a font, a colour, printer settings) go through one
// service, so that tests can install one that scripts the answers and reads back what was asked
// while nothing blocks on a real modal dialog.

#include "ctlaid/DialogRequests.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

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
