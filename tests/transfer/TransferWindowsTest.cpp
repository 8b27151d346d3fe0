// The export and the import window on real catalogues in temporary program directories, opened
// from the main window and driven by clicks and keys, with real files.

#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "editing/PickLists.h"
#include "transfer/ui/DoExport.h"
#include "transfer/ui/DoImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <map>

namespace {

// What differs between the two windows.
struct Window {
    // The object name of the window, and the beginning of its buttons' names: "DoExport" gives
    // DoExport_Ok, DoExport_Cancel and DoExport_Help.
    QString name;
    QString title;
    // Ends with the open bracket. UseCol() adds the number and the closing one.
    QString useCol;   // the check boxes' names before the field number
    QString colOrder; // the order boxes' names before the field number
    QString run;      // the run button's caption
    int runLeft;      // and the buttons' lefts
    int cancelLeft;
    int helpLeft;
    // The command that makes the main window open this window.
    int command;
    // Kept as a whole text for each window, because the wording differs in more than one place:
    // "for export" but "for Import".
    QString noItemsText;
    QString noItemsCaption;
    // The keyword the Help button asks for, which is also the name of an anchor in the help file.
    QString keyword;
};

// The values are assigned by position, so they must follow the order of the members of Window. The
// tests compare the address of this object to tell the two windows apart.
const Window Export{"DoExport",
                    "Ascii Delimited Database Export",
                    "DoExport_ExpUseCol[",
                    "DoExport_ExpColOrder[",
                    "Export",
                    204,
                    287,
                    372,
                    CmdExport,
                    "No items have been selected for export.  At least one item must be "
                    "selected.  Please correct.",
                    "No Export Items",
                    "Export"};
// The three buttons stand 50 pixels further left than in the export window: 154, 237 and 322
// against 204, 287 and 372.
const Window Import{"DoImport",
                    "Ascii Delimited Import",
                    "DoImport_ImpUseCol[",
                    "DoImport_ImpColOrder[",
                    "Import",
                    154,
                    237,
                    322,
                    CmdImport,
                    "No items have been selected for Import.  At least one item must be "
                    "selected.  Please correct.",
                    "No Import Items",
                    "Import"};

// For the export window and field 4 this gives "DoExport_ExpUseCol[4]", the object name the check
// box is found by.
QString UseCol(const Window& w, int field) {
    return w.useCol + QString::number(field) + "]";
}
QString ColOrder(const Window& w, int field) {
    return w.colOrder + QString::number(field) + "]";
}

// The upper limit is the number of checked fields, not the number of all fields: with one of the
// 28 unchecked the text says 27.
QString OrderRangeText(int checked) {
    return QString("Invalid order specified.  Order must be between 1 and %1.  Please correct.")
        .arg(checked);
}

// Takes the labels shown in the window, such as "Actor 1", not the names the fields have in the
// table.
QString DuplicateText(const char* first, const char* second) {
    return QString("Duplicate order specified.  \"%1\" and \"%2\" are the same.  Please correct.")
        .arg(first, second);
}

// Year and the other fields are left empty, which the export tests count on. A failing QVERIFY
// returns from this helper only. The test is marked as failed but goes on after the call.
void AddVideos(const std::vector<std::string>& titles, const std::string& category = "Drama") {
    for (const std::string& title : titles) {
        QVERIFY(!AddVideo("Title=^" + title + "^,Category=^" + category + "^,ListPrice=0").empty());
    }
}

} // namespace

// Lets QTest carry the pointer in a data column. The macro specialises a template of Qt, so it has
// to stand outside the unnamed namespace and before the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(const Window*)

class TransferWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each of its data rows, so a row never sees
    // the files or the configuration of the one before. The directory and the dialog service must
    // exist when the program starts.
    void init() {
        windows_.Directory();
        dialogs_ = std::make_unique<ScriptedDialogService>();
        QVERIFY(windows_.StartProgram());
    }
    // Takes down in the reverse order: the program stops while the dialog service is still there.
    void cleanup() {
        windows_.Stop();
        dialogs_.reset();
    }

    // QTest calls the function with the suffix _data first. With the two rows of BothWindows() the
    // test then runs once for each window.
    void controlsStandWhereTheyShould_data() { BothWindows(); }
    void controlsStandWhereTheyShould() {
        QFETCH(const Window*, window);
        const Window& w = *window;
        // Must be set before the window opens, which takes its boxes from the configuration. Star4
        // then shows how an unchecked field looks: its box is clear and its order box disabled.
        Config().exportFields.used.Set(VideoField::Star4, false);
        Config().importFields.used.Set(VideoField::Star4, false);
        QWidget* open = Open(w);
        QVERIFY(open != nullptr);
        QCOMPARE(open->windowTitle(), w.title);
        QCOMPARE(OuterWidthClientHeight(open), QSize(540, 450));
        QCOMPARE(open->minimumSize(), open->maximumSize()); // the size lock
        QCOMPARE(open->frameGeometry().topLeft(), QPoint(50, 5));
        QVERIFY(windows_.main->isEnabled()); // the main window stays enabled

        for (int field = 1; field <= FieldCount; ++field) {
            // Two columns of rows 22 pixels apart, with fields 1 to 15 on the left and 16 to 28 on
            // the right. Field 1 stands at 48 and field 15 at 356. Field 16 starts the right
            // column at 48 again, and field 28 ends it at 312.
            const int top = 26 + 22 * (field <= 15 ? field : field - 15);
            const bool left = field <= 15;
            auto* use = FindControl<QCheckBox>(open, UseCol(w, field));
            auto* order = FindControl<QLineEdit>(open, ColOrder(w, field));
            QVERIFY(use != nullptr && order != nullptr);
            QCOMPARE(use->geometry(), QRect(left ? 10 : 290, top, 120, 20));
            QCOMPARE(order->geometry(), QRect(left ? 133 : 413, top, 34, 20));
            QCOMPARE(use->text(), QString::fromStdString(std::string(FieldLabels[field])));
            QCOMPARE(use->isChecked(), field != VideoField::Star4);
            QCOMPARE(order->isEnabled(), field != VideoField::Star4);
            // By default the column number of a field is the field number itself. Star4 shows its
            // number too, as unchecking does not clear it.
            QCOMPARE(order->text(), QString::number(field));
            for (QWidget* control : {static_cast<QWidget*>(use), static_cast<QWidget*>(order)}) {
                QCOMPARE(control->font().family(), QString("Arial"));
                QCOMPARE(control->font().pixelSize(), 12);
                QVERIFY(control->font().bold());
            }
        }
        const std::pair<QString, QRect> buttons[] = {{w.run, {w.runLeft, 409, 68, 28}},
                                                     {"Cancel", {w.cancelLeft, 409, 68, 28}},
                                                     {"Help", {w.helpLeft, 409, 68, 28}}};
        // In the same order as the buttons array above, since one index runs through both.
        const char* names[] = {"_Ok", "_Cancel", "_Help"};
        for (int i = 0; i < 3; ++i) {
            auto* button = FindControl<QPushButton>(open, w.name + names[i]);
            QVERIFY(button != nullptr);
            QCOMPARE(button->text(), buttons[i].first);
            QCOMPARE(button->geometry(), buttons[i].second);
        }

        // The focus starts on the first check box; Tab goes along the rows (2i - 1, 2i), then
        // to the buttons; a disabled order box is passed.
        QCOMPARE(QApplication::focusWidget()->objectName(), UseCol(w, 1));
        // The chain has 59 names: 28 check boxes, 27 order boxes without that of Star4, three
        // buttons, and the first check box again to show that the focus comes round.
        QStringList chain;
        for (int field = 1; field <= FieldCount; ++field) {
            chain << UseCol(w, field);
            if (field != VideoField::Star4) {
                chain << ColOrder(w, field);
            }
        }
        chain << w.name + "_Ok" << w.name + "_Cancel" << w.name + "_Help" << UseCol(w, 1);
        // The first name is left out because the focus is there already, so 58 Tabs follow.
        for (const QString& name : chain.mid(1)) {
            // Sent to whichever control has the focus at that moment, so one wrong step shows up
            // at once in the comparison after it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
        }
        SaveScreenshot(open, w.name == "DoExport" ? "do-export" : "do-import");
    }

    void paintsInTheMaintenanceColours_data() { BothWindows(); }
    void paintsInTheMaintenanceColours() {
        QFETCH(const Window*, window);
        // Set before the window is opened, with a different colour for each role, so that a mix-up
        // of two roles shows in the pixels.
        ColourSet& colours = Config().colourSets[ColourSetOf::MaintenanceWindow];
        colours[ColourRole::Background] = {176, 196, 222};
        colours[ColourRole::EditBackground] = {255, 250, 205};
        colours[ColourRole::Light3D] = {255, 255, 0};
        colours[ColourRole::Dark3D] = {0, 0, 128};
        QWidget* open = Open(*window);
        const QImage image = open->grab().toImage();
        // A spot in the lower left corner, below the rows of fields and left of the buttons, where
        // only the background is seen.
        QCOMPARE(image.pixelColor(5, 445), QColor(176, 196, 222));
        auto* order = FindControl<QLineEdit>(open, ColOrder(*window, 1));
        QCOMPARE(order->palette().color(QPalette::Base), QColor(255, 250, 205));
        if (window == &Export) {
            // The raised frame and the sunken one inside it around "Videos To Export".
            QCOMPARE(image.pixelColor(19, 410), QColor(255, 255, 0));
            // The raised frame is light at its left edge (19) and dark at its right (173). The
            // sunken one, two pixels further in at 21 and 171, has the colours the other way
            // round.
            QCOMPARE(image.pixelColor(173, 410), QColor(0, 0, 128));
            QCOMPARE(image.pixelColor(21, 410), QColor(0, 0, 128));
            QCOMPARE(image.pixelColor(171, 410), QColor(255, 255, 0));
        } else {
            // The import window has no such frame, so the same spot shows the plain background.
            QCOMPARE(image.pixelColor(19, 410), QColor(176, 196, 222));
        }
    }

    void theExportWindowShowsWhatIsExported() {
        AddVideos({"Casablanca", "Alien"});
        const QImage entire = Open(Export)->grab().toImage();
        // The first window has to be closed, so that the next one is opened anew and takes up the
        // search mode entered in between.
        CloseOpen(Export);
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title = ^Alien^)"));
        QWidget* open = Open(Export);
        const QImage search = open->grab().toImage();
        // The line that names what is exported. The heading directly above it (395 to 415) serves
        // as the control: it must be the same in both pictures, so that a difference in the scope
        // is due to the text and not to the painting as a whole.
        const QRect scope(23, 415, 146, 20);
        const QRect heading(23, 395, 146, 20);
        QVERIFY(entire.copy(scope) != search.copy(scope));
        QVERIFY(entire.copy(heading) == search.copy(heading));
        SaveScreenshot(entire, "do-export-entire-database");
        SaveScreenshot(search, "do-export-search-criteria");
    }

    void aCheckBoxTogglesItsOrderBox_data() { BothWindows(); }
    void aCheckBoxTogglesItsOrderBox() {
        QFETCH(const Window*, window);
        QWidget* open = Open(*window);
        auto* use = FindControl<QCheckBox>(open, UseCol(*window, VideoField::Year));
        auto* order = FindControl<QLineEdit>(open, ColOrder(*window, VideoField::Year));
        QTest::mouseClick(use, Qt::LeftButton);
        QVERIFY(!use->isChecked() && !order->isEnabled());
        QTest::keyClick(use, Qt::Key_Space);
        QVERIFY(use->isChecked() && order->isEnabled());
        // The year was unchecked and checked again in the window only. The configuration changes
        // when the run goes ahead, as the tests below show.
        QVERIFY(Config().exportFields.used[VideoField::Year]); // nothing stored yet
    }

    void badEntriesAreRefused_data() {
        QTest::addColumn<const Window*>("window");
        QTest::addColumn<QStringList>("edits"); // "name=text" types, "name" clicks
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("focus");
        // The same seven cases for both windows, with the texts and names of each.
        for (const Window* w : {&Export, &Import}) {
            const QString n = w->name + " ";
            // Clicks all 28 check boxes, which are all checked at the start, so that none is left.
            QStringList uncheckAll;
            for (int field = 1; field <= FieldCount; ++field) {
                uncheckAll << UseCol(*w, field);
            }
            QTest::newRow(qPrintable(n + "no items"))
                << w << uncheckAll << w->noItemsText << w->noItemsCaption << UseCol(*w, 1);
            QTest::newRow(qPrintable(n + "order 0"))
                << w << QStringList{ColOrder(*w, 5) + "=0"} << OrderRangeText(28) << "Invalid Order"
                << ColOrder(*w, 5);
            // 29 is one above the limit while all 28 fields are checked, and 0 in the row before
            // is one below the lowest number.
            QTest::newRow(qPrintable(n + "order 29"))
                << w << QStringList{ColOrder(*w, 20) + "=29"} << OrderRangeText(28)
                << "Invalid Order" << ColOrder(*w, 20);
            QTest::newRow(qPrintable(n + "letters"))
                << w << QStringList{ColOrder(*w, 2) + "=ab"} << OrderRangeText(28)
                << "Invalid Order" << ColOrder(*w, 2);
            // Nothing is typed here. Unchecking field 1 lowers the limit to 27, so the untouched
            // order 28 of field 28 is now out of range and that box gets the focus.
            QTest::newRow(qPrintable(n + "range of the checked count"))
                << w << QStringList{UseCol(*w, 1)} << OrderRangeText(27) << "Invalid Order"
                << ColOrder(*w, 28);
            // Field 3 gets the number that field 2 has. The message names both in field order, and
            // the focus goes to the later one.
            QTest::newRow(qPrintable(n + "duplicate"))
                << w << QStringList{ColOrder(*w, 3) + "=2"} << DuplicateText("Actor 1", "Actor 2")
                << "Invalid Order" << ColOrder(*w, 3);
            // Field 27 repeats the 1 of field 1, and field 28 is out of range. The range message
            // has to come although the duplicate is at the lower field, so the ranges of all
            // fields are checked before any comparison between them.
            QTest::newRow(qPrintable(n + "ranges before duplicates"))
                << w << QStringList{ColOrder(*w, 27) + "=1", ColOrder(*w, 28) + "=0"}
                << OrderRangeText(28) << "Invalid Order" << ColOrder(*w, 28);
        }
    }
    void badEntriesAreRefused() {
        QFETCH(const Window*, window);
        QFETCH(QStringList, edits);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, focus);
        QWidget* open = Open(*window);
        // Copies of the settings in memory and of the file on disk, since a refused entry must
        // change neither.
        const Configuration before = Config();
        const std::string fileBefore = FileBytes(ProgramFile(ConfigurationFileName));
        Edit(open, edits);
        ClickRun(*window);
        ExpectWarning(windows_.fixture->messages, open, text, caption);
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused->objectName(), focus);
        // In an order box the whole text is selected, so that typing replaces it. With no items
        // checked the focus is on a check box, the cast gives null and there is nothing to
        // compare.
        if (auto* box = qobject_cast<QLineEdit*>(focused)) {
            QCOMPARE(box->selectedText(), box->text());
        }
        QVERIFY(open->isVisible());
        // The entries are checked before the user is asked for a file.
        QVERIFY(dialogs_->fileRequests.empty());
        QVERIFY(Config() == before);
        QCOMPARE(FileBytes(ProgramFile(ConfigurationFileName)), fileBefore);
    }

    void cancelInTheFileDialogStoresNothing_data() { BothWindows(); }
    void cancelInTheFileDialogStoresNothing() {
        QFETCH(const Window*, window);
        QWidget* open = Open(*window);
        const Configuration before = Config();
        const std::string fileBefore = FileBytes(ProgramFile(ConfigurationFileName));
        // A real change in the window, so that there is something that could be stored by mistake.
        Edit(open, {UseCol(*window, VideoField::OscarAward)});
        // No value stands for Cancel in the file dialog.
        dialogs_->AnswerFile(std::nullopt);
        ClickRun(*window);
        QCOMPARE(dialogs_->fileRequests.size(), 1u);
        const FileDialogRequest& request = dialogs_->fileRequests.back();
        QCOMPARE(request.owner, open);
        QCOMPARE(request.title,
                 window == &Export ? QString("Export File") : QString("Import List"));
        // The export asks for a name to save under, the import for a file to open.
        QCOMPARE(request.save, window == &Export);
        QVERIFY(open->isVisible());
        QVERIFY(windows_.fixture->messages.Boxes().empty());
        QVERIFY(Config() == before);
        QCOMPARE(FileBytes(ProgramFile(ConfigurationFileName)), fileBefore);
    }

    void exportWritesStoresAndCloses() {
        AddVideos({"Casablanca", "Alien"});
        QWidget* open = Open(Export);
        // Year first, then Title; nothing else.
        QStringList edits;
        for (int field = 1; field <= FieldCount; ++field) {
            if (field != VideoField::Title && field != VideoField::Year) {
                edits << UseCol(Export, field);
            }
        }
        // With two fields checked the allowed numbers are 1 and 2, so both boxes have to be
        // retyped: Year stands at its own field number until then.
        edits << ColOrder(Export, VideoField::Title) + "=2"
              << ColOrder(Export, VideoField::Year) + "=1";
        Edit(open, edits);
        // Added while the window is open and still expected in the file, as the export reads the
        // table when it runs.
        AddVideos({"Brief Encounter"});
        // Moves the selection off the first row, so that its return to row 0 at the end shows that
        // the grid was set up again.
        windows_.main->Grid()->SelectRow(1);
        const QString file = windows_.fixture->Path().string().c_str() + QString("/out.txt");
        dialogs_->AnswerFile(file);
        // Becomes null when the window is deleted, which is how the tests see that it closed. The
        // plain pointer would not show it.
        QPointer<QWidget> alive = open;
        ClickRun(Export);
        // Waits with the event loop running, since the deletion of a window may come after the
        // click has returned.
        QTRY_VERIFY(alive.isNull());
        ExpectWarning(windows_.fixture->messages, open, "Export Complete", "Export Status");
        // AddVideos() gives no Year, so the first column is empty in each line.
        QCOMPARE(
            FileBytes(file.toStdString()),
            std::string("\"\",\"Alien\"\r\n\"\",\"Brief Encounter\"\r\n\"\",\"Casablanca\"\r\n"));
        // Stored and written; an unchecked field keeps what its box read.
        for (const Configuration& c : {Config(), DecodeConfiguration(ConfigBytes())}) {
            QCOMPARE(c.exportFields.used[VideoField::Title], true);
            QCOMPARE(c.exportFields.used[VideoField::Star1], false);
            QCOMPARE(c.exportFields.order[VideoField::Title], 2);
            QCOMPARE(c.exportFields.order[VideoField::Year], 1);
            // Star1 still holds 2, the same number as Title. That is no duplicate, because
            // unchecked fields take no part in the check.
            QCOMPARE(c.exportFields.order[VideoField::Star1], 2);
        }
        // The grid was set up again: its first page from the start, the first row selected.
        QCOMPARE(windows_.main->Grid()->RowCount(), 3);
        QCOMPARE(windows_.main->Grid()->SelectedRow(), 0);
        // The wait cursor must be taken back, or the program would look busy from then on.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void exportOfAnEmptyTableMakesNoFile() {
        QWidget* open = Open(Export);
        const QString file = windows_.fixture->Path().string().c_str() + QString("/none.txt");
        dialogs_->AnswerFile(file);
        QPointer<QWidget> alive = open;
        ClickRun(Export);
        // The window closes after a failed export as well as after a successful one.
        QTRY_VERIFY(alive.isNull());
        ExpectWarning(windows_.fixture->messages, open,
                      "Export Failed.  No database records were available for export.",
                      "Export Status");
        QVERIFY(!std::filesystem::exists(file.toStdString()));
    }

    void exportInSearchModeWritesTheResult() {
        AddVideos({"Casablanca", "Brief Encounter"});
        AddVideos({"Alien"}, "Horror");
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Category = ^Drama^)"));
        Open(Export);
        const QString file = windows_.fixture->Path().string().c_str() + QString("/drama.txt");
        dialogs_->AnswerFile(file);
        ClickRun(Export);
        QTRY_VERIFY(FindWindow("DoExport") == nullptr);
        const std::string text = FileBytes(file.toStdString());
        // No column was changed, so Title is the first one and begins the line.
        QVERIFY(text.starts_with("\"Brief Encounter\","));
        QVERIFY(text.find("\r\n\"Casablanca\",") != std::string::npos);
        QVERIFY(text.find("Alien") == std::string::npos);
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
    }

    void importAddsTheVideosAndEnablesTheRecordCommands() {
        const std::filesystem::path file = windows_.fixture->Path() / "in.txt";
        // The blank line adds no video. The "R" of the second film is a third value for two chosen
        // columns, which gives the count of one line in the message.
        WriteWholeFile(file, "\"Casablanca\",\"1942\"\r\n\r\n\"Alien\",\"1979\",\"R\"\r\n");
        QWidget* open = Open(Import);
        QWidget* edit = windows_.main->findChild<QPushButton*>("MainWindow_Edit");
        // The catalogue is empty, so there is no record to edit yet. The button has to become
        // enabled through the import alone.
        QVERIFY(!edit->isEnabled());
        QStringList edits;
        // Unchecks the fields from 3 on except Year. Star1 follows below, so that Title with 1 and
        // Year with 2 are left.
        for (int field = 3; field <= FieldCount; ++field) {
            if (field != VideoField::Year) {
                edits << UseCol(Import, field);
            }
        }
        edits << UseCol(Import, VideoField::Star1) << ColOrder(Import, VideoField::Year) + "=2";
        Edit(open, edits);
        dialogs_->AnswerFile(QString::fromStdString(file.string()));
        QPointer<QWidget> alive = open;
        ClickRun(Import);
        QTRY_VERIFY(alive.isNull());
        ExpectWarning(windows_.fixture->messages, open,
                      "Import Complete  1 line had more values than the chosen columns; the "
                      "values beyond them were left out.",
                      "Import Status");
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 2);
        QVERIFY(edit->isEnabled());
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
        // Column 3 of the grid shows the title, and Alien comes first in title order.
        QCOMPARE(windows_.main->Grid()->CellText(0, 3), QString("Alien"));
        QCOMPARE(DecodeConfiguration(ConfigBytes()).importFields, Config().importFields);
        QCOMPARE(Config().importFields.order[VideoField::Year], 2);
        QVERIFY(!Config().importFields.used[VideoField::Star1]);
    }

    void importInSearchModeKeepsTheResultShown() {
        AddVideos({"Casablanca", "Brief Encounter"});
        AddVideos({"Alien"}, "Horror");
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Category = ^Drama^)"));
        // Opened by itself here, to see the two rows of the result before the import.
        OpenMain();
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
        const std::filesystem::path file = windows_.fixture->Path() / "more.txt";
        WriteWholeFile(file, "\"Zulu\"\r\n\"Annie Hall\"\r\n");
        Open(Import);
        dialogs_->AnswerFile(QString::fromStdString(file.string()));
        ClickRun(Import);
        QTRY_VERIFY(FindWindow("DoImport") == nullptr);
        QVERIFY(VideoData().searchMode);
        // The two new videos are in the table, 5 in all, but they have no category. They do not
        // match the search, so the grid keeps its two rows.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 5);
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
        QCOMPARE(windows_.main->Grid()->CellText(0, 3), QString("Brief Encounter"));
        QCOMPARE(windows_.main->Grid()->CellText(1, 3), QString("Casablanca"));
    }

    // A file that cannot be read is named with the reason; one that is no regular file (a named
    // pipe that no one writes, a directory) is refused before it is read, so nothing waits.
    void importOfAFileThatCannotBeReadSaysSo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("vanished") << "gone.txt"
                                  << "No such file or directory";
        QTest::newRow("a named pipe") << "pipe.txt"
                                      << "Is a named pipe";
        QTest::newRow("a directory") << "folder"
                                     << "Is a directory";
    }
    void importOfAFileThatCannotBeReadSaysSo() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const std::filesystem::path file = windows_.fixture->Path() / name.toStdString();
        // The pipe and the folder are made for each row, and the row's name decides which one is
        // chosen. gone.txt is never created.
        QCOMPARE(::mkfifo((windows_.fixture->Path() / "pipe.txt").c_str(), 0600), 0);
        std::filesystem::create_directory(windows_.fixture->Path() / "folder");
        QWidget* open = Open(Import);
        QPointer<QWidget> alive = open;
        dialogs_->AnswerFile(QString::fromStdString(file.string()));
        ClickRun(Import);
        QTRY_VERIFY(alive.isNull());
        ExpectWarning(windows_.fixture->messages, open,
                      QString::fromStdString("Import Failed.  The file \"" + file.string() +
                                             "\" could not be read: ") +
                          reason + ".  No videos were added.",
                      "Import Status");
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void importOffersToAddTheValuesTheListsLack_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void importOffersToAddTheValuesTheListsLack() {
        QFETCH(bool, yes);
        // Has to come before Open(), as the window takes its columns from the configuration. The
        // order given here is the order of the values in the lines below.
        UseColumns({VideoField::Title, VideoField::Category, VideoField::Rating,
                    VideoField::PersonalRate, VideoField::RecSpeed, VideoField::MediaNum});
        const std::filesystem::path file = windows_.fixture->Path() / "films.txt";
        // Thriller/Suspense stands on two videos but counts once, which makes two new categories
        // with Romantic Comedy. Unrated is the rating the list lacks, and Superb the personal
        // rating. Empty values are not offered.
        WriteWholeFile(file, "\"Heat\",\"Thriller/Suspense\",\"R\",\"*** Good\",\"EP\",\"T1\"\r\n"
                             "\"Big\",\"Romantic Comedy\",\"TV-14\",\"Superb\",\"SP\",\"T2\"\r\n"
                             "\"Jaws\",\"Thriller/Suspense\",\"PG-13\",\"*** Good\",\"\",\"T3\"\r\n"
                             "\"Rocky\",\"Drama\",\"Unrated\",\"\",\"SP\",\"T4\"\r\n");
        const char* lists[] = {"CATEGORY.LST", "RATING.LST", "PERSRATE.LST", "OSCAR.LST"};
        std::map<std::string, std::string> before;
        // The contents before the import serve both answers: after No the files must equal them,
        // and after Yes they are the entries the new values are added to.
        for (const char* list : lists) {
            before[list] = FileBytes(ProgramFile(list));
        }
        QWidget* open = Open(Import);
        QPointer<QWidget> alive = open;
        dialogs_->AnswerFile(QString::fromStdString(file.string()));
        // Answers are used up in the order of the boxes: the first is for the import status, the
        // second for the question about the lists.
        windows_.fixture->messages.Answer(MsgAnswer::Ok);
        windows_.fixture->messages.Answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
        ClickRun(Import);
        QTRY_VERIFY(alive.isNull());
        const std::vector<MessageRequest> boxes = windows_.fixture->messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(2));
        QCOMPARE(boxes[0].text, QString("Import Complete"));
        const MessageRequest& question = boxes[1];
        QCOMPARE(question.text,
                 QString("The imported videos hold values that the video form's lists lack: 1 "
                         "Rating, 2 Categories and 1 Personal Rating.  Add them to the pick "
                         "lists, so that the video form and the search window offer them?  The "
                         "form's fixed lists lack 1 Record Speed; those stay on their videos as "
                         "imported."));
        QCOMPARE(question.caption, QString("List Maintenance"));
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        // Pressing Enter without reading must leave the lists as they are.
        QCOMPARE(question.defaultAnswer, MsgAnswer::No);
        QCOMPARE(question.owner, open);
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 4);
        // The videos are imported either way, as counted above. No affects the list files only.
        if (!yes) {
            for (const char* list : lists) {
                QCOMPARE(FileBytes(ProgramFile(list)), before[list]);
            }
            return;
        }
        // Each list's file holds its entries and the new values in the list window's order, and
        // the lists in memory are loaded from them.
        const std::pair<const char*, QStringList> added[] = {
            {"CATEGORY.LST", {"Thriller/Suspense", "Romantic Comedy"}},
            {"RATING.LST", {"Unrated"}},
            {"PERSRATE.LST", {"Superb"}},
        };
        // The expected file is the old entries with the new ones appended, then sorted by the list
        // box's own comparison. The sort is stable, so entries that compare as equal keep their
        // order.
        for (const auto& [list, values] : added) {
            QStringList expected = ToLines(before[list]) + values;
            std::stable_sort(expected.begin(), expected.end(), CaListBoxLess);
            QCOMPARE(ToLines(FileBytes(ProgramFile(list))), expected);
        }
        // No Oscar column was imported, so this list must stay as it was to the byte.
        QCOMPARE(FileBytes(ProgramFile("OSCAR.LST")), before["OSCAR.LST"]);
        // The list in memory is checked apart from the file, since the windows offer what is in
        // memory.
        const std::vector<std::string>& categories = PickLists(PickListId::Category).entries;
        QVERIFY(std::find(categories.begin(), categories.end(), "Romantic Comedy") !=
                categories.end());
    }

    void importOfVideosStoredAlreadyAsksFirst() {
        QVERIFY(!AddVideo("Title=^Heat^,MediaNum=^T1^").empty());
        QVERIFY(!AddVideo("Title=^Big^,MediaNum=^T2^").empty());
        UseColumns({VideoField::Title, VideoField::MediaNum});
        const std::filesystem::path again = windows_.fixture->Path() / "again.txt";
        // Both lines match a stored video by Title and Media Number, which is what brings up the
        // question.
        WriteWholeFile(again, "\"Heat\",\"T1\"\r\n\"Big\",\"T2\"\r\n");
        QWidget* open = Open(Import);
        QPointer<QWidget> alive = open;
        dialogs_->AnswerFile(QString::fromStdString(again.string()));
        windows_.fixture->messages.Answer(MsgAnswer::No);
        ClickRun(Import);
        // No: nothing is imported and the window stays for another file.
        std::vector<MessageRequest> boxes = windows_.fixture->messages.Boxes();
        // Just the question and no status message, as the import did not take place.
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text,
                 QString::fromStdString(
                     "These videos seem to be in the catalogue already: the first 2 videos of \"" +
                     again.string() +
                     "\" have the Title and Media Number of videos in it.  "
                     "Import them again?"));
        QCOMPARE(boxes[0].caption, QString("Import"));
        QCOMPARE(boxes[0].icon, MsgIcon::Question);
        QCOMPARE(boxes[0].defaultAnswer, MsgAnswer::No);
        QVERIFY(!alive.isNull());
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 2);

        // A file whose first videos are not all stored asks nothing; Yes imports them again.
        const std::filesystem::path mixed = windows_.fixture->Path() / "mixed.txt";
        // Heat with T1 is stored already, but Heat with T9 is not. One new video among the first
        // is enough to import without asking.
        WriteWholeFile(mixed, "\"Heat\",\"T1\"\r\n\"Heat\",\"T9\"\r\n");
        dialogs_->AnswerFile(QString::fromStdString(mixed.string()));
        // Forgets the box of the first attempt, so that the count below is that of this run alone.
        windows_.fixture->messages.Clear();
        ClickRun(Import);
        QTRY_VERIFY(alive.isNull());
        boxes = windows_.fixture->messages.Boxes();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, QString("Import Complete"));
        // Both lines are added to the 2 videos there were, and Heat with T1 is now stored twice:
        // the import does not drop repeated videos.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 4);

        open = Open(Import);
        // The window from before is gone, so the guard has to be set to the new one.
        alive = open;
        dialogs_->AnswerFile(QString::fromStdString(again.string()));
        windows_.fixture->messages.Clear();
        windows_.fixture->messages.Answer(MsgAnswer::Yes);
        ClickRun(Import);
        QTRY_VERIFY(alive.isNull());
        // After Yes the two videos are added a further time, 4 + 2.
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 6);
    }

    // A long import shows its panel with the wait cursor, and the program keeps running
    // meanwhile: a timer fires and sees the panel painted.
    void theProgressPanelIsSeenDuringALongImport() {
        const std::filesystem::path file = windows_.fixture->Path() / "long.txt";
        std::string text;
        // Enough records for the import to outlast several periods of the 100 ms timer below.
        for (int n = 1; n <= 40000; ++n) {
            text += "\"Video " + std::to_string(n) + "\"\r\n";
        }
        WriteWholeFile(file, text);
        QWidget* open = Open(Import);
        dialogs_->AnswerFile(QString::fromStdString(file.string()));
        QImage during;
        bool waitCursor = false;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            // Takes a single picture, and only while the window exists and an override cursor is
            // set, which means during the import and not before or after it.
            if (during.isNull() && FindWindow("DoImport") != nullptr &&
                QApplication::overrideCursor() != nullptr) {
                waitCursor = QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                during = open->grab().toImage();
            }
        });
        timer.start(100);
        // Comes back when the import is done. The ticks counted by then can only have come from
        // events handled while the click was being worked on.
        ClickRun(Import);
        timer.stop();
        // More than one tick shows that events were handled repeatedly and not just once.
        QVERIFY(ticks > 1);
        QVERIFY(!during.isNull());
        QVERIFY(waitCursor);
        QCOMPARE(during.pixelColor(150, 200), QColor(Qt::black)); // the panel's border
        // Ten pixels from the border and inside the panel, where the ground is white.
        QCOMPARE(during.pixelColor(160, 190), QColor(Qt::white));
        SaveScreenshot(during, "do-import-progress");
        QCOMPARE(CountRows(VideoData().videoDb, VideoTableName), 40000);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void helpShowsTheWindowsTopic_data() { BothWindows(); }
    void helpShowsTheWindowsTopic() {
        QFETCH(const Window*, window);
        QWidget* open = Open(*window);
        QTest::mouseClick(FindControl<QPushButton>(open, window->name + "_Help"), Qt::LeftButton);
        QCOMPARE(windows_.fixture->help.Requests().size(), 1u);
        const ScriptedHelpService::Request& request = windows_.fixture->help.Requests().back();
        QCOMPARE(request.helpFile, ProgramFile("Reel2.Hlp"));
        QCOMPARE(request.command, int(CaHelpKey));
        QCOMPARE(request.keyword, window->keyword.toStdString());
        QVERIFY(open->isVisible());
        // Looks into the help file itself for the anchor, as a request with a keyword that has no
        // topic would otherwise pass unnoticed.
        const std::string help = FileBytes(std::string(RV_DATA_DIR) + "/Reel2.Hlp");
        QVERIFY(help.find("<a name=\"" + window->keyword.toStdString() + "\"></a>") !=
                std::string::npos);
    }

    void onlyOneWindowOfEachKindIsOpen_data() { BothWindows(); }
    void onlyOneWindowOfEachKindIsOpen() {
        QFETCH(const Window*, window);
        QWidget* open = Open(*window);
        // Puts the main window in front, so that the second command has something to do: it must
        // bring the open window forward again and not create another.
        windows_.main->activateWindow();
        QTRY_VERIFY(windows_.main->isActiveWindow());
        windows_.main->Command(window->command);
        QTRY_VERIFY(open->isActiveWindow());
        QCOMPARE(windows_.main->findChildren<QWidget*>(window->name).size(), 1);
        QPointer<QWidget> alive = open;
        QTest::mouseClick(FindControl<QPushButton>(open, window->name + "_Cancel"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        // After Cancel the command must open a window again, so nothing may still count the closed
        // one as open.
        QVERIFY(Open(*window) != nullptr);
    }

private:
    // The import's columns: these fields in this order, the others unchecked.
    static void UseColumns(std::initializer_list<int> fields) {
        FieldSelection& columns = Config().importFields;
        for (int field = 1; field <= FieldCount; ++field) {
            // All fields are switched off first, so the result does not depend on the defaults.
            // Their old column numbers stay, which does no harm while they are unchecked.
            columns.used.Set(field, false);
        }
        std::int16_t order = 1;
        for (int field : fields) {
            columns.used.Set(field, true);
            // The columns are numbered from 1 in the order of the list, without gaps, as the
            // window's check demands.
            columns.order.Set(field, order++);
        }
    }

    // The lines of a list file.
    static QStringList ToLines(const std::string& bytes) {
        QStringList lines = QString::fromStdString(bytes).split("\r\n");
        // A text that ends with CR LF gives an empty last part when split: "a\r\nb\r\n" becomes
        // "a", "b" and "". That part is no entry and is dropped. For an empty file the single
        // empty part goes too, which leaves no lines.
        if (!lines.isEmpty() && lines.back().isEmpty()) {
            lines.pop_back();
        }
        return lines;
    }

    void BothWindows() {
        QTest::addColumn<const Window*>("window");
        QTest::newRow("DoExport") << &Export;
        QTest::newRow("DoImport") << &Import;
    }

    // The export and the import window are hooked into the main window here. Without the two calls
    // their commands would have nothing to open.
    void OpenMain() {
        QVERIFY(windows_.ShowMain([](MainWindow& main) {
            InstallDoExport(main);
            InstallDoImport(main);
        }));
    }

    // Shows the main window, sends the command and finds the new window by its object name. Null
    // means that it was not created or did not become active. The wait matters because the keys
    // and the focus checks of the tests need an active window.
    QWidget* Open(const Window& w) {
        OpenMain();
        windows_.main->Command(w.command);
        QWidget* open = windows_.main->findChild<QWidget*>(w.name);
        if (open != nullptr && !WaitUntilActive(open)) {
            return nullptr;
        }
        return open;
    }

    void CloseOpen(const Window& w) {
        // The guard turns null once Cancel has really destroyed the window, so a following Open()
        // cannot find the old one.
        QPointer<QWidget> open = windows_.main->findChild<QWidget*>(w.name);
        QTest::mouseClick(FindControl<QPushButton>(open, w.name + "_Cancel"), Qt::LeftButton);
        QTRY_VERIFY(open.isNull());
    }

    void ClickRun(const Window& w) {
        // Looks the window up by name at each click, so it works for a window that was opened
        // again. The run button is named _Ok in both windows, whatever its caption is.
        QTest::mouseClick(
            FindControl<QPushButton>(windows_.main->findChild<QWidget*>(w.name), w.name + "_Ok"),
            Qt::LeftButton);
    }

    // "name=text" replaces the text of an order box by typing; "name" clicks a check box.
    void Edit(QWidget* window, const QStringList& edits) {
        for (const QString& edit : edits) {
            // The control names hold no equals sign, so the first one separates name and text:
            // "DoExport_ExpColOrder[3]=2" types 2 into the box of field 3.
            const qsizetype equals = edit.indexOf('=');
            if (equals < 0) {
                auto* box = FindControl<QCheckBox>(window, edit);
                QVERIFY2(box != nullptr, qPrintable(edit));
                QTest::mouseClick(box, Qt::LeftButton);
                continue;
            }
            auto* box = FindControl<QLineEdit>(window, edit.left(equals));
            // The order box must be enabled, so an edit that needs an unchecked field to be
            // checked has to come after the click that checks it.
            QVERIFY2(box != nullptr && box->isEnabled(), qPrintable(edit));
            box->setFocus();
            // Selects and deletes the old number first, as typing alone could add to it: 3 might
            // become 32.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, edit.mid(equals + 1));
        }
    }

    static ConfigurationBytes ConfigBytes() {
        const std::string bytes = FileBytes(ProgramFile(ConfigurationFileName));
        // Starts as zeros and is filled with at most its own size. A shorter file leaves zeros at
        // the end, and a longer one is cut, so the copy cannot run past either.
        ConfigurationBytes record{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        return record;
    }

    WindowsFixture windows_;
    // Made anew in init() and released in cleanup(), after the program has stopped.
    std::unique_ptr<ScriptedDialogService> dialogs_;
};

// Supplies main() with a QApplication and runs the private slots as tests. The .moc file has to be
// included after it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TransferWindowsTest)
#include "TransferWindowsTest.moc"
