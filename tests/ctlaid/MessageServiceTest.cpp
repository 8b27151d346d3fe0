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

#include <functional>

namespace {

// Once a message box is shown (the timer looks every 10 ms), hands it to look and clicks its Ok
// button.
void ClickOkWhenShown(QTimer& closer, const std::function<void(QMessageBox&)>& look) {
    QObject::connect(&closer, &QTimer::timeout, [&closer, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        closer.stop();
        look(*box);
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
}

} // namespace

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
        QTimer closer;
        ClickOkWhenShown(closer, [&](QMessageBox& box) {
            shown = box.text();
            activeMeanwhile = QApplication::activeWindow();
        });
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
        ClickOkWhenShown(closer, [&](QMessageBox& box) { title = box.windowHandle()->title(); });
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
