// The grid over a real catalogue in a scratch directory.

#include "ctlaid/CtlGrid.h"
#include "ctlaid/CtlAid.h"
#include "relbase/Relbase.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Screenshot.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// With the 25 titles most tests insert, this makes pages of ten, ten and five rows.
constexpr int kPage = 10;

// Pads the number to three digits so that the order of the texts is the order of the numbers:
// "Video 002" comes before "Video 010", where "Video 2" would come after "Video 10".
QString Title(int n) {
    return QString("Video %1").arg(n, 3, 10, QChar('0'));
}

} // namespace

// Drives the grid over a database in a scratch directory that init builds afresh for every test
// and cleanup takes down. A test fills the table with Insert or InsertTitles, calls SetUp to bind
// the grid and show the first page, then pages, presses keys or changes the table. It compares
// Titles, the rows the grid holds, with Expected, the titles that should be there. Insert and
// Delete go straight to the table, so the grid shows their effect only once it reads again.
class CtlGridTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void SetUpSequenceShowsTheFirstPage();
    void PagesForwardAndBackOverThreePages();
    void PageBackShortOfAPageShowsTheFirstRows();
    void ReloadAfterDeleteKeepsThePlace();
    void ReloadAfterInsertShowsTheNewRow();
    void ReloadWhenThePageIsGoneOrTheTableEmpty();
    void SyncMakesTheSelectedRowCurrent();
    void KeysMoveWithinAndAcrossPages();
    void TypeAheadSelectsTheFirstTitleThatBeginsWithTheKeys();
    void TypeAheadStartsAfreshAfterAPauseOrEscape();
    void TypeAheadSearchesOnlyTheBoundTable();
    void ClicksSelectAndDoubleClickReports();
    void HeadingsAndWidthsInCharacters();
    void InvalidatedTableShowsAnEmptyPage();
    void Screenshot();

private:
    // The second argument takes further assignments in the database's own syntax, separated by
    // commas.
    void Insert(const QString& title, const QString& more = QString());
    void InsertTitles(int count);
    void Delete(const QString& title);
    // The grid set-up of the main window.
    void SetUp(RbTable table, int rowsPerPage = kPage);
    QStringList Titles() const;
    QStringList Expected(int from, int to) const;

    // Declared before the grid, so that it outlives the grid even when the members are destroyed
    // without cleanup having run.
    std::unique_ptr<ScratchDir> dir_;
    RbDb db_ = 0;
    RbTable table_ = 0;
    std::unique_ptr<CtlGrid> grid_;
};

void CtlGridTest::init() {
    dir_ = std::make_unique<ScratchDir>();
    dir_->CopyShipped("Reel2.SC");
    db_ = OpenCatalogue(dir_->Path());
    QVERIFY2(db_ != 0, RbLastError().c_str());
    table_ = RbOpenTable(db_, "RDEX2");
    QVERIFY2(table_ != 0, RbLastError().c_str());
    // The tests insert out of order and expect pages sorted by title, which rests on this order
    // being set on the table.
    QVERIFY(RbSetOrder(db_, table_, "Title"));
    grid_ = std::make_unique<CtlGrid>();
    // The column widths are measured in characters of this font, and the heading test checks the
    // family it resolves to.
    grid_->setFont(CaCreateFont(-12, 700, false, false, false, "Arial"));
    grid_->resize(603, 275);
}

void CtlGridTest::cleanup() {
    // The grid goes first because it is bound to the database, and the directory last because it
    // holds the database's files.
    grid_.reset();
    // The handle is 0 if opening failed, and then there is nothing to close.
    if (db_ != 0) {
        QVERIFY(RbCloseDatabase(db_));
        db_ = 0;
    }
    dir_.reset();
}

void CtlGridTest::Insert(const QString& title, const QString& more) {
    // Carets enclose each value: the title Alien with the addition Year=^1980^ gives
    // Title=^Alien^,Year=^1980^.
    const std::string assignments =
        "Title=^" + title.toStdString() + "^" + (more.isEmpty() ? "" : "," + more.toStdString());
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // runs on.
    QVERIFY2(RbInsertRecord(db_, table_, assignments), RbLastError().c_str());
}

