// setup with Start Installation pressed as soon as its window is up: it installs the command file
// of the current directory into the destination given as its one argument, its message boxes
// answered with their defaults. The kill tests stop it in the middle of an installation.

#include "setup/ui/SetupMain.h"
#include "tests/support/ScriptedMessageService.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const QString destination = QString::fromLocal8Bit(argv[1]);
    ScriptedMessageService messages;
    return SetupMain(argc, argv, [&](QWidget* window) {
        window->findChild<QLineEdit*>("MainWindow_Destination")->setText(destination);
        QTimer::singleShot(
            0, window, [window] { window->findChild<QPushButton*>("MainWindow_Start")->click(); });
    });
}
