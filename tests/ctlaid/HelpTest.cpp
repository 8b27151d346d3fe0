// The help operation: the scripted service, the real viewer on the shipped help file, and the
// help file itself.

#include "ctlaid/Help.h"
#include "tests/support/Controls.h"
#include "tests/support/Files.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedHelpService.h"
#include "tests/support/ScriptedMessageService.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

QWidget* ViewerWindow() {
    return FindWindow("HelpViewer");
}

// The text of the first line the viewer shows.
QString TopLine(QTextBrowser* browser) {
    return browser->cursorForPosition(QPoint(4, 4)).block().text();
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void ScriptedServiceRecordsTheRequests();
    void ViewerJumpsToTheKeywordsTopic();
    void UnknownKeywordShowsTheContentsWithANote();
    void MissingFileIsReported();
    void EveryContentsLinkHasItsTopic();
    void AnOpenViewerDoesNotKeepTheProgramRunning();
};

void HelpTest::ScriptedServiceRecordsTheRequests() {
    ScriptedHelpService help;
    CaShowHelp("/opt/reelvault/Reel2.Hlp", CaHelpContents, "");
    CaShowHelp("/opt/reelvault/Reel2.Hlp", CaHelpKey, "Video Input Window");
    QCOMPARE(help.Requests().size(), std::size_t{2});
    QCOMPARE(help.Requests()[0].helpFile, fs::path("/opt/reelvault/Reel2.Hlp"));
    QCOMPARE(help.Requests()[0].command, 3);
    QCOMPARE(help.Requests()[0].keyword, std::string());
    QCOMPARE(help.Requests()[1].command, 0x0101);
    QCOMPARE(help.Requests()[1].keyword, std::string("Video Input Window"));
    QCOMPARE(ViewerWindow(), nullptr);
}

void HelpTest::ViewerJumpsToTheKeywordsTopic() {
    ScratchDir dir;
    // The file is found without regard to case.
    dir.Write("REEL2.HLP", FileBytes(fs::path(RV_DATA_DIR) / "Reel2.Hlp"));
    const fs::path helpFile = dir.Path() / "Reel2.Hlp";

    CaShowHelp(helpFile, CaHelpKey, "maintenance");
    QWidget* viewer = ViewerWindow();
    QVERIFY(viewer != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    auto* browser = viewer->findChild<QTextBrowser*>("HelpViewer_Browser");
    QVERIFY(browser != nullptr);
    QTRY_COMPARE(TopLine(browser), QString("Maintenance"));
    QVERIFY(browser->verticalScrollBar()->value() > 0);
    QVERIFY(viewer->findChild<QLabel*>("HelpViewer_Note")->isHidden());

    // Links of the page lead to their topics, and Back returns.
    emit browser->anchorClicked(QUrl("#Main%20Window"));
    QTRY_COMPARE(TopLine(browser), QString("Main Window"));
    viewer->findChild<QPushButton*>("HelpViewer_Back")->click();
    QTRY_COMPARE(TopLine(browser), QString("Maintenance"));

    // The same one window shows the contents.
    CaShowHelp(helpFile, CaHelpContents, "");
    QCOMPARE(ViewerWindow(), viewer);
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    QCOMPARE(TopLine(browser), QString("Reelvault Videos Help"));

    CaShowHelp(helpFile, CaHelpKey, "Main Window");
    QTRY_COMPARE(TopLine(browser), QString("Main Window"));
    QVERIFY(SaveScreenshot(viewer, "ctlaid_help_main_window"));
}

void HelpTest::UnknownKeywordShowsTheContentsWithANote() {
    const fs::path helpFile = fs::path(RV_DATA_DIR) / "Reel2.Hlp";
    CaShowHelp(helpFile, CaHelpKey, "Maintenance");
    QWidget* viewer = ViewerWindow();
    QVERIFY(viewer != nullptr);
    auto* browser = viewer->findChild<QTextBrowser*>("HelpViewer_Browser");
    auto* note = viewer->findChild<QLabel*>("HelpViewer_Note");

    CaShowHelp(helpFile, CaHelpKey, "Colors");
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    QVERIFY(!note->isHidden());
    QVERIFY(note->text().contains("\"Colors\""));

    CaShowHelp(helpFile, CaHelpKey, "");
    QVERIFY(note->isHidden());
}

void HelpTest::MissingFileIsReported() {
    ScriptedMessageService messages;
    ScratchDir dir;
    const fs::path helpFile = dir.Path() / "Reel2.Hlp";
    CaShowHelp(helpFile, CaHelpContents, "");
    const std::vector<MessageRequest> boxes = messages.Boxes();
    QCOMPARE(boxes.size(), std::size_t{1});
    QCOMPARE(boxes[0].text,
             QString("The help file \"%1\" cannot be found.").arg(helpFile.string().c_str()));
    QCOMPARE(boxes[0].caption, QString("Help"));
    QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
    QVERIFY(messages.Events().front().isBeep);
}

void HelpTest::EveryContentsLinkHasItsTopic() {
    const QString html = QString::fromStdString(FileBytes(fs::path(RV_DATA_DIR) / "Reel2.Hlp"));
    QVERIFY(!html.isEmpty());
    QStringList anchors;
    for (const auto& m : QRegularExpression("<a name=\"([^\"]+)\"").globalMatch(html)) {
        anchors.push_back(m.captured(1));
    }
    for (const char* topic : {"Contents", "Getting Started", "Main Window", "Maintenance"}) {
        QVERIFY2(anchors.contains(topic), topic);
    }
    QCOMPARE(anchors.removeDuplicates(), qsizetype{0});
    for (const auto& m : QRegularExpression("href=\"#([^\"]+)\"").globalMatch(html)) {
        QVERIFY2(anchors.contains(m.captured(1)), qPrintable(m.captured(1)));
    }
}

QTEST_MAIN(HelpTest)
#include "HelpTest.moc"

void HelpTest::AnOpenViewerDoesNotKeepTheProgramRunning() {
    CaShowHelp(fs::path(RV_DATA_DIR) / "Reel2.Hlp", CaHelpContents, "");
    QWidget* viewer = ViewerWindow();
    QVERIFY(viewer != nullptr);
    // The program ends when its last window closes (Exit, SIGTERM); the help viewer is not one
    // of the windows that count, so an open viewer cannot keep the program running.
    QVERIFY(!viewer->testAttribute(Qt::WA_QuitOnClose));
    viewer->close();
}