void CtlGridTest::InsertTitles(int count) {
    QVERIFY(RbBeginBatch(db_));
    // Inserted out of order: the grid shows the table's order, not the insertion order.
    for (int i = count; i >= 1; --i) {
        // The year follows from the number, so a row can be checked by either: Video 001 has 1981
        // and Video 025 has 2005.
        Insert(Title(i), QString("Year=^%1^").arg(1980 + i));
    }
    QVERIFY(RbEndBatch(db_));
}

void CtlGridTest::Delete(const QString& title) {
    // The delete acts on the current record, so the title has to be located first. This moves the
    // table's current record, which the grid's selection does not follow.
    QVERIFY(RbLocate(db_, table_, "Title=^" + title.toStdString() + "^"));
    QVERIFY(RbDeleteCurrent(db_, table_));
}

void CtlGridTest::SetUp(RbTable table, int rowsPerPage) {
    grid_->Bind(db_, table);
    grid_->SetColumns("Title,Year");
    grid_->SetColumnWidth(0, 20);
    grid_->SetColumnWidth(1, 4);
    // Drops the selection of an earlier set-up; the first page then selects its row 0.
    grid_->ResetSelection();
    // PageForward goes on from where the grid stands, so it yields the first page only after a
    // rewind.
    grid_->Rewind();
    grid_->PageForward(rowsPerPage);
    grid_->ShowPage();
}

// Reads column 0, so it gives titles only while Title is the first column, as SetUp arranges.
QStringList CtlGridTest::Titles() const {
    QStringList titles;
    for (int r = 0; r < grid_->RowCount(); ++r) {
        titles.push_back(grid_->CellText(r, 0));
    }
    return titles;
}

// Both ends are included: 11 to 20 gives ten titles.
QStringList CtlGridTest::Expected(int from, int to) const {
    QStringList titles;
    for (int i = from; i <= to; ++i) {
        titles.push_back(Title(i));
    }
    return titles;
}

void CtlGridTest::SetUpSequenceShowsTheFirstPage() {
    InsertTitles(25);
    SetUp(table_);
    QCOMPARE(Titles(), Expected(1, 10));
    QCOMPARE(grid_->CellText(0, 1), QString("1981"));
    QCOMPARE(grid_->SelectedRow(), 0);
    QVERIFY(grid_->AtStart());
    QVERIFY(!grid_->AtEnd());

    // The set-up sequence again (as after End Search) starts over at the first page.
    grid_->PageForward(kPage);
    // Leaves the grid on the second page with row 4 selected, so the repeated set-up has both a
    // place and a selection to undo.
    grid_->SelectRow(4);
    SetUp(table_);
    QCOMPARE(Titles(), Expected(1, 10));
    QCOMPARE(grid_->SelectedRow(), 0);
}

void CtlGridTest::PagesForwardAndBackOverThreePages() {
    InsertTitles(25);
    SetUp(table_);

    grid_->PageForward(kPage);
    QCOMPARE(Titles(), Expected(11, 20));
    QVERIFY(!grid_->AtStart());
    QVERIFY(!grid_->AtEnd());

    // Row 7 does not exist on the last page, which has only the five rows 0 to 4.
    grid_->SelectRow(7);
    grid_->PageForward(kPage);
    QCOMPARE(Titles(), Expected(21, 25));
    QVERIFY(grid_->AtEnd());
    QCOMPARE(grid_->SelectedRow(), 4); // the same row as far as the short page allows

    // At the end a page forward does nothing.
    grid_->SelectRow(2);
    grid_->PageForward(kPage);
    QCOMPARE(Titles(), Expected(21, 25));
    QCOMPARE(grid_->SelectedRow(), 2);

    grid_->PageBack(kPage);
    // Going back from the short page still gives ten full rows, those directly before Video 021.
    QCOMPARE(Titles(), Expected(11, 20));
    grid_->PageBack(kPage);
    QCOMPARE(Titles(), Expected(1, 10));
    QVERIFY(grid_->AtStart());
    grid_->PageBack(kPage);
    QCOMPARE(Titles(), Expected(1, 10));
}

