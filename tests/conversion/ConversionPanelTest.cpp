// The conversion as the program runs it: start-up finds an old database, the main window's
// first paint converts it with the progress panel, and a message tells the outcome.

#include "tests/support/Catalogue.h"
#include "tests/support/KillAtMark.h"
#include "tests/support/OldDatabase.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "conversion/OldDatabase.h"
#include "conversion/ui/ConversionPanel.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/QtText.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Adding 100000 keeps the numbers at six digits, so that titles sort as text in the order of i.
// The numbering starts at 0: 1500 videos run from "Old video 100000" to "Old video 101499".
std::string NumberedVideo(int i) {
    return "Title=^Old video " + std::to_string(100000 + i) + "^,NoiseRed=^Yes^";
}

// Records the number the panel shows at each of its paints, and whether the main window's
// client area was painted before the first of them.
class PaintRecorder : public QObject {
public:
    // A filter on the application object sees the events of all widgets, so the recorder can be in
    // place before the panel exists. It has to be created before Show(), or the first paints are
    // missed.
    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    std::vector<int> numbers;
    bool clientPaintedFirst = false;
    std::function<void(int number)> panelPainted;

protected:
    // Runs before the widget handles its paint event, and panelPainted is called from within it,
    // so a test can look at the database at the very moment a number is about to be painted.
    // Returning false lets the paint go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto* panel = dynamic_cast<ConversionPanel*>(watched)) {
                numbers.push_back(panel->Number());
                if (panelPainted) {
                    panelPainted(panel->Number());
                }
            } else if (watched->objectName() == "MainWindow_Client" && numbers.empty()) {
                clientPaintedFirst = true;
            }
        }
        return false;
    }
};

} // namespace

