// The video input window over the main window on a real catalogue in a scratch program
// directory, opened by the main window's commands and driven by keys and clicks.

#include "core/ui/WindowKinds.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "editing/ui/EditATitle.h"
#include "editing/VideoForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

namespace fs = std::filesystem;

namespace {

// Object names in the form are this prefix plus a short name. The helpers below add it when they
// look a control up and strip it when they report names, so the tests deal only in short names
// such as "Title".
constexpr const char* Prefix = "EditATitle_";

// Looks the form up by object name on each call and keeps no pointer. A test can therefore close
// the form, open it again and still reach the window now on screen; with none open the result is
// null.
QWidget* InputWindow() {
    return FindWindow("EditATitle");
}

// Counts the visible forms, which InputWindow cannot do: one match is enough for that, so a second
// form opened by mistake would go unnoticed there.
int InputWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        n += w->objectName() == "EditATitle" && w->isVisible() ? 1 : 0;
    }
    return n;
}

// Finds a control in the form open at the time of the call. A pointer taken from here belongs to
// that form alone, so after Update or Cancel it has to be fetched again.
template <typename T = QWidget>
T* Control(const char* name) {
    return FindControl<T>(InputWindow(), QString(Prefix) + name);
}

// For the one-line boxes only. Description is a QPlainTextEdit and has to be fetched with
// Control<QPlainTextEdit>.
QLineEdit* Edit(const char* name) {
    return Control<QLineEdit>(name);
}

// QAbstractButton is the common base of radio buttons, check boxes and push buttons, so one helper
// serves choices, options and commands alike.
QAbstractButton* Button(const char* name) {
    return Control<QAbstractButton>(name);
}

QComboBox* List(const char* name) {
    return Control<QComboBox>(name);
}

// Gives the short name of the focused control, or an empty string when nothing has the focus. A
// control of another window keeps its full name, so it cannot pass for one of the form's controls.
QString Focused() {
    QWidget* w = QApplication::focusWidget();
    return w == nullptr ? QString() : w->objectName().remove(Prefix);
}

// The names of the marked choices and options, in creation order.
QStringList Marked() {
    QStringList names;
    // findChildren follows the order in which the children were added, so the expected lists in
    // the tests follow the order of creation and not the layout: VHS comes before THX but after
    // NoiseRed. Push buttons are not checkable and drop out.
    for (QAbstractButton* b : InputWindow()->findChildren<QAbstractButton*>()) {
        if (b->isCheckable() && b->isChecked()) {
            names << b->objectName().remove(Prefix);
        }
    }
    return names;
}

// Reads one field of the video with this key. It moves the current row of the shared videoTable. A
// missing video gives "(gone)", which keeps a deleted record apart from a field that is merely
// empty.
QString Stored(const std::string& key, const char* field) {
    const VideoDatabaseState& v = VideoData();
    if (!LocateVideoByKey(v.videoTable, key)) {
        return "(gone)";
    }
    return ToQString(RbGetText(v.videoDb, v.videoTable, field));
}

// Every stored video, one text per video in title order: its key and all its fields.
QStringList Catalogue() {
    const VideoDatabaseState& v = VideoData();
    QStringList rows;
    // Reads through a table handle opened here and closed at the end, with its own title order,
    // rather than through the program's videoTable.
    const RbTable t = RbOpenTable(v.videoDb, VideoTableName);
    (void)RbSetOrder(v.videoDb, t, TitleOrder);
    for (bool found = RbFirst(v.videoDb, t); found; found = RbNext(v.videoDb, t)) {
        QStringList fields;
        // Fields are joined in table order, so the tests can address them by position after a
        // split: 0 is the key, 1 Title, 2 Star1, 12 Category, 21 Description, 22 Content, 23
        // Miscellaneous, 26 ListPrice and 27 OscarNom. A value that held a '|' would shift the
        // positions after it.
        for (const std::string& name : RbFieldNames(v.videoDb, t)) {
            fields << QString::fromStdString(RbGetText(v.videoDb, t, name));
        }
        rows << fields.join('|');
    }
    (void)RbCloseTable(v.videoDb, t);
    return rows;
}

// A video with nearly every field filled, as the assignment list that AddVideo takes. Carets
// enclose the texts, so the commas inside Miscellaneous and OscarAward do not split the list;
// ListPrice is a bare number. The comma after THX belongs to the value: it is the form's own way
// of storing options without a free text.
constexpr const char* Casablanca =
    "Title=^Casablanca^,Star1=^Humphrey Bogart^,Star2=^Ingrid Bergman^,Star3=^Paul Henreid^,"
    "Star4=^Claude Rains^,Producer=^Hal B. Wallis^,Director=^Michael Curtiz^,"
    "ReleasedBy=^Warner Bros.^,Year=^1942^,RunTime=^102^,Rating=^PG^,Category=^Drama^,"
    "Picture=^B & W^,Sound=^Mono^,Format=^VHS^,PersonalRate=^Excellent^,MediaNum=^T-017^,"
    "RecSpeed=^SP^,CounterStart=^0120^,CounterStop=^1840^,"
    "Description=^Rick runs a cafe in wartime Casablanca; an old love walks in.^,"
    "Content=^Movie^,Miscellaneous=^Noise Reduction, THX,^,KeyWords=^war romance^,"
    "LaserFormat=^^,ListPrice=19.95,OscarNom=^Best Actor^,"
    "OscarAward=^Best Picture, Best Director^";

} // namespace