void CtlGridTest::PageBackShortOfAPageShowsTheFirstRows() {
    InsertTitles(25);
    // Pages of four put Video 005 to 008 on the second page.
    SetUp(table_, 4);
    grid_->PageForward(4);
    QCOMPARE(Titles(), Expected(5, 8));
    // Only four rows lie before the page: a page of ten shows the first ten.
    grid_->PageBack(10);
    // The ten rows include 005 to 008, which were already on display; the page is filled from the
    // table's start, not cut to the four rows before it.
    QCOMPARE(Titles(), Expected(1, 10));
    QVERIFY(grid_->AtStart());
}

void CtlGridTest::ReloadAfterDeleteKeepsThePlace() {
    InsertTitles(25);
    SetUp(table_);
    grid_->PageForward(kPage);
    // Row 0 of the second page is Video 011.
    grid_->SelectRow(0);

    // The page's first row is deleted: the page starts at the nearest following row.
    QVERIFY(grid_->Sync());
    QVERIFY(RbDeleteCurrent(db_, table_));
    QVERIFY(RbFirst(db_, table_)); // as the delete command does before reloading
    grid_->Reload(kPage);
    QCOMPARE(Titles(), Expected(12, 21));
    QCOMPARE(grid_->SelectedRow(), 0);

    // A row inside the page: the rows after it move up.
    grid_->SelectRow(5);
    // The page now runs from 012 to 021, so row 5 is Video 017, the selected one.
    Delete(Title(17));
    grid_->Reload(kPage);
    // Five titles before the gap and five after it: the page is filled up to ten from the rows
    // that follow.
    QStringList expected = Expected(12, 16) + Expected(18, 22);
    QCOMPARE(Titles(), expected);
    // The selection keeps its row number when its video is gone, and so now stands on Video 018.
    QCOMPARE(grid_->SelectedRow(), 5);
}

void CtlGridTest::ReloadAfterInsertShowsTheNewRow() {
    InsertTitles(25);
    SetUp(table_);
    grid_->PageForward(kPage);
    grid_->SelectRow(4); // Video 015
    // Sorts between Video 012 and Video 013, so it falls inside the page shown.
    Insert("Video 012a");
    grid_->Reload(kPage);
    // Two titles, the new one and seven more make ten; Video 020 is pushed off the page.
    QStringList expected = Expected(11, 12) + QStringList{"Video 012a"} + Expected(13, 19);
    QCOMPARE(Titles(), expected);
    // The selection stays on the same video.
    QCOMPARE(grid_->CellText(grid_->SelectedRow(), 0), Title(15));

    // A new first video of the table shows on the first page.
    grid_->Rewind();
    grid_->PageForward(kPage);
    Insert("Aardvark");
    grid_->Reload(kPage);
    // Reloading keeps the page at the title it began with, so a row inserted before it stays out
    // of sight until the page back.
    QCOMPARE(Titles().front(), QString("Video 001"));
    grid_->PageBack(kPage);
    QCOMPARE(Titles().front(), QString("Aardvark"));
}

