#pragma once

// The main window over a scratch program directory (ProgramFixture), started up, with the
// commands of every window, as the program has them; for the tests that link reeldex_windows.

#include "tests/support/ProgramFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/main/EveryWindow.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

class WindowsFixture {
public:
    // True when the program started and the main window is shown.
    bool Start() {
        fixture = std::make_unique<ProgramFixture>();
        if (!StartUp()) {
            return false;
        }
        main = std::make_unique<MainWindow>();
        InstallEveryWindow(*main);
        main->show();
        return QTest::qWaitForWindowExposed(main.get());
    }
    // Closes every window and shuts down.
    void Stop() {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShutDown();
        fixture.reset();
    }

    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<MainWindow> main;
};