// Drives the form from outside, through main window commands, key presses and mouse clicks, and
// judges it by its controls, by the recorded message boxes and by what Catalogue and Stored read
// back. Most tests add their videos first, then call OpenMain, then Open with a command. Qt Test
// calls init and cleanup around each test function and each data row, so every case starts from an
// empty catalogue and its own pick list files.
class EditATitleTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        windows_.Directory();
        // The pick lists go into the directory before the program starts. Their order is chosen to
        // tell sorting apart: "action" in lower case and last shows that categories sort without
        // regard to case, and PG before G shows that ratings stay in file order.
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "CATEGORY.LST",
                               "Drama\r\nComedy\r\naction\r\n"));
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "RATING.LST", "PG\r\nG\r\nR\r\n"));
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "PERSRATE.LST", "Good\r\nExcellent\r\n"));
        QVERIFY(WriteWholeFile(windows_.fixture->Path() / "OSCAR.LST",
                               "Best Picture\r\nBest Director\r\nBest Actor\r\n"));
        QVERIFY(windows_.StartProgram());
    }
    // Qt Test also runs this after a failed test, which may have left a form open. The check comes
    // after Stop, so it asks that no form outlives the program.
    void cleanup() {
        windows_.Stop();
        QVERIFY(InputWindow() == nullptr);
    }

    void addShowsTheEmptyForm() {
        OpenMain();
        QWidget* w = Open(CmdAddButton);
        QVERIFY(w != nullptr);
        QCOMPARE(w->windowTitle(), QString("Video Input"));
        // The width is measured with the frame and the height without it, so the two numbers are
        // not the size of one rectangle.
        QCOMPARE(OuterWidthClientHeight(w), QSize(640, 460));
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(0, 0));
        // The form is a top-level window without a Qt parent. That the main window takes no input
        // meanwhile comes from its being disabled, which buttonsAndAltKeys checks.
        QVERIFY(w->parent() == nullptr);

        // Created in the order of their ids.
        QStringList created;
        // children() lists the objects in the order they were added. The prefix filter leaves out
        // child objects that are not controls of the form. Marked depends on the same order, so a
        // change here also changes the expected lists of other tests.
        for (QObject* child : w->children()) {
            if (child->objectName().startsWith(Prefix)) {
                created << child->objectName().remove(Prefix);
            }
        }
        const QStringList byId = {
            "Rating",      "PersonalRate",   "Add",         "Description",   "KeyWords",
            "OscarNom",    "OscarAward",     "SelOscarNom", "SelOscarAward", "Category",
            "Star2",       "Star3",          "Star4",       "Star1",         "Producer",
            "Director",    "ReleasedBy",     "Year",        "Title",         "RunTime",
            "Television",  "HomeVideo",      "Stereo",      "HiFi",          "BlackWhite",
            "Movie",       "Mono",           "Beta",        "Color",         "LaserDisc",
            "OtherFormat", "OtherFormatStr", "NoiseRed",    "SurroundSound", "CloseCaption",
            "OtherMisc",   "OtherMiscStr",   "VHS",         "laserFormat",   "RecSpeed",
            "TapeNum",     "CounterStop",    "THX",         "CounterStart",  "ListPrice",
            "Help",        "Update",         "Cancel",      "Clear"};
        QCOMPARE(created, byId);

        // One control of each kind and font.
        struct Expected {
            const char* name;
            QRect geometry; // drop-down lists: their own height, 20
            // Compared only when the control is a QLineEdit; the 0 given for lists, buttons and
            // Description says nothing about them. The limit of Description is tested by typing in
            // storedTextsLongerThanTheLimitsAreKept.
            int limit;      // entry boxes
            int fontHeight;
            bool bold;
            // Compared only for buttons. A single & marks the Alt letter, so "C&lear" answers to
            // Alt+L, while "B && W" shows one plain ampersand and binds no letter.
            const char* caption;
        };
        const Expected controls[] = {
            {"Rating", {13, 245, 120, 20}, 0, 12, true, ""},
            {"Category", {13, 200, 120, 20}, 0, 12, true, ""},
            {"Add", {144, 191, 119, 31}, 0, 13, true, "&Add/Modify"},
            {"Description", {138, 245, 130, 110}, 0, 12, true, ""},
            {"OscarNom", {13, 380, 255, 20}, 110, 12, true, ""},
            {"SelOscarAward", {165, 404, 103, 18}, 0, 12, false, "Select Oscar"},
            {"Title", {42, 32, 385, 20}, 60, 12, true, ""},
            {"Year", {283, 120, 36, 20}, 4, 12, true, ""},
            {"RunTime", {395, 120, 32, 20}, 3, 12, true, ""},
            {"BlackWhite", {418, 303, 57, 18}, 0, 12, true, "B && W"},
            {"OtherFormatStr", {306, 383, 86, 20}, 12, 12, true, ""},
            {"SurroundSound", {497, 226, 122, 18}, 0, 12, true, "Surround Sound"},
            {"OtherMiscStr", {504, 306, 110, 20}, 15, 12, true, ""},
            {"laserFormat", {515, 381, 95, 20}, 0, 12, true, ""},
            {"TapeNum", {538, 41, 80, 20}, 10, 12, true, ""},
            {"ListPrice", {538, 110, 80, 20}, 12, 12, true, ""},
            {"Clear", {467, 424, 70, 26}, 0, 12, true, "C&lear"},
        };
        // The casts pick the extra check by the control's real type. A drop-down list and the
        // description match neither, so for them only geometry and font are compared.
        for (const Expected& e : controls) {
            QWidget* control = Control(e.name);
            QVERIFY2(control != nullptr, e.name);
            QCOMPARE(control->geometry(), e.geometry);
            QCOMPARE(control->font().family(), QString("Arial"));
            QCOMPARE(control->font().pixelSize(), e.fontHeight);
            QCOMPARE(control->font().bold(), e.bold);
            if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                QCOMPARE(edit->maxLength(), e.limit);
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                QCOMPARE(button->text(), QString(e.caption));
            }
        }
        QCOMPARE(Control<QPlainTextEdit>("Description")->lineWrapMode(),
                 QPlainTextEdit::WidgetWidth);

        // The empty form.
        for (const char* name : {"Year", "RunTime", "CounterStart", "CounterStop", "ListPrice"}) {
            // The number boxes start with 0 rather than empty. The field check refuses an empty
            // Year or ListPrice, so without the 0 an untouched form could not be saved.
            QCOMPARE(Edit(name)->text(), QString("0"));
        }
        for (const char* name :
             {"Title", "Star1", "Star4", "Producer", "ReleasedBy", "KeyWords", "OscarNom",
              "OscarAward", "TapeNum", "OtherFormatStr", "OtherMiscStr"}) {
            QCOMPARE(Edit(name)->text(), QString());
        }
        QCOMPARE(Control<QPlainTextEdit>("Description")->toPlainText(), QString());
        // One choice is marked in each of the four groups: sound, content, picture and format. No
        // option is ticked. Clear brings back this same state.
        QCOMPARE(Marked(), QStringList({"Stereo", "Movie", "Color", "VHS"}));

        // The lists: the empty entry first; pick lists sorted or in file order, fixed lists.
        auto items = [](const char* name) {
            QStringList texts;
            for (int i = 0; i < List(name)->count(); ++i) {
                texts << List(name)->itemText(i);
            }
            return texts;
        };
        // Sorted without regard to case; a sort by character code would put "action" after
        // "Drama".
        QCOMPARE(items("Category"), QStringList({"", "action", "Comedy", "Drama"}));
        // Ratings keep the order of RATING.LST, where a sort would have put G before PG.
        QCOMPARE(items("Rating"), QStringList({"", "PG", "G", "R"}));
        QCOMPARE(items("PersonalRate"), QStringList({"", "Excellent", "Good"}));
        QCOMPARE(items("RecSpeed"), QStringList({"", "SLP", "LP", "SP", "CLV", "CAV"}));
        QCOMPARE(items("laserFormat"),
                 QStringList({"", "Letter-boxed", "Matted", "Panned", "Scanned", "Wide-screen"}));
        for (const char* name : {"Category", "Rating", "PersonalRate", "RecSpeed", "laserFormat"}) {
            // Entry 0 is the empty one, so a new video has no category or rating until one is
            // picked. The lists are not editable, which is why a stored text they lack has to be
            // added as an entry when a video is loaded.
            QCOMPARE(List(name)->currentIndex(), 0);
            QVERIFY(!List(name)->isEditable());
        }
        // The focus starts in Title although Rating is the control created first, so it is set on
        // purpose and does not follow from the creation order.
        QCOMPARE(Focused(), QString("Title"));
        SaveScreenshot(w, "edit-a-title-add");

        // The size lock.
        w->resize(700, 520);
        // Both a larger and a smaller size are tried, so the lock has to hold in both directions.
        // The position passed to setGeometry is not checked, only the size.
        QCOMPARE(OuterWidthClientHeight(w), QSize(640, 460));
        w->setGeometry(10, 10, 300, 200);
        QCOMPARE(OuterWidthClientHeight(w), QSize(640, 460));
    }

    void updateWithNothingTypedStoresTheEmptyRecord() {
        OpenMain();
        // With no video stored there is nothing to edit or report on, so these commands start
        // disabled. Further down the same commands have to be enabled after the first save.
        QVERIFY(!windows_.main->Button(CmdEditButton)->isEnabled());
        QVERIFY(!windows_.main->MenuCommand(CmdReports)->isEnabled());
        QVERIFY(Open(CmdFileAdd) != nullptr);
        // Alt+U presses Update from any control; here it is sent to the box that has the focus
        // when the form opens.
        QTest::keyClick(Edit("Title"), Qt::Key_U, Qt::AltModifier);
        QVERIFY(InputWindow() == nullptr);

        const QStringList videos = Catalogue();
        QCOMPARE(videos.size(), 1);
        const QStringList fields = videos[0].split('|');
        const QString key = fields[0];
        QVERIFY(!key.isEmpty());
        // The list starts at Title, as the key differs from video to video. Year, RunTime and both
        // counters keep the 0 of their boxes, the marked choices are stored as Color, Stereo, VHS
        // and Movie, and the price box's "0" is stored as "0.00".
        QCOMPARE(fields.mid(1),
                 QStringList({"", "",      "",      "",       "",    "",     "", "", "0", "0",
                              "", "",      "Color", "Stereo", "VHS", "",     "", "", "0", "0",
                              "", "Movie", "",      "",       "",    "0.00", "", ""}));
        // The main window takes input again; the record commands come back; the grid shows it.
        QVERIFY(windows_.main->isEnabled());
        for (int id :
             {CmdEditButton, CmdCopyButton, CmdDeleteButton, CmdSearchButton, CmdReportsButton}) {
            QVERIFY(windows_.main->Button(id)->isEnabled());
        }
        for (int id : {CmdFileEdit, CmdFileCopy, CmdFileDelete, CmdReports}) {
            QVERIFY(windows_.main->MenuCommand(id)->isEnabled());
        }
        // The grid has to pick up the new row by itself, as the test asks for no refresh.
        QCOMPARE(windows_.main->Grid()->RowCount(), 1);

        // A second empty video gets another key.
        QVERIFY(Open(CmdAddButton) != nullptr);
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QCOMPARE(Catalogue().size(), 2);
        // Both titles are empty, so title order does not say which video comes first. The test
        // therefore asks only that the keys differ.
        QVERIFY(Catalogue()[0].split('|')[0] != Catalogue()[1].split('|')[0]);
    }

    void copyMakesASecondVideoAndLeavesTheFirst() {
        const std::string key = AddVideo(Casablanca);
        OpenMain();
        // Taken before the copy, so that the original can be compared with itself field by field
        // afterwards.
        const QStringList before = Catalogue();
        QWidget* w = Open(CmdCopyButton);
        QVERIFY(w != nullptr);
        QCOMPARE(Edit("Title")->text(), QString("Casablanca"));
        QCOMPARE(Edit("ListPrice")->text(), QString("19.95"));
        QCOMPARE(List("Category")->currentText(), QString("Drama"));
        QCOMPARE(List("PersonalRate")->currentText(), QString("Excellent"));
        QCOMPARE(List("RecSpeed")->currentText(), QString("SP"));
        // Miscellaneous is split back into options: "Noise Reduction, THX," ticks NoiseRed and
        // THX. Color, Stereo and the other defaults of a new form must not stay marked beside the
        // stored choices.
        QCOMPARE(Marked(), QStringList({"BlackWhite", "Movie", "Mono", "NoiseRed", "VHS", "THX"}));
        QCOMPARE(Control<QPlainTextEdit>("Description")->toPlainText(),
                 QString("Rick runs a cafe in wartime Casablanca; an old love walks in."));
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QVERIFY(InputWindow() == nullptr);

        const QStringList after = Catalogue();
        QCOMPARE(after.size(), 2);
        QVERIFY(after.contains(before[0]));
        // Original and copy share a title, so either may come first in title order. The copy is
        // whichever row is not the one seen before.
        const QString copy = after[0] == before[0] ? after[1] : after[0];
        QVERIFY(copy.split('|')[0] != QString::fromStdString(key));
        // All fields but the key have to match. This covers values with a form of their own, such
        // as the comma at the end of Miscellaneous and the price 19.95.
        QCOMPARE(copy.split('|').mid(1), before[0].split('|').mid(1));
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
    }

    void editRewritesTheSelectedVideo() {
        const std::string alien = AddVideo("Title=^Alien^,Year=^1979^,Format=^DVD^");
        const std::string casablanca = AddVideo(Casablanca);
        OpenMain();
        // A double click on the second row edits that video.
        CtlGrid* grid = windows_.main->Grid();
        // The column is found by its heading, so the test does not depend on where the grid places
        // Title. In title order Alien is row 0 and Casablanca row 1.
        const int titleColumn = static_cast<int>(grid->Headings().indexOf("Title"));
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(1, titleColumn).center());
        QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(1, titleColumn).center());
        // The double click issues the edit command itself, so the test only waits for the form and
        // does not go through Open.
        QWidget* w = WaitActive();
        QVERIFY(w != nullptr);
        QCOMPARE(Edit("Title")->text(), QString("Casablanca"));
        SaveScreenshot(w, "edit-a-title-edit");
        // The old title is selected first so that the typed text replaces it instead of being
        // added to it.
        Edit("Title")->selectAll();
        QTest::keyClicks(Edit("Title"), "Casablanca (Special Edition)");
        QTest::keyClick(Button("Update"), Qt::Key_Return);
        QVERIFY(InputWindow() == nullptr);
        // Only the title was typed over. The checks after it look at fields that the form takes
        // apart and puts together again, and at the other video, for changes nobody asked for.
        QCOMPARE(Stored(casablanca, "Title"), QString("Casablanca (Special Edition)"));
        QCOMPARE(Stored(casablanca, "Year"), QString("1942"));
        QCOMPARE(Stored(casablanca, "Miscellaneous"), QString("Noise Reduction, THX,"));
        QCOMPARE(Stored(casablanca, "OscarAward"), QString("Best Picture, Best Director"));
        QCOMPARE(Stored(alien, "Title"), QString("Alien"));
        QCOMPARE(Catalogue().size(), 2);
        // The new title still sorts after Alien, so the video stays in row 1.
        QCOMPARE(grid->CellText(1, titleColumn), QString("Casablanca (Special Edition)"));

        // From the menu: a stored Format of its own survives, marked as Other.
        grid->SelectRow(0);
        QVERIFY(Open(CmdFileEdit) != nullptr);
        // DVD is not one of the form's formats, so it goes to Other with its text in the box
        // beside it. Alien has no sound, picture or content, and those groups stay unmarked
        // instead of taking the defaults of a new video.
        QCOMPARE(Marked(), QStringList({"OtherFormat"}));
        QCOMPARE(Edit("OtherFormatStr")->text(), QString("DVD"));
        QTest::keyClick(Edit("Title"), Qt::Key_U, Qt::AltModifier);
        QCOMPARE(Stored(alien, "Format"), QString("DVD"));
    }

    void editInSearchModeRewritesTheVideoOfTheResult() {
        const std::string alien = AddVideo("Title=^Alien^,Year=^1979^");
        const std::string brazil = AddVideo("Title=^Brazil^,Year=^1985^");
        const std::string casablanca = AddVideo("Title=^Casablanca^,Year=^1942^");
        // The search leaves Brazil and Casablanca, so row numbers in the result and in the
        // catalogue differ: row 1 is Casablanca here but Brazil in the whole catalogue. A form
        // that used the row number on the catalogue would change the wrong video.
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Year=^1985^ .OR. Year=^1942^)"));
        OpenMain();
        CtlGrid* grid = windows_.main->Grid();
        QCOMPARE(grid->RowCount(), 2);
        grid->SelectRow(1);
        QVERIFY(Open(CmdEditButton) != nullptr);
        QCOMPARE(Edit("Title")->text(), QString("Casablanca"));
        QCOMPARE(Edit("Year")->text(), QString("1942"));
        // 1943 no longer meets the search condition. The row nevertheless stays in the result, as
        // the row count further down shows: saving updates the result row and does not run the
        // search again.
        Edit("Year")->setText("1943");
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QVERIFY(InputWindow() == nullptr);
        QCOMPARE(Stored(casablanca, "Year"), QString("1943"));
        QCOMPARE(Stored(casablanca, "Title"), QString("Casablanca"));
        QCOMPARE(Stored(alien, "Year"), QString("1979"));
        QCOMPARE(Stored(brazil, "Year"), QString("1985"));
        QCOMPARE(Catalogue().size(), 3);
        // The result shown keeps in step, and the grid shows the change at once.
        const VideoDatabaseState& v = VideoData();
        // A result row carries the key of its video in RDEXKey, which ties the two tables
        // together. The year has to change in both, because in search mode the grid shows the
        // result.
        QVERIFY(RbLocate(v.videoDb, v.searchTable, "RDEXKey=" + casablanca));
        QCOMPARE(RbGetText(v.videoDb, v.searchTable, "Year"), std::string("1943"));
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->CellText(1, 4), QString("1943"));
    }

    void aResultRowWhoseVideoIsGoneOpensNoForm() {
        AddVideo("Title=^Alien^");
        const std::string brazil = AddVideo("Title=^Brazil^");
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title~B*)"));
        const VideoDatabaseState& v = VideoData();
        // RbDeleteCurrent removes the current row, so the video has to be located first. The
        // deletion comes after the search, which leaves a result row pointing at a video that no
        // longer exists.
        QVERIFY(LocateVideoByKey(v.videoTable, brazil));
        QVERIFY(RbDeleteCurrent(v.videoDb, v.videoTable));
        OpenMain();
        QCOMPARE(windows_.main->Grid()->RowCount(), 1);
        const QStringList before = Catalogue();
        struct Case {
            int command;
            const char* text;
        };
        // One case comes from a button and one from the menu; the text has to name the command
        // that was refused.
        for (const Case& c :
             {Case{CmdEditButton,
                   "This video is no longer in the database, so it cannot be edited."},
              Case{CmdFileCopy,
                   "This video is no longer in the database, so it cannot be copied."}}) {
            // The recorded messages are emptied for each case, so that exactly one box can be
            // asked for below.
            windows_.fixture->messages.Clear();
            windows_.main->Grid()->SelectRow(0);
            windows_.main->Command(c.command);
            QVERIFY(InputWindow() == nullptr);
            // A refusal must leave the main window enabled. If it had been disabled for a form
            // that did not open, nothing would enable it again.
            QVERIFY(windows_.main->isEnabled());
            const auto boxes = windows_.fixture->messages.Boxes();
            QCOMPARE(boxes.size(), std::size_t{1});
            QCOMPARE(boxes[0].text, QString(c.text));
            QCOMPARE(boxes[0].caption, QString("Error"));
            QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
            // The beep is the first event recorded, so it sounds before the box is shown.
            QVERIFY(windows_.fixture->messages.Events()[0].isBeep);
        }
        // A refused edit or copy stores nothing: the video is neither brought back nor added a
        // second time.
        QCOMPARE(Catalogue(), before);
    }

    void fieldChecksKeepTheFocusInTheirBox() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        // One attempt to leave a box: the text put in it, the message expected and the text the
        // box shows afterwards.
        struct Case {
            const char* box;
            const char* typed;
            const char* message; // nullptr: accepted
            const char* shown;   // the box's text afterwards
        };
        const char* const year = "Non numeric characters in the Year.  Please correct.";
        const char* const minutes = "Non numeric characters in the minutes.  Please correct.";
        const char* const price = "Invalid List Price Entered.  Please Correct.";
        // The cases run one after another on the same form. The last text given to Year and to
        // RunTime is a good one, so moving on to the next box raises no message of its own.
        // Accepted prices are rewritten with two decimals, 12.5 as 12.50 and 1E3 as 1000.00, but a
        // plain 0 stays as it is. A minus sign and a thousands comma are refused.
        const Case cases[] = {
            {"Year", "", year, ""},
            {"Year", "19a2", year, "19a2"},
            {"Year", "1942", nullptr, "1942"},
            {"RunTime", "1h", minutes, "1h"},
            {"RunTime", "95", nullptr, "95"},
            {"ListPrice", "12.5", nullptr, "12.50"},
            {"ListPrice", "0", nullptr, "0"},
            {"ListPrice", "1E3", nullptr, "1000.00"},
            {"ListPrice", "-3", price, "-3"},
            {"ListPrice", "1,000", price, "1,000"},
            {"ListPrice", "", price, ""},
        };
        for (const Case& c : cases) {
            windows_.fixture->messages.Clear();
            QLineEdit* box = Edit(c.box);
            box->setFocus();
            QCOMPARE(Focused(), QString(c.box));
            // setText replaces the whole text at once and is not held back by what earlier cases
            // left in the box.
            box->setText(c.typed);
            QTest::keyClick(box, Qt::Key_Tab);
            // Leaving a box only posts its check, so the event loop has to run before the message
            // and the returned focus can be seen.
            QCoreApplication::processEvents();
            QCOMPARE(box->text(), QString(c.shown));
            const auto boxes = windows_.fixture->messages.Boxes();
            // An accepted text raises no box and lets the focus go on to the next control.
            if (c.message == nullptr) {
                QVERIFY2(boxes.empty(), c.typed);
                QVERIFY(Focused() != QString(c.box));
                continue;
            }
            QCOMPARE(boxes.size(), std::size_t{1});
            QCOMPARE(boxes[0].text, QString(c.message));
            QCOMPARE(boxes[0].caption, QString("Error"));
            QCOMPARE(boxes[0].icon, MsgIcon::Exclamation);
            QCOMPARE(boxes[0].owner, InputWindow());
            QCOMPARE(windows_.fixture->messages.Events()[0].sound, BeepSound::Exclamation);
            QCOMPARE(Focused(), QString(c.box));
            // After a refusal the focus is back and the whole text is selected, so the next typing
            // replaces it. For an empty text both sides are empty.
            QCOMPARE(box->selectedText(), QString(c.typed));
        }
        // A click elsewhere is a move too.
        windows_.fixture->messages.Clear();
        Edit("Year")->setFocus();
        Edit("Year")->setText("x");
        QTest::mouseClick(Edit("Title"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(windows_.fixture->messages.Boxes().size(), std::size_t{1});
        QCOMPARE(Focused(), QString("Year"));

        // Update with a bad price still in its box (Alt+U from the box) saves nothing.
        Edit("Year")->setText("1999");
        // The year was made good just before, so the price is the only thing Update can object to.
        Edit("ListPrice")->setFocus();
        Edit("ListPrice")->setText("abc");
        windows_.fixture->messages.Clear();
        // The focus does not leave the price box on Alt+U, so no check on leaving takes place.
        // Only a check made by Update itself can find "abc".
        QTest::keyClick(Edit("ListPrice"), Qt::Key_U, Qt::AltModifier);
        QVERIFY(InputWindow() != nullptr);
        QCOMPARE(windows_.fixture->messages.Boxes().size(), std::size_t{1});
        QCOMPARE(windows_.fixture->messages.Boxes()[0].text, QString(price));
        QCOMPARE(Focused(), QString("ListPrice"));
        QVERIFY(Catalogue().isEmpty());
        // Typed as an exponent and saved at once, the amount is stored as the box shows it.
        Edit("ListPrice")->setText("2.5E1");
        // Again the box is not left before saving, so Update has to bring the amount into its
        // final form itself: 2.5E1 becomes 25.00.
        QTest::keyClick(Edit("ListPrice"), Qt::Key_U, Qt::AltModifier);
        QVERIFY(InputWindow() == nullptr);
        QCOMPARE(Catalogue().size(), 1);
        QCOMPARE(Catalogue()[0].split('|')[26], QString("25.00"));
    }

    void tabFollowsTheWindowsOwnSequence() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        // Title and Star1 are given text because a selection in an empty box could not be told
        // from no selection.
        Edit("Title")->setText("Vertigo");
        Edit("Star1")->setText("Bogart");
        // The form has 49 controls but only 40 stops. Each group counts once, at its marked
        // choice, which leaves out 8, and OtherFormatStr is left out while Other is not marked.
        // OtherMiscStr is a stop even though OtherMisc is not ticked.
        const QStringList sequence = {
            "Title",         "Star1",        "Star2",        "Star3",         "Star4",
            "Producer",      "Director",     "ReleasedBy",   "Year",          "RunTime",
            "TapeNum",       "CounterStart", "CounterStop",  "ListPrice",     "Category",
            "Add",           "Rating",       "PersonalRate", "KeyWords",      "Description",
            "OscarNom",      "SelOscarNom",  "OscarAward",   "SelOscarAward", "Movie",
            "VHS",           "Stereo",       "Color",        "RecSpeed",      "NoiseRed",
            "SurroundSound", "CloseCaption", "THX",          "OtherMisc",     "OtherMiscStr",
            "laserFormat",   "Update",       "Cancel",       "Clear",         "Help"};
        QStringList visited;
        for (int i = 0; i < sequence.size(); ++i) {
            // The name is noted before the key press, so the list begins with Title, and the last
            // press goes from Help round to Title again.
            visited << Focused();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, sequence);
        QCOMPARE(Focused(), QString("Title"));
        QVERIFY(!Edit("Title")->hasSelectedText()); // reached from Help
        QStringList back;
        for (int i = 0; i < sequence.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            // Here the key comes first and the name is put in front, so the names gathered
            // backwards from Help to Title read in forward order and can be compared with the same
            // sequence.
            back.prepend(Focused());
        }
        QCOMPARE(back, sequence);
        // Moving into a box selects its text.
        Edit("Title")->setFocus();
        QTest::keyClick(Edit("Title"), Qt::Key_Tab);
        QCOMPARE(Edit("Star1")->selectedText(), QString("Bogart"));

        // With Beta marked the Format group is entered at Beta; with Other, its box follows.
        QTest::mouseClick(Button("Beta"), Qt::LeftButton);
        // SelOscarAward is the stop just before the content group, so three Tabs pass through
        // content, format and sound.
        Button("SelOscarAward")->setFocus();
        QStringList groups;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            groups << Focused();
        }
        // A group is entered at its marked choice and not at its first button.
        QCOMPARE(groups, QStringList({"Movie", "Beta", "Stereo"}));
        QTest::mouseClick(Button("OtherFormat"), Qt::LeftButton);
        Edit("OtherFormatStr")->setText("DVD");
        Button("OtherFormat")->setFocus();
        QTest::keyClick(Button("OtherFormat"), Qt::Key_Tab);
        QCOMPARE(Focused(), QString("OtherFormatStr"));
        // Entering the box with Tab selects its text, as with the other one-line boxes.
        QCOMPARE(Edit("OtherFormatStr")->selectedText(), QString("DVD"));
        QTest::keyClick(Edit("OtherFormatStr"), Qt::Key_Tab);
        QCOMPARE(Focused(), QString("Stereo"));
        // Going backwards has to take the same stops: from the sound group first to the box of
        // Other and only then to Other itself.
        QTest::keyClick(Button("Stereo"), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QString("OtherFormatStr"));
        QTest::keyClick(Edit("OtherFormatStr"), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QString("OtherFormat"));
    }

    // Content is a text the form has no choice for and Picture is not given, so those two groups
    // open with nothing marked. Tab has no marked choice to stop at there and goes straight to the
    // next group that has one, in both directions.
    void aGroupWithNothingMarkedIsPassedOver() {
        AddVideo("Title=^Koyaanisqatsi^,Content=^Documentary^,Sound=^Stereo^,Format=^VHS^");
        OpenMain();
        QVERIFY(Open(CmdEditButton) != nullptr);
        QCOMPARE(Marked(), QStringList({"Stereo", "VHS"}));
        Button("SelOscarAward")->setFocus();
        QTest::keyClick(Button("SelOscarAward"), Qt::Key_Tab);
        QCOMPARE(Focused(), QString("VHS"));
        QTest::keyClick(Button("VHS"), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QString("SelOscarAward"));
        // Saved, the unknown content is lost, as the form keeps only its own choices; no choice
        // comes out of nowhere.
        QTest::keyClick(Button("SelOscarAward"), Qt::Key_U, Qt::AltModifier);
        // Field 22 is Content. Unlike Format, this group has no Other box that could hold
        // "Documentary", so the field is saved empty and not as Movie.
        QCOMPARE(Catalogue()[0].split('|')[22], QString());
    }

    void choicesOptionsEnterUpAndDown() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        // Marks change only as the window sets them.
        QTest::mouseClick(Button("LaserDisc"), Qt::LeftButton);
        QVERIFY(Button("LaserDisc")->isChecked());
        // LaserDisc has to clear the mark of every other choice in the format group.
        for (const char* name : {"VHS", "Beta", "OtherFormat"}) {
            QVERIFY(!Button(name)->isChecked());
        }
        // A second click on a marked choice leaves it marked, while the same on an option, as with
        // NoiseRed below, takes the mark away.
        QTest::mouseClick(Button("LaserDisc"), Qt::LeftButton);
        QVERIFY(Button("LaserDisc")->isChecked());
        QTest::mouseClick(Button("NoiseRed"), Qt::LeftButton);
        QVERIFY(Button("NoiseRed")->isChecked());
        QTest::mouseClick(Button("NoiseRed"), Qt::LeftButton);
        QVERIFY(!Button("NoiseRed")->isChecked());

        // Up and Down go round a group without changing the marks; Enter marks.
        Button("Movie")->setFocus();
        QStringList moves;
        // Movie, Television and HomeVideo form a ring: three times Down comes back to Movie, and
        // Up from there gives HomeVideo.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            moves << Focused();
        }
        QCOMPARE(moves, QStringList({"Television", "HomeVideo", "Movie", "HomeVideo"}));
        // Moving through the group left the mark where it was. The focus and the mark are
        // therefore separate, and Enter is what joins them.
        QVERIFY(Button("Movie")->isChecked());
        QTest::keyClick(Button("HomeVideo"), Qt::Key_Return);
        QVERIFY(Button("HomeVideo")->isChecked());
        QVERIFY(!Button("Movie")->isChecked());
        // Space on a choice already marked does not unmark it.
        QTest::keyClick(Button("HomeVideo"), Qt::Key_Space);
        QVERIFY(Button("HomeVideo")->isChecked());

        // On options and push buttons Up and Down do nothing; Enter presses.
        Button("THX")->setFocus();
        QTest::keyClick(Button("THX"), Qt::Key_Down);
        QCOMPARE(Focused(), QString("THX"));
        // This is Enter on the number pad; the Clear button below gets the main Enter key. Both
        // have to press.
        QTest::keyClick(Button("THX"), Qt::Key_Enter);
        QVERIFY(Button("THX")->isChecked());
        Button("Clear")->setFocus();
        QTest::keyClick(Button("Clear"), Qt::Key_Up);
        QCOMPARE(Focused(), QString("Clear"));
        QTest::keyClick(Button("Clear"), Qt::Key_Return);
        // Clear undoes LaserDisc, HomeVideo and THX, marked earlier in this test, and puts back
        // the choices of a new video.
        QCOMPARE(Marked(), QStringList({"Stereo", "Movie", "Color", "VHS"}));

        // Left and Right move nothing from a choice, an option or a push button.
        for (const char* name : {"Movie", "Mono", "NoiseRed", "Update"}) {
            // Mono is not marked at this point, so a choice has to ignore Left and Right whether
            // it is marked or not.
            Button(name)->setFocus();
            for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
                QTest::keyClick(Button(name), key);
                QCOMPARE(Focused(), QString(name));
            }
        }

        // In a drop-down list Down moves the selection.
        List("Rating")->setFocus();
        // The list stands on its empty entry, so Down picks PG, the first line of RATING.LST. The
        // arrow changes the value here and does not move the focus.
        QTest::keyClick(List("Rating"), Qt::Key_Down);
        QCOMPARE(List("Rating")->currentText(), QString("PG"));
        QCOMPARE(Focused(), QString("Rating"));
    }

    void miscellaneousThroughTheWindow() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        QTest::keyClicks(Edit("Title"), "Top Gun");
        QTest::mouseClick(Button("SurroundSound"), Qt::LeftButton);
        QTest::mouseClick(Button("OtherMisc"), Qt::LeftButton);
        QTest::keyClicks(Edit("OtherMiscStr"), "Dolby");
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        // Options are written with a comma after each and the free text comes last without one,
        // giving "Surround Sound, Dolby".
        QCOMPARE(Catalogue()[0].split('|')[23], QString("Surround Sound, Dolby"));

        QVERIFY(Open(CmdEditButton) != nullptr);
        // Reading goes the other way: a known name ticks its option, and "Dolby", which is no
        // option, ticks OtherMisc and goes to its box.
        QCOMPARE(Marked(),
                 QStringList({"Stereo", "Movie", "Color", "SurroundSound", "OtherMisc", "VHS"}));
        QCOMPARE(Edit("OtherMiscStr")->text(), QString("Dolby"));
        QTest::mouseClick(Button("SurroundSound"), Qt::LeftButton);
        QTest::mouseClick(Button("OtherMisc"), Qt::LeftButton);
        QTest::mouseClick(Button("NoiseRed"), Qt::LeftButton);
        QTest::mouseClick(Button("THX"), Qt::LeftButton);
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        // With OtherMisc unticked its text is dropped. Only options remain, so the stored value
        // ends with the comma of the last one.
        QCOMPARE(Catalogue()[0].split('|')[23], QString("Noise Reduction, THX,"));

        QVERIFY(Open(CmdEditButton) != nullptr);
        QCOMPARE(Marked(), QStringList({"Stereo", "Movie", "Color", "NoiseRed", "VHS", "THX"}));
        QCOMPARE(Edit("OtherMiscStr")->text(), QString());
        QTest::mouseClick(Button("Cancel"), Qt::LeftButton);
    }

    // A stored text a list does not offer is shown as an entry of this form's list only, so
    // the video keeps it; a text differing in case from an entry is kept as it is.
    void listsKeepStoredTextsTheyDoNotOffer_data() {
        // "field" names the database column and "list" the control. They differ only for the laser
        // format, LaserFormat in the table and laserFormat in the form.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("stored");
        QTest::newRow("category") << "Category"
                                  << "Category"
                                  << "Romantic Comedy";
        QTest::newRow("category in other case") << "Category"
                                                << "Category"
                                                << "comedy";
        QTest::newRow("rating") << "Rating"
                                << "Rating"
                                << "NC-17";
        QTest::newRow("rating in other case") << "Rating"
                                              << "Rating"
                                              << "pg";
        QTest::newRow("personal rating") << "PersonalRate"
                                         << "PersonalRate"
                                         << "Superb";
        QTest::newRow("speed") << "RecSpeed"
                               << "RecSpeed"
                               << "XP";
        QTest::newRow("laser format") << "LaserFormat"
                                      << "laserFormat"
                                      << "Open Matte";
        // A counter-check: a text the list does offer has to be selected and saved just like the
        // texts it lacks.
        QTest::newRow("laser format offered") << "LaserFormat"
                                              << "laserFormat"
                                              << "Matted";
    }
    void listsKeepStoredTextsTheyDoNotOffer() {
        QFETCH(QString, field);
        QFETCH(QString, list);
        QFETCH(QString, stored);
        const std::string lists[] = {"CATEGORY.LST", "RATING.LST", "PERSRATE.LST", "OSCAR.LST"};
        // The bytes of the pick list files are kept so that the test can show, after the save,
        // that the added entry stayed in the form and was not written to a file.
        std::vector<std::string> before;
        for (const std::string& file : lists) {
            before.push_back(FileBytes(ProgramFile(file)));
        }
        const std::string key =
            AddVideo("Title=^Shane^," + field.toStdString() + "=^" + stored.toStdString() + "^");
        OpenMain();
        QVERIFY(Open(CmdEditButton) != nullptr);
        QComboBox* box = List(list.toUtf8().constData());
        QCOMPARE(box->currentText(), stored);
        // findText gives the first entry that matches exactly, case included. For "comedy" it
        // therefore has to be an entry of its own and not "Comedy" from the file.
        QCOMPARE(box->findText(stored, Qt::MatchFixedString | Qt::MatchCaseSensitive),
                 box->currentIndex());
        Edit("Title")->selectAll();
        // The title is changed so that the save can be seen to have happened; without that, an
        // unchanged field would prove little.
        QTest::keyClicks(Edit("Title"), "Shane (1953)");
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QCOMPARE(Stored(key, "Title"), QString("Shane (1953)"));
        QCOMPARE(Stored(key, field.toUtf8().constData()), stored);
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            QCOMPARE(FileBytes(ProgramFile(lists[i])), before[i]);
        }

        // Another entry picked is what is stored.
        QVERIFY(Open(CmdEditButton) != nullptr);
        // The first form is closed, so its list is gone and the pointer has to be fetched from the
        // new one.
        box = List(list.toUtf8().constData());
        QCOMPARE(box->currentText(), stored);
        // Entry 0 is the empty text, so the save has to clear the field: the added entry counts
        // only while it is selected.
        box->setCurrentIndex(0);
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QCOMPARE(Stored(key, field.toUtf8().constData()), QString());
    }

    // Update checks the year, the play time and the list price itself, however it is reached and
    // wherever the focus is: Alt+U in the box, Alt+U from another box, and a click on Update
    // straight after typing (press and release with nothing in between, as a touchpad tap).
    void updateChecksTheFieldsWhateverHasTheFocus_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("press");
        const char* const year = "Non numeric characters in the Year.  Please correct.";
        const char* const minutes = "Non numeric characters in the minutes.  Please correct.";
        const char* const price = "Invalid List Price Entered.  Please Correct.";
        // Three boxes times three ways of pressing Update give nine rows. The press text is both
        // part of the row's name and the value the test branches on.
        for (const char* press : {"alt+u in the box", "alt+u from the title", "quick click"}) {
            QTest::addRow("year, %s", press) << "Year" << year << press;
            QTest::addRow("play time, %s", press) << "RunTime" << minutes << press;
            QTest::addRow("list price, %s", press) << "ListPrice" << price << press;
        }
    }
    void updateChecksTheFieldsWhateverHasTheFocus() {
        QFETCH(QString, box);
        QFETCH(QString, message);
        QFETCH(QString, press);
        OpenMain();
        QWidget* w = Open(CmdAddButton);
        QVERIFY(w != nullptr);
        QLineEdit* edit = Edit(box.toUtf8().constData());
        // Presses Update in the way this row asks for. It is used twice, for the refused and for
        // the corrected text, so both go the same way.
        auto update = [&] {
            if (press == "quick click") {
                QTest::mouseClick(Button("Update"), Qt::LeftButton);
            } else if (press == "alt+u in the box") {
                QTest::keyClick(edit, Qt::Key_U, Qt::AltModifier);
            } else {
                QTest::keyClick(Edit("Title"), Qt::Key_U, Qt::AltModifier);
            }
        };
        edit->setFocus();
        edit->selectAll();
        // "9y5" is bad for all three boxes, and its 3 characters fit even the play time box, whose
        // limit is 3.
        QTest::keyClicks(edit, "9y5");
        // Moving the focus to Title leaves the bad box before Update is pressed. The messages are
        // emptied afterwards, so that those counted below come from the press and from the check
        // still posted.
        if (press == "alt+u from the title") {
            Edit("Title")->setFocus();
            windows_.fixture->messages.Clear();
        }
        update();
        // The check that leaving the box posted finds the focus back in it and asks nothing more.
        QCoreApplication::processEvents();
        // Two checks can meet here, the one made by Update and the one posted on leaving the box.
        // One box in all shows that the user is not told twice.
        QCOMPARE(windows_.fixture->messages.Boxes().size(), std::size_t{1});
        ExpectWarning(windows_.fixture->messages, w, message, "Error");
        QCOMPARE(Focused(), box);
        QCOMPARE(edit->selectedText(), QString("9y5"));
        QVERIFY(InputWindow() != nullptr);
        QVERIFY(Catalogue().isEmpty());

        // Corrected, the same press saves.
        edit->selectAll();
        // "95" is valid as a year, as minutes and as a price, so one text serves every row.
        QTest::keyClicks(edit, "95");
        windows_.fixture->messages.Clear();
        update();
        QCoreApplication::processEvents();
        QVERIFY(windows_.fixture->messages.Boxes().empty());
        QVERIFY(InputWindow() == nullptr);
        // A successful Update destroys or closes the form that edit pointed into, so from here on
        // only the catalogue is read.
        QCOMPARE(Catalogue().size(), 1);
    }

    // One-line boxes take no line breaks or tabs: pasted, each becomes one blank.
    void oneLineBoxesTurnPastedLineBreaksIntoBlanks() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        QApplication::clipboard()->setText("Line one\r\nLine two\tend\n");
        // The clipboard is set once and pasted with Ctrl+V into each box. Calling setText would
        // not go through the paste handling.
        for (const char* name : {"Title", "Star1", "KeyWords"}) {
            QLineEdit* edit = Edit(name);
            edit->setFocus();
            edit->clear();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            // The pair \r\n counts as one break and becomes one blank, as do the tab and the final
            // \n, which is why the text ends with a blank.
            QCOMPARE(edit->text(), QString("Line one Line two end "));
        }
        QTest::keyClick(Edit("KeyWords"), Qt::Key_U, Qt::AltModifier);
        // The blank at the end is removed on saving, not on pasting.
        QCOMPARE(Catalogue()[0].split('|')[1], QString("Line one Line two end"));
    }

    // Saving trims blanks at both ends and drops carets anywhere in a text: "Rick^s" is stored as
    // "Ricks". A description of three blanks is stored as empty.
    void blanksAndCaretsAreRemoved() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        QTest::keyClicks(Edit("Title"), "  Casablanca  ");
        QTest::keyClicks(Edit("Star1"), "Rick^s");
        QTest::keyClicks(Control<QPlainTextEdit>("Description"), "   ");
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        const QStringList fields = Catalogue()[0].split('|');
        QCOMPARE(fields[1], QString("Casablanca"));
        QCOMPARE(fields[2], QString("Ricks"));
        QCOMPARE(fields[21], QString());
    }

    // A text that begins with U+FEFF is shown with it and saved again unchanged.
    void aLeadingByteOrderMarkIsKept() {
        // These three bytes are U+FEFF in UTF-8. Text decoders often take it for a byte order mark
        // and drop it, so both loading and saving have to keep it as a character. Star1 starts
        // with two, so dropping just one would show as well.
        const std::string mark = "\xEF\xBB\xBF";
        const std::string key =
            AddVideo("Title=^" + mark + "Casablanca^,Description=^" + mark +
                     "Of all the gin joints^,Star1=^" + mark + mark + "Bogart^");
        OpenMain();
        QVERIFY(Open(CmdEditButton) != nullptr);
        QCOMPARE(Edit("Title")->text(), QChar(0xFEFF) + QString("Casablanca"));
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QVERIFY(InputWindow() == nullptr);
        QVERIFY(LocateVideoByKey(VideoData().videoTable, key));
        const RbDb db = VideoData().videoDb;
        // The stored texts are compared as bytes and without ToQString, so that no conversion in
        // the test can hide a lost mark.
        QCOMPARE(RbGetText(db, VideoData().videoTable, "Title"), mark + "Casablanca");
        QCOMPARE(RbGetText(db, VideoData().videoTable, "Description"),
                 mark + "Of all the gin joints");
        QCOMPARE(RbGetText(db, VideoData().videoTable, "Star1"), mark + mark + "Bogart");
    }

    void storedTextsLongerThanTheLimitsAreKept() {
        // 200 characters against a limit of 60 for Title, and 150 against 110 for Description.
        // QLineEdit cuts a text that is set beyond its maximum length, so the form has to load
        // long texts in a way that avoids this, or an edit of another field would shorten them.
        const QString title(200, 'T');
        const QString summary(150, 's');
        const std::string key = AddVideo("Title=^" + title.toStdString() + "^,Description=^" +
                                         summary.toStdString() + "^");
        OpenMain();
        QVERIFY(Open(CmdEditButton) != nullptr);
        QCOMPARE(Edit("Title")->text(), title);
        QCOMPARE(Control<QPlainTextEdit>("Description")->toPlainText(), summary);
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        QCOMPARE(Stored(key, "Title"), title);
        QCOMPARE(Stored(key, "Description"), summary);

        // Typing stops at the limit.
        QVERIFY(Open(CmdAddButton) != nullptr);
        // Of 120 characters typed, the last 10 are refused. The limit thus applies to typing and
        // not to what was stored before.
        QTest::keyClicks(Control<QPlainTextEdit>("Description"), QString(120, 'x'));
        QCOMPARE(Control<QPlainTextEdit>("Description")->toPlainText(), QString(110, 'x'));
        QTest::keyClicks(Edit("Year"), "123456");
        // The box already holds "0", so only 1, 2 and 3 fit into its 4 characters.
        QCOMPARE(Edit("Year")->text(), QString("0123"));
        QTest::mouseClick(Button("Cancel"), Qt::LeftButton);
    }

    void buttonsAndAltKeys() {
        OpenMain();
        QWidget* w = Open(CmdAddButton);
        QVERIFY(w != nullptr);
        // The main window takes no input while the input window is open.
        QVERIFY(!windows_.main->isEnabled());
        // Both a click on a main window button and an Alt key sent to the grid are tried, and
        // neither may open a second form.
        QTest::mouseClick(windows_.main->Button(CmdAddButton), Qt::LeftButton);
        QTest::keyClick(windows_.main->Grid(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(InputWindows(), 1);

        // Alt+L empties the form, from any control.
        QTest::keyClicks(Edit("Title"), "Vertigo");
        QTest::mouseClick(Button("Beta"), Qt::LeftButton);
        QTest::keyClick(Edit("Title"), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(Edit("Title")->text(), QString());
        // Clear restores the marked choices as well as the texts: Beta gives way to VHS.
        QCOMPARE(Marked(), QStringList({"Stereo", "Movie", "Color", "VHS"}));

        // Help: Alt+H, and Enter on the focused button.
        QTest::keyClick(Button("Beta"), Qt::Key_H, Qt::AltModifier);
        // The first request came from Alt+H on a choice, the second comes from Enter on the
        // button, so two requests are expected and both have to be alike.
        Button("Help")->setFocus();
        QTest::keyClick(Button("Help"), Qt::Key_Return);
        QCOMPARE(windows_.fixture->help.Requests().size(), std::size_t{2});
        for (const auto& request : windows_.fixture->help.Requests()) {
            QCOMPARE(request.command, int(CaHelpKey));
            // The keyword has to match an anchor in the help file, which theHelpFileHasTheTopic
            // checks.
            QCOMPARE(request.keyword, std::string("Video Input Window"));
            QCOMPARE(request.helpFile, ProgramFile("Reel2.Hlp"));
        }
        QVERIFY(fs::exists(ProgramFile("Reel2.Hlp")));

        // Alt+C closes without saving; the main window takes input again.
        QTest::keyClicks(Edit("Title"), "Vertigo");
        QTest::keyClick(Edit("Title"), Qt::Key_C, Qt::AltModifier);
        QVERIFY(InputWindow() == nullptr);
        QVERIFY(windows_.main->isEnabled());
        QVERIFY(Catalogue().isEmpty());
        // Cancel drops the typed title without asking.
        QVERIFY(windows_.fixture->messages.Boxes().empty());

        // The system close command does the same.
        w = Open(CmdAddButton);
        QVERIFY(w != nullptr);
        QTest::keyClicks(Edit("Title"), "Vertigo");
        // Closing by the title bar does not pass through the Cancel button, so enabling the main
        // window again has to be tied to the closing itself.
        w->close();
        QVERIFY(windows_.main->isEnabled());
        QVERIFY(Catalogue().isEmpty());
    }

    // Alt with a letter the window does not bind types nothing into a one-line box or the
    // description, with Shift or without; the window's own letters still press their buttons.
    void altLettersTypeNothing() {
        OpenMain();
        QVERIFY(Open(CmdAddButton) != nullptr);
        auto* description = Control<QPlainTextEdit>("Description");
        QTest::keyClicks(Edit("Title"), "Vertigo");
        QTest::keyClicks(description, "Heights");
        // A key press with Alt can still carry its letter as text, and a Qt text box would insert
        // it. Both states of Shift are tried because the letter then arrives in another case.
        for (const Qt::KeyboardModifiers alt :
             {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
            for (const Qt::Key letter : {Qt::Key_N, Qt::Key_T, Qt::Key_Z}) {
                QTest::keyClick(Edit("Title"), letter, alt);
                QTest::keyClick(description, letter, alt);
            }
        }
        QCOMPARE(Edit("Title")->text(), QString("Vertigo"));
        QCOMPARE(description->toPlainText(), QString("Heights"));
        // Shift does not take the binding away: Alt+Shift+L still empties the whole form, title
        // and description alike.
        QTest::keyClick(description, Qt::Key_L, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(Edit("Title")->text(), QString());
        QCOMPARE(description->toPlainText(), QString());
    }

    void theOscarPickerAndTheListMaintenanceOpenFromTheForm() {
        OpenMain();
        QWidget* w = Open(CmdAddButton);
        QVERIFY(w != nullptr);
        QTest::mouseClick(Button("SelOscarNom"), Qt::LeftButton);
        QWidget* picker = FindWindow("GetOscars");
        QVERIFY(picker != nullptr);
        QCOMPARE(picker->windowTitle(), QString("Oscar Nominations"));
        // The form is disabled while the picker is open, just as the main window is while the form
        // is open.
        QVERIFY(!w->isEnabled());
        auto* oscars = picker->findChild<QListWidget*>("GetOscars_OscarBox");
        // The three entries are the three lines of OSCAR.LST.
        QCOMPARE(oscars->count(), 3);
        oscars->item(2)->setSelected(true);
        oscars->item(0)->setSelected(true);
        QTest::mouseClick(picker->findChild<QPushButton*>("GetOscars_OK"), Qt::LeftButton);
        QVERIFY(w->isEnabled());
        QCOMPARE(Edit("OscarNom")->text(), QString("Best Actor, Best Picture"));
        // The picker fills only the box of the button that opened it; the awards stay empty.
        QCOMPARE(Edit("OscarAward")->text(), QString());

        // Add/Modify: the lists come back with the new entries and the choices made before.
        List("Category")->setCurrentText("Comedy");
        List("Rating")->setCurrentText("G");
        List("PersonalRate")->setCurrentText("Good");
        QTest::keyClick(Edit("Title"), Qt::Key_A, Qt::AltModifier);
        QWidget* lists = FindWindow("MaintainLists");
        QVERIFY(lists != nullptr);
        QVERIFY(!w->isEnabled());
        // The new category is typed into the MaintainLists_Catalog box and added with the button
        // named MaintainLists_AddCountry.
        QTest::keyClicks(lists->findChild<QLineEdit*>("MaintainLists_Catalog"), "Western");
        QTest::mouseClick(lists->findChild<QPushButton*>("MaintainLists_AddCountry"),
                          Qt::LeftButton);
        QTest::mouseClick(lists->findChild<QPushButton*>("MaintainLists_Ok"), Qt::LeftButton);
        QVERIFY(w->isEnabled());
        QStringList categories;
        for (int i = 0; i < List("Category")->count(); ++i) {
            categories << List("Category")->itemText(i);
        }
        // The list is filled again when the second window closes, and Western is sorted in among
        // the others.
        QCOMPARE(categories, QStringList({"", "action", "Comedy", "Drama", "Western"}));
        // The choices made before have to survive the refilling. They were not saved yet, so the
        // form's lists are the only place they exist.
        QCOMPARE(List("Category")->currentText(), QString("Comedy"));
        QCOMPARE(List("Rating")->currentText(), QString("G"));
        QCOMPARE(List("PersonalRate")->currentText(), QString("Good"));
        QTest::mouseClick(Button("Update"), Qt::LeftButton);
        const QStringList fields = Catalogue()[0].split('|');
        QCOMPARE(fields[12], QString("Comedy"));
        QCOMPARE(fields[27], QString("Best Actor, Best Picture"));
    }

    void aWindowOrControlThatCannotBeCreatedEndsTheProgram() {
        OpenMain();
        // The window itself, the first control created, one in the middle and the last one. The
        // later the failure, the more of the form already exists and has to be taken down again.
        for (const char* name :
             {"EditATitle", "EditATitle_Rating", "EditATitle_Title", "EditATitle_Clear"}) {
            windows_.fixture->messages.Clear();
            windows_.fixture->exitCodes.clear();
            InjectCreationFailure(name);
            windows_.main->Command(CmdAddButton);
            // The injected failure is cleared straight after the command, before anything else
            // creates a window, so that it does not reach into the next round or test.
            ClearCreationFailures();
            QVERIFY(InputWindow() == nullptr);
            QVERIFY(windows_.main->isEnabled());
            const auto boxes = windows_.fixture->messages.Boxes();
            QCOMPARE(boxes.size(), std::size_t{1});
            // The window and its controls have different wordings; a control is named with its
            // full name including the prefix.
            const QString expected = QString(name) == "EditATitle"
                                         ? "Could not create window \"EditATitle\""
                                         : QString("Error creating window \"%1\"").arg(name);
            QCOMPARE(boxes[0].text, expected);
            QCOMPARE(boxes[0].caption, QString("System Error"));
            // The fixture records the exit code instead of ending the process, which lets the loop
            // go on. Exactly one exit with code 0 is expected each time.
            QCOMPARE(windows_.fixture->exitCodes, std::vector<int>({0}));
        }
    }

    void theHelpFileHasTheTopic() {
        // The help button passes only a keyword, so the file has to hold an anchor of exactly that
        // name. A link to the same anchor is looked for too, so that the topic can be reached from
        // inside the help.
        const std::string help = FileBytes(ProgramFile("Reel2.Hlp"));
        QVERIFY(help.find("<a name=\"Video Input Window\"></a>") != std::string::npos);
        QVERIFY(help.find("href=\"#Video Input Window\"") != std::string::npos);
    }

private:
    // Shows the main window with InstallEditATitle passed along, which ties the form to its
    // commands. A failing QVERIFY returns only from this helper; the calling test goes on and
    // meets the failure in its next steps.
    void OpenMain() { QVERIFY(windows_.ShowMain(InstallEditATitle)); }

    // Sends a main window command and waits for the form. Null means that no form became active,
    // so the tests check the result before they use any control.
    QWidget* Open(int command) {
        windows_.main->Command(command);
        return WaitActive();
    }

    // The input window once it is the active window.
    static QWidget* WaitActive() {
        QWidget* w = InputWindow();
        return WaitUntilActive(w) ? w : nullptr;
    }

    // One test object serves all tests, so this member outlives each of them. init and cleanup
    // give it a new directory and program each time.
    WindowsFixture windows_;
};

QTEST_MAIN(EditATitleTest)
#include "EditATitleTest.moc"
