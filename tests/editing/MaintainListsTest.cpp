// The list maintenance window on a real program directory, opened from the main window (or
// from another window with an action after Ok), driven by clicks and keys.

#include "core/ui/WindowKinds.h"
#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "editing/PickLists.h"
#include "editing/ui/MaintainLists.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// In the order of the window's columns. Ok writes the files in another order, with Oscar before
// Rating, so this array can't serve as the expected order of the messages.
constexpr const char* ListFiles[] = {"CATEGORY.LST", "PERSRATE.LST", "RATING.LST", "OSCAR.LST"};

// The controls of one column and its texts.
struct ColumnNames {
    // The key under which PickLists returns the loaded entries of this column.
    PickListId id;
    const char* entry;
    const char* add;
    const char* remove;
    const char* list;
    const char* file;
    // The number of entries at which Add is refused. A list with exactly this many is still valid.
    int maximum;
    // Caption of two warnings: the one for adding an empty entry and the one for deleting from an
    // empty list.
    const char* emptyCaption;
    const char* limitText;
    const char* deleteQuestion;
    const char* nothingToDelete;
};

// The tests address a column by its index here, and several data functions count from 0 to 3, so a
// new column needs those loops changed too. The object names don't follow the column names: the
// Category column uses MaintainLists_Catalog and MaintainLists_AddCountry.
constexpr ColumnNames Columns[] = {
    {PickListId::Category, "MaintainLists_Catalog", "MaintainLists_AddCountry",
     "MaintainLists_DeleteCategory", "MaintainLists_CategoryList", "CATEGORY.LST", 600,
     "No Category",
     "Could not add Category.  Maximum limit of 600 categories has already been entered.",
     "Are you sure you want to delete this Category?", "No categories are available for deletion."},
    {PickListId::PersonalRating, "MaintainLists_Topic", "MaintainLists_AddTopic",
     "MaintainLists_DeleteTopic", "MaintainLists_TopicList", "PERSRATE.LST", 300, "No Rating",
     "Could not add Personal Rating.  Maximum limit of 300 ratings has already been entered.",
     "Are you sure you want to delete this Rating?", "No ratings are available for deletion."},
    {PickListId::Rating, "MaintainLists_Rating", "MaintainLists_AddRating",
     "MaintainLists_DeleteRating", "MaintainLists_RatingList", "RATING.LST", 300, "No Rating",
     "Could not add Rating.  Maximum limit of 300 ratings has already been entered.",
     "Are you sure you want to delete this Rating?", "No ratings are available for deletion."},
    {PickListId::Oscar, "MaintainLists_Oscar", "MaintainLists_AddOscar",
     "MaintainLists_DeleteOscar", "MaintainLists_OscarList", "OSCAR.LST", 300, "No Oscar",
     "Could not add Oscar.  Maximum limit of 300 Oscars has already been entered.",
     "Are you sure you want to delete this Oscar?", "No Oscars are available for deletion."},
};

// Gives the text only if exactly one item is selected. Otherwise it gives a text such as "<0
// selected>", so that a failed comparison shows how many there were.
QString Selected(QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? selected.front()->text()
                                : QString("<%1 selected>").arg(selected.size());
}

// Builds the bytes expected in a list file: UTF-8 with CR LF after every line, the last one
// included. An empty list gives an empty file.
std::string FileOf(const QStringList& lines) {
    std::string bytes;
    for (const QString& line : lines) {
        bytes += line.toStdString() + "\r\n";
    }
    return bytes;
}

