// The report chooser over the main window on a real catalogue: its controls, keys, painting and
// the runs it starts.

#include "tests/reports/ReportWindows.h"
#include "tests/support/Screenshot.h"

#include "core/ProgramDir.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "reports/ReportEngine.h"

#include <QApplication>
#include <QRadioButton>

namespace {

// Two comedies and one drama, so a search on Comedy leaves two rows of three, one on Drama leaves
// one, and one on Western leaves none. Airplane! is a comedy, so it can be the first grid row with
// and without the Comedy search. Changing these rows changes the counts expected further down.
const std::vector<ReportVideo> Videos = {
    {"Airplane!", "Comedy", "T001", "1980", "9.95"},
    {"Witness", "Drama", "T003", "1985", "5.00"},
    {"Tootsie", "Comedy", "T002", "1982", "9.95"},
};

// The chooser's list from top to bottom. The tests select by row number: row 0 is the entry that
// cannot be printed, rows 1 and 2 are real reports, so the order matters.
const QStringList StandardNames = {"<NEW REPORT>",
                                   "Title and Media Number Report",
                                   "Ratings Report",
                                   "Star Report",
                                   "Oscar Report",
                                   "Complete Report",
                                   "Statistic/Summary Report"};

// Cuts the ten characters of "DoReports_", so "DoReports_SortYear" becomes "SortYear". The prefix
// itself is not checked. A null widget gives an empty string, so a lost focus shows up as a failed
// comparison instead of a crash.
QString Name(QWidget* widget) {
    return widget == nullptr ? QString() : widget->objectName().mid(10);
}

} // namespace

class DoReportsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The videos are added before a test opens the
    // chooser, so every chooser starts over a catalogue of three.
    void init() {
        windows_ = std::make_unique<ReportWindows>();
        QVERIFY(windows_->Started());
        QVERIFY(ReportWindows::Add(Videos));
    }
    // Runs after each test function, also one that failed halfway with the chooser still open.
    // Destroying the windows must take the chooser along, or the next test could find the old one.
    void cleanup() {
        windows_.reset();
        QVERIFY(FindWindow("DoReports") == nullptr);
    }

    void controlsStandWhereTheyShould() {
        QWidget* w = windows_->OpenChooser();
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), QString("Reports"));
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(170, 30));
        QCOMPARE(OuterWidthClientHeight(w), QSize(302, 395));
        QVERIFY(w->parent() == nullptr);
        // The caption is compared for buttons only, so the list's entry leaves it empty. The font
        // height is in pixels.
        struct Expected {
            const char* name;
            QRect geometry;
            const char* caption;
            int fontHeight;
        };
        // The order of the entries is part of the test: it must equal the order of the chooser's
        // children, not their order on the screen.
        const Expected controls[] = {
            {"SortRating", {19, 97, 80, 20}, "Rating", 13},
            {"SortCategory", {19, 75, 80, 20}, "Category", 13},
            {"SortPersRate", {19, 119, 128, 21}, "Personal Rating", 13},
            {"SortMediaNum", {19, 141, 128, 21}, "Media Number", 13},
            {"SortTitle", {19, 31, 102, 20}, "Title", 13},
            {"SortYear", {19, 53, 110, 20}, "Year", 13},
            {"Modify", {208, 180, 78, 21}, "&Modify", 12},
            {"Reports", {19, 203, 267, 98}, "", 12},
            {"View", {15, 323, 90, 50}, "&View/Print", 16},
            {"Help", {115, 323, 80, 50}, "&Help", 16},
            {"Cancel", {205, 323, 80, 50}, "&Cancel", 16},
        };
        // Collects the chooser's own controls by their name prefix. Comparing this list with the
        // table also catches a control that the table doesn't know, which looking up the expected
        // names alone would miss.
        QStringList created;
        for (QObject* child : w->children()) {
            if (child->objectName().startsWith("DoReports_")) {
                created << child->objectName().mid(10);
            }
        }
        QStringList expectedOrder;
        for (const Expected& e : controls) {
            expectedOrder << e.name;
            auto* control = w->findChild<QWidget*>(QString("DoReports_") + e.name);
            QVERIFY2(control != nullptr, e.name);
            QCOMPARE(control->geometry(), e.geometry);
            QCOMPARE(control->font().family(), QString("Arial"));
            QVERIFY(control->font().bold());
            QCOMPARE(control->font().pixelSize(), e.fontHeight);
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                QCOMPARE(button->text(), QString(e.caption));
            }
        }
        QCOMPARE(created, expectedOrder);
        auto* list = ReportControl<QListWidget>(w, "DoReports_Reports");
        QCOMPARE(ItemTexts(list), StandardNames);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(QApplication::focusWidget(), list);
        auto* title = ReportControl<QRadioButton>(w, "DoReports_SortTitle");
        QVERIFY(title->isChecked());
        // With Qt's automatic exclusion off, a radio button does not uncheck its siblings by
        // itself. The chooser has to keep exactly one checked, which sortButtonsAndKeys tests.
        QVERIFY(!title->autoExclusive());
        // The colours of the Report Window set.
        const ColourSet& colours = Config().colourSets[ColourSetOf::ReportWindow];
        auto rgb = [](const Colour& c) { return QColor(c.r, c.g, c.b); };
        QCOMPARE(w->palette().color(QPalette::Window), rgb(colours[ColourRole::Background]));
        QCOMPARE(list->palette().color(QPalette::Base), rgb(colours[ColourRole::EditBackground]));
        QCOMPARE(list->palette().color(QPalette::Text), rgb(colours[ColourRole::EditText]));
        QCOMPARE(title->palette().color(QPalette::WindowText),
                 rgb(colours[ColourRole::RadioAndCheck]));
        // The size lock, and the main window takes no input meanwhile.
        w->resize(800, 600);
        QCOMPARE(OuterWidthClientHeight(w), QSize(302, 395));
        QVERIFY(!windows_->main->isEnabled());
        SaveScreenshot(w, "report-chooser");
        // Cancel closes it and gives the main window back.
        QTest::mouseClick(ReportControl(w, "DoReports_Cancel"), Qt::LeftButton);
        QVERIFY(windows_->main->isEnabled());
    }

    // The scope text is not among the chooser's controls, so its pixels are compared: whole
    // catalogue, then search, then whole catalogue again.
    void scopeTextFollowsSearchModeWhenPainted() {
        QWidget* w = windows_->OpenChooser();
        // The free area right of the sort buttons, the widest of which end at x 147, and above
        // Modify, which begins at y 180.
        const QRect scope(176, 102, 106, 40);
        const QImage whole = w->grab(scope).toImage();
        QVERIFY(EnterSearch(std::string(VideoTableName) + " RESTRICT (Category = ^Drama^)"));
        // The search starts while the chooser is already open, so the text must come from the mode
        // at the time of painting. A text fixed on opening would give the same picture twice.
        w->repaint();
        const QImage search = w->grab(scope).toImage();
        QVERIFY(whole != search);
        EndSearchMode();
        w->repaint();
        QCOMPARE(w->grab(scope).toImage(), whole);
    }

    void sortButtonsAndKeys() {
        QWidget* w = windows_->OpenChooser();
        auto control = [&](const char* name) { return ReportControl(w, name); };
        // Returns the names of all checked buttons, so a comparison fails when none is checked as
        // well as when two are.
        auto checked = [&] {
            QStringList names;
            for (auto* radio : w->findChildren<QRadioButton*>()) {
                if (radio->isChecked()) {
                    names << Name(radio);
                }
            }
            return names;
        };
        // A click checks one button and unchecks the others; a click on the checked one keeps it.
        ClickMark(control("DoReports_SortYear"));
        QCOMPARE(checked(), QStringList({"SortYear"}));
        ClickMark(control("DoReports_SortYear"));
        QCOMPARE(checked(), QStringList({"SortYear"}));
        // Down and Up go round the cycle without changing the mark; Enter checks.
        control("DoReports_SortYear")->setFocus();
        // The cycle follows the buttons from top to bottom (Title at y 31, Year 53, Category 75,
        // Rating 97, Personal Rating 119, Media Number 141) and wraps from the last to the first.
        // Starting at Year, six steps lead back to Year.
        const QStringList down = {"SortCategory", "SortRating", "SortPersRate",
                                  "SortMediaNum", "SortTitle",  "SortYear"};
        for (const QString& next : down) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(Name(QApplication::focusWidget()), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(Name(QApplication::focusWidget()), QString("SortTitle"));
        QCOMPARE(checked(), QStringList({"SortYear"}));
        // The key goes straight to Media Number while Title has the focus, so the button that
        // receives Enter is the one checked.
        QTest::keyClick(control("DoReports_SortMediaNum"), Qt::Key_Return);
        QCOMPARE(checked(), QStringList({"SortMediaNum"}));
        // Tab: any sort button, the list, Modify, View/Print, Help, Cancel, the checked button.
        control("DoReports_SortRating")->setFocus();
        QStringList tabbed;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << Name(QApplication::focusWidget());
        }
        QCOMPARE(tabbed,
                 QStringList({"Reports", "Modify", "View", "Help", "Cancel", "SortMediaNum"}));
        // Starts from Media Number, where the forward tour ended, and goes round the same ring the
        // other way.
        QStringList back;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            back << Name(QApplication::focusWidget());
        }
        QCOMPARE(back,
                 QStringList({"Cancel", "Help", "View", "Modify", "Reports", "SortMediaNum"}));
        // Alt+H is help on "Report Window", in either case.
        QTest::keyClick(control("DoReports_Reports"), Qt::Key_H, Qt::AltModifier);
        QTest::keyClick(control("DoReports_Reports"), Qt::Key_H,
                        Qt::AltModifier | Qt::ShiftModifier);
        const auto& help = windows_->program.help.Requests();
        // One request for each of the two key presses. The count is checked first because a failed
        // check leaves the test before the list is indexed.
        QCOMPARE(help.size(), std::size_t(2));
        QCOMPARE(help[0].keyword, std::string("Report Window"));
        QCOMPARE(help[0].command, int(CaHelpKey));
        QCOMPARE(help[0].helpFile, ProgramFile(HelpFileName));
        // Alt+X is Cancel.
        QTest::keyClick(control("DoReports_Reports"), Qt::Key_X, Qt::AltModifier);
        QVERIFY(FindWindow("DoReports") == nullptr);
    }

    void viewPrintWithoutAReportShowsTheError() {
        QWidget* w = windows_->OpenChooser();
        auto* list = ReportControl<QListWidget>(w, "DoReports_Reports");
        // Row 0 is <NEW REPORT>, which counts as no report here; row -1 means no current row at
        // all. Both must give the same warning.
        for (int row : {0, -1}) {
            list->setCurrentRow(row);
            if (row < 0) {
                list->clearSelection();
                list->setCurrentItem(nullptr);
            }
            // Clears what the previous pass recorded, so each pass is judged by its own warning.
            windows_->program.messages.Clear();
            QTest::keyClick(list, Qt::Key_V, Qt::AltModifier);
            ExpectWarning(windows_->program.messages, w,
                          "No Report has been selected.  Please choose one.", "Error");
            QCOMPARE(QApplication::focusWidget(), list);
            QVERIFY(FindWindow("ReportBrowser") == nullptr);
        }
    }

    void aMissingDefinitionsFileListsOnlyTheNewReport() {
        // The file goes after the program has started but before the chooser opens, so the list
        // must cope with its absence on opening. <NEW REPORT> has to appear without it.
        std::filesystem::remove(ProgramFile(ReportFileName));
        QWidget* w = windows_->OpenChooser();
        QCOMPARE(ItemTexts(ReportControl<QListWidget>(w, "DoReports_Reports")),
                 QStringList({"<NEW REPORT>"}));
    }

    void aRunShowsTheBrowserAndGivesTheChooserBack() {
        // Both passes share one set of windows: the second enters the search after the first has
        // closed its chooser, so it also shows that a chooser can be opened again after a run.
        for (const bool search : {false, true}) {
            if (search) {
                QVERIFY(
                    EnterSearch(std::string(VideoTableName) + " RESTRICT (Category = ^Comedy^)"));
            }
            QWidget* w = windows_->OpenChooser();
            auto* list = ReportControl<QListWidget>(w, "DoReports_Reports");
            list->setCurrentRow(1);
            ClickMark(ReportControl(w, "DoReports_SortCategory"));
            // Filled in while the browser is open, since the chooser is enabled again and the
            // print table emptied once the run is over.
            bool disabled = false;
            int rows = 0;
            const bool shown = WhileBrowsing(
                [&] { QTest::mouseClick(ReportControl(w, "DoReports_View"), Qt::LeftButton); },
                [&](QWidget* browser) {
                    disabled = !w->isEnabled();
                    const RbDb db = VideoData().videoDb;
                    rows = CountRows(db, std::string(PrintTableName));
                    QCOMPARE(browser->windowTitle(), QString("Reelvault Videos Report"));
                    // The system menu's Close ends the run as Exit does.
                    browser->close();
                });
            QVERIFY(shown);
            QVERIFY(disabled);
            // The print table holds only what is in scope: Airplane! and Tootsie for the Comedy
            // search, all three videos otherwise.
            QCOMPARE(rows, search ? 2 : 3);
            QVERIFY(w->isEnabled());
            // The focus widget belongs to the active window, so the chooser must be active again
            // before the next check means anything.
            QVERIFY(WaitUntilActive(w));
            QCOMPARE(Name(QApplication::focusWidget()), QString("Cancel"));
            QCOMPARE(CountRows(VideoData().videoDb, std::string(PrintTableName)), 0);
            // The main window's grid shows the catalogue, or the search result, as before.
            QTest::mouseClick(ReportControl(w, "DoReports_Cancel"), Qt::LeftButton);
            CtlGrid* grid = windows_->main->Grid();
            // Reads all the cells of the top row, so the checks don't depend on which column holds
            // the title.
            auto firstRow = [grid] {
                QStringList cells;
                for (int column = 0; column < 14; ++column) {
                    cells << grid->CellText(0, column);
                }
                return cells;
            };
            QCOMPARE(grid->RowCount(), search ? 2 : 3);
            QVERIFY(firstRow().contains("Airplane!"));
            QCOMPARE(VideoData().searchMode, search);
            // Paging away and back must bring the same first row, so the grid still moves over the
            // right rows after the run.
            windows_->main->Command(CmdPageDownButton);
            windows_->main->Command(CmdPageUpButton);
            QVERIFY(firstRow().contains("Airplane!"));
        }
    }

    void failuresOfARunAreShownInMessageBoxes() {
        // No video has this category, so the search is empty and the run has nothing to print.
        QVERIFY(EnterSearch(std::string(VideoTableName) + " RESTRICT (Category = ^Western^)"));
        QWidget* w = windows_->OpenChooser();
        // Row 2 is a real report, so the run gets past the warning about a missing selection and
        // fails on the data instead.
        ReportControl<QListWidget>(w, "DoReports_Reports")->setCurrentRow(2);
        windows_->program.messages.Clear();
        QVERIFY(!WhileBrowsing(
            [&] { QTest::mouseClick(ReportControl(w, "DoReports_View"), Qt::LeftButton); },
            [](QWidget*) {}));
        const std::vector<MessageRequest> boxes = windows_->program.messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, QString("No Database elements found matching the sort criteria."));
        QCOMPARE(boxes[0].caption, QString("Nothing to Print"));
        // The box belongs to the chooser, not to the main window, which is disabled while the
        // chooser is open.
        QCOMPARE(boxes[0].owner, w);
        QVERIFY(w->isEnabled());
    }

private:
    // Made in init and destroyed in cleanup, so no window or recorded message passes from one test
    // to the next.
    std::unique_ptr<ReportWindows> windows_;
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DoReportsTest)
#include "DoReportsTest.moc"
