// The main window on a real catalogue in a temporary program directory, driven by keys and
// clicks.

#include "tests/support/Catalogue.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/Screenshot.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportEngine.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace fs = std::filesystem;

namespace {

// Drives the main window through Qt's test framework against a real record database and checks
// what the user would see: geometry, enabled commands, grid contents, message boxes and files on
// disk. Each test starts with a fresh program fixture and an open database, normally puts in its
// rows or enters a search, and only then opens the window, so that the grid shows them from the
// start. Input goes in as simulated keys and clicks or directly as command numbers, and results
// are read back from the grid, the shared VideoData() state and the fixture's recorded message
// boxes and help requests. The window has to be gone before the database shuts down, and the
// fixture goes last.
constexpr const char* KeyCounterFile = "RDEX2.DBB";

// The key counter of RDEX2; -1 when its file holds none.
std::int32_t KeyCounter() {
    // A counter of 0 is a legitimate value, which the reset test writes itself, so an unreadable
    // counter needs a value outside that range.
    return ReadKeyCounter(ProgramFile(KeyCounterFile)).value_or(-1);
}

// Goes straight to the record engine, so StartUp() must have run, but no window is needed. A
// failed QVERIFY leaves only this helper: the test is marked failed, yet its remaining lines still
// run.
void InsertVideos(int count, const char* prefix = "Video") {
    const VideoDatabaseState& v = VideoData();
    for (int i = 1; i <= count; ++i) {
        char title[64];
        // Three digits with leading zeros make the title order equal the insertion order up to
        // 999: "Video 009" sorts before "Video 010". The tests rely on this when they name the
        // first row of a page.
        std::snprintf(title, sizeof title, "%s %03d", prefix, i);
        // The media number has no padding, so video 1 is "T1". The year stays within four digits
        // for every count: 50 + i % 50 runs from 50 to 99, so video 1 gets 1951, video 50 gets
        // 1950 and video 120 gets 1970.
        QVERIFY(RbInsertRecord(v.videoDb, v.videoTable,
                               std::string("Title=^") + title + "^,MediaNum=^T" +
                                   std::to_string(i) + "^,Year=^19" + std::to_string(50 + i % 50) +
                                   "^"));
    }
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test slot. The fixture comes first because StartUp() works on
    // the program directory that it provides.
    void init() {
        fixture_ = std::make_unique<ProgramFixture>();
        QVERIFY(StartUp());
    }
    // Runs after each test, failed ones included, and takes things down in the reverse order of
    // their making. The grid reads the database, so the window goes before ShutDown(), and the
    // files go after it. In the exit test the window has already shut the program down, so
    // ShutDown() must also bear being called a second time.
    void cleanup() {
        window_.reset();
        ShutDown();
        fixture_.reset();
    }

    void controlsStandWhereTheyShould() {
        // One video is enough to enable the record buttons, which brings them into the Tab order
        // checked below. End Search stays disabled without a search.
        InsertVideos(1);
        Open();
        QCOMPARE(window_->windowTitle(), QString("Reelvault Videos"));
        QCOMPARE(window_->menuBar()->objectName(), QString("MainWindow_Menu"));
        struct Expected {
            const char* name;
            const char* caption;
            QRect geometry;
            int fontHeight;
        };
        // The buttons form two rows, at y 9 and 44, in five columns, all 70 by 30. The font
        // heights are in pixels, as they are compared with pixelSize(); End Search alone has 11.
        const Expected controls[] = {
            {"MainWindow_Add", "&Add", {16, 9, 70, 30}, 13},
            {"MainWindow_Copy", "&Copy", {91, 9, 70, 30}, 13},
            {"MainWindow_Edit", "&Edit", {16, 44, 70, 30}, 13},
            {"MainWindow_Delete", "&Delete", {91, 44, 70, 30}, 13},
            {"MainWindow_Search", "&Search", {180, 9, 70, 30}, 13},
            {"MainWindow_EndSearch", "E&nd Search", {180, 44, 70, 30}, 11},
            {"MainWindow_Reports", "&Reports", {269, 9, 70, 30}, 13},
            {"MainWindow_Viewer", "&Viewer", {269, 44, 70, 30}, 13},
            {"MainWindow_Help", "&Help", {356, 9, 70, 30}, 13},
            {"MainWindow_Close", "E&xit", {356, 44, 70, 30}, 13},
        };
        for (const Expected& e : controls) {
            auto* button = window_->findChild<QPushButton*>(e.name);
            QVERIFY2(button != nullptr, e.name);
            QCOMPARE(button->text(), QString(e.caption));
            QCOMPARE(button->geometry(), e.geometry);
            QCOMPARE(button->font().pixelSize(), e.fontHeight);
            QVERIFY(button->font().bold());
            QCOMPARE(button->font().family(), QString("Arial"));
        }
        auto* grid = window_->findChild<CtlGrid*>("MainWindow_ListBox3");
        QVERIFY(grid != nullptr);
        QCOMPARE(grid->font().pixelSize(), 12);
        // The outer size is the window's own; the grid, PgUp and PgDn follow the client
        // area's size, whose right and bottom edges are its width and height.
        QCOMPARE(window_->frameGeometry(), QRect(0, 0, 640, 480));
        // Measured rather than fixed, because the frame and the menu take a share of the 640 by
        // 480 that depends on the desktop. The grid's width leaves 16 pixels on the left and 21 on
        // the right, hence 37; its height leaves 129 above and 36 below, hence 165.
        const QSize client = window_->centralWidget()->size();
        QCOMPARE(grid->geometry(), QRect(16, 129, client.width() - 37, client.height() - 165));
        QCOMPARE(window_->findChild<QPushButton*>("MainWindow_PageUp")->geometry(),
                 QRect(client.width() - 57, 101, 40, 23));
        QCOMPARE(window_->findChild<QPushButton*>("MainWindow_PageDown")->geometry(),
                 QRect(client.width() - 57, client.height() - 31, 40, 23));

        // Tab goes round in its order, the grid first.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        const char* tabOrder[] = {"MainWindow_Add",     "MainWindow_Copy",   "MainWindow_Edit",
                                  "MainWindow_Delete",  "MainWindow_Search", "MainWindow_EndSearch",
                                  "MainWindow_Reports", "MainWindow_Viewer", "MainWindow_Help",
                                  "MainWindow_Close",   "MainWindow_PageUp", "MainWindow_PageDown"};
        QWidget* w = grid;
        for (const char* name : tabOrder) {
            // A disabled button is passed over here just as the walk below passes over it, so the
            // expected list and the real chain stay in step.
            if (!window_->findChild<QWidget*>(name)->isEnabled()) {
                continue;
            }
            // The focus chain is a ring that also holds widgets Tab does not stop at, so the walk
            // steps on until it meets an enabled one that accepts Tab. It moves at least once, or
            // it would find the widget it stands on; and since that widget qualifies itself, the
            // walk ends after one round at the latest.
            do {
                w = w->nextInFocusChain();
            } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled());
            QCOMPARE(w->objectName(), QString(name));
        }
    }

    void emptyTableDisablesTheRecordCommands() {
        Open();
        for (const char* name :
             {"MainWindow_Edit", "MainWindow_Copy", "MainWindow_Delete", "MainWindow_Search",
              "MainWindow_Reports", "MainWindow_EndSearch"}) {
            QVERIFY2(!window_->findChild<QPushButton*>(name)->isEnabled(), name);
        }
        // The menu entries have command numbers of their own, apart from the buttons', so their
        // state is checked separately.
        for (int id : {CmdFileEdit, CmdFileCopy, CmdFileDelete, CmdReports}) {
            QVERIFY(!window_->MenuCommand(id)->isEnabled());
        }
        // These commands need no record to work on, so an empty catalogue must leave them usable.
        for (const char* name :
             {"MainWindow_Add", "MainWindow_Help", "MainWindow_Viewer", "MainWindow_Close"}) {
            QVERIFY2(window_->findChild<QPushButton*>(name)->isEnabled(), name);
        }
        QVERIFY(window_->MenuCommand(CmdFileAdd)->isEnabled());
        QVERIFY(window_->MenuCommand(CmdViewer)->isEnabled());
        QCOMPARE(window_->Grid()->RowCount(), 0);
        SaveScreenshot(window_.get(), "main-window-empty");
    }

    void theDefaultColumnsAndPageSize() {
        InsertVideos(3);
        Open();
        // The paging tests count on this page size: 120 videos make pages of 50, 50 and 20.
        QCOMPARE(Config().rowsPerPage, 50);
        // The order matters to the other tests too: they read the title from column 3 and this one
        // also reads the media number from column 0.
        const QStringList expected = {
            "Media Num", "Start",  "Stop",     "Title",       "Year",        "Actor 1", "Actor 2",
            "Play Time", "Rating", "Category", "Pers Rating", "Description", "Content", "Format"};
        QCOMPARE(window_->Grid()->Headings(), expected);
        QCOMPARE(window_->Grid()->RowCount(), 3);
        QCOMPARE(window_->Grid()->CellText(0, 3), QString("Video 001"));
        QCOMPARE(window_->Grid()->CellText(0, 0), QString("T1"));
    }

    void twoFieldsAtOnePositionShowTheLowerNumbered() {
        // Set before the window opens, so that its grid is built with both fields claiming the
        // same place.
        Config().viewer.used.Set(VideoField::Star3, true);
        Config().viewer.order.Set(VideoField::Star3, 6); // Star1 is at 6 as well
        InsertVideos(1);
        Open();
        // Still the 14 default columns: the second field at position 6 adds none. Positions count
        // from one and headings from zero, so position 6 is heading 5.
        QCOMPARE(window_->Grid()->Headings().size(), 14);
        QCOMPARE(window_->Grid()->Headings().at(5), QString("Actor 1"));
    }

    void pagingWithButtonsAltKeysAndPageKeys() {
        // Three pages: Video 001 to 050, 051 to 100 and 101 to 120.
        InsertVideos(120);
        Open();
        CtlGrid* grid = window_->Grid();
        QCOMPARE(grid->RowCount(), 50);
        QVERIFY(grid->AtStart());
        QVERIFY(!grid->AtEnd());

        // Alt+P pages down and does not open the Reports menu, from the grid and from a button.
        QTest::keyClick(grid, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(grid->CellText(0, 3), QString("Video 051"));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        auto* add = window_->findChild<QPushButton*>("MainWindow_Add");
        add->setFocus();
        QTest::keyClick(add, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(grid->CellText(0, 3), QString("Video 101"));
        QCOMPARE(grid->RowCount(), 20);
        QVERIFY(grid->AtEnd());
        QTest::keyClick(grid, Qt::Key_U, Qt::AltModifier);
        QCOMPARE(grid->CellText(0, 3), QString("Video 051"));

        // Page Down moves within the page, then to the next page from its last row.
        grid->setFocus();
        // From row 0 the first Page Down only moves the selection to row 49, the last of the page.
        // The second one, pressed on that last row, turns the page.
        grid->SelectRow(0);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(grid->SelectedRow(), 49);
        QCOMPARE(grid->CellText(0, 3), QString("Video 051"));
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(grid->CellText(0, 3), QString("Video 101"));

        // On the last page Page Down on the last row does nothing.
        grid->SelectRow(grid->RowCount() - 1);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(grid->CellText(0, 3), QString("Video 101"));
        QCOMPARE(grid->SelectedRow(), grid->RowCount() - 1);
        QTest::mouseClick(window_->findChild<QPushButton*>("MainWindow_PageDown"), Qt::LeftButton);
        QCOMPARE(grid->CellText(0, 3), QString("Video 101"));

        // Page Up on the first row goes back a page; PgUp at the start does nothing.
        grid->SelectRow(0);
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(grid->CellText(0, 3), QString("Video 051"));
        QTest::mouseClick(window_->findChild<QPushButton*>("MainWindow_PageUp"), Qt::LeftButton);
        QCOMPARE(grid->CellText(0, 3), QString("Video 001"));
        QTest::mouseClick(window_->findChild<QPushButton*>("MainWindow_PageUp"), Qt::LeftButton);
        QCOMPARE(grid->CellText(0, 3), QString("Video 001"));
        // The PgUp and PgDn buttons were clicked with the mouse, yet the keyboard is still with
        // the grid, so the user can go on with the keys.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        SaveScreenshot(window_.get(), "main-window-videos");
    }

    void lettersTypedInTheGridSelectByTitle() {
        InsertVideos(120);
        // These sort behind all 120 others, so they lie on none of the rows the window shows at
        // first.
        InsertVideos(3, "Zorro");
        Open();
        CtlGrid* grid = window_->Grid();
        // The match lies outside the page shown, so the grid turns the page to begin with the
        // match itself instead of at a multiple of 50.
        QTest::keyClicks(grid, "zor");
        QCOMPARE(grid->CellText(grid->SelectedRow(), 3), QString("Zorro 001"));
        QCOMPARE(grid->CellText(0, 3), QString("Zorro 001"));
        // Ends the letters typed so far, so that "video 11" starts a new search text instead of
        // continuing "zor".
        QTest::keyClick(grid, Qt::Key_Escape);
        QTest::keyClicks(grid, "video 11");
        QCOMPARE(grid->CellText(grid->SelectedRow(), 3), QString("Video 110"));
        // "video 1" turned the page to Video 100, which holds Video 110 too.
        QCOMPARE(grid->CellText(0, 3), QString("Video 100"));
        // Alt with a letter still presses its button.
        QTest::keyClick(grid, Qt::Key_U, Qt::AltModifier);
        // Paging counts 50 rows back from the page's first row, wherever that is: from Video 100
        // to Video 050.
        QCOMPARE(grid->CellText(0, 3), QString("Video 050"));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void altKeysOfDisabledButtonsDoNothing() {
        Open();
        int opened = 0;
        // With an empty table Edit is disabled and Add is enabled. The two handlers add different
        // amounts, so the total tells which ran: 1 for Edit, 10 for Add, 11 for both.
        window_->SetCommandHandler(CmdEditButton, [&] { ++opened; });
        window_->SetCommandHandler(CmdAddButton, [&] { opened += 10; });
        QTest::keyClick(window_->Grid(), Qt::Key_E, Qt::AltModifier);
        QCOMPARE(opened, 0);
        QTest::keyClick(window_->Grid(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(opened, 10);
    }

    // In a frame of no side borders whose caption and menu take 40 pixels, as the earlier
    // platform counted them, the grid and PgDn stand exactly at their places.
    void aFrameOfFortyPixelsGivesTheGridAndPgDnTheirPlaces() {
        Open();
        // Only the top margin is set, to what the menu bar leaves of the 40 pixels, so that
        // caption and menu together take exactly 40 whatever height the menu bar has on this
        // desktop.
        const QMargins frame(0, 40 - window_->menuBar()->height(), 0, 0);
        SizeWindow(window_.get(), {640, 480}, WindowSizeKind::Outer, frame);
        // With 640 by 440 the distances from the edges give round figures to compare: the grid is
        // 640 - 37 = 603 wide and 440 - 165 = 275 high, PgUp and PgDn stand at x 640 - 57 = 583,
        // and PgDn at y 440 - 31 = 409.
        QCOMPARE(window_->centralWidget()->size(), QSize(640, 440));
        QCOMPARE(window_->Grid()->geometry(), QRect(16, 129, 603, 275));
        QCOMPARE(window_->findChild<QPushButton*>("MainWindow_PageUp")->geometry(),
                 QRect(583, 101, 40, 23));
        QCOMPARE(window_->findChild<QPushButton*>("MainWindow_PageDown")->geometry(),
                 QRect(583, 409, 40, 23));
    }

    // Alt with Shift presses the buttons as Alt alone does, from the grid and from a button.
    void altWithShiftPressesTheButtons() {
        // Edit needs a record; without one its key would do nothing and the expected list would be
        // one short.
        InsertVideos(1);
        Open();
        std::vector<int> pressed;
        const std::pair<Qt::Key, int> letters[] = {
            {Qt::Key_A, CmdAddButton}, {Qt::Key_E, CmdEditButton}, {Qt::Key_V, CmdViewerButton}};
        for (const auto& [key, id] : letters) {
            // The number is captured by value because it belongs to the loop's current pass, while
            // the handler runs later. Replacing the handlers also keeps the real windows from
            // opening.
            window_->SetCommandHandler(id, [&pressed, id] { pressed.push_back(id); });
        }
        for (QWidget* from : {static_cast<QWidget*>(window_->Grid()),
                              static_cast<QWidget*>(window_->Button(CmdHelpButton))}) {
            pressed.clear();
            for (const auto& [key, id] : letters) {
                QTest::keyClick(from, key, Qt::AltModifier | Qt::ShiftModifier);
            }
            // Comparing the whole list checks three things at once: each key reached its own
            // button, in order, and once only.
            QCOMPARE(pressed, std::vector<int>({CmdAddButton, CmdEditButton, CmdViewerButton}));
        }
    }

    // The arrow keys move the focus from no button.
    void arrowKeysMoveNothingBetweenButtons() {
        Open();
        // Qt's own buttons hand the focus to a neighbouring button on an arrow key, so the window
        // has to keep them from doing so. A button must be enabled to take the focus, and Add and
        // Viewer are even with an empty table.
        for (int id : {CmdAddButton, CmdViewerButton, CmdPageUpButton}) {
            QPushButton* button = window_->Button(id);
            button->setFocus();
            for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
                QTest::keyClick(button, key);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
            }
        }
    }

    // When the help viewer closes, the main window has the keyboard again, in its grid.
    void closingTheHelpViewerGivesTheKeyboardBack() {
        Open();
        window_->activateWindow();
        // The starting state is checked first; otherwise the same check at the end could not show
        // that closing the viewer gave the keyboard back.
        QVERIFY(KeyboardIsWith(window_.get(), window_->Grid()));
        // Takes the fixture's recording help service away, so that Alt+H opens the real viewer
        // window instead of just noting a request. The fixture's service is put back at the end.
        InstallHelpService(nullptr);
        QTest::keyClick(window_->Grid(), Qt::Key_H, Qt::AltModifier);
        QWidget* viewer = FindWindow("HelpViewer");
        QVERIFY(WaitUntilActive(viewer));
        QTest::mouseClick(viewer->findChild<QPushButton*>("HelpViewer_Close"), Qt::LeftButton);
        QVERIFY(KeyboardIsWith(window_.get(), window_->Grid()));
        InstallHelpService(&fixture_->help);
    }

    void enterClicksTheFocusedButton() {
        Open();
        int helps = 0;
        // Counts instead of opening help. Exactly one is expected, so a Return handled both by the
        // button and by the window would show up as 2.
        window_->SetCommandHandler(CmdHelpButton, [&] { ++helps; });
        auto* help = window_->findChild<QPushButton*>("MainWindow_Help");
        help->setFocus();
        QTest::keyClick(help, Qt::Key_Return);
        QCOMPARE(helps, 1);
    }

    void doubleClickOpensEditAndHelpShowsTheContents() {
        InsertVideos(2);
        Open();
        int edits = 0;
        window_->SetCommandHandler(CmdEditButton, [&] { ++edits; });
        CtlGrid* grid = window_->Grid();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(1, 3).center());
        QCOMPARE(grid->SelectedRow(), 1);
        QCOMPARE(edits, 0); // a single click only selects
        // Aimed at the other row than the single click before it, which shows that a double click
        // also moves the selection, and so edits the row under the mouse.
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(0, 3).center());
        QCOMPARE(edits, 1);
        QCOMPARE(grid->SelectedRow(), 0);

        QTest::mouseClick(window_->findChild<QPushButton*>("MainWindow_Help"), Qt::LeftButton);
        // The fixture's help service notes each request instead of opening a viewer, so the
        // command, file and keyword can be compared. The contents page is asked for without a
        // keyword.
        QCOMPARE(fixture_->help.Requests().size(), 1u);
        QCOMPARE(fixture_->help.Requests()[0].command, int(CaHelpContents));
        QCOMPARE(fixture_->help.Requests()[0].helpFile.filename().string(),
                 std::string("Reel2.Hlp"));
        QCOMPARE(fixture_->help.Requests()[0].keyword, std::string());
    }

    void deleteAsksThenDeletesTheSelectedVideo() {
        InsertVideos(2);
        Open();
        CtlGrid* grid = window_->Grid();
        grid->SelectRow(1);
        // The answer is laid down before the command, because the command asks its question and
        // goes on with the reply before it returns.
        fixture_->messages.Answer(MsgAnswer::No);
        window_->Command(CmdDeleteButton);
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 2);
        const auto boxes = fixture_->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QString("Are you sure you want to delete this Video?"));
        QCOMPARE(boxes[0].caption, QString("Warning"));
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        // No is the default, so a Return pressed by habit deletes nothing.
        QCOMPARE(boxes[0].defaultAnswer, MsgAnswer::No);
        QCOMPARE(boxes[0].icon, MsgIcon::Question);
        QCOMPARE(boxes[0].owner, static_cast<QWidget*>(window_.get()));

        // Row 1 is not selected again: the selection must outlast the declined question, since it
        // is Video 002 that goes and Video 001 that stays.
        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdDeleteButton);
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 1);
        QCOMPARE(grid->RowCount(), 1);
        QCOMPARE(grid->CellText(0, 3), QString("Video 001"));
        QVERIFY(window_->findChild<QPushButton*>("MainWindow_Edit")->isEnabled());

        // Deleting the last video disables the record commands; Add still works.
        fixture_->messages.Answer(MsgAnswer::Yes);
        // The menu's delete command this time, again without choosing a row: after the first
        // deletion the remaining video has to be selected by itself.
        window_->Command(CmdFileDelete);
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 0);
        for (const char* name : {"MainWindow_Edit", "MainWindow_Copy", "MainWindow_Delete",
                                 "MainWindow_Search", "MainWindow_Reports"}) {
            QVERIFY2(!window_->findChild<QPushButton*>(name)->isEnabled(), name);
        }
        for (int id : {CmdFileEdit, CmdFileCopy, CmdFileDelete, CmdReports}) {
            QVERIFY(!window_->MenuCommand(id)->isEnabled());
        }
        QVERIFY(window_->findChild<QPushButton*>("MainWindow_Add")->isEnabled());
    }

    void deleteInSearchModeNeverTouchesAnotherVideo() {
        InsertVideos(3);
        // The pattern matches any title containing 002, so the result holds one row while the
        // table holds three.
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title ~ ^*002*^)"));
        Open();
        // The video of the result row goes from RDEX2 behind the result's back.
        const VideoDatabaseState& v = VideoData();
        // Locating makes the video the current record, and the deletion acts on that one. The row
        // in the search result remains and now points to a video that is gone.
        QVERIFY(RbLocate(v.videoDb, v.videoTable, "Title = ^Video 002^"));
        QVERIFY(RbDeleteCurrent(v.videoDb, v.videoTable));
        window_->Grid()->SelectRow(0);
        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdDeleteButton);
        // Three less the one removed above. A delete that fell back on some other record would
        // leave 1.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 2);
        const auto boxes = fixture_->messages.Boxes();
        // The question first, then the notice that the video could not be found.
        QCOMPARE(boxes.size(), 2u);
        QVERIFY(boxes[1].text.contains("no longer in the database"));
    }

    void deleteInSearchModeDeletesTheResultRowsVideo() {
        InsertVideos(3);
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title ~ ^*002*^)"));
        Open();
        QVERIFY(window_->findChild<QPushButton*>("MainWindow_EndSearch")->isEnabled());
        window_->Grid()->SelectRow(0);
        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdDeleteButton);
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 2);
        const VideoDatabaseState& v = VideoData();
        // The count alone would not tell which video went, so the deleted title is looked up as
        // well.
        QVERIFY(!RbLocate(v.videoDb, v.videoTable, "Title = ^Video 002^"));
    }

    void resetKeyOnAnEmptyTableAndAfterInserts() {
        Open();
        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdResetKey);
        auto boxes = fixture_->messages.Boxes();
        // One answer for two boxes: Yes goes to the question, and the second box only reports that
        // there is nothing to count.
        QCOMPARE(boxes.size(), 2u);
        QCOMPARE(boxes[0].caption, QString("Maintenance"));
        QCOMPARE(boxes[0].text,
                 QString("The program maintains a counter to use as a unique KEY for each new "
                         "video.  If the count gets out of sequence with the number of videos, a "
                         "\"Unique Key\"  error will occur when trying to add a new video.  This "
                         "will reset the count correctly.  Continue?"));
        QCOMPARE(boxes[1].text, QString("Database contains no records.  Process aborted!"));
        QCOMPARE(boxes[1].caption, QString("Error"));
        QCOMPARE(boxes[1].icon, MsgIcon::Exclamation);

        InsertVideos(3);
        // Puts the counter out of step on purpose: three videos exist, but the counter says none.
        // The reset has to bring it back to 3.
        WriteKeyCounter(ProgramFile(KeyCounterFile), 0);
        QCOMPARE(KeyCounter(), 0);
        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdResetKey);
        QCOMPARE(KeyCounter(), 3);
        // The browse order is by title again.
        QCOMPARE(window_->Grid()->CellText(0, 3), QString("Video 001"));
        const VideoDatabaseState& v = VideoData();
        QVERIFY(RbInsertRecord(v.videoDb, v.videoTable, "Title=^Next^"));
        // Reads the record just inserted. Its key is the reset counter plus one, 3 + 1 = 4, which
        // shows that the engine really uses the repaired counter and not only that the file was
        // changed.
        QCOMPARE(RbGetText(v.videoDb, v.videoTable, "RDEXKey"), std::string("4"));

        // No leaves the counter alone.
        fixture_->messages.Answer(MsgAnswer::No);
        window_->Command(CmdResetKey);
        QCOMPARE(KeyCounter(), 4);
    }

    void packKeepsTheSearchResultAndRebuildIndexEndsIt() {
        InsertVideos(5);
        // Two of the five videos match, so 2 rows mean the search result is shown and 5 the whole
        // table.
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title ~ ^*003^ .OR. Title ~ ^*002^)"));
        Open();
        CtlGrid* grid = window_->Grid();
        QCOMPARE(grid->RowCount(), 2);

        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdPackTables);
        QCOMPARE(fixture_->messages.Boxes()[0].text,
                 QString("Deleted Videos are not permanently removed from the database until "
                         "packing occurs.  Packing simply removes them to free up space.  "
                         "Continue?"));
        QVERIFY(VideoData().searchMode);
        QCOMPARE(grid->RowCount(), 2);

        // With one index file removed, the loop below can only succeed if the rebuild creates
        // files anew and does not merely refresh those it finds.
        fs::remove(ProgramFile("RDEX2003.NDX"));
        fixture_->messages.Answer(MsgAnswer::Yes);
        window_->Command(CmdRebuildIndex);
        QVERIFY(!VideoData().searchMode);
        // The rebuild drops the result itself as well as the mode, unlike End Search, which leaves
        // the result in place.
        QVERIFY(!VideoData().searchResultExists);
        QVERIFY(!window_->findChild<QPushButton*>("MainWindow_EndSearch")->isEnabled());
        QCOMPARE(grid->RowCount(), 5);
        for (int i = 1; i <= 7; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "RDEX2%03d.NDX", i);
            QVERIFY2(fs::exists(ProgramFile(name)), name);
        }
    }

    // A report run opens RDEX2 again; the grid binds to the new handles and pages on, in and out
    // of search mode.
    void theGridPagesOnAfterAReportRun() {
        InsertVideos(120);
        Open();
        CtlGrid* grid = window_->Grid();
        // The second pass starts with the grid on the last page, where the first one left it, and
        // must still begin at Video 001.
        for (const bool searching : {false, true}) {
            if (searching) {
                // Matches all 120 videos, so the same page figures hold for the search result as
                // for the table.
                QVERIFY(EnterSearch("RDEX2 RESTRICT (Title ~ ^Video*^)"));
            }
            ReportDefinition definition;
            bool browsed = false;
            // The callback stands in for the report browser. Its flag shows that the run got as
            // far as showing the report, which the absence of a failure alone would not.
            const auto failure =
                RunReport(0, definition, ReportSort::Title, [&](ReportRun&) { browsed = true; });
            QVERIFY(!failure.has_value());
            QVERIFY(browsed);
            QCOMPARE(grid->CellText(0, 3), QString("Video 001"));
            window_->Command(CmdPageDownButton);
            QCOMPARE(grid->RowCount(), 50);
            QCOMPARE(grid->CellText(0, 3), QString("Video 051"));
            window_->Command(CmdPageDownButton);
            QCOMPARE(grid->RowCount(), 20);
            QCOMPARE(grid->CellText(19, 3), QString("Video 120"));
        }
    }

    void endSearchShowsTheWholeTable() {
        InsertVideos(4);
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title ~ ^*004^)"));
        Open();
        QCOMPARE(window_->Grid()->RowCount(), 1);
        SaveScreenshot(window_.get(), "main-window-search-on");
        // The button's caption is "E&nd Search", so its letter is N and not E, which belongs to
        // Edit.
        QTest::keyClick(window_->Grid(), Qt::Key_N, Qt::AltModifier);
        QVERIFY(!VideoData().searchMode);
        QCOMPARE(window_->Grid()->RowCount(), 4);
        QVERIFY(!window_->findChild<QPushButton*>("MainWindow_EndSearch")->isEnabled());
        QVERIFY2(VideoData().searchResultExists, "VidSrch stays until the next search");
    }

    void exitClosesAndShutsDown() {
        Open();
        // Removed first, so that finding the file after the exit proves that closing wrote it, and
        // not that it was left from the start.
        fs::remove(ProgramFile("Reel2.CFG"));
        QTest::mouseClick(window_->findChild<QPushButton*>("MainWindow_Close"), Qt::LeftButton);
        QVERIFY(!window_->isVisible());
        QCOMPARE(fs::file_size(ProgramFile("Reel2.CFG")), 550u);
        // A zero handle shows that the database was closed by the window's own exit, before
        // cleanup() runs.
        QCOMPARE(VideoData().videoDb, RbDb{0});
    }

private:
    // Called after a test has set up its rows, search or configuration, because the window shows
    // what it finds when it is made. It waits until the window is on screen, since focus and
    // simulated input need a shown window. As in any helper, a failed check here does not stop the
    // calling test.
    void Open() {
        window_ = std::make_unique<MainWindow>();
        window_->RefreshSearchCaption(); // as a search does when it switches the mode
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Declared before the window, so that even without cleanup() the window would be destroyed
    // first.
    std::unique_ptr<ProgramFixture> fixture_;
    std::unique_ptr<MainWindow> window_;
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc output is
// included below because the Q_OBJECT class stands in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