// Works on a copy and compares by character code, so case counts and a blank comes before an
// asterisk. "**** Very Good" thus sorts before "***** Classic", and "****+ Great" after both,
// because the plus sign has a higher code than the asterisk.
QStringList Sorted(QStringList items) {
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

// Each test opens the window through Open or OpenFrom, works its controls by object name with Type
// and Click, and then reads the lists, the files or the recorded messages. Message boxes don't
// wait for a user: a test sets the answer before the click that raises the question, and the
// fixture records beeps and boxes in order. Opening clears that record, so the counts in a test
// begin with its window.
class MaintainListsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The function passed to Start prepares the main window: it installs the list maintenance
        // command and a handler for the Add button that merely counts. The count tells whether
        // input got through to the main window.
        QVERIFY(windows_.Start([this](MainWindow& main) {
            InstallMaintainLists(main);
            main.SetCommandHandler(CmdAddButton, [this] { ++mainAdds_; });
        }));
    }
    // Closes the window while the program it belongs to still runs, then stops the program. The
    // counter is reset because Qt Test keeps this object, and with it the members, from one test
    // to the next.
    void cleanup() {
        if (QWidget* w = FindWindow("MaintainLists")) {
            w->close();
        }
        windows_.Stop();
        ClearCreationFailures();
        mainAdds_ = 0;
    }

    void controlsStandWhereTheyShould() {
        Open();
        QCOMPARE(window_->windowTitle(), QString("List Maintenance"));
        QCOMPARE(window_->frameGeometry().topLeft(), QPoint(0, 50));
        QCOMPARE(OuterWidthClientHeight(window_), QSize(640, 380));
        struct Expected {
            const char* name;
            const char* caption; // nullptr: not a button
            QRect geometry;
            // The longest text the box takes. 0 stands for a control without such a limit and
            // skips the check.
            int limit;
        };
        // The positions are given one by one because the columns are not exact copies of each
        // other: the first Add button stands at y 58, the other three at 57.
        const Expected controls[] = {
            {"MaintainLists_Catalog", nullptr, {10, 30, 120, 20}, 20},
            {"MaintainLists_AddCountry", "Add", {28, 58, 80, 25}, 0},
            {"MaintainLists_CategoryList", nullptr, {10, 90, 120, 190}, 0},
            {"MaintainLists_DeleteCategory", "Delete", {28, 290, 80, 25}, 0},
            {"MaintainLists_Topic", nullptr, {155, 30, 120, 20}, 15},
            {"MaintainLists_AddTopic", "Add", {173, 57, 80, 25}, 0},
            {"MaintainLists_TopicList", nullptr, {155, 90, 120, 190}, 0},
            {"MaintainLists_DeleteTopic", "Delete", {173, 290, 80, 25}, 0},
            {"MaintainLists_Rating", nullptr, {300, 30, 120, 20}, 15},
            {"MaintainLists_AddRating", "Add", {318, 57, 80, 25}, 0},
            {"MaintainLists_RatingList", nullptr, {300, 90, 120, 190}, 0},
            {"MaintainLists_DeleteRating", "Delete", {318, 290, 80, 25}, 0},
            {"MaintainLists_Oscar", nullptr, {445, 30, 180, 20}, 30},
            {"MaintainLists_AddOscar", "Add", {493, 57, 80, 25}, 0},
            {"MaintainLists_OscarList", nullptr, {445, 90, 180, 190}, 0},
            {"MaintainLists_DeleteOscar", "Delete", {493, 290, 80, 25}, 0},
            {"MaintainLists_Ok", "Ok", {31, 329, 68, 38}, 0},
            {"MaintainLists_Cancel", "Cancel", {178, 329, 68, 38}, 0},
            {"MaintainLists_Help", "Help", {325, 329, 68, 38}, 0},
        };
        for (const Expected& e : controls) {
            auto* control = window_->findChild<QWidget*>(e.name);
            QVERIFY2(control != nullptr, e.name);
            QCOMPARE(control->geometry(), e.geometry);
            QCOMPARE(control->font().family(), QString("Arial"));
            QCOMPARE(control->font().pixelSize(), 12);
            QVERIFY(control->font().bold());
            if (e.caption != nullptr) {
                QCOMPARE(qobject_cast<QPushButton*>(control)->text(), QString(e.caption));
            }
            if (e.limit != 0) {
                // Only the rows of the four entry boxes have a limit, so the cast to QLineEdit is
                // made for those alone.
                QCOMPARE(qobject_cast<QLineEdit*>(control)->maxLength(), e.limit);
            }
        }

        // The lists hold the loaded pick lists, sorted, the first item selected.
        for (const ColumnNames& c : Columns) {
            QListWidget* list = List(c.list);
            QStringList loaded;
            for (const std::string& line : PickLists(c.id).entries) {
                loaded << QString::fromStdString(line);
            }
            QCOMPARE(ItemTexts(list), Sorted(loaded));
            QCOMPARE(Selected(list), list->item(0)->text());
        }
        // Spelled out as well, so that the order doesn't rest on Sorted alone. A blank sorts
        // before an asterisk, so the ratings run from one asterisk to five.
        QCOMPARE(ItemTexts(List("MaintainLists_TopicList")),
                 (QStringList{"* Poor", "** Fair", "*** Good", "**** Very Good", "***** Classic"}));

        // The focus starts in the Category box; Tab goes round in its order.
        QCOMPARE(QApplication::focusWidget(),
                 window_->findChild<QWidget*>("MaintainLists_Catalog"));
        QStringList order;
        // The window has 19 controls in its Tab order. The name is noted before each Tab, so 20
        // rounds record them all and then the first one again, which proves that the order closes
        // into a ring.
        for (int i = 0; i < 20; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"MaintainLists_Catalog",      "MaintainLists_AddCountry",
                                     "MaintainLists_CategoryList", "MaintainLists_DeleteCategory",
                                     "MaintainLists_Topic",        "MaintainLists_AddTopic",
                                     "MaintainLists_TopicList",    "MaintainLists_DeleteTopic",
                                     "MaintainLists_Rating",       "MaintainLists_AddRating",
                                     "MaintainLists_RatingList",   "MaintainLists_DeleteRating",
                                     "MaintainLists_Oscar",        "MaintainLists_AddOscar",
                                     "MaintainLists_OscarList",    "MaintainLists_DeleteOscar",
                                     "MaintainLists_Ok",           "MaintainLists_Cancel",
                                     "MaintainLists_Help",         "MaintainLists_Catalog"}));
        SaveScreenshot(window_, "maintain-lists");
    }

    void theOpenerTakesNoInputWhileItIsOpen() {
        Open();
        QVERIFY(!windows_.main->isEnabled());
        QTest::mouseClick(windows_.main->Button(CmdAddButton), Qt::LeftButton);
        // Alt+A goes to this window's own box. It must neither set off the Add button of the
        // disabled main window nor close this window.
        QTest::keyClick(window_->findChild<QWidget*>("MaintainLists_Catalog"), Qt::Key_A,
                        Qt::AltModifier);
        QCOMPARE(mainAdds_, 0);
        QVERIFY(FindWindow("MaintainLists") == window_);

        // Cancel, Ok and the system close all give the opener back.
        Click("MaintainLists_Cancel");
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        QVERIFY(windows_.main->isEnabled());
        Open();
        Click("MaintainLists_Ok");
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        QVERIFY(windows_.main->isEnabled());
        Open();
        window_->close();
        QVERIFY(windows_.main->isEnabled());
        // The same click as at the start now counts once. Without this check the 0 above could
        // also mean that the handler was never connected.
        QTest::mouseClick(windows_.main->Button(CmdAddButton), Qt::LeftButton);
        QCOMPARE(mainAdds_, 1);
    }

    void addTrimsAndSortsIn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("added");
        QTest::newRow("Category") << 0 << "  Anime  "
                                  << "Anime";
        QTest::newRow("Personal Rating") << 1 << " ****+ Great"
                                         << "****+ Great";
        QTest::newRow("Rating") << 2 << "PG-8 "
                                << "PG-8";
        QTest::newRow("Oscar") << 3 << "   Best Dance Direction"
                               << "Best Dance Direction";
        // Duplicates are allowed: "Drama" is in the list already and stands there twice
        // afterwards.
        QTest::newRow("an existing entry is added again") << 0 << "Drama"
                                                          << "Drama";
    }
    void addTrimsAndSortsIn() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, added);
        const ColumnNames& c = Columns[column];
        Open();
        QListWidget* list = List(c.list);
        const QStringList before = ItemTexts(list);
        // The text is typed key by key, so it has to fit the box's limit with its blanks. The
        // longest, three blanks and "Best Dance Direction", has 23 characters, and the Oscar box
        // takes 30.
        Type(c.entry, typed);
        Click(c.add);
        // Compares the whole list, so the test also notices an entry that was lost, changed or put
        // in the wrong place.
        QCOMPARE(ItemTexts(list), Sorted(before + QStringList{added}));
        QCOMPARE(Selected(list), added);
        QCOMPARE(Entry(c.entry)->text(), QString());
        // The click on Add moved the focus to the button. It has to come back to the emptied box
        // so that the next entry can be typed at once.
        QCOMPARE(QApplication::focusWidget(), Entry(c.entry));
        QVERIFY(windows_.fixture->messages.Events().empty());
    }

    void addRefusesAnEmptyEntry_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        // Two rows for each column: nothing typed, and only blanks. Both have to count as empty,
        // so the text must be trimmed before it is checked.
        for (int column = 0; column < 4; ++column) {
            QTest::addRow("%s, nothing", Columns[column].emptyCaption) << column << "";
            QTest::addRow("%s, blanks", Columns[column].emptyCaption) << column << "    ";
        }
    }
    void addRefusesAnEmptyEntry() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        const ColumnNames& c = Columns[column];
        Open();
        const QStringList before = ItemTexts(List(c.list));
        Type(c.entry, typed);
        Click(c.add);
        ExpectWarning("No valid information has been entered.", c.emptyCaption);
        QCOMPARE(ItemTexts(List(c.list)), before);
        QCOMPARE(QApplication::focusWidget(), Entry(c.entry));
    }

    // A one-line box turns a line break into a blank, so a list line holds the whole text.
    void addTakesAPastedTextOnOneLine() {
        Open();
        // setText brings in the line break as pasting would. The box keeps the leading blank, and
        // only Add trims it, hence " Cult Classic" in the box and "Cult Classic" in the list.
        Entry("MaintainLists_Catalog")->setText(" Cult\nClassic");
        QCOMPARE(Entry("MaintainLists_Catalog")->text(), QString(" Cult Classic"));
        Click("MaintainLists_AddCountry");
        QCOMPARE(Selected(List("MaintainLists_CategoryList")), QString("Cult Classic"));
        // Line breaks and a tab alone leave nothing after trimming, so this is refused like an
        // empty box.
        Entry("MaintainLists_Oscar")->setText("\r\n\t");
        Click("MaintainLists_AddOscar");
        ExpectWarning("No valid information has been entered.", "No Oscar");
    }

    void aFullListRefusesAnAddUntilOneIsDeleted_data() {
        QTest::addColumn<int>("column");
        for (int column = 0; column < 4; ++column) {
            QTest::addRow("%s", Columns[column].file) << column;
        }
    }
    void aFullListRefusesAnAddUntilOneIsDeleted() {
        QFETCH(int, column);
        const ColumnNames& c = Columns[column];
        std::string full;
        // Fills the file with exactly the maximum, for example "Entry 1" to "Entry 600" for
        // Category. The list loads in full, and the next Add is the first one too many.
        for (int i = 1; i <= c.maximum; ++i) {
            full += "Entry " + std::to_string(i) + "\r\n";
        }
        QVERIFY(WriteWholeFile(ProgramFile(c.file), full));
        LoadPickLists();
        Open();
        QListWidget* list = List(c.list);
        QCOMPARE(list->count(), c.maximum);
        Type(c.entry, "One more");
        Click(c.add);
        ExpectWarning(c.limitText, "Limit Reached");
        QCOMPARE(list->count(), c.maximum);
        // The refused text stays in the box. The second click on Add further down relies on it, as
        // nothing is typed again.
        QCOMPARE(Entry(c.entry)->text(), QString("One more"));

        // The answer has to be set before the click, because the question is asked and answered
        // while the click is handled.
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click(c.remove);
        QCOMPARE(list->count(), c.maximum - 1);
        // Drops the warning and the delete question from the record, so that the check after the
        // next Add sees only what that Add caused.
        windows_.fixture->messages.Clear();
        Click(c.add);
        QVERIFY(windows_.fixture->messages.Events().empty());
        QCOMPARE(list->count(), c.maximum);
        QCOMPARE(Selected(list), QString("One more"));
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<int>("column");
        for (int column = 0; column < 4; ++column) {
            QTest::addRow("%s", Columns[column].file) << column;
        }
    }
    void deleteAsksFirst() {
        QFETCH(int, column);
        const ColumnNames& c = Columns[column];
        Open();
        QListWidget* list = List(c.list);
        const QStringList before = ItemTexts(list);
        // Row 1 has items on both sides, so the selection that follows the deletion can be told
        // apart from the first item.
        list->setCurrentRow(1);

        // No (the default answer) keeps the list.
        Click(c.remove);
        // Two events are expected: the beep comes first and the box second. They are checked
        // before the next click, which adds further events to the record.
        const auto& events = windows_.fixture->messages.Events();
        QCOMPARE(events.size(), std::size_t(2));
        QVERIFY(events[0].isBeep);
        QCOMPARE(events[0].sound, BeepSound::Question);
        const MessageRequest& question = events[1].request;
        QCOMPARE(question.text, QString(c.deleteQuestion));
        QCOMPARE(question.caption, QString("Warning"));
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.defaultAnswer, MsgAnswer::No);
        QCOMPARE(question.owner, window_);
        QCOMPARE(ItemTexts(list), before);
        QCOMPARE(QApplication::focusWidget(), window_->findChild<QWidget*>(c.remove));

        // Yes deletes the selected item; the one after it is selected.
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click(c.remove);
        QStringList after = before;
        after.removeAt(1);
        QCOMPARE(ItemTexts(list), after);
        // Once row 1 is gone, the item that was in row 2 moves up into its place and must be the
        // selected one.
        QCOMPARE(Selected(list), before.at(2));

        // Emptied, the list has nothing to delete.
        while (list->count() > 0) {
            windows_.fixture->messages.Answer(MsgAnswer::Yes);
            Click(c.remove);
        }
        windows_.fixture->messages.Clear();
        Click(c.remove);
        ExpectWarning(c.nothingToDelete, c.emptyCaption);
        QCOMPARE(QApplication::focusWidget(), window_->findChild<QWidget*>(c.remove));
    }

    void deletingTheLastItemSelectsTheNewLast() {
        // Three entries out of order: they load as G, PG, R, so R is in row 2, the last one.
        // Deleting it leaves no following item, and the selection has to go back to PG.
        QVERIFY(WriteWholeFile(ProgramFile("RATING.LST"), "R\r\nG\r\nPG\r\n"));
        LoadPickLists();
        Open();
        QListWidget* list = List("MaintainLists_RatingList");
        QCOMPARE(ItemTexts(list), (QStringList{"G", "PG", "R"}));
        // A click beside the items or a Ctrl+click keeps the selection.
        list->setCurrentRow(2);
        // Three items fill only the top of the list, so a point 5 pixels above the lower edge lies
        // beside them.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(20, list->viewport()->height() - 5));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(Selected(list), QString("R"));
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click("MaintainLists_DeleteRating");
        QCOMPARE(ItemTexts(list), (QStringList{"G", "PG"}));
        QCOMPARE(Selected(list), QString("PG"));
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click("MaintainLists_DeleteRating");
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click("MaintainLists_DeleteRating");
        QCOMPARE(list->count(), 0);
    }

    // Ok writes the four files from the lists, in their sorted order, reloads the pick lists,
    // runs the opener's action and closes.
    void okWritesTheListsAndReloads() {
        // A plain window as the opener shows that the list window works from any widget, not only
        // from the main window.
        QWidget opener;
        opener.show();
        QStringList categoriesSeen;
        // This runs during the click on Ok, while the captured locals still exist. It copies the
        // Category list at that moment, so the comparison at the end of the test proves that the
        // lists were reloaded before the action ran. The opener must still be disabled at this
        // point.
        OpenFrom(&opener, [&] {
            for (const std::string& entry : PickLists(PickListId::Category).entries) {
                categoriesSeen << QString::fromStdString(entry);
            }
            QVERIFY(!opener.isEnabled());
        });
        QVERIFY(!opener.isEnabled());
        QListWidget* categories = List("MaintainLists_CategoryList");
        const QStringList shippedRatings = ItemTexts(List("MaintainLists_RatingList"));
        Type("MaintainLists_Catalog", "Anime");
        Click("MaintainLists_AddCountry");
        Type("MaintainLists_Catalog", "Drama");
        Click("MaintainLists_AddCountry");
        // Row 0 is "Action", which is checked below to be gone.
        categories->setCurrentRow(0);
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click("MaintainLists_DeleteCategory");
        Type("MaintainLists_Oscar", "Best Dance Direction");
        Click("MaintainLists_AddOscar");
        // The expected lines are read from the window before Ok closes it. The two checks that
        // follow make sure that these lines really contain the changes, with "Drama" twice and
        // "Action" gone.
        const QStringList expectedCategories = ItemTexts(categories);
        QCOMPARE(expectedCategories.count("Drama"), 2);
        QVERIFY(!expectedCategories.contains("Action"));
        const QStringList expectedOscars = ItemTexts(List("MaintainLists_OscarList"));

        Click("MaintainLists_Ok");
        QCOMPARE(windows_.fixture->messages.Boxes().size(), std::size_t(1)); // the delete question
        QCOMPARE(FileBytes(ProgramFile("CATEGORY.LST")), FileOf(expectedCategories));
        QCOMPARE(FileBytes(ProgramFile("OSCAR.LST")), FileOf(expectedOscars));
        // The shipped Rating file is in its own order; it is written in the list's order.
        QCOMPARE(FileBytes(ProgramFile("RATING.LST")), FileOf(Sorted(shippedRatings)));
        QCOMPARE(categoriesSeen, expectedCategories);
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        QVERIFY(opener.isEnabled());
    }

    // An entry that begins with U+FEFF goes through the window's lists and Ok unchanged, first in
    // its file too (which then takes a byte-order mark before it).
    void okKeepsAByteOrderMarkOfAnEntry() {
        const std::string mark = "\xEF\xBB\xBF";
        // The first mark of a file is the file's own; the entry's follows it.
        const std::string categories = mark + mark + "Anime\r\n";
        // Here the marked entry is second, so its mark is not at the start of the file and belongs
        // to the entry alone. U+FEFF sorts after "P", which keeps the entry behind PG, and the
        // file needs no mark of its own.
        const std::string ratings = "PG\r\n" + mark + "R\r\n";
        WriteWholeFile(ProgramFile("CATEGORY.LST"), categories);
        WriteWholeFile(ProgramFile("RATING.LST"), ratings);
        LoadPickLists();
        Open();
        QCOMPARE(ItemTexts(List("MaintainLists_CategoryList")),
                 QStringList({QString(QChar(0xFEFF)) + "Anime"}));
        // Nothing was edited, yet Ok writes the files anew. Equal bytes therefore mean that
        // reading and writing neither lose nor add a mark.
        Click("MaintainLists_Ok");
        QCOMPARE(FileBytes(ProgramFile("CATEGORY.LST")), categories);
        QCOMPARE(FileBytes(ProgramFile("RATING.LST")), ratings);
    }

    // Values an import adds to a list stand in its file in the order the window shows them.
    void valuesAddedAfterAnImportAreInTheWindowsOrder() {
        ListGap gap;
        gap.field = VideoField::Category;
        // Mixes case, an accent and characters outside Latin text, where simple orders disagree.
        // The escaped texts begin with the bytes F0 and EF: by UTF-8 bytes the second comes first,
        // but by UTF-16 units the first does, as it is a surrogate pair.
        gap.missing = {"thriller",         "Zombie", "Éco",  "Eco", "\xF0\x9F\x8E\xAC Films",
                       "\xEF\xBC\xA1nime", "drama",  "Drama"};
        // The import side takes its order as a function. Passing CaListBoxLess, after converting
        // the UTF-8 entries to QString, is what makes the stored order agree with the window's.
        QVERIFY(AddToPickList(gap, [](const std::string& a, const std::string& b) {
                    return CaListBoxLess(QString::fromStdString(a), QString::fromStdString(b));
                }).written);
        Open();
        QStringList lines;
        for (const std::string& entry : PickLists(PickListId::Category).entries) {
            lines << QString::fromStdString(entry);
        }
        // The window is compared with the entries in memory and the file with the same entries, so
        // all three must agree. The lists are not loaded again in between, so the import has to
        // update the entries in memory itself.
        QCOMPARE(ItemTexts(List("MaintainLists_CategoryList")), lines);
        QCOMPARE(FileBytes(ProgramFile("CATEGORY.LST")), FileOf(lines));
    }

    void cancelLeavesTheFilesAndListsAlone() {
        std::vector<std::string> files;
        // Keeps the bytes of all four files, although only three lists are edited below, so that
        // any write by Cancel would show.
        for (const char* file : ListFiles) {
            files.push_back(FileBytes(ProgramFile(file)));
        }
        // A copy, not a reference. It has to keep the old entries even if the loaded list changes.
        const std::vector<std::string> categories = PickLists(PickListId::Category).entries;
        bool ran = false;
        QWidget opener;
        OpenFrom(&opener, [&] { ran = true; });
        Type("MaintainLists_Catalog", "Anime");
        Click("MaintainLists_AddCountry");
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click("MaintainLists_DeleteOscar");
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        Click("MaintainLists_DeleteTopic");
        Click("MaintainLists_Cancel");
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        QVERIFY(!ran);
        QVERIFY(opener.isEnabled());
        for (std::size_t i = 0; i < files.size(); ++i) {
            QCOMPARE(FileBytes(ProgramFile(ListFiles[i])), files[i]);
        }
        QCOMPARE(PickLists(PickListId::Category).entries, categories);
    }

    // A file that cannot be written is reported with its list's message; the others are saved.
    void unwritableFileIsReportedAndTheOthersSaved() {
        // A directory with the file's name makes the write fail on any platform and for any user.
        // The file has to be removed first, as a directory can't be created over it.
        fs::remove(ProgramFile("OSCAR.LST"));
        fs::create_directory(windows_.fixture->Path() / "OSCAR.LST");
        Open();
        Type("MaintainLists_Catalog", "Anime");
        Click("MaintainLists_AddCountry");
        Click("MaintainLists_Ok");
        ExpectWarning("Unable to save Oscars to disk.", "Disk Error");
        QVERIFY(fs::is_directory(windows_.fixture->Path() / "OSCAR.LST"));
        const std::string categories = FileBytes(ProgramFile("CATEGORY.LST"));
        // "Anime" must follow "Animation" directly, since they first differ in the fifth letter,
        // where "a" comes before "e". Finding it in the file shows that the failed Oscar list did
        // not stop the Category list from being saved.
        QVERIFY(categories.find("Animation\r\nAnime\r\n") != std::string::npos);
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        QVERIFY(windows_.main->isEnabled());
    }

    // The files are written in the order Category, Personal Rating, Oscar, Rating.
    void everyUnwritableFileIsReportedInOrder() {
        for (const char* file : ListFiles) {
            fs::remove(ProgramFile(file));
            fs::create_directory(windows_.fixture->Path() / file);
        }
        Open();
        Click("MaintainLists_Ok");
        QStringList texts;
        // One box for each file that fails, so a failure must not end the saving early. The window
        // still owns each box and so has to be open while they are shown.
        for (const MessageRequest& box : windows_.fixture->messages.Boxes()) {
            texts << box.text;
            QCOMPARE(box.caption, QString("Disk Error"));
            QCOMPARE(box.owner, window_);
        }
        QCOMPARE(texts, (QStringList{"Unable to save Categories to disk.",
                                     "Unable to save Personal Ratings to disk.",
                                     "Unable to save Oscars to disk.",
                                     "Unable to save Ratings to disk."}));
    }

    void helpShowsTheListMaintenanceTopic() {
        Open();
        Click("MaintainLists_Help");
        // The fixture records the help request, so the test can check the file, command and
        // keyword.
        QCOMPARE(windows_.fixture->help.Requests().size(), std::size_t(1));
        QCOMPARE(windows_.fixture->help.Requests()[0].helpFile, ProgramFile("Reel2.Hlp"));
        QCOMPARE(windows_.fixture->help.Requests()[0].command, int(CaHelpKey));
        QCOMPARE(windows_.fixture->help.Requests()[0].keyword, std::string("List Maintenance"));
        QVERIFY(FindWindow("MaintainLists") == window_);
        // The keyword leads somewhere only if the help file has an anchor of exactly that name, so
        // both are checked against the same text.
        QVERIFY(FileBytes(ProgramFile("Reel2.Hlp")).find("<a name=\"List Maintenance\">") !=
                std::string::npos);
    }

    void enterPressesTheFocusedButtonOnly() {
        Open();
        QListWidget* list = List("MaintainLists_CategoryList");
        const int before = list->count();
        QLineEdit* entry = Entry("MaintainLists_Catalog");
        Type("MaintainLists_Catalog", "Anime");
        // Return in the entry box must not act as Add: the text stays in the box and the list
        // keeps its length.
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(list->count(), before);
        QCOMPARE(entry->text(), QString("Anime"));
        QTest::keyClick(entry, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("MaintainLists_AddCountry"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(list->count(), before + 1);
        QCOMPARE(Selected(list), QString("Anime"));

        // The buttons have no Alt keys: Alt+O and Alt+C do nothing.
        QTest::keyClick(entry, Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(entry, Qt::Key_C, Qt::AltModifier);
        QVERIFY(FindWindow("MaintainLists") == window_);

        auto* ok = window_->findChild<QPushButton*>("MaintainLists_Ok");
        ok->setFocus();
        // The Enter key of the number pad has a key code of its own, different from Return, and
        // has to press the focused button as well.
        QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        QVERIFY(FileBytes(ProgramFile("CATEGORY.LST")).find("Anime\r\n") != std::string::npos);
    }

    void resizingSnapsBack() {
        Open();
        // Tried with a larger and a smaller size, so that a limit in one direction alone would not
        // pass.
        window_->resize(800, 600);
        QCOMPARE(OuterWidthClientHeight(window_), QSize(640, 380));
        window_->resize(300, 200);
        QCOMPARE(OuterWidthClientHeight(window_), QSize(640, 380));
    }

    void theMenuCommandOpensIt() {
        // Goes through the command that init installed and not through Open, so window_ is not set
        // here. The test and cleanup find the window by its name.
        windows_.main->Command(CmdEditLists);
        QVERIFY(FindWindow("MaintainLists") != nullptr);
        QVERIFY(!windows_.main->isEnabled());
    }

    void aWindowOrControlThatCannotBeCreatedIsFatal_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("control") << "MaintainLists_DeleteOscar"
                                 << "Error creating window \"MaintainLists_DeleteOscar\"";
        QTest::newRow("window") << "MaintainLists"
                                << "Could not create window \"MaintainLists\"";
    }
    void aWindowOrControlThatCannotBeCreatedIsFatal() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // Has to be set before the window is opened. The first row fails one of the controls, the
        // second the window itself, and each has its own message text.
        InjectCreationFailure(name.toStdString());
        // Called directly, because Open would report the expected null as a failure.
        QVERIFY(OpenMaintainLists(windows_.main.get()) == nullptr);
        const std::vector<MessageRequest> boxes = windows_.fixture->messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, text);
        QCOMPARE(boxes[0].caption, QString("System Error"));
        QCOMPARE(windows_.fixture->exitCodes, std::vector<int>{0});
        QVERIFY(FindWindow("MaintainLists") == nullptr);
        // Only the control row has an underscore in its name, so only there must the main window
        // be enabled again.
        if (name.contains('_')) { // a window that could not be made ends the program anyway
            QVERIFY(windows_.main->isEnabled());
        }
    }

