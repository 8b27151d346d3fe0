// The about window over the main window of a real catalogue.

#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "appearance/ui/AboutScreen.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Each test gets a freshly started main window: Qt Test runs init before and cleanup after every
// test function.
class AboutScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(windows_.Start([this](MainWindow& main) {
            InstallAboutScreen(main);
            // Counts the Add commands that arrive, which shows whether the main window takes
            // input.
            main.SetCommandHandler(CmdAddButton, [this] { ++adds_; });
        }));
    }
    void cleanup() {
        windows_.Stop();
        // The test object lives through all tests, so the count has to be reset between them.
        adds_ = 0;
    }

    void showsTheLogoVersionAndNotices() {
        QWidget* about = Open();
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), QString("About"));
        QCOMPARE(about->frameGeometry().topLeft(), QPoint(120, 90));
        QCOMPARE(OuterWidthClientHeight(about), QSize(400, 280));
        // Equal limits mean the user cannot resize the window.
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
        // Samples the pixel (85, 92). Bounds on red and green are used instead of one exact
        // colour, so small differences in drawing do not matter.
        const QColor reel = image.pixelColor(39 + 46, 18 + 44 + 30);
        QVERIFY2(reel.red() > 120 && reel.green() < 80, qPrintable(reel.name()));
        QVERIFY(image.pixelColor(28 + 25, 204 + 21) != QColor(Qt::white));
        // The version line is painted in black.
        bool versionInk = false;
        // Searches one pixel row from x = 103 to 276 and stops at the first dark pixel, so the
        // test does not depend on the version's digits or their exact place.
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
        QVERIFY(!windows_.main->isEnabled());
        // Neither the click nor Alt+A may reach the Add command, and the close request after them
        // must leave the main window visible.
        QTest::mouseClick(windows_.main->Button(CmdAddButton), Qt::LeftButton);
        QTest::keyClick(windows_.main.get(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(adds_, 0);
        windows_.main->close();
        QVERIFY(windows_.main->isVisible());

        // Goes to whatever has the focus, so it also relies on the OK button having it when the
        // window opens.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(FindWindow("AboutScreen") == nullptr);
        QVERIFY(windows_.main->isEnabled());
        // The same click counts now, which proves that the zero above came from the disabled
        // window and not from a click that missed.
        QTest::mouseClick(windows_.main->Button(CmdAddButton), Qt::LeftButton);
        QCOMPARE(adds_, 1);
    }

    void clickingOkCloses() {
        QWidget* about = Open();
        QVERIFY(about != nullptr);
        QTest::mouseClick(FindControl<QPushButton>(about, "AboutScreen_OK"), Qt::LeftButton);
        QVERIFY(FindWindow("AboutScreen") == nullptr);
        QVERIFY(windows_.main->isEnabled());
    }

private:
    // Opens the window through the Help command, as a user would. It returns nullptr if the window
    // does not become active, and the tests check that themselves, since a QVERIFY in here would
    // leave only this function.
    QWidget* Open() {
        windows_.main->Command(CmdHelpAbout);
        QWidget* about = FindWindow("AboutScreen");
        return WaitUntilActive(about) ? about : nullptr;
    }

    WindowsFixture windows_;
    int adds_ = 0;
};

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(AboutScreenTest)
#include "AboutScreenTest.moc"
