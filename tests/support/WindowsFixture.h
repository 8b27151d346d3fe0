#pragma once

// The main window over a scratch program directory (ProgramFixture), started up, with the
// commands of the windows a test connects (InstallEveryWindow for all of them, as the program
// has them), and everything closed and shut down again at the end.

#include "tests/support/ProgramFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

class WindowsFixture {
public:
    using Install = std::function<void(MainWindow&)>;

    // The scratch program directory, made on first use: files a test starts with go there.
    ProgramFixture& Directory() {
        if (!fixture) {
            fixture = std::make_unique<ProgramFixture>();
        }
        return *fixture;
    }
    // Starts the program in the directory; true when it started.
    bool StartProgram() {
        Directory();
        return StartUp();
    }
    // Starts the program and shows the main window with install's commands; true when both
    // succeeded.
    bool Start(const Install& install) { return StartProgram() && ShowMain(install); }
    // Makes and shows the main window with install's commands, when it is not there yet.
    bool ShowMain(const Install& install) {
        if (!main) {
            main = std::make_unique<MainWindow>();
            install(*main);
        }
        main->show();
        return QTest::qWaitForWindowExposed(main.get());
    }
    // Closes every window, shuts down and removes the directory.
    void Stop() {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (fixture) {
            ShutDown();
        }
        fixture.reset();
    }

    std::unique_ptr<ProgramFixture> fixture;
    std::unique_ptr<MainWindow> main;
};
