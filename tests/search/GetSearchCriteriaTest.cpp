// The search window over the main window on a real catalogue in a temporary program directory,
// driven by keys and clicks.

#include "core/ui/WindowKinds.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "search/SearchQuery.h"
#include "search/ui/GetSearchCriteria.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each string is one record, its fields written as name=^value^. The six overlap on purpose, so
// that each added criterion drops a known row: "star" is in three titles, but Lucky Star is a
// Drama, and Blade Runner has Ford without Fisher while When Harry Met Sally has Fisher without
// Ford. Ford and Fisher stand in different Star fields from row to row, so a search that looked at
// one field alone would miss some. Changing a row changes the expected grids below.
constexpr const char* Videos[] = {
    "Title=^Star Wars^,Year=^1977^,Category=^Comedy^,Star2=^Harrison Ford^,"
    "Star3=^Carrie Fisher^",
    "Title=^Lucky Star^,Year=^1977^,Category=^Drama^,Star1=^Harrison Ford^",
    "Title=^The Star Chamber^,Year=^1977^,Category=^Comedy^,Star4=^Ford Prefect^",
    "Title=^Blade Runner^,Year=^1982^,Star1=^Harrison Ford^",
    "Title=^When Harry Met Sally^,Year=^1989^,Star3=^Carrie Fisher^",
    "Title=^Hollywood Homicide^,Year=^2003^,Star1=^Harrison Ford^,Star4=^Carrie Fisher^",
};
// Written by hand, not derived from the array: it must go up or down with the entries of Videos,
// because the tests compare the full grid with it.
constexpr int VideoCount = 6;

// Looks the window up afresh at each call, so the tests read a null result as "the window is
// closed".
QWidget* SearchWindow() {
    return FindWindow("GetSearchCriteria");
}

// Every file of the program directory with its size and time of change.
std::vector<std::tuple<std::string, std::uintmax_t, fs::file_time_type>> ProgramFiles() {
    std::vector<std::tuple<std::string, std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::directory_iterator(ProgramDir())) {
        files.emplace_back(entry.path().filename().string(), entry.file_size(),
                           entry.last_write_time());
    }
    // A directory iterator gives its entries in no fixed order. Sorted, two snapshots of the same
    // files compare equal, and a changed size or time, or an added or missing file, makes them
    // differ.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Qt Test calls init before and cleanup after each test, and each row of a data-driven test, so a
