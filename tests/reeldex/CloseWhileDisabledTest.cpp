// A window disabled by its pop-up refuses to close, so that closing it with the window manager's
// close button while the pop-up is open neither ends the program nor throws away the pop-up's
// or the window's work; once the pop-up has closed, the window closes as usual.

#include "tests/reports/ReportWindows.h"
#include "tests/support/Controls.h"
#include "tests/support/WindowsFixture.h"

#include "app/main/EveryWindow.h"
#include "core/VideoDatabase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The window once it is open and active; nullptr when it does not open.
QWidget* WaitActive(const QString& name) {
    QWidget* w = nullptr;
    const bool open = QTest::qWaitFor([&w, &name] {
        w = FindWindow(name);
        return w != nullptr;
    });
    return open && WaitUntilActive(w) ? w : nullptr;
}

// Sends the window manager's close request; true when the window accepted it.
bool CloseRequest(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    return close.isAccepted();
}

} // namespace

class CloseWhileDisabledTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(windows_.Start(InstallEveryWindow)); }
    void cleanup() { windows_.Stop(); }

    void theOpenerStaysOpenWhileItsPopUpIsOpen_data() {
        QTest::addColumn<int>("command");        // the main window's command that opens a window
        QTest::addColumn<QString>("typedBox");   // where a text is typed, "" for nowhere
        QTest::addColumn<QStringList>("clicks"); // then buttons "Window_Control", one by one
        QTest::addColumn<QString>("popUp");      // the pop-up that holds its opener disabled
        QTest::addColumn<QString>("cancel");     // its button that closes it
        auto row = [](const char* name, int command, const char* typedBox,
                      const QStringList& clicks, const char* popUp, const char* cancel) {
            QTest::newRow(name) << command << QString(typedBox) << clicks << QString(popUp)
                                << QString(cancel);
        };
        row("main window, input form", CmdAddButton, "EditATitle_Title", {}, "EditATitle",
            "EditATitle_Cancel");
        row("main window, list maintenance", CmdEditLists, "MaintainLists_Catalog", {},
            "MaintainLists", "MaintainLists_Cancel");
        row("main window, search window", CmdSearchButton, "GetSearchCriteria_Title", {},
            "GetSearchCriteria", "GetSearchCriteria_Cancel");
        row("input window, Oscar picker", CmdAddButton, "EditATitle_Title",
            {"EditATitle_SelOscarNom"}, "GetOscars", "GetOscars_Cancel");
        row("main window, report chooser", CmdReportsButton, "", {}, "DoReports",
            "DoReports_Cancel");
        row("report chooser, report editor", CmdReportsButton, "UserReports_Title",
            {"DoReports_Modify"}, "UserReports", "UserReports_Cancel");
        row("report editor, line dialog", CmdReportsButton, "UserReports_Title",
            {"DoReports_Modify", "UserReports_EditLine1"}, "EditARepLine", "EditARepLine_Cancel");
        row("main window, colour settings", CmdColorAll, "", {}, "SetColors", "SetColors_Cancel");
        row("main window, about screen", CmdHelpAbout, "", {}, "AboutScreen", "AboutScreen_OK");
    }

    void theOpenerStaysOpenWhileItsPopUpIsOpen() {
        QFETCH(int, command);
        QFETCH(QString, typedBox);
        QFETCH(QStringList, clicks);
        QFETCH(QString, popUp);
        QFETCH(QString, cancel);

        // The text is typed while its window is active, before it opens the next.
        QLineEdit* box = nullptr;
        auto typeIfHere = [&](QWidget* window) {
            if (!typedBox.isEmpty() && window->objectName() == typedBox.section('_', 0, 0)) {
                box = window->findChild<QLineEdit*>(typedBox);
                QVERIFY(box != nullptr);
                box->setFocus();
                QTest::keyClicks(box, "Casablanca");
            }
        };
        windows_.main->Command(command);
        QWidget* opener = windows_.main.get();
        for (const QString& click : clicks) {
            QWidget* window = WaitActive(click.section('_', 0, 0));
            QVERIFY(window != nullptr);
            typeIfHere(window);
            QTest::mouseClick(window->findChild<QPushButton*>(click), Qt::LeftButton);
            opener = window;
        }
        QPointer<QWidget> open = WaitActive(popUp);
        QVERIFY(open != nullptr);
        typeIfHere(open);
        QVERIFY(typedBox.isEmpty() || box != nullptr);
        QVERIFY(!opener->isEnabled());

        // Refused twice: by a close request and by close().
        QVERIFY(!CloseRequest(opener));
        QVERIFY(!opener->close());
        QVERIFY(opener->isVisible());
        QVERIFY(open->isVisible());
        if (box != nullptr) {
            QCOMPARE(box->text(), QString("Casablanca"));
        }
        QVERIFY(VideoData().videoDb != 0); // no shut-down ran
        QVERIFY(windows_.main->isVisible());

        // Once the pop-up is closed, the opener takes input again and closes as usual.
        QTest::mouseClick(open->findChild<QPushButton*>(cancel), Qt::LeftButton);
        QTRY_VERIFY(open.isNull() || !open->isVisible());
        QVERIFY(opener->isEnabled());
        QVERIFY(opener->close());
        if (opener == windows_.main.get()) {
            QCOMPARE(VideoData().videoDb, RbDb(0)); // the shut-down ran
        } else {
            QVERIFY(windows_.main->isVisible());
            QVERIFY(VideoData().videoDb != 0);
        }
    }

    // The report browser runs in an event loop of its own over the disabled chooser, which is
    // over the disabled main window: neither closes while it is open.
    void theReportWindowsStayOpenWhileTheBrowserIsOpen() {
        QVERIFY(ReportWindows::Add({{"Star Wars", "Science Fiction", "A-1", "1977", "19.95"}}));
        windows_.main->Command(CmdReportsButton);
        QWidget* chooser = WaitActive("DoReports");
        QVERIFY(chooser != nullptr);
        ReportControl<QListWidget>(chooser, "DoReports_Reports")->setCurrentRow(1);
        bool refused = false;
        QVERIFY(WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(chooser, "DoReports_View"), Qt::LeftButton); },
            [&](QWidget* browser) {
                refused = !chooser->isEnabled() && !CloseRequest(chooser) && !chooser->close() &&
                          !CloseRequest(windows_.main.get()) && chooser->isVisible() &&
                          windows_.main->isVisible() && browser->isVisible();
            }));
        QVERIFY(refused);
        QVERIFY(chooser->isEnabled());
        QVERIFY(VideoData().videoDb != 0);
    }

private:
    WindowsFixture windows_;
};

QTEST_MAIN(CloseWhileDisabledTest)
#include "CloseWhileDisabledTest.moc"
