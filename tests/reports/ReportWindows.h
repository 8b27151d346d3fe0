#pragma once

// The report windows over the main window, on a real catalogue with the standard reports in a
// scratch program directory; the chooser opened by the main window's Reports command, and a run
// driven from inside the browser's own event loop.

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/FieldCatalogue.h"
#include "core/RecordString.h"
#include "core/VideoDatabase.h"
#include "reports/ui/DoReports.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/ScriptedDialogService.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A video of the test catalogues: title, category, media number, year and list price.
struct ReportVideo {
    std::string title, category, mediaNum, year, listPrice;
};

class ReportWindows {
public:
    ReportWindows() {
        ok_ = StartUp();
        main = std::make_unique<MainWindow>();
        InstallDoReports(*main);
        main->show();
    }
    ~ReportWindows() {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShutDown();
    }
    ReportWindows(const ReportWindows&) = delete;
    ReportWindows& operator=(const ReportWindows&) = delete;

    bool Started() const { return ok_; }

    static bool Add(const std::vector<ReportVideo>& videos) {
        for (const ReportVideo& v : videos) {
            RecordString record;
            record.AddText(VideoField::Title, v.title);
            record.AddText(VideoField::Category, v.category);
            record.AddText(VideoField::MediaNum, v.mediaNum);
            record.AddText(VideoField::Year, v.year);
            record.AddListPrice(v.listPrice);
            if (AddVideo(record.Text()).empty()) {
                return false;
            }
        }
        return true;
    }

    // The chooser, opened as the Reports button opens it.
    QWidget* OpenChooser() {
        main->Command(CmdReportsButton);
        QWidget* chooser = FindWindow("DoReports");
        return WaitUntilActive(chooser) ? chooser : nullptr;
    }

    ProgramFixture program;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> main;

private:
    bool ok_ = false;
};

template <typename T = QWidget>
T* ReportControl(const QWidget* window, const char* name) {
    return FindControl<T>(window, QString(name));
}

// What the browser's page view shows.
inline QImage PageImage(QWidget* browser) {
    return browser->findChild<QAbstractScrollArea*>("ReportBrowser_Page")
        ->viewport()
        ->grab()
        .toImage();
}

// A click on a radio button or check box, on its mark.
inline void ClickMark(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Runs steps on the browser once a run shows it and its first page is painted (inside the browser's
// own event loop), then closes the browser when steps left it open; start starts the run. False
// when no browser was shown.
inline bool WhileBrowsing(const std::function<void()>& start,
                          const std::function<void(QWidget* browser)>& steps) {
    bool shown = false;
    QTimer timer; // stops with the call, also when no browser came
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* browser = FindWindow("ReportBrowser");
        if (browser == nullptr) {
            return;
        }
        shown = true;
        // The first page is painted before the user can do anything.
        if (QTest::qWaitForWindowExposed(browser)) {
            browser->repaint();
        }
        steps(browser);
        if (browser->isVisible()) {
            browser->close();
        }
    });
    timer.start(0);
    start();
    return shown;
}
