// The real message boxes of the message service, each closed from a timer while it runs its own
// loop: when a box closes, the window that owned it has the keyboard again (offscreen, as without
// a window manager, nobody else gives it back).

#include "ctlaid/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <QWindow>

class MessageServiceTest : public QObject {
    Q_OBJECT

private slots:
    void theOwnerHasTheKeyboardAgainWhenABoxCloses_data() {
        QTest::addColumn<bool>("owned");
        QTest::newRow("owned by the window") << true;
        QTest::newRow("without an owner") << false;
    }
    void theOwnerHasTheKeyboardAgainWhenABoxCloses() {
        QFETCH(bool, owned);
        QWidget window;
        auto* entry = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        entry->setFocus();
        QString shown;
        QWidget* activeMeanwhile = nullptr;
        // Closes the box once it is shown.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            closer.stop();
            shown = box->text();
            activeMeanwhile = QApplication::activeWindow();
            box->button(QMessageBox::Ok)->click();
        });
        closer.start(10);
        const MsgAnswer answer =
            Messages().Show({owned ? entry : nullptr, "No match.", "Search", MsgIcon::Exclamation,
                             MsgButtons::Ok, MsgAnswer::Ok});
        QCOMPARE(answer, MsgAnswer::Ok);
        QCOMPARE(shown, QString("No match."));
        QVERIFY(activeMeanwhile != &window);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), entry);
        // Keys typed now reach the window.
        QTest::keyClicks(QApplication::focusWidget(), "ok");
        QCOMPARE(entry->text(), QString("ok"));
    }

    // A box without a caption shows none: not the program's name, which the window system puts
    // in the place of an empty title.
    void aBoxWithoutACaptionShowsNone() {
        QString title;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            closer.stop();
            title = box->windowHandle()->title();
            box->button(QMessageBox::Ok)->click();
        });
        closer.start(10);
        MessageRequest request;
        request.text = "Reelvault Videos is already running.";
        request.modality = MsgModality::Task;
        QCOMPARE(Messages().Show(request), MsgAnswer::Ok);
        QVERIFY(!title.isEmpty());
        QCOMPARE(title.trimmed(), QString());
    }
};

QTEST_MAIN(MessageServiceTest)
#include "MessageServiceTest.moc"