void CtlGridTest::ReloadWhenThePageIsGoneOrTheTableEmpty() {
    InsertTitles(25);
    SetUp(table_);
    grid_->PageForward(kPage);
    grid_->PageForward(kPage);
    QCOMPARE(Titles(), Expected(21, 25));
    grid_->SelectRow(4);

    // Every row of the last page deleted: the page ending at the table's end.
    for (int i = 21; i <= 25; ++i) {
        // Each delete shortens the table behind the grid, which still holds the five old rows
        // until the reload.
        Delete(Title(i));
    }
    grid_->Reload(kPage);
    QCOMPARE(Titles(), Expected(11, 20));
    // The page has moved and Video 025 is gone, but row 4 exists on the new page as well and stays
    // selected.
    QCOMPARE(grid_->SelectedRow(), 4);
    QVERIFY(grid_->AtEnd());

    // An empty table: an empty page, nothing selected, at start and at end.
    for (int i = 1; i <= 20; ++i) {
        Delete(Title(i));
    }
    grid_->Reload(kPage);
    QCOMPARE(grid_->RowCount(), 0);
    QCOMPARE(grid_->SelectedRow(), -1);
    QVERIFY(grid_->AtStart());
    QVERIFY(grid_->AtEnd());
    // With no row selected there is nothing to make current, and Sync says so by returning false.
    QVERIFY(!grid_->Sync());

    // The first video added then shows on reloading.
    Insert("Alien");
    grid_->Reload(kPage);
    QCOMPARE(Titles(), QStringList{"Alien"});
    // After an empty page there is no earlier selection to keep, so the first row is selected.
    QCOMPARE(grid_->SelectedRow(), 0);
}

void CtlGridTest::SyncMakesTheSelectedRowCurrent() {
    InsertTitles(25);
    SetUp(table_);
    grid_->PageForward(kPage);
    grid_->SelectRow(4);

    // Moves the current record away, so that only Sync can bring it to Video 015, row 4 of the
    // page that starts at 011.
    QVERIFY(RbFirst(db_, table_));
    QVERIFY(grid_->Sync());
    QCOMPARE(RbGetText(db_, table_, "Title"), std::string("Video 015"));

    // The grid's own reads leave the current record alone.
    QVERIFY(RbLocate(db_, table_, "Title=^Video 003^"));
    grid_->PageForward(kPage);
    grid_->PageBack(kPage);
    // Forward and back again ends on the second page, so the grid did read rows while Video 003
    // stayed current.
    QVERIFY(!grid_->AtStart());
    QCOMPARE(RbGetText(db_, table_, "Title"), std::string("Video 003"));

    grid_->ResetSelection();
    QCOMPARE(grid_->SelectedRow(), -1);
    QVERIFY(!grid_->Sync());
}