// test starts from its own directory with the six videos and no search done. A test opens the
// search window with Open, fills the controls it finds by name, presses a button by click or key,
// and then checks three places: the grid of the main window, the state in VideoData, and the
// messages and help requests that the fixture has recorded.
class GetSearchCriteriaTest : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the list files are in place before the program starts, the program has to
    // run before its table can take records, and the rows are in before the main window shows
    // them. The list files are unsorted, and "action" is in lower case, so that the sorting of the
    // lists can be seen.
    void init() {
        windows_.Directory();
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "CATEGORY.LST",
                               "Drama\r\nComedy\r\naction\r\nScience Fiction\r\n"));
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "RATING.LST", "PG\r\nG\r\nR\r\n"));
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "PERSRATE.LST", "Good\r\nExcellent\r\n"));
        QVERIFY(windows_.StartProgram());
        const VideoDatabaseState& v = VideoData();
        for (const char* video : Videos) {
            QVERIFY(RbInsertRecord(v.videoDb, v.videoTable, video));
        }
        QVERIFY(windows_.ShowMain(InstallGetSearchCriteria));
    }
    // Runs after a failed test too. Several tests end with the search window still open, so this
    // also checks that stopping the program takes that window down and leaves none for the next
    // test to find.
    void cleanup() {
        windows_.Stop();
        QVERIFY(SearchWindow() == nullptr);
    }

    void controlsStandWhereTheyShould() {
        QWidget* w = Open();
        QCOMPARE(w->windowTitle(), QString("Search Criteria"));
        QCOMPARE(OuterWidthClientHeight(w), QSize(610, 409));
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(15, 20));
        QVERIFY(w->parent() == nullptr);
        struct Expected {
            const char* name;
            QRect geometry;
            int limit; // entries: characters; buttons: -1
            const char* caption;
        };
        // Which columns count depends on the kind of control: only the branch for line edits reads
        // limit and only the one for buttons reads caption. The 0 and "" of the four lists are
        // fillers and are compared with nothing.
        const Expected controls[] = {
            {"Title", {124, 14, 340, 20}, 60, ""},
            {"Actor1", {124, 38, 200, 20}, 28, ""},
            {"Actor2", {124, 62, 200, 20}, 28, ""},
            {"Producer", {124, 86, 200, 20}, 28, ""},
            {"Director", {124, 110, 200, 20}, 28, ""},
            {"ReleasedBy", {124, 134, 200, 20}, 28, ""},
            {"Year", {124, 158, 50, 20}, 4, ""},
            {"MediaNum", {124, 182, 120, 20}, 10, ""},
            {"KeyWords", {124, 206, 340, 20}, 80, ""},
            {"Summary", {124, 230, 340, 20}, 110, ""},
            {"OscarNom", {124, 254, 340, 20}, 110, ""},
            {"OscarAward", {124, 278, 340, 20}, 110, ""},
            {"Category", {124, 302, 160, 20}, 0, ""},
            {"Rating", {124, 326, 160, 20}, 0, ""},
            {"PersRate", {124, 350, 160, 20}, 0, ""},
            {"Content", {124, 374, 160, 20}, 0, ""},
            {"Ok", {500, 54, 90, 50}, -1, "&Ok"},
            {"Cancel", {500, 124, 90, 50}, -1, "&Cancel"},
            {"Clear", {500, 194, 90, 50}, -1, "C&lear"},
            {"Help", {500, 264, 90, 50}, -1, "&Help"},
        };
        for (const Expected& e : controls) {
            const QString name = QString("GetSearchCriteria_") + e.name;
            auto* control = w->findChild<QWidget*>(name);
            QVERIFY2(control != nullptr, qPrintable(name));
            QCOMPARE(control->geometry(), e.geometry);
            QCOMPARE(control->font().family(), QString("Arial"));
            QVERIFY(control->font().bold());
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                QCOMPARE(edit->maxLength(), e.limit);
                QCOMPARE(edit->text(), QString());
                QCOMPARE(edit->font().pixelSize(), 12);
            } else if (auto* list = qobject_cast<QComboBox*>(control)) {
                QVERIFY(!list->isEditable());
                QCOMPARE(list->currentIndex(), 0);
                QCOMPARE(list->currentText(), QString());
            } else {
                auto* button = qobject_cast<QPushButton*>(control);
                QVERIFY(button != nullptr);
                QCOMPARE(button->text(), QString(e.caption));
                QCOMPARE(button->font().pixelSize(), 16);
            }
        }
        // Created in their order.
        QStringList created;
        // Qt keeps children in the order they were added to the parent, as long as none is raised
        // or lowered, so this list shows the order of creation. The prefix "GetSearchCriteria_" is
        // 18 characters long, which is why mid(18) leaves the short name.
        for (QObject* child : w->children()) {
            if (child->objectName().startsWith("GetSearchCriteria_")) {
                created << child->objectName().mid(18);
            }
        }
        // Help is created before Cancel and Clear, yet Tab reaches it last, as the second list
        // below shows. The tab order is therefore set apart from the order of creation, and both
        // are pinned here.
        QCOMPARE(created,
                 QStringList({"Title",      "Actor1",     "Actor2",   "Producer", "Director",
                              "ReleasedBy", "Year",       "MediaNum", "KeyWords", "Summary",
                              "OscarNom",   "OscarAward", "Category", "Rating",   "PersRate",
                              "Content",    "Ok",         "Help",     "Cancel",   "Clear"}));
        // Tab follows the table, from the Title box that has the focus.
        QCOMPARE(QApplication::focusWidget(), Edit("Title"));
        QStringList visited;
        // One step for each of the 20 controls. The name is noted before Tab is pressed, so the
        // first entry is the control that had the focus at the start.
        for (int i = 0; i < 20; ++i) {
            visited << QApplication::focusWidget()->objectName().mid(18);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 QStringList({"Title",      "Actor1",     "Actor2",   "Producer", "Director",
                              "ReleasedBy", "Year",       "MediaNum", "KeyWords", "Summary",
                              "OscarNom",   "OscarAward", "Category", "Rating",   "PersRate",
                              "Content",    "Ok",         "Cancel",   "Clear",    "Help"}));
        // The lists: the empty entry first, then the sorted entries.
        auto items = [](QComboBox* list) {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i) {
                texts << list->itemText(i);
            }
            return texts;
        };
        // The sort ignores case: "action" comes before "Comedy", where a comparison by character
        // code would put the lower-case word last.
        QCOMPARE(items(List("Category")),
                 QStringList({"", "action", "Comedy", "Drama", "Science Fiction"}));
        QCOMPARE(items(List("Rating")), QStringList({"", "G", "PG", "R"}));
        QCOMPARE(items(List("PersRate")), QStringList({"", "Excellent", "Good"}));
        QCOMPARE(items(List("Content")), QStringList({"", "Home Video", "Movie", "Television"}));

        // The size lock.
        w->resize(800, 600);
        QCOMPARE(OuterWidthClientHeight(w), QSize(610, 409));

        // The main window takes no input meanwhile.
        QVERIFY(!windows_.main->isEnabled());
        // Help is a good probe because a click that got through would leave a request in the
        // fixture. The empty list shows that the disabled main window ignored it.
        QTest::mouseClick(windows_.main->Button(CmdHelpButton), Qt::LeftButton);
        QVERIFY(windows_.fixture->help.Requests().empty());

        QTest::keyClicks(Edit("Title"), "star");
        QTest::keyClicks(Edit("Actor1"), "Ford");
        QTest::keyClicks(Edit("Year"), "77");
        // Index 2 is "Comedy", since the empty entry takes index 0. These last entries only fill
        // the window for the screenshot.
        List("Category")->setCurrentIndex(2);
        SaveScreenshot(w, "search-window");
    }

    void paintsInTheSearchWindowColours() {
        // Set before the window opens, so that it is created with them. The seven roles get seven
        // different colours, so a pixel with the wrong role's colour cannot pass for the right
        // one.
        ColourSet& set = Config().colourSets[ColourSetOf::SearchWindow];
        set[ColourRole::Background] = {0, 0, 128};
        set[ColourRole::MinorTitles] = {255, 255, 0};
        set[ColourRole::EditBackground] = {0, 128, 0};
        set[ColourRole::EditText] = {255, 255, 255};
        set[ColourRole::RadioAndCheck] = {255, 0, 0};
        set[ColourRole::Light3D] = {200, 200, 200};
        set[ColourRole::Dark3D] = {40, 40, 40};
        QWidget* w = Open();
        const QImage image = w->grab().toImage();
        QCOMPARE(image.pixelColor(2, 2), QColor(0, 0, 128));
        // Two frames are probed at opposite corners. The sunken one around the entries runs from
        // (6, 4) to (479, 403), the raised one around the buttons from (488, 42) to (601, 327).
        // Light and dark swap places between them, which is what tells sunken from raised.
        QCOMPARE(image.pixelColor(6, 4), QColor(40, 40, 40)); // sunken: dark top left
        QCOMPARE(image.pixelColor(479, 403), QColor(200, 200, 200));
        QCOMPARE(image.pixelColor(488, 42), QColor(200, 200, 200)); // raised: light top left
        QCOMPARE(image.pixelColor(601, 327), QColor(40, 40, 40));
        // Counts the pixels of exactly the title colour in the strip left of the Title box, which
        // starts at x = 124. Smoothed letters have blended edges, so the test asks only for more
        // than a few pure pixels and not for an exact count.
        int labelPixels = 0;
        for (int y = 14; y < 34; ++y) {
            for (int x = 11; x < 122; ++x) {
                labelPixels += image.pixelColor(x, y) == QColor(255, 255, 0);
            }
        }
        QVERIFY(labelPixels > 10);
        QCOMPARE(image.pixelColor(300, 24), QColor(0, 128, 0)); // inside the Title box
        QCOMPARE(Edit("Title")->palette().color(QPalette::Text), QColor(255, 255, 255));
        QCOMPARE(List("Rating")->palette().color(QPalette::Base), QColor(0, 128, 0));
        QCOMPARE(Button("Ok")->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        SaveScreenshot(w, "search-window-colours");
    }

    // Clicks the button itself instead of calling Open, because no window is expected to become
    // active. Summary is the tenth control created, so the failure comes when nine others already
    // exist. The program must show one message, ask once to exit with code 0, and leave no
    // half-built window.
    void aControlThatCannotBeCreatedIsFatal() {
        InjectCreationFailure("GetSearchCriteria_Summary");
        QTest::mouseClick(windows_.main->Button(CmdSearchButton), Qt::LeftButton);
        ClearCreationFailures();
        const auto boxes = windows_.fixture->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QString("Error creating window \"GetSearchCriteria_Summary\""));
        QCOMPARE(boxes[0].caption, QString("System Error"));
        QCOMPARE(windows_.fixture->exitCodes, std::vector<int>{0});
        // A widget given to deleteLater goes only when its deferred delete is handled, which a
        // test does not reach by itself. Sending these events now lets the next check see the
        // final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(SearchWindow() == nullptr);
    }

    // Criteria narrow each other: "star" finds three titles, Comedy drops Lucky Star, and the
    // other two pass "77" as part of 1977 and "Ford" in Star2 and Star4. Text matches inside a
    // field and without regard to case.
    void workedExampleShowsTheResultInSearchMode() {
        Open();
        QTest::keyClicks(Edit("Title"), "star");
        List("Category")->setCurrentText("Comedy");
        QTest::keyClicks(Edit("Year"), "77");
        QTest::keyClicks(Edit("Actor1"), "Ford");
        QTest::keyClick(Edit("Actor1"), Qt::Key_O, Qt::AltModifier);
        QVERIFY(SearchWindow() == nullptr);
        QVERIFY(windows_.main->isEnabled());
        QVERIFY(VideoData().searchMode);
        QVERIFY(windows_.main->Button(CmdEndSearchButton)->isEnabled());
        QCOMPARE(GridTitles(), QStringList({"Star Wars", "The Star Chamber"}));
        QVERIFY(windows_.fixture->messages.Events().empty());
        // Runs the event loop for a moment, so that pending repaints are done before the picture
        // is taken.
        QTest::qWait(20);
        SaveScreenshot(windows_.main.get(), "main-window-search-mode");

        // End Search: the whole table again.
        QTest::mouseClick(windows_.main->Button(CmdEndSearchButton), Qt::LeftButton);
        QVERIFY(!VideoData().searchMode);
        QVERIFY(!windows_.main->Button(CmdEndSearchButton)->isEnabled());
        QCOMPARE(GridTitles().size(), VideoCount);
    }

    // Each name may stand in any of the Star fields, but both must be in the same record: Star
    // Wars has them in Star2 and Star3, Hollywood Homicide in Star1 and Star4. The rows come in
    // title order, not in the order they were inserted. TempSrch must hold no rows once the search
    // is over.
    void twoActorsFindOnlyVideosWithBoth() {
        Open();
        QTest::keyClicks(Edit("Actor1"), "Ford");
        QTest::keyClicks(Edit("Actor2"), "Fisher");
        QTest::mouseClick(Button("Ok"), Qt::LeftButton);
        QCOMPARE(GridTitles(), QStringList({"Hollywood Homicide", "Star Wars"}));
        QCOMPARE(CountRows(VideoData().videoDb, "TempSrch"), 0);
    }

    void onlyBlanksAskForCriteria() {
        QWidget* w = Open();
        for (const char* box :
             {"Title", "Actor1", "Actor2", "Producer", "Director", "ReleasedBy", "Year", "MediaNum",
              "KeyWords", "Summary", "OscarNom", "OscarAward"}) {
            QTest::keyClicks(Edit(box), "  ");
        }
        // The table handle and the file snapshot are taken just before Ok, so the comparisons at
        // the end cover exactly what the refused search did.
        const RbTable table = VideoData().videoTable;
        const auto files = ProgramFiles();
        QTest::keyClick(Button("Ok"), Qt::Key_Return);
        const auto& events = windows_.fixture->messages.Events();
        // Exactly two events, the beep and then the box. The blanks in Year count as empty, or a
        // message about the number would appear here as well.
        QCOMPARE(events.size(), 2u);
        QVERIFY(events[0].isBeep);
        QCOMPARE(events[0].sound, BeepSound::Exclamation);
        QCOMPARE(events[1].request.text,
                 QString("Enter search criteria in appropriate data entry field(s)"));
        QCOMPARE(events[1].request.caption, QString("No Search Criteria"));
        QCOMPARE(events[1].request.icon, MsgIcon::Exclamation);
        QCOMPARE(events[1].request.owner, w);
        QCOMPARE(SearchWindow(), w);
        QCOMPARE(QApplication::focusWidget(), Edit("Title"));
        // Nothing in the database changed.
        QCOMPARE(VideoData().videoTable, table);
        QVERIFY(!VideoData().searchResultExists);
        QCOMPARE(ProgramFiles(), files);
    }

    void noMatchKeepsTheWindowOpenWithTheTitleSelected() {
        // An earlier result is shown; it is replaced by the new, empty one.
        Open();
        QTest::keyClicks(Edit("Title"), "star");
        QTest::mouseClick(Button("Ok"), Qt::LeftButton);
        QVERIFY(VideoData().searchMode);

        QWidget* w = Open();
        // The window reopens with the confirmed "star" in it, so the box is emptied before the new
        // title is typed.
        Edit("Title")->clear();
        QTest::keyClicks(Edit("Title"), "Casablanca");
        QTest::keyClick(Edit("Title"), Qt::Key_O, Qt::AltModifier);
        const auto boxes = windows_.fixture->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QString("No entry found matching search criteria"));
        QCOMPARE(boxes[0].caption, QString("Search"));
        QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(windows_.fixture->messages.Events()[0].sound, BeepSound::Exclamation);
        QCOMPARE(SearchWindow(), w);
        QCOMPARE(QApplication::focusWidget(), Edit("Title"));
        QCOMPARE(Edit("Title")->selectedText(), QString("Casablanca"));
        QVERIFY(!windows_.main->isEnabled());
        // The two flags part here: a result exists, though it has no rows, but the grid is not
        // showing it.
        QVERIFY(VideoData().searchResultExists);
        // The grid reads no replaced table: it shows the whole table, out of search mode.
        QVERIFY(!VideoData().searchMode);
        QVERIFY(!windows_.main->Button(CmdEndSearchButton)->isEnabled());
        QCOMPARE(GridTitles().size(), VideoCount);
    }

    // However the window closes, the main window has the keyboard again, in its grid.
    void closingGivesTheMainWindowTheKeyboard_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("ok with a match") << "star" << false;
        QTest::newRow("cancel") << "" << true;
        QTest::newRow("no match, then cancel") << "Casablanca" << true;
    }
    void closingGivesTheMainWindowTheKeyboard() {
        QFETCH(QString, title);
        QFETCH(bool, cancel);
        QVERIFY(Open() != nullptr);
        QTest::keyClicks(Edit("Title"), title);
        // With an empty title Ok would only bring up the message that asks for criteria, so that
        // row goes straight to Cancel.
        if (!title.isEmpty()) {
            QTest::keyClick(Edit("Title"), Qt::Key_O, Qt::AltModifier);
        }
        if (cancel) {
            QTest::keyClick(Edit("Title"), Qt::Key_C, Qt::AltModifier);
        }
        QVERIFY(SearchWindow() == nullptr);
        QVERIFY(KeyboardIsWith(windows_.main.get(), windows_.main->Grid()));
    }

    // The entry boxes are one-line boxes: a pasted line break or tab becomes a blank.
    void pastedLineBreaksBecomeBlanks() {
        QVERIFY(Open() != nullptr);
        QApplication::clipboard()->setText("Star\r\nWars\tIV");
        QTest::keyClick(Edit("Title"), Qt::Key_V, Qt::ControlModifier);
        // The carriage return and line feed together give one blank, not two, and the tab gives
        // another.
        QCOMPARE(Edit("Title")->text(), QString("Star Wars IV"));
    }

    // Alt with a letter the window does not bind types nothing, with Shift or without; the
    // window's own letters still press their buttons.
    void altLettersTypeNothing() {
        QVERIFY(Open() != nullptr);
        QTest::keyClicks(Edit("Title"), "star");
        // The window binds O, C, L and H, so N, A and Z are free letters. Alt+Shift+L at the end
        // must still press Clear, which shows that the bound letters work with Shift too.
        for (const Qt::KeyboardModifiers alt :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
            for (const Qt::Key letter : {Qt::Key_N, Qt::Key_A, Qt::Key_Z}) {
                QTest::keyClick(Edit("Title"), letter, alt);
            }
        }
        QCOMPARE(Edit("Title")->text(), QString("star"));
        QTest::keyClick(Edit("Title"), Qt::Key_L, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(Edit("Title")->text(), QString());
    }

    // Ok remembers the criteria in cleaned form even when nothing is found: outer blanks go,
    // "0077" becomes "77", and the two blanks inside "red  car" stay. The search finds nothing
    // because none of the videos has a rating.
    void reopeningShowsTheConfirmedCriteria() {
        Open();
        QTest::keyClicks(Edit("Title"), "  star  ");
        QTest::keyClicks(Edit("Year"), "0077");
        QTest::keyClicks(Edit("KeyWords"), "red  car");
        List("Rating")->setCurrentText("PG");
        QTest::mouseClick(Button("Ok"), Qt::LeftButton); // finds nothing: the window stays
        QVERIFY(SearchWindow() != nullptr);
        QTest::mouseClick(Button("Cancel"), Qt::LeftButton);
        QVERIFY(SearchWindow() == nullptr);
        QVERIFY(windows_.main->isEnabled());

        Open();
        QCOMPARE(Edit("Title")->text(), QString("star"));
        QCOMPARE(Edit("Year")->text(), QString("77"));
        QCOMPARE(Edit("KeyWords")->text(), QString("red  car"));
        QCOMPARE(List("Rating")->currentText(), QString("PG"));
        // The list reads empty, G, PG, R, so PG has index 2. Index and text are both remembered
        // and have to agree.
        QCOMPARE(SearchCriteria().ratingIndex, 2);
        QCOMPARE(SearchCriteria().rating, std::string("PG"));

        // Clear empties the boxes; Cancel keeps the remembered criteria.
        QTest::keyClick(Edit("Summary"), Qt::Key_L, Qt::AltModifier);
        for (QLineEdit* edit : SearchWindow()->findChildren<QLineEdit*>()) {
            QCOMPARE(edit->text(), QString());
        }
        for (QComboBox* list : SearchWindow()->findChildren<QComboBox*>()) {
            QCOMPARE(list->currentIndex(), 0);
        }
        QTest::keyClick(Edit("Summary"), Qt::Key_C, Qt::AltModifier);
        QVERIFY(SearchWindow() == nullptr);
        Open();
        QCOMPARE(Edit("Title")->text(), QString("star"));
        QCOMPARE(Edit("Year")->text(), QString("77"));
        QCOMPARE(List("Rating")->currentText(), QString("PG"));
    }

    // The box lets letters in while typing and checks them when it is left, so "19a5" is accepted
    // key by key and refused at Tab. The focus then returns to Year with the text unchanged, ready
    // to be corrected.
    void theYearMustBeANumber() {
        QWidget* w = Open();
        // An empty year raises nothing.
        Edit("Year")->setFocus();
        QTest::keyClick(Edit("Year"), Qt::Key_Tab);
        QVERIFY(windows_.fixture->messages.Events().empty());

        Edit("Year")->setFocus();
        QTest::keyClicks(Edit("Year"), "19a5");
        QTest::keyClick(Edit("Year"), Qt::Key_Tab);
        auto boxes = windows_.fixture->messages.Boxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QString("Non numeric characters in the Year.  Please correct."));
        QCOMPARE(boxes[0].caption, QString("Error"));
        QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
        QCOMPARE(boxes[0].owner, w);
        QCOMPARE(QApplication::focusWidget(), Edit("Year"));
        QCOMPARE(Edit("Year")->text(), QString("19a5"));

        // Ok refuses it too, before anything is searched or remembered.
        QTest::keyClick(Edit("Year"), Qt::Key_O, Qt::AltModifier);
        // Exactly one more box than before: the refusal by Ok must not come together with a second
        // one from leaving the field.
        QCOMPARE(windows_.fixture->messages.Boxes().size(), 2u);
        QVERIFY(!VideoData().searchResultExists);
        // The earlier tests have confirmed criteria of their own, so this also relies on each
        // start of the program beginning with empty ones.
        QCOMPARE(SearchCriteria(), SearchCriteriaRecord{});
    }

    void helpAndEnter() {
        Open();
        QTest::keyClick(Edit("Title"), Qt::Key_H, Qt::AltModifier);
        QCOMPARE(windows_.fixture->help.Requests().size(), 1u);
        QCOMPARE(windows_.fixture->help.Requests()[0].command, int(CaHelpKey));
        QCOMPARE(windows_.fixture->help.Requests()[0].keyword, std::string("Search Window"));
        QCOMPARE(windows_.fixture->help.Requests()[0].helpFile, ProgramFile("Reel2.Hlp"));
        const std::string help = FileBytes(ProgramFile("Reel2.Hlp"));
        // The keyword sent to help must have an anchor of the same name in the help file, or the
        // request would lead to no topic.
        QVERIFY(help.find("<a name=\"Search Window\"></a>") != std::string::npos);

        // Enter in a box does nothing; on a button it presses that button.
        QTest::keyClicks(Edit("Title"), "star");
        QTest::keyClick(Edit("Title"), Qt::Key_Return);
        QVERIFY(SearchWindow() != nullptr);
        Button("Clear")->setFocus();
        QTest::keyClick(Button("Clear"), Qt::Key_Return);
        QCOMPARE(Edit("Title")->text(), QString());
        Button("Help")->setFocus();
        // Key_Enter is the key on the number pad and Key_Return the main one; between them, the
        // two buttons cover both.
        QTest::keyClick(Button("Help"), Qt::Key_Enter);
        QCOMPARE(windows_.fixture->help.Requests().size(), 2u);
    }

    void deleteInSearchModeRemovesTheResultRow() {
        Open();
        QTest::keyClicks(Edit("Title"), "star");
        QTest::mouseClick(Button("Ok"), Qt::LeftButton);
        QCOMPARE(GridTitles(), QStringList({"Lucky Star", "Star Wars", "The Star Chamber"}));
        // Rows count from 0, so this is Star Wars, the middle one of the three.
        windows_.main->Grid()->SelectRow(1);
        // The answer is laid down before the click, because the question is asked and answered
        // while the click is being handled.
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        QTest::mouseClick(windows_.main->Button(CmdDeleteButton), Qt::LeftButton);
        QCOMPARE(GridTitles(), QStringList({"Lucky Star", "The Star Chamber"}));
        // The row must leave both tables: the result goes from three rows to two and the catalogue
        // from six to five. Deleting from the result alone would bring the video back after End
        // Search.
        QCOMPARE(CountRows(VideoData().videoDb, SearchTableName), 2);
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), VideoCount - 1);
        const VideoDatabaseState& v = VideoData();
        QVERIFY(!RbLocate(v.videoDb, v.videoTable, "Title = ^Star Wars^"));
    }

    // The two maintenance commands treat a shown result differently. Packing leaves search mode
    // and the three rows as they were, while rebuilding the index returns the grid to the whole
    // table and disables End Search. Each command has its answer laid down first.
    void packKeepsTheResultAndRebuildIndexEndsIt() {
        Open();
        QTest::keyClicks(Edit("Actor1"), "Fisher");
        QTest::mouseClick(Button("Ok"), Qt::LeftButton);
        const QStringList result = {"Hollywood Homicide", "Star Wars", "When Harry Met Sally"};
        QCOMPARE(GridTitles(), result);

        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        windows_.main->Command(CmdPackTables);
        QVERIFY(VideoData().searchMode);
        QCOMPARE(GridTitles(), result);

        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        windows_.main->Command(CmdRebuildIndex);
        QVERIFY(!VideoData().searchMode);
        QVERIFY(!windows_.main->Button(CmdEndSearchButton)->isEnabled());
        QCOMPARE(GridTitles().size(), VideoCount);
    }

