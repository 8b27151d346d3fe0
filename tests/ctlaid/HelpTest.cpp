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

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    void DamagedFilesShowOnlyTheNote_data();
    void DamagedFilesShowOnlyTheNote();
    void TheViewerReadsNoFileThePageNames();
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

// A damaged help file (the fuzzing corpus keeps the two that held the program: the shipped file
// with two bytes changed, which took seconds to lay out, and tables nested without end, which
// never finished) is refused before the text widget gets it: the viewer shows only the note,
// for the contents and every topic, and the next sound file is shown again.
void HelpTest::DamagedFilesShowOnlyTheNote_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("two bytes changed") << "shipped-two-bytes-changed.html"
                                       << "a \"<\" starts no tag (text writes it as &lt;)";
    QTest::newRow("nested tables") << "nested-tables.html"
                                   << "tables nest more than 2 deep";
    QTest::newRow("too large") << ""
                               << "it is larger than 512 KB";
}

void HelpTest::DamagedFilesShowOnlyTheNote() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    ScriptedMessageService messages;
    ScratchDir dir;
    const fs::path helpFile = dir.Path() / "Reel2.Hlp";
    if (file.isEmpty()) {
        // Its size alone refuses it; it is not read.
        fs::resize_file(dir.Write("Reel2.Hlp", ""), std::uintmax_t{1} << 32);
    } else {
        dir.Write("Reel2.Hlp",
                  FileBytes(fs::path(RV_FUZZ_CORPUS_DIR) / "help" / file.toStdString()));
    }
    CaShowHelp(helpFile, CaHelpKey, "Main Window");
    QWidget* viewer = ViewerWindow();
    QVERIFY(viewer != nullptr);
    auto* browser = viewer->findChild<QTextBrowser*>("HelpViewer_Browser");
    auto* note = viewer->findChild<QLabel*>("HelpViewer_Note");
    const QString damaged = QString("The help file \"%1\" is damaged and cannot be shown: %2.")
                                .arg(QString::fromStdString(helpFile.string()), reason);
    QCOMPARE(note->text(), damaged);
    QVERIFY(!note->isHidden());
    QCOMPARE(browser->document()->isEmpty(), true);
    QVERIFY(messages.Boxes().empty());

    viewer->findChild<QPushButton*>("HelpViewer_Contents")->click();
    CaShowHelp(helpFile, CaHelpContents, "");
    QCOMPARE(note->text(), damaged);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QVERIFY(SaveScreenshot(viewer, "ctlaid_help_damaged"));

    CaShowHelp(fs::path(RV_DATA_DIR) / "Reel2.Hlp", CaHelpKey, "Main Window");
    QVERIFY(note->isHidden());
    QTRY_COMPARE(TopLine(browser), QString("Main Window"));
}

// Images and style sheets a page names are not loaded: a damaged page could name any file. A
// pipe nobody writes to would hold the viewer; the probe here opens its writing end only when a
// reader has opened it, and never does.
void HelpTest::TheViewerReadsNoFileThePageNames() {
    ScratchDir dir;
    const fs::path pipe = dir.Path() / "pipe";
    QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
    const std::string page = "<html><body background=\"" + pipe.string() +
                             "\"><style>p { background-image: url(" + pipe.string() +
                             ") }</style><p>Text</p><table background=\"" + pipe.string() +
                             "\"><tr><td>Cell</td></tr></table></body></html>";
    const fs::path helpFile = dir.Write("Reel2.Hlp", page);
    std::atomic<bool> read{false};
    std::atomic<bool> done{false};
    std::thread probe([&] {
        while (!done) {
            const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                read = true;
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    CaShowHelp(helpFile, CaHelpContents, "");
    QWidget* viewer = ViewerWindow();
    QVERIFY(viewer != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    viewer->repaint();
    QTest::qWait(200);
    done = true;
    probe.join();
    QVERIFY(!read);
    QVERIFY(viewer->findChild<QLabel*>("HelpViewer_Note")->isHidden());
    QVERIFY(viewer->findChild<QTextBrowser*>("HelpViewer_Browser")->toPlainText().contains("Cell"));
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
