#pragma once

// The main window over a scratch program directory (ProgramFixture), started up, with the
// commands of the input window, the list maintenance, the search window and the viewer; for the
// tests that link those windows' libraries.

#include "tests/support/ProgramFixture.h"

#include "core/app/MainWindow.h"
#include "core/app/Program.h"
#include "editing/ui/EditATitle.h"
#include "editing/ui/MaintainLists.h"
#include "search/ui/GetSearchCriteria.h"
#include "search/ui/SetViewer.h"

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
        InstallEditATitle(*main);
        InstallMaintainLists(*main);
        InstallGetSearchCriteria(*main);
        InstallSetViewer(*main);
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
