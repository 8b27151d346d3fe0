// SETUP: installs the program from its medium, as the command file SETUP.INF beside it says.

#include "setup/ui/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (OpenSetupMainWindow(QCoreApplication::applicationDirPath().toStdString()) == nullptr) {
        return 1;
    }
    return app.exec();
}
