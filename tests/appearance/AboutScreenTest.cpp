// The about window over the main window of a real catalogue.

#include "tests/support/Controls.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Screenshot.h"

#include "appearance/ui/AboutScreen.h"
#include "app/MainWindow.h"
#include "app/Program.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

class AboutScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture_ = std::make_unique<ProgramFixture>();
        QVERIFY(StartUp());
        main_ = std::make_unique<MainWindow>();
        InstallAboutScreen(*main_);
        main_->SetCommandHandler(CmdAddButton, [this] { ++adds_; });
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }
    void cleanup() {
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShutDown();
        fixture_.reset();
        adds_ = 0;
    }

    void showsTheLogoVersionAndNotices() {
        QWidget* about = Open();
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), QString("About"));
        QCOMPARE(about->frameGeometry().topLeft(), QPoint(120, 90));
        QCOMPARE(OuterWidthClientHeight(about), QSize(400, 280));
        QCOMPARE(about->minimumSize(), about->maximumSize());

        auto* ok = FindControl<QPushButton>(about, "AboutScreen_OK");
        QVERIFY(ok != nullptr);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(ok->geometry(), QRect(170, 231, 60, 26));
        QCOMPARE(ok->font().family(), QString("Arial"));
        QCOMPARE(ok->font().pixelSize(), 13);
        QVERIFY(ok->font().bold());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ok));

        // White behind everything; the reel of the program logo is red, the small logo's
        // initials sit on silver.
        const QImage image = about->grab().toImage();
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(image.pixelColor(395, 275), QColor(Qt::white));
        const QColor reel = image.pixelColor(39 + 46, 18 + 44 + 30);
        QVERIFY2(reel.red() > 120 && reel.green() < 80, qPrintable(reel.name()));
        QVERIFY(image.pixelColor(28 + 25, 204 + 21) != QColor(Qt::white));
        // The version line is painted in black.
        bool versionInk = false;
        for (int x = 103; x < 277 && !versionInk; ++x) {
            versionInk = image.pixelColor(x, 131).lightness() < 60;
        }
        QVERIFY(versionInk);
        SaveScreenshot(about, "about-screen");
    }

    // While it is open the main window takes no input; Enter on OK closes it and gives the
    // main window back.
    void theMainWindowWaitsAndEnterCloses() {
        QWidget* about = Open();
        QVERIFY(about != nullptr);
        QVERIFY(!main_->isEnabled());
        QTest::mouseClick(main_->Button(CmdAddButton), Qt::LeftButton);
        QTest::keyClick(main_.get(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(adds_, 0);
        main_->close();
        QVERIFY(main_->isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(FindWindow("AboutScreen") == nullptr);
        QVERIFY(main_->isEnabled());
        QTest::mouseClick(main_->Button(CmdAddButton), Qt::LeftButton);
        QCOMPARE(adds_, 1);
    }

    void clickingOkCloses() {
        QWidget* about = Open();
        QVERIFY(about != nullptr);
        QTest::mouseClick(FindControl<QPushButton>(about, "AboutScreen_OK"), Qt::LeftButton);
        QVERIFY(FindWindow("AboutScreen") == nullptr);
        QVERIFY(main_->isEnabled());
    }

private:
    QWidget* Open() {
        main_->Command(CmdHelpAbout);
        QWidget* about = FindWindow("AboutScreen");
        return WaitUntilActive(about) ? about : nullptr;
    }

    std::unique_ptr<ProgramFixture> fixture_;
    std::unique_ptr<MainWindow> main_;
    int adds_ = 0;
};

QTEST_MAIN(AboutScreenTest)
#include "AboutScreenTest.moc"
