// A window disabled by its pop-up refuses to close, so that closing it with the window manager's
// close button while the pop-up is open neither ends the program nor throws away the pop-up's
// or the window's work; once the pop-up has closed, the window closes as usual.

#include "tests/support/Controls.h"
#include "tests/support/WindowsFixture.h"

#include "core/VideoDatabase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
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
    void init() { QVERIFY(windows_.Start()); }
    void cleanup() { windows_.Stop(); }

    void theOpenerStaysOpenWhileItsPopUpIsOpen_data() {
        QTest::addColumn<int>("command");      // the main window's command that opens a window
        QTest::addColumn<QString>("typedBox"); // where a text is typed in that window
        QTest::addColumn<QString>("picker");   // a button there that opens a pop-up of its own
        QTest::addColumn<QString>("popUp");    // the pop-up that holds the opener disabled
        QTest::addColumn<QString>("cancel");   // its button that closes it
        QTest::newRow("main window, input form") << int(CmdAddButton) << "EditATitle_Title"
                                                 << ""
                                                 << "EditATitle"
                                                 << "EditATitle_Cancel";
        QTest::newRow("main window, list maintenance")
            << int(CmdEditLists) << "MaintainLists_Catalog"
            << ""
            << "MaintainLists"
            << "MaintainLists_Cancel";
        QTest::newRow("main window, search window")
            << int(CmdSearchButton) << "GetSearchCriteria_Title"
            << ""
            << "GetSearchCriteria"
            << "GetSearchCriteria_Cancel";
        QTest::newRow("input window, Oscar picker") << int(CmdAddButton) << "EditATitle_Title"
                                                    << "EditATitle_SelOscarNom"
                                                    << "GetOscars"
                                                    << "GetOscars_Cancel";
    }

    void theOpenerStaysOpenWhileItsPopUpIsOpen() {
        QFETCH(int, command);
        QFETCH(QString, typedBox);
        QFETCH(QString, picker);
        QFETCH(QString, popUp);
        QFETCH(QString, cancel);

        windows_.main->Command(command);
        QWidget* first = WaitActive(typedBox.section('_', 0, 0));
        QVERIFY(first != nullptr);
        auto* box = first->findChild<QLineEdit*>(typedBox);
        QVERIFY(box != nullptr);
        box->setFocus();
        QTest::keyClicks(box, "Casablanca");
        QWidget* opener = windows_.main.get();
        if (!picker.isEmpty()) {
            QTest::mouseClick(first->findChild<QPushButton*>(picker), Qt::LeftButton);
            opener = first;
        }
        QPointer<QWidget> open = WaitActive(popUp);
        QVERIFY(open != nullptr);
        QVERIFY(!opener->isEnabled());

        // Refused twice: by a close request and by close().
        QVERIFY(!CloseRequest(opener));
        QVERIFY(!opener->close());
        QVERIFY(opener->isVisible());
        QVERIFY(open->isVisible());
        QCOMPARE(box->text(), QString("Casablanca"));
        QVERIFY(VideoData().videoDb != 0); // no shut-down ran
        QVERIFY(windows_.main->isVisible());

        // Once the pop-up is closed, the opener takes input again and closes as usual.
        QTest::mouseClick(open->findChild<QPushButton*>(cancel), Qt::LeftButton);
        QTRY_VERIFY(open.isNull());
        QVERIFY(opener->isEnabled());
        QVERIFY(opener->close());
        if (opener == windows_.main.get()) {
            QCOMPARE(VideoData().videoDb, RbDb(0)); // the shut-down ran
        } else {
            QVERIFY(windows_.main->isEnabled());
            QVERIFY(VideoData().videoDb != 0);
        }
    }

private:
    WindowsFixture windows_;
};

QTEST_MAIN(CloseWhileDisabledTest)
#include "CloseWhileDisabledTest.moc"