void CtlGridTest::KeysMoveWithinAndAcrossPages() {
    InsertTitles(25);
    SetUp(table_);
    // Rows are numbered within the page, so after a page change only the title tells whether the
    // right video is selected.
    auto selectedTitle = [&] { return grid_->CellText(grid_->SelectedRow(), 0); };

    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(grid_->SelectedRow(), 2);
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QCOMPARE(grid_->SelectedRow(), 1);

    // Page Down and Page Up inside the page go to its last and first row.
    QTest::keyClick(grid_.get(), Qt::Key_PageDown);
    QCOMPARE(grid_->SelectedRow(), kPage - 1);
    QTest::keyClick(grid_.get(), Qt::Key_PageUp);
    QCOMPARE(grid_->SelectedRow(), 0);
    QTest::keyClick(grid_.get(), Qt::Key_End);
    QCOMPARE(grid_->SelectedRow(), kPage - 1);
    QTest::keyClick(grid_.get(), Qt::Key_Home);
    QCOMPARE(grid_->SelectedRow(), 0);

    // Across the page edges.
    QTest::keyClick(grid_.get(), Qt::Key_End);
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(Titles(), Expected(11, 20));
    // Down from the last row selects the first row of the next page, and Up from there selects the
    // last row of the page before, so no title is skipped.
    QCOMPARE(selectedTitle(), Title(11));
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QCOMPARE(Titles(), Expected(1, 10));
    QCOMPARE(selectedTitle(), Title(10));

    // At the table's ends the keys stay on the page.
    QTest::keyClick(grid_.get(), Qt::Key_Home);
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QCOMPARE(Titles(), Expected(1, 10));
    QCOMPARE(grid_->SelectedRow(), 0);
    QTest::keyClick(grid_.get(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End shows the last ten rows, 016 to 025, whereas paging forward from the start ends on
    // the short page 021 to 025.
    QCOMPARE(Titles(), Expected(16, 25));
    QCOMPARE(selectedTitle(), Title(25));
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(selectedTitle(), Title(25));
    QTest::keyClick(grid_.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(Titles(), Expected(1, 10));
    QCOMPARE(grid_->SelectedRow(), 0);
}

namespace {

// Titles in the order the grid shows them: case folded, accented letters after the plain ones.
const QStringList TypeAheadTitles = {"apple", "Eagle", "eel",  "Ever After", "Zebra",
                                     "Ábel",  "ÉCOLE", "élan", "Émile",      "émoi"};

} // namespace

void CtlGridTest::TypeAheadSelectsTheFirstTitleThatBeginsWithTheKeys() {
    // Inserted backwards, so that the order shown can only come from the table's sorting.
    for (auto it = TypeAheadTitles.rbegin(); it != TypeAheadTitles.rend(); ++it) {
        Insert(*it);
    }
    SetUp(table_, 3);
    // Confirms the sorting of the whole fixture's start first; the steps below name their pages as
    // slices of the same list.
    QCOMPARE(Titles(), TypeAheadTitles.mid(0, 3));
    auto selectedTitle = [&] { return grid_->CellText(grid_->SelectedRow(), 0); };
    // The steps build on one another. After "e" selects Eagle, "E" makes the text "eE" and selects
    // eel, and Backspace shortens it to "e" and returns to Eagle. Then "v" makes "ev", whose title
    // Ever After is off the page, so a new page starts with it.
    const struct {
        QString text;
        Qt::Key key;
        QString selected; // the title selected afterwards
        QStringList page; // the page then shown
    } steps[] = {
        {"e", Qt::Key_E, "Eagle", TypeAheadTitles.mid(0, 3)},
        {"E", Qt::Key_E, "eel", TypeAheadTitles.mid(0, 3)},
        {"", Qt::Key_Backspace, "Eagle", TypeAheadTitles.mid(0, 3)},
        {"v", Qt::Key_V, "Ever After", TypeAheadTitles.mid(3, 3)},
        {"e", Qt::Key_E, "Ever After", TypeAheadTitles.mid(3, 3)},
        {"r", Qt::Key_R, "Ever After", TypeAheadTitles.mid(3, 3)},
        {" ", Qt::Key_Space, "Ever After", TypeAheadTitles.mid(3, 3)},
        {"A", Qt::Key_A, "Ever After", TypeAheadTitles.mid(3, 3)},
        // No title begins so: nothing moves, and Backspace takes the key back.
        {"q", Qt::Key_Q, "Ever After", TypeAheadTitles.mid(3, 3)},
        {"", Qt::Key_Backspace, "Ever After", TypeAheadTitles.mid(3, 3)},
    };
    for (const auto& step : steps) {
        // Built by hand because the grid needs both the key and the typed text. sendEvent returns
        // only when the event has been handled, so the result can be checked at once.
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier, step.text);
        QCoreApplication::sendEvent(grid_.get(), &press);
        QCOMPARE(selectedTitle(), step.selected);
        QCOMPARE(Titles(), step.page);
    }
}

void CtlGridTest::TypeAheadStartsAfreshAfterAPauseOrEscape() {
    for (auto it = TypeAheadTitles.rbegin(); it != TypeAheadTitles.rend(); ++it) {
        Insert(*it);
    }
    SetUp(table_, 3);
    auto selectedTitle = [&] { return grid_->CellText(grid_->SelectedRow(), 0); };
    auto press = [&](Qt::Key key, const QString& text,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(grid_.get(), &event);
    };

    // An accented capital finds its small letter; the accent is a letter of its own.
    press(Qt::Key_Eacute, "É", Qt::ShiftModifier);
    QCOMPARE(selectedTitle(), QString("ÉCOLE"));
    // Extends the text to "Ém", which passes over ÉCOLE and élan.
    press(Qt::Key_M, "m");
    QCOMPARE(selectedTitle(), QString("Émile"));
    press(Qt::Key_O, "O", Qt::ShiftModifier);
    QCOMPARE(selectedTitle(), QString("émoi"));
    // The title found off the page becomes the first row of the new page. It is the last in the
    // table, so the page has that one row.
    QCOMPARE(Titles(), TypeAheadTitles.mid(9, 1));

    // Escape starts afresh.
    press(Qt::Key_Escape, "\x1b");
    // Added to the text typed so far this would make "Émoa", which no title begins with, so
    // finding apple shows that the text was cleared.
    press(Qt::Key_A, "a");
    QCOMPARE(selectedTitle(), QString("apple"));
    QCOMPARE(Titles(), TypeAheadTitles.mid(0, 3));

    // So does a pause of more than a second.
    press(Qt::Key_Escape, "\x1b");
    press(Qt::Key_Z, "z");
    QCOMPARE(selectedTitle(), QString("Zebra"));
    // The extra 200 ms keep the wait clear of the limit. Without a fresh start the next key would
    // make "ze" and stay on Zebra.
    QTest::qWait(CtlGrid::TypeAheadPauseMs + 200);
    press(Qt::Key_E, "e");
    QCOMPARE(selectedTitle(), QString("Eagle"));

    // A key that moves the selection ends the text, and Alt or Ctrl with a letter types nothing.
    press(Qt::Key_Down, "");
    QCOMPARE(selectedTitle(), QString("eel"));
    // Had Down not ended the text, this would make "ee" and select eel instead of Eagle.
    press(Qt::Key_E, "e");
    QCOMPARE(selectedTitle(), QString("Eagle"));
    press(Qt::Key_Z, "z", Qt::AltModifier);
    press(Qt::Key_Z, "z", Qt::ControlModifier);
    QCOMPARE(selectedTitle(), QString("Eagle"));
    // The text is still the "e" from before the Alt and Ctrl keys, so this makes "ee" and selects
    // eel. The two key presses neither added to the text nor cleared it.
    press(Qt::Key_E, "e");
    QCOMPARE(selectedTitle(), QString("eel"));
}

void CtlGridTest::TypeAheadSearchesOnlyTheBoundTable() {
    for (auto it = TypeAheadTitles.rbegin(); it != TypeAheadTitles.rend(); ++it) {
        Insert(*it);
    }
    // Keeps the titles with an l anywhere in them, in either case, as ÉCOLE shows. Ever After,
    // Zebra and émoi drop out.
    QVERIFY(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title ~ ^*l*^)"));
    const RbTable result = RbOpenTable(db_, "VidSrch");
    QVERIFY2(result != 0, RbLastError().c_str());
    // The derived table has a handle of its own and needs its own order.
    QVERIFY(RbSetOrder(db_, result, "Title"));
    SetUp(result, 3);
    QCOMPARE(Titles(), QStringList({"apple", "Eagle", "eel"}));
    auto press = [&](Qt::Key key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(grid_.get(), &event);
    };
    press(Qt::Key_Z, "z");
    // Zebra is in RDEX2 but not in the result, so the search finds nothing and the selection
    // stays.
    QCOMPARE(grid_->CellText(grid_->SelectedRow(), 0), QString("apple"));
    // Takes the z back; otherwise the next key would make "zé", which finds nothing either.
    press(Qt::Key_Backspace, "");
    press(Qt::Key_Eacute, "é");
    QCOMPARE(Titles(), QStringList({"ÉCOLE", "élan", "Émile"}));
    QCOMPARE(grid_->CellText(grid_->SelectedRow(), 0), QString("ÉCOLE"));
    QVERIFY(RbCloseTable(db_, result));
}

void CtlGridTest::ClicksSelectAndDoubleClickReports() {
    InsertTitles(25);
    SetUp(table_);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
    QSignalSpy doubleClicks(grid_.get(), &CtlGrid::RowDoubleClicked);

    // Column 1 on purpose: a click selects the row whichever column it hits.
    QTest::mouseClick(grid_.get(), Qt::LeftButton, {}, grid_->CellRect(3, 1).center());
    QCOMPARE(grid_->SelectedRow(), 3);
    QCOMPARE(doubleClicks.count(), 0);

    QTest::mouseDClick(grid_.get(), Qt::LeftButton, {}, grid_->CellRect(5, 0).center());
    QCOMPARE(grid_->SelectedRow(), 5);
    // A double click is made of several mouse events, yet the signal must come once.
    QCOMPARE(doubleClicks.count(), 1);

    // The headings are no row.
    QTest::mouseDClick(grid_.get(), Qt::LeftButton, {}, grid_->CellRect(-1, 0).center());
    QCOMPARE(grid_->SelectedRow(), 5);
    QCOMPARE(doubleClicks.count(), 1);
}

void CtlGridTest::HeadingsAndWidthsInCharacters() {
    InsertTitles(3);
    SetUp(table_);
    // Until a heading is set, a column shows its field name.
    QCOMPARE(grid_->Headings(), (QStringList{"Title", "Year"}));
    grid_->SetColumnHeading(1, "Released");
    QCOMPARE(grid_->Headings(), (QStringList{"Title", "Released"}));

    QCOMPARE(QFontInfo(grid_->font()).family(), QString("Liberation Sans"));
    const int average = QFontMetrics(grid_->font()).averageCharWidth();
    QVERIFY(average > 0);
    const QRect title = grid_->CellRect(-1, 0);
    const QRect year = grid_->CellRect(-1, 1);
    // Comparing two columns cancels any fixed padding each may have, leaving the 16 characters by
    // which 20 and 4 differ.
    QCOMPARE(title.width() - year.width(), (20 - 4) * average);
    // QRect::right() is the last pixel inside the rectangle, so the neighbouring column starts one
    // further on, without gap or overlap. The same goes for bottom() below.
    QCOMPARE(year.left(), title.right() + 1);
    QCOMPARE(grid_->CellRect(0, 0).top(), title.bottom() + 1);

    grid_->SetColumnWidth(0, 30);
    QCOMPARE(grid_->CellRect(-1, 0).width() - title.width(), 10 * average);

    // Columns are re-read when they change.
    grid_->SetColumns("Year,Title");
    QCOMPARE(grid_->Headings(), (QStringList{"Year", "Title"}));
    QCOMPARE(grid_->CellText(0, 0), QString("1981"));
    QCOMPARE(grid_->CellText(0, 1), Title(1));
}

void CtlGridTest::InvalidatedTableShowsAnEmptyPage() {
    InsertTitles(25);
    // The pattern matches Video 010 to 019, ten rows, so a page of four has more behind it.
    QVERIFY(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title~^Video 01*^)"));
    const RbTable search = RbOpenTable(db_, "VidSrch");
    QVERIFY(search != 0);
    QVERIFY(RbSetOrder(db_, search, "Title"));
    SetUp(search, 4);
    QCOMPARE(Titles(), Expected(10, 13));
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));

    // The grid is not told that its table has gone; it finds out at the reload.
    QVERIFY(RbDropTable(db_, "VidSrch"));
    grid_->Reload(4);
    QCOMPARE(grid_->RowCount(), 0);
    QCOMPARE(grid_->SelectedRow(), -1);
    QVERIFY(!grid_->Sync());
    QVERIFY(grid_->AtStart());
    QVERIFY(grid_->AtEnd());
    // From here on every way of moving is tried on the dead handle: paging, keys and the mouse.
    // None may crash or bring rows back.
    grid_->PageForward(4);
    grid_->PageBack(4);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_End}) {
        QTest::keyClick(grid_.get(), key);
    }
    QTest::keyClick(grid_.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::mouseDClick(grid_.get(), Qt::LeftButton, {}, QPoint(30, 40));
    QCOMPARE(grid_->RowCount(), 0);
    // Grabbing the widget makes it paint itself, so the empty page goes through the drawing code
    // too.
    QVERIFY(!grid_->grab().isNull());

    // A page shown before the handle went is dropped at its next read.
    QVERIFY(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2"));
    const RbTable again = RbOpenTable(db_, "VidSrch");
    QVERIFY(RbSetOrder(db_, again, "Title"));
    SetUp(again, 4);
    QCOMPARE(grid_->RowCount(), 4);
    // Creating the table anew under the same name makes the handle held by the grid invalid,
    // although a table of that name exists.
    QVERIFY(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2")); // replaced
    grid_->PageForward(4);
    // No reload this time: paging alone has to notice the dead handle and drop the four rows.
    QCOMPARE(grid_->RowCount(), 0);
}

void CtlGridTest::Screenshot() {
    struct Video {
        const char* media;
        const char* start;
        const char* stop;
        const char* title;
        const char* year;
        const char* star1;
        const char* star2;
    };
    const Video videos[] = {
        {"T-001", "0000", "1420", "Casablanca", "1942", "Humphrey Bogart", "Ingrid Bergman"},
        {"T-001", "1425", "2870", "The Maltese Falcon", "1941", "Humphrey Bogart", "Mary Astor"},
        {"T-002", "0000", "1610", "Lawrence of Arabia (Restored Director's Cut)", "1962",
         "Peter O'Toole", "Alec Guinness"},
        {"L-014", "1", "2", "Amélie", "2001", "Audrey Tautou", "Mathieu Kassovitz"},
        {"T-003", "0000", "1190", "Singin' in the Rain", "1952", "Gene Kelly", "Debbie Reynolds"},
        {"T-003", "1200", "2450", "Some Like It Hot", "1959", "Marilyn Monroe", "Tony Curtis"},
        {"T-004", "0000", "1730", "Vertigo", "1958", "James Stewart", "Kim Novak"},
    };
    QVERIFY(RbBeginBatch(db_));
    for (const Video& v : videos) {
        // Passing all the values to one arg() call fills the places in a single pass, so a percent
        // sign in a value could not be taken for another place.
        Insert(QString::fromUtf8(v.title),
               QString::fromUtf8("MediaNum=^%1^,CounterStart=^%2^,CounterStop=^%3^,Year=^%4^,"
                                 "Star1=^%5^,Star2=^%6^,RunTime=^102^,Rating=^PG^")
                   .arg(v.media, v.start, v.stop, v.year, v.star1, v.star2));
    }
    // With the seven films this makes 67 rows, more than the page of 50 asked for below. The
    // prefix sorts them behind the films.
    for (int i = 1; i <= 60; ++i) {
        Insert(QString("Zz Home Video %1").arg(i), "MediaNum=^H-100^,Year=^1995^");
    }
    QVERIFY(RbEndBatch(db_));

    grid_->Bind(db_, table_);
    grid_->SetColumns("MediaNum,CounterStart,CounterStop,Title,Year,Star1,Star2,RunTime,Rating");
    // One width for each of the nine columns, in the order of the names above; a change to the one
    // list needs the same change to the other.
    const int widths[] = {4, 4, 4, 20, 4, 12, 12, 4, 5};
    // Columns 3, 4 and 8 are left out and keep their field names Title, Year and Rating as
    // headings.
    const std::pair<int, const char*> headings[] = {{0, "Media Num"}, {1, "Start"},
                                                    {2, "Stop"},      {5, "Actor 1"},
                                                    {6, "Actor 2"},   {7, "Play Time"}};
    for (int c = 0; c < 9; ++c) {
        grid_->SetColumnWidth(c, widths[c]);
    }
    for (const auto& [column, heading] : headings) {
        grid_->SetColumnHeading(column, heading);
    }
    grid_->ResetSelection();
    grid_->Rewind();
    grid_->PageForward(50);
    grid_->ShowPage();
    // By title the third row is Lawrence of Arabia, whose 44 characters exceed the 20 of its
    // column, so the picture shows the selection on a title too long for its cell.
    grid_->SelectRow(2);
    grid_->show();
    // The picture is taken only once the window is really on display.
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));

    QVERIFY(SaveScreenshot(grid_.get(), "ctlaid_grid_page"));
}

QTEST_MAIN(CtlGridTest)
#include "CtlGridTest.moc"