// Each test slot writes an old database into the fixture's directory, calls Start() for the
// start-up check and Show() for the first paint, which sets the conversion off. It then waits for
// the message box and examines the tables and files. Qt Test calls init() before and cleanup()
// after each test, and for each data row.
class ConversionPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Sets up the directory without starting the program, so that a test can put old database
    // files there for the start-up to find.
    void init() { windows_.Directory(); }
    void cleanup() { windows_.Stop(); }

    void convertsAfterTheFirstPaintWithTheCounterMoving() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 1500, NumberedVideo));
        Start();
        // Start-up merely notes that there is something to convert. RDEX2 is still empty at this
        // point, hence the disabled Edit button.
        QVERIFY(Program().conversionPending);
        QVERIFY(!windows_.main->Button(CmdEditButton)->isEnabled());
        PaintRecorder paints;
        Show();
        // The conversion runs from the event loop after the window is shown, so the test polls
        // until its closing message has arrived. All checks below depend on that wait.
        QTRY_COMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1));

        ExpectWarning(windows_.fixture->messages, windows_.main.get(),
                      "Old database now converted to new database format.", "Update Status");
        QVERIFY(paints.clientPaintedFirst);
        QVERIFY2(paints.numbers.size() >= 2, "painted at the first video and at the end");
        QCOMPARE(paints.numbers.front(), 1);
        // The last number painted must be the full count, and the numbers must not go back on the
        // way there. How many paints lie between the first and the last is left open.
        QCOMPARE(paints.numbers.back(), 1500);
        QVERIFY(std::is_sorted(paints.numbers.begin(), paints.numbers.end()));
        QVERIFY(windows_.main->findChild<QWidget*>("ConversionPanel") == nullptr);
        QVERIFY(!Program().conversionPending);

        // The grid shows the converted videos and the record commands are enabled.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 1500);
        QVERIFY(windows_.main->Grid()->Sync());
        // Video 0 has the lowest title, so it is the record the grid stands on once it has been
        // synchronised.
        QCOMPARE(RbGetText(VideoData().videoDb, BrowsedTable(), "Title"), "Old video 100000");
        for (int id :
             {CmdEditButton, CmdCopyButton, CmdDeleteButton, CmdSearchButton, CmdReportsButton}) {
            QVERIFY(windows_.main->Button(id)->isEnabled());
        }
        for (const char* name : OldDatabaseFiles) {
            QVERIFY2(!fs::exists(ProgramFile(name)), name);
        }
    }

    // The panel shows the last number while the videos are committed, not the one it last
    // painted: the videos are not yet in RDEX2 (read through a connection of its own) when it
    // is painted.
    void theFinalCountIsPaintedBeforeTheCommit() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 1500, NumberedVideo));
        Start();
        sqlite3* raw = nullptr;
        // Opened after Start(), because a read-only open does not create a missing file. Being a
        // connection of its own, it sees what has been committed and none of the rows still
        // pending in the program's transaction.
        QCOMPARE(
            sqlite3_open_v2(ProgramFile("RDEX2.DBF").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> reader(raw, sqlite3_close);
        auto committedRows = [&] {
            sqlite3_stmt* count = nullptr;
            sqlite3_prepare_v2(reader.get(), "SELECT count(*) FROM rb_rows", -1, &count, nullptr);
            // A failed query gives -1, so it cannot pass for the 0 rows expected before the
            // commit.
            const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
            // Finalizing ends the read at once. A statement left open would hold its read
            // transaction, and with it an old view of the table or a lock in the way of the
            // commit.
            sqlite3_finalize(count);
            return rows;
        };
        std::vector<int> committedAtTheEnd;
        PaintRecorder paints;
        paints.panelPainted = [&](int number) {
            if (number == 1500) {
                committedAtTheEnd.push_back(committedRows());
            }
        };
        Show();
        QTRY_COMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1));
        QVERIFY(!committedAtTheEnd.empty());
        // The first paint at 1500 is the one that must come before the commit; the panel may be
        // painted again with the same number later. Finding 0 rows also shows that no part of the
        // videos was committed earlier.
        QCOMPARE(committedAtTheEnd.front(), 0);
        QCOMPARE(committedRows(), 1500);
    }

    // A damaged old table: the question names the file and how many videos can be read; No
    // leaves everything as it was, Yes converts them and keeps the old files in their folder.
    void aDamagedOldDatabaseIsConvertedAsFarAsTheUserAgrees_data() {
        // Qt Test runs the slot of the same name without "_data" once for each row added here.
        QTest::addColumn<bool>("convert");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void aDamagedOldDatabaseIsConvertedAsFarAsTheUserAgrees() {
        QFETCH(bool, convert);
        // The long descriptions come to 450,000 letters over 3000 videos, which takes the table
        // past the stretch damaged below.
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 3000, [](int i) {
            return NumberedVideo(i) + ",Description=^" + std::string(150, 'd') + "^";
        }));
        const fs::path table = windows_.fixture->Path() / "RDEX.DBF";
        std::string bytes = FileBytes(table);
        constexpr std::size_t Page = 4096;
        // Overwrites five pages, bytes 409,600 to 430,079, without changing the file's length. The
        // pages before them stay whole, so some of the videos can be read but not all.
        bytes.replace(100 * Page, 5 * Page, std::string(5 * Page, '\x5a'));
        QVERIFY(WriteWholeFile(table, bytes));
        Start();
        // The answer is queued before Show(), as the question comes up during the conversion, when
        // the test has no chance to reply.
        windows_.fixture->messages.Answer(convert ? MsgAnswer::Yes : MsgAnswer::No);
        Show();
        QTRY_COMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(2));

        const MessageRequest question = windows_.fixture->messages.Boxes()[0];
        QCOMPARE(question.caption, QString("Update Status"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        const QString file = ToQString(ProgramFile("RDEX.DBF").string());
        QVERIFY2(question.text.startsWith("The old database file \"" + file + "\" is damaged: "),
                 qPrintable(question.text));
        // The \1 demands that the same number appears in both sentences of the question.
        const QRegularExpressionMatch readable =
            QRegularExpression("Only the first ([0-9,]+) of its videos could be read.  Convert "
                               "these \\1 videos to the new database format\\?")
                .match(question.text);
        QVERIFY2(readable.hasMatch(), qPrintable(question.text));
        // The number is shown with thousands separators, which toInt() does not accept: "1,234"
        // would give 0, so the commas are taken out first.
        const int count = readable.captured(1).remove(',').toInt();
        QVERIFY(count > 0 && count < 3000);

        const MessageRequest told = windows_.fixture->messages.Boxes()[1];
        QCOMPARE(told.caption, QString("Update Status"));
        if (convert) {
            QCOMPARE(told.text,
                     readable.captured(1) +
                         " videos of the damaged old database were converted to the new "
                         "database format.\n\nThe old database's files are kept in the folder \"" +
                         ToQString((windows_.fixture->Path() / "OLDRDEX").string()) + "\".");
            // The rows must match the number the user agreed to, not just be more than none.
            QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), count);
            QVERIFY(windows_.main->Button(CmdEditButton)->isEnabled());
            QVERIFY(fs::exists(windows_.fixture->Path() / "OLDRDEX" / "RDEX.DBF"));
            QVERIFY(!fs::exists(table));
        } else {
            QVERIFY2(told.text.startsWith("The old database file \"" + file +
                                          "\" is damaged and could not be read to its end: "),
                     qPrintable(told.text));
            QVERIFY2(told.text.endsWith("Nothing was added to the video database, and the old "
                                        "database's files were left as they are."),
                     qPrintable(told.text));
            QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 0);
            QVERIFY(!windows_.main->Button(CmdEditButton)->isEnabled());
            for (const char* name : OldDatabaseFiles) {
                QVERIFY2(fs::exists(ProgramFile(name)), name);
            }
        }
        QVERIFY(windows_.main->findChild<QWidget*>("ConversionPanel") == nullptr);
    }

    void anEmptyTableFileIsRemovedAndSaidSo() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 3, NumberedVideo));
        // A file of zero bytes, unlike the table without videos in
        // anEmptyOldTableGoesWithoutAWord(), which is removed silently.
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "RDEX.DBF", ""));
        Start();
        Show();
        QTRY_COMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1));
        ExpectWarning(windows_.fixture->messages, windows_.main.get(),
                      "An empty old database was found and removed: \"" +
                          ToQString(ProgramFile("RDEX.DBF").string()) + "\" held nothing.",
                      "Update Status");
        for (const char* name : OldDatabaseFiles) {
            QVERIFY2(!fs::exists(windows_.fixture->Path() / name), name);
        }
    }

    // A conversion killed after its commit: the next start removes the old files and converts
    // nothing again, without a word.
    void aConversionCommittedBeforeTheProgramEndedIsFinishedAtTheStart() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 300, NumberedVideo));
        const int ended = KillAtMark([this](const std::function<void()>& mark) {
            SetProgramDir(windows_.fixture->Path());
            if (OpenVideoDatabase()) {
                // The rebound notice comes after the commit and before the old files are removed,
                // so stopping there leaves both the converted videos and the old database on disk.
                const auto rebound = SubscribeVideoTables([&](VideoTableChange change) {
                    if (change == VideoTableChange::TablesRebound) {
                        mark();
                    }
                });
                ConvertOldDatabase({});
            }
        });
        QCOMPARE(ended, -1);
        QVERIFY(fs::exists(windows_.fixture->Path() / "RDEX.DBF"));
        Start();
        // The leftovers are dealt with during start-up, before any window is shown, so no
        // conversion is pending.
        QVERIFY(!Program().conversionPending);
        for (const char* name : OldDatabaseFiles) {
            QVERIFY2(!fs::exists(windows_.fixture->Path() / name), name);
        }
        Show();
        // That nothing happens cannot be polled for, so the event loop gets 50 ms in which an
        // unwanted conversion or message would show up.
        QTest::qWait(50);
        QVERIFY(windows_.fixture->messages.Events().empty());
        // Still 300: a second conversion of the same files would have made it 600.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 300);
    }

    void anEmptyOldTableGoesWithoutAWord() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 0, NumberedVideo));
        Start();
        PaintRecorder paints;
        Show();
        // With no message to wait for, the disappearance of the old table marks the end of the
        // conversion.
        QTRY_VERIFY(!fs::exists(ProgramFile("RDEX.DBF")));
        QVERIFY(windows_.fixture->messages.Events().empty());
        QVERIFY(paints.numbers.empty());
        QVERIFY(!windows_.main->Button(CmdEditButton)->isEnabled());
    }

    // The keys of RDEX2 run out halfway: the message says why, nothing was added and the old
    // database stays for the next start.
    void aFailedConversionSaysWhyAndKeepsTheOldDatabase() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 10, NumberedVideo));
        Start();
        // Written between Start() and Show(), when the new database exists but the conversion has
        // not begun. The counter stands at 2147483642, too close to the largest 32-bit number to
        // give ten videos a key each.
        WriteKeyCounter(ProgramFile("RDEX2.DBB"), INT32_MAX - 5);
        Show();
        QTRY_COMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1));
        ExpectWarning(windows_.fixture->messages, windows_.main.get(),
                      "The old database could not be converted: the key counter is exhausted\n\n"
                      "Nothing was added to the video database, and the old database was kept "
                      "as it is, to be converted at the next start.",
                      "Update Status");
        // The videos that still got a key must be gone as well: the conversion adds all or
        // nothing.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 0);
        QVERIFY(!windows_.main->Button(CmdEditButton)->isEnabled());
        for (const char* name : OldDatabaseFiles) {
            QVERIFY2(fs::exists(ProgramFile(name)), name);
        }
    }

    // An old database that cannot be read is named once and left alone.
    void anUnreadableOldDatabaseIsNamedOnce() {
        QVERIFY(WriteOldDatabase(windows_.fixture->Path(), 3, NumberedVideo));
        // Cuts the old database's schema down to one word, while its data file stays as it was.
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "REELDEX.SC", "TABLE\n"));
        Start();
        Show();
        QTRY_COMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1));
        const MessageRequest box = windows_.fixture->messages.Boxes().front();
        QCOMPARE(box.caption, QString("Update Status"));
        QVERIFY2(box.text.startsWith("An old database was found in \"" +
                                     QString::fromStdString(ProgramFile("REELDEX.SC").string()) +
                                     "\", but it could not be read, so it was left as it is."),
                 qPrintable(box.text));
        // The conversion is set off by a paint, so further paints are forced here to show that it
        // is not tried, nor the message given, a second time.
        windows_.main->repaint();
        windows_.main->Grid()->repaint();
        QTest::qWait(50);
        QCOMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1));
        QCOMPARE(FileBytes(ProgramFile("REELDEX.SC")), std::string("TABLE\n"));
        QVERIFY(fs::exists(ProgramFile("RDEX.DBF")));
    }

    void noOldDatabaseNoConversion() {
        Start();
        QVERIFY(!Program().conversionPending);
        Show();
        QTest::qWait(50);
        QVERIFY(windows_.fixture->messages.Events().empty());
    }

    void thePanelLooksAsItShould() {
        Start();
        Show();
        // Created directly on the main window, with no old database about, so that its look can be
        // checked without a conversion running. As a local it is destroyed, and so leaves its
        // parent, before cleanup() stops the program.
        ConversionPanel panel(windows_.main->centralWidget());
        panel.show();
        panel.ShowNumber(12345, true);
        QCOMPARE(panel.geometry(), QRect(150, 180, 240, 110));
        // The grabbed image has the panel's own coordinates: (0, 0) is the corner of its edge and
        // (120, 60) lies inside, halfway across the width of 240.
        const QImage image = panel.grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(120, 60), QColor(Qt::white));
        // Saved while the panel is still alive, so that the picture of the main window includes
        // it.
        SaveScreenshot(windows_.main.get(), "conversion-panel");
    }

private:
    // Brings the program as far as a main window that has not been painted yet. The old database
    // must already be in the directory, since the check for it belongs to the start-up.
    void Start() {
        QVERIFY(windows_.StartProgram());
        windows_.main = std::make_unique<MainWindow>();
        InstallConversion(*windows_.main);
    }
    // Kept apart from Start() so that a test can install a recorder, open a reader, queue an
    // answer or alter files before the first paint sets the conversion off.
    void Show() { QVERIFY(windows_.ShowMain(InstallConversion)); }

    WindowsFixture windows_;
};

QTEST_MAIN(ConversionPanelTest)
#include "ConversionPanelTest.moc"
