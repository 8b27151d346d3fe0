// Every caption of every window fits its control, in the documented fonts and sizes.

#include "tests/support/Controls.h"
#include "tests/support/WindowsFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

class WindowCaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(windows_.Start()); }
    void cleanup() { windows_.Stop(); }

    void everyCaptionFitsItsControl_data() {
        QTest::addColumn<int>("command");  // opens the window from the main window; 0: none
        QTest::addColumn<QString>("then"); // a button of that window that opens the one to check
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << 0 << ""
                                     << "MainWindow";
        QTest::newRow("input window") << int(CmdAddButton) << ""
                                      << "EditATitle";
        QTest::newRow("Oscar picker") << int(CmdAddButton) << "EditATitle_SelOscarNom"
                                      << "GetOscars";
        QTest::newRow("list maintenance") << int(CmdEditLists) << ""
                                          << "MaintainLists";
        QTest::newRow("search window") << int(CmdSearchButton) << ""
                                       << "GetSearchCriteria";
        QTest::newRow("viewer") << int(CmdViewerButton) << ""
                                << "SetViewer";
    }
    void everyCaptionFitsItsControl() {
        QFETCH(int, command);
        QFETCH(QString, then);
        QFETCH(QString, window);
        if (command != 0) {
            windows_.main->Command(command);
        }
        if (!then.isEmpty()) {
            QWidget* opener = FindWindow(then.left(then.indexOf('_')));
            QVERIFY(WaitUntilActive(opener));
            QTest::mouseClick(FindControl<QPushButton>(opener, then), Qt::LeftButton);
        }
        // The viewer is the main window's child; the others are windows of their own.
        QWidget* shown = window == "MainWindow" ? windows_.main.get() : FindWindow(window);
        if (shown == nullptr) {
            shown = windows_.main->findChild<QWidget*>(window);
        }
        QVERIFY(shown != nullptr && shown->isVisible());
        const QStringList overflowing = CaptionsThatDoNotFit(shown);
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join("; ")));
    }

private:
    WindowsFixture windows_;
};

QTEST_MAIN(WindowCaptionsTest)
#include "WindowCaptionsTest.moc"