private:
    // Waits for the window to become active, because Alt shortcuts and the focus checks work only
    // in the active window. Returns null if it does not; tests that ignore the result fail at a
    // later step instead.
    QWidget* Open() {
        QTest::mouseClick(windows_.main->Button(CmdSearchButton), Qt::LeftButton);
        QWidget* w = SearchWindow();
        return WaitUntilActive(w) ? w : nullptr;
    }
    // Finds the control by its short name in the window open now. Look it up again after a close
    // and reopen, since the old pointer belongs to the closed window. List and Button work the
    // same way.
    QLineEdit* Edit(const char* name) const {
        return FindControl<QLineEdit>(SearchWindow(), QString("GetSearchCriteria_") + name);
    }
    QComboBox* List(const char* name) const {
        return FindControl<QComboBox>(SearchWindow(), QString("GetSearchCriteria_") + name);
    }
    // The name is the object name and not the caption: "Clear" finds the button whose text is
    // "C&lear".
    QPushButton* Button(const char* name) const {
        return FindControl<QPushButton>(SearchWindow(), QString("GetSearchCriteria_") + name);
    }
    // Finds the column by its heading, so the tests do not depend on where the Title column
    // stands. The titles come from top to bottom, so comparing them checks the order of the rows
    // as well as their number.
    QStringList GridTitles() const {
        CtlGrid* grid = windows_.main->Grid();
        const int column = static_cast<int>(grid->Headings().indexOf("Title"));
        QStringList titles;
        for (int row = 0; row < grid->RowCount(); ++row) {
            titles << grid->CellText(row, column);
        }
        return titles;
    }

    // One fixture serves all the tests; init sets it up again and cleanup stops it. It also owns
    // the recorded messages and help requests that the tests read.
    WindowsFixture windows_;
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(GetSearchCriteriaTest)
#include "GetSearchCriteriaTest.moc"