private:
    // The usual case: opened from the main window, with an empty function, so Ok has no action to
    // run.
    void Open() { OpenFrom(windows_.main.get(), {}); }

    void OpenFrom(QWidget* opener, std::function<void()> afterOk) {
        // Cleared before the window is created, so that messages raised while it opens are still
        // in the record.
        windows_.fixture->messages.Clear();
        window_ = OpenMaintainLists(opener, std::move(afterOk));
        QVERIFY(window_ != nullptr);
        QVERIFY(WaitUntilActive(window_));
    }

    QListWidget* List(const char* name) { return window_->findChild<QListWidget*>(name); }
    QLineEdit* Entry(const char* name) { return window_->findChild<QLineEdit*>(name); }

    // Replaces what the box held. Because keyClicks goes through the box's own key handling, its
    // length limit applies to the text.
    void Type(const char* entry, const QString& text) {
        QLineEdit* box = Entry(entry);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
    }

    void Click(const char* button) {
        QTest::mouseClick(window_->findChild<QPushButton*>(button), Qt::LeftButton);
    }

    // The last events: an exclamation beep, then the box owned by the window.
    void ExpectWarning(const char* text, const char* caption) {
        ::ExpectWarning(windows_.fixture->messages, window_, text, caption);
    }

    // Lives as long as the test object, while the program inside it is started by init and stopped
    // by cleanup for each test.
    WindowsFixture windows_;
    QWidget* window_ = nullptr;
    int mainAdds_ = 0;
};

// Creates the application object and runs the private slots. The .moc include after it supplies
// the generated code for the class above, which is declared only in this .cpp file.
QTEST_MAIN(MaintainListsTest)
#include "MaintainListsTest.moc"
