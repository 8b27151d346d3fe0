// Every caption of every window of REELDEX and SETUP fits its control, in their fonts
// and sizes.

#include "setup/ui/MainWindow.h"
#include "tests/reports/ReportWindows.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/WindowsFixture.h"

#include "app/main/EveryWindow.h"
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// The installer's command file: one file copied from the medium to the destination.
constexpr const char* SetupCommands = "[Product]\r\n"
                                      "PROGNAME=Reelvault Videos\r\n"
                                      "GROUPNAME=Reelvault Videos\r\n"
                                      "DEST=%1\r\n"
                                      "[Files]\r\n"
                                      "COPYMODE=REQUIRED\r\n"
                                      "COPYFILE=Reel2.SC\r\n";

// The line dialog's lists of 111 pixels cannot show the two longest field labels whole in bold
// Arial of 12 pixels; the list shows them dropped down.
const QStringList LineDialogLongLabels = {"Personal Rating", "Oscar Nominations"};

// "" when every caption and list entry of window fits, else what does not (the entries in
// allowed may be cut); the window must be shown.
QString Overflowing(const QWidget* window, const QStringList& allowed = {}) {
    if (window == nullptr || !window->isVisible()) {
        return "the window is not shown";
    }
    QStringList overflowing = CaptionsThatDoNotFit(window);
    overflowing.removeIf([&](const QString& what) {
        const qsizetype from = what.indexOf(": ") + 2;
        return allowed.contains(what.mid(from, what.lastIndexOf(" (") - from));
    });
    return overflowing.join("; ");
}

} // namespace

class WindowCaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        if (windows_) {
            windows_->Stop();
            windows_.reset();
        }
    }

    void everyReeldexCaptionFitsItsControl_data() {
        QTest::addColumn<int>("command");        // opens the first window from the main window
        QTest::addColumn<QStringList>("clicks"); // then buttons "Window_Control", one by one
        QTest::addColumn<QString>("window");
        auto row = [](const char* name, int command, const QStringList& clicks,
                      const char* window) {
            QTest::newRow(name) << command << clicks << QString(window);
        };
        row("main window", 0, {}, "MainWindow");
        row("input window", CmdAddButton, {}, "EditATitle");
        row("Oscar picker", CmdAddButton, {"EditATitle_SelOscarNom"}, "GetOscars");
        row("list maintenance", CmdEditLists, {}, "MaintainLists");
        row("search window", CmdSearchButton, {}, "GetSearchCriteria");
        row("viewer", CmdViewerButton, {}, "SetViewer");
        row("report chooser", CmdReportsButton, {}, "DoReports");
        row("report editor", CmdReportsButton, {"DoReports_Modify"}, "UserReports");
        row("report line", CmdReportsButton, {"DoReports_Modify", "UserReports_EditLine1"},
            "EditARepLine");
        row("report browser", CmdReportsButton, {"DoReports_View"}, "ReportBrowser");
        row("export window", CmdExport, {}, "DoExport");
        row("import window", CmdImport, {}, "DoImport");
        row("colour settings", CmdColorAll, {}, "SetColors");
        row("about screen", CmdHelpAbout, {}, "AboutScreen");
    }
    void everyReeldexCaptionFitsItsControl() {
        QFETCH(int, command);
        QFETCH(QStringList, clicks);
        QFETCH(QString, window);
        windows_.emplace();
        QVERIFY(windows_->Start(InstallEveryWindow));
        MainWindow& main = *windows_->main;
        QVERIFY(ReportWindows::Add({{"Star Wars", "Science Fiction", "A-1", "1977", "19.95"}}));
        if (command != 0) {
            main.Command(command);
        }
        // Each button is taken once its window is active, and clicked before the next is taken.
        QPushButton* button = nullptr;
        for (const QString& name : clicks) {
            if (button != nullptr) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QWidget* opener = FindWindow(name.left(name.indexOf('_')));
            QVERIFY(WaitUntilActive(opener));
            button = FindControl<QPushButton>(opener, name);
            QVERIFY(button != nullptr);
        }
        QString overflowing;
        if (window == "ReportBrowser") {
            // The first standard report; the browser runs its own event loop until it is closed.
            ReportControl<QListWidget>(FindWindow("DoReports"), "DoReports_Reports")
                ->setCurrentRow(1);
            QVERIFY(WhileBrowsing([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                  [&](QWidget* browser) { overflowing = Overflowing(browser); }));
        } else {
            if (button != nullptr) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // The viewer is the main window's child; the others are windows of their own.
            QWidget* shown = window == "MainWindow" ? &main : FindWindow(window);
            overflowing =
                Overflowing(shown != nullptr ? shown : main.findChild<QWidget*>(window),
                            window == "EditARepLine" ? LineDialogLongLabels : QStringList());
        }
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing));
    }

    // SETUP's main window, then its progress window through an installation.
    void everySetupCaptionFitsItsControl() {
        ScratchDir dir;
        ScriptedMessageService messages;
        // No program-group service here, nor one beside the medium's setup to start.
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().string());
        const std::filesystem::path medium = dir.Path() / "medium";
        std::filesystem::create_directory(medium);
        WriteWholeFile(medium / "Reel2.SC", "schema");
        WriteWholeFile(medium / "SETUP.INF",
                       QString(SetupCommands)
                           .arg(QString::fromStdString((dir.Path() / "dest").string()))
                           .toStdString());
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(medium);
        QPointer<QWidget> setup = OpenSetupMainWindow(medium);
        QVERIFY(WaitUntilActive(setup));
        QString overflowing = Overflowing(setup);
        QTest::mouseClick(FindControl<QPushButton>(setup, "MainWindow_Start"), Qt::LeftButton);
        overflowing += Overflowing(FindWindow("DoInstall"));
        QTRY_VERIFY(setup.isNull() || !setup->isVisible());
        std::filesystem::current_path(previous);
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing));
    }

private:
    std::optional<WindowsFixture> windows_;
};

QTEST_MAIN(WindowCaptionsTest)
#include "WindowCaptionsTest.moc"
