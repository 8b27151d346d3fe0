// The viewer window on a real catalogue in a temporary program directory, opened from the main
// window and driven by keys and clicks.

#include "core/ui/WindowKinds.h"
#include "tests/support/Controls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsFixture.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "search/ui/SetViewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace {

// The messages are spelled out in full, double blanks included, so a changed wording in the viewer
// fails the tests.
constexpr const char* NoItemsText = "No items have been selected for the video viewer.  At least "
                                    "one item must be selected.  Please correct.";
constexpr const char* WidthTooSmallText =
    "Invalid width specified.  Width must be greater than zero.  Please correct.";
constexpr const char* WidthTooLargeText =
    "Invalid width specified.  Width must be less or equal to 200.  Please correct.";
constexpr const char* PageSizeText = "Invalid page size specified.  The page size must be between "
                                     "10 and 1000.  Please correct.";

// The upper bound is the number of checked fields, not of all fields: with 14 checked the text
// says between 1 and 14.
QString OrderRangeText(int checked) {
    return QString("Invalid order specified.  Order must be between 1 and %1.  Please correct.")
        .arg(checked);
}

// The labels stand in field order, the lower-numbered field first, whichever of the two boxes was
// edited.
QString DuplicateText(const char* first, const char* second) {
    return QString("Duplicate order specified.  \"%1\" and \"%2\" are the same.  Please correct.")
        .arg(first, second);
}

// The controls are found by object name with the field number in the brackets, so UseCol(3) asks
// for SetViewer_UseCol[3]. The two functions below follow the same pattern.
QString UseCol(int field) {
    return QString("SetViewer_UseCol[%1]").arg(field);
}
QString ColOrder(int field) {
    return QString("SetViewer_ColOrder[%1]").arg(field);
}
QString ColWidth(int field) {
    return QString("SetViewer_ColWidth[%1]").arg(field);
}

// The fields the grid shows by default, in field order.
constexpr int DefaultFields[] = {
    VideoField::Title,       VideoField::Star1,        VideoField::Star2,
    VideoField::Year,        VideoField::RunTime,      VideoField::Rating,
    VideoField::Category,    VideoField::Format,       VideoField::PersonalRate,
    VideoField::MediaNum,    VideoField::CounterStart, VideoField::CounterStop,
    VideoField::Description, VideoField::Content,
};

// Video i gets the year 1960 + i, so the first has 1961. The year text is put together from 19 and
// 60 + i, which keeps it at four digits up to i = 39. A failed QVERIFY leaves this function but
// does not stop the test that called it.
void InsertVideos(int count, const char* prefix) {
    const VideoDatabaseState& v = VideoData();
    for (int i = 1; i <= count; ++i) {
        // The number is padded to three digits, so sorting by title gives the order of the
        // numbers: 002 comes before 010.
        const std::string title = prefix + QString(" %1").arg(i, 3, 10, QChar('0')).toStdString();
        QVERIFY(RbInsertRecord(v.videoDb, v.videoTable,
                               "Title=^" + title + "^,Year=^19" + std::to_string(60 + i) +
                                   "^,Star3=^Star " + std::to_string(i) + "^"));
    }
}

ConfigurationBytes ConfigFileBytes() {
    // The array starts as zeros, so a missing or short file gives a defined content that can still
    // be compared.
    ConfigurationBytes bytes{};
    std::ifstream in(ProgramFile(ConfigurationFileName), std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Counts the paint events of a widget and gathers what they painted.
class PaintCounter : public QObject {
public:
    int count = 0;
    QRegion painted;

protected:
    // As an event filter this sees the paint event before the widget does. Returning false passes
    // the event on, so the widget still paints itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            // The regions are joined because a repaint may arrive in several pieces; together they
            // show which part of the widget was covered.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

} // namespace

class SetViewerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, and for a data-driven one
    // around each row, so every row starts the program anew.
    void init() { QVERIFY(windows_.StartProgram()); }
    void cleanup() {
        windows_.Stop();
        // An injected failure would otherwise still be waiting when the next test creates its
        // controls.
        ClearCreationFailures();
    }

    void controlsStandWhereTheyShould() {
        QWidget* viewer = OpenViewer();
        QCOMPARE(viewer->windowTitle(), QString("Video Viewer Configuration"));
        QCOMPARE(OuterWidthClientHeight(viewer), QSize(540, 450));
        // Equal smallest and largest sizes leave the user no way to resize the window.
        QCOMPARE(viewer->minimumSize(), viewer->maximumSize()); // the size lock
        QCOMPARE(viewer->frameGeometry().topLeft(), QPoint(50, 5));
        QVERIFY(viewer->isWindow());

        const ViewerSettings& settings = Config().viewer;
        for (int field = 1; field <= FieldCount; ++field) {
            // Fifteen rows stand in each column, 22 pixels apart. Field 1 has its top at 48 and
            // field 15 at 356; field 16 counts as row 1 again and is back at 48 in the right
            // column.
            const int top = 26 + 22 * (field <= 15 ? field : field - 15);
            const bool left = field <= 15;
            auto* use = viewer->findChild<QCheckBox*>(UseCol(field));
            auto* order = viewer->findChild<QLineEdit*>(ColOrder(field));
            auto* width = viewer->findChild<QLineEdit*>(ColWidth(field));
            QVERIFY(use != nullptr && order != nullptr && width != nullptr);
            // The right column is the left one moved by 280 pixels: 10 becomes 290, and below 133
            // becomes 413 and 193 becomes 473.
            QCOMPARE(use->geometry(), QRect(left ? 10 : 290, top, 120, 20));
            QCOMPARE(order->geometry(), QRect(left ? 133 : 413, top, 34, 20));
            QCOMPARE(width->geometry(), QRect(left ? 193 : 473, top, 34, 20));
            QCOMPARE(use->text(), QString::fromStdString(std::string(FieldLabels[field])));
            // Loaded from the settings; the boxes of a field not shown are disabled.
            QCOMPARE(use->isChecked(), settings.used[field]);
            QCOMPARE(order->text(), QString::number(settings.order[field]));
            QCOMPARE(width->text(), QString::number(settings.width[field]));
            QCOMPARE(order->isEnabled(), settings.used[field]);
            QCOMPARE(width->isEnabled(), settings.used[field]);
            for (QWidget* control : {static_cast<QWidget*>(use), static_cast<QWidget*>(order),
                                     static_cast<QWidget*>(width)}) {
                QCOMPARE(control->font().family(), QString("Arial"));
                QCOMPARE(control->font().pixelSize(), 12);
                QVERIFY(control->font().bold());
            }
        }
        auto* pageSize = viewer->findChild<QLineEdit*>("SetViewer_TVDepth");
        QCOMPARE(pageSize->geometry(), QRect(40, 417, 40, 20));
        QCOMPARE(pageSize->text(), QString("50"));
        const std::pair<const char*, QRect> buttons[] = {{"Ok", {121, 409, 68, 28}},
                                                         {"Cancel", {211, 409, 68, 28}},
                                                         {"Help", {301, 409, 68, 28}}};
        for (const auto& [caption, geometry] : buttons) {
            auto* button = viewer->findChild<QPushButton*>(QString("SetViewer_") + caption);
            QCOMPARE(button->text(), QString(caption));
            QCOMPARE(button->geometry(), geometry);
        }

        // The focus starts on the first check box. Tab goes along the rows (positions 3i - 2,
        // 3i - 1, 3i); the page size box and the buttons (70 to 73) share their positions with
        // the boxes of rows 24 and 25 and come after each of them. Disabled boxes are passed.
        QCOMPARE(QApplication::focusWidget()->objectName(), UseCol(1));
        QStringList chain;
        for (int field = 1; field <= 23; ++field) {
            chain << UseCol(field) << ColOrder(field) << ColWidth(field);
        }
        // Row 24 has the positions 70 to 72 and row 25 those from 73 to 75. The page size box
        // shares 70, Ok 71, Cancel 72 and Help 73, and each follows the box with its number.
        chain << UseCol(24) << "SetViewer_TVDepth" << ColOrder(24) << "SetViewer_Ok" << ColWidth(24)
              << "SetViewer_Cancel" << UseCol(25) << "SetViewer_Help" << ColOrder(25)
              << ColWidth(25);
        for (int field = 26; field <= FieldCount; ++field) {
            chain << UseCol(field) << ColOrder(field) << ColWidth(field);
        }
        QWidget* w = QApplication::focusWidget();
        // The first name is left out because the focus is already there.
        for (const QString& name : chain.mid(1)) {
            // The focus chain also holds widgets that Tab never stops at, such as the window
            // itself, and these are stepped over. Disabled boxes keep their focus policy, so the
            // walk meets them although the Tab key would not.
            do {
                w = w->nextInFocusChain();
            } while (!(w->focusPolicy() & Qt::TabFocus));
            QCOMPARE(w->objectName(), name);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), ColOrder(1));
        // Actor 3 is not shown by default, so its order and width boxes are disabled and Tab goes
        // from its check box straight to the next row.
        viewer->findChild<QWidget*>(UseCol(VideoField::Star3))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), UseCol(VideoField::Star4));

        SaveScreenshot(viewer, "set-viewer");
    }

    void paintsInTheMaintenanceColours() {
        // The colours are set before the window opens. The main window gets a different
        // background, so a viewer that took the wrong colour set would fail the pixel check.
        ColourSet& colours = Config().colourSets[ColourSetOf::MaintenanceWindow];
        colours[ColourRole::Background] = {176, 196, 222};
        colours[ColourRole::EditBackground] = {255, 250, 205};
        colours[ColourRole::Dark3D] = {0, 0, 128};
        Config().colourSets[ColourSetOf::MainWindow][ColourRole::Background] = {0, 128, 0};
        QWidget* viewer = OpenViewer();
        const QImage image = viewer->grab().toImage();
        // This point lies left of and below the field rows, where nothing but the window's
        // background is painted.
        QCOMPARE(image.pixelColor(5, 440), QColor(176, 196, 222));
        QCOMPARE(image.pixelColor(18, 420), QColor(0, 0, 128)); // the page size frame's left edge
        auto* title = viewer->findChild<QLineEdit*>(ColOrder(VideoField::Title));
        QCOMPARE(title->palette().color(QPalette::Base), QColor(255, 250, 205));
        SaveScreenshot(viewer, "set-viewer-colours");
    }

    void checkBoxTogglesItsRow() {
        QWidget* viewer = OpenViewer();
        auto* use = viewer->findChild<QCheckBox*>(UseCol(VideoField::Star3));
        auto* order = viewer->findChild<QLineEdit*>(ColOrder(VideoField::Star3));
        auto* width = viewer->findChild<QLineEdit*>(ColWidth(VideoField::Star3));
        QVERIFY(!use->isChecked() && !order->isEnabled() && !width->isEnabled());
        QTest::mouseClick(use, Qt::LeftButton);
        QVERIFY(use->isChecked() && order->isEnabled() && width->isEnabled());
        // The space key must have the same effect as the mouse, in both directions.
        QTest::keyClick(use, Qt::Key_Space);
        QVERIFY(!use->isChecked() && !order->isEnabled() && !width->isEnabled());
        QTest::keyClick(use, Qt::Key_Space);
        QVERIFY(use->isChecked() && order->isEnabled() && width->isEnabled());
        // Nothing is stored before Ok.
        QVERIFY(!Config().viewer.used[VideoField::Star3]);
    }

    void boxesTakeOnlyWhatFitsTheirWidth() {
        QWidget* viewer = OpenViewer();
        // The typing goes key by key, so the box itself drops what does not fit: the fifth digit
        // here, and the sixth and seventh in the wider page size box below.
        Type(viewer, ColOrder(VideoField::Title), "12345");
        QCOMPARE(viewer->findChild<QLineEdit*>(ColOrder(VideoField::Title))->text(),
                 QString("1234"));
        Type(viewer, "SetViewer_TVDepth", "1234567");
        QCOMPARE(viewer->findChild<QLineEdit*>("SetViewer_TVDepth")->text(), QString("12345"));
    }

    void okRefusesBadEntries_data() {
        QTest::addColumn<QStringList>("edits"); // "name=text" types, "name" clicks
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("focus");

        // Clicking the check box of every field shown by default leaves none checked.
        QStringList uncheckAll;
        for (int field : DefaultFields) {
            uncheckAll << UseCol(field);
        }
        // The focus goes to a check box here, so the test's look at the selected text does not
        // apply to this row.
        QTest::newRow("no items") << uncheckAll << NoItemsText << "No Viewer Items" << UseCol(1);
        QTest::newRow("width 0") << QStringList{ColWidth(1) + "=0"} << WidthTooSmallText
                                 << "Invalid Width" << ColWidth(1);
        QTest::newRow("width 201") << QStringList{ColWidth(9) + "=201"} << WidthTooLargeText
                                   << "Invalid Width" << ColWidth(9);
        // Both entries are wrong, and the order belongs to the lower field. The warning is still
        // about field 21's width, because all widths are checked before any order.
        QTest::newRow("widths before orders")
            << QStringList{ColOrder(1) + "=99", ColWidth(21) + "=0"} << WidthTooSmallText
            << "Invalid Width" << ColWidth(21);
        QTest::newRow("order 0") << QStringList{ColOrder(17) + "=0"} << OrderRangeText(14)
                                 << "Invalid Order" << ColOrder(17);
        // Fifteen is one more than the 14 fields checked by default, although the window has more
        // fields than that.
        QTest::newRow("order 15 of 14") << QStringList{ColOrder(1) + "=15"} << OrderRangeText(14)
                                        << "Invalid Order" << ColOrder(1);
        // Letters are not refused while typing. They fail at Ok as an order outside the range.
        QTest::newRow("letters in an order box")
            << QStringList{ColOrder(2) + "=ab"} << OrderRangeText(14) << "Invalid Order"
            << ColOrder(2);
        // Format keeps its order 14 while only 13 fields are checked.
        QTest::newRow("order range of the checked count")
            << QStringList{UseCol(2)} << OrderRangeText(13) << "Invalid Order" << ColOrder(15);
        // Field 2, Actor 1, already has order 6. Giving it to field 3 as well makes the pair, and
        // the focus goes to the higher-numbered of the two.
        QTest::newRow("duplicate order")
            << QStringList{ColOrder(3) + "=6"} << DuplicateText("Actor 1", "Actor 2")
            << "Invalid Order" << ColOrder(3);
        // Title has order 4 by default and Content is field 22, so the search for equal orders has
        // to compare fields that are not neighbours.
        QTest::newRow("duplicate order far apart")
            << QStringList{ColOrder(22) + "=4"} << DuplicateText("Title", "Content")
            << "Invalid Order" << ColOrder(22);
        // The page size warning has the same caption as the order warnings.
        QTest::newRow("page size 9")
            << QStringList{"SetViewer_TVDepth=9"} << PageSizeText << "Invalid Order"
            << "SetViewer_TVDepth";
        QTest::newRow("page size 1001")
            << QStringList{"SetViewer_TVDepth=1001"} << PageSizeText << "Invalid Order"
            << "SetViewer_TVDepth";
        // 65546 would be 10 in 16 bits.
        QTest::newRow("page size beyond 16 bits")
            << QStringList{"SetViewer_TVDepth=65546"} << PageSizeText << "Invalid Order"
            << "SetViewer_TVDepth";
        QTest::newRow("page size of letters")
            << QStringList{"SetViewer_TVDepth=ten"} << PageSizeText << "Invalid Order"
            << "SetViewer_TVDepth";
    }

    void okRefusesBadEntries() {
        QFETCH(QStringList, edits);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, focus);
        QWidget* viewer = OpenViewer();
        // Memory, file and grid are recorded before the edits, since a refused Ok must leave all
        // three as they were.
        const Configuration before = Config();
        const ConfigurationBytes fileBefore = ConfigFileBytes();
        const QStringList headingsBefore = windows_.main->Grid()->Headings();
        Edit(viewer, edits);

        QTest::mouseClick(viewer->findChild<QPushButton*>("SetViewer_Ok"), Qt::LeftButton);
        ExpectWarning(viewer, text, caption);
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused->objectName(), focus);
        if (auto* box = qobject_cast<QLineEdit*>(focused)) {
            // The whole entry is selected, so the next key replaces it. The check for a text that
            // is not empty is needed because an empty box would also equal its empty selection.
            QCOMPARE(box->selectedText(), box->text());
            QVERIFY(!box->text().isEmpty());
        }
        // The window stays open and nothing is stored.
        QVERIFY(viewer->isVisible());
        QVERIFY(Config() == before);
        QVERIFY(ConfigFileBytes() == fileBefore);
        QCOMPARE(windows_.main->Grid()->Headings(), headingsBefore);
    }

    void listPriceOnAFreshConfigurationNeedsWidthThenOrder() {
        QWidget* viewer = OpenViewer();
        // The defaults give this field neither a usable width nor a usable order. Checking it
        // therefore brings up the two warnings one after the other, the width first.
        Edit(viewer, {UseCol(VideoField::ListPrice)});
        ClickOk(viewer);
        ExpectWarning(viewer, WidthTooSmallText, "Invalid Width");
        QCOMPARE(QApplication::focusWidget()->objectName(), ColWidth(VideoField::ListPrice));
        Edit(viewer, {ColWidth(VideoField::ListPrice) + "=8"});
        ClickOk(viewer);
        // The field itself counts, so the range now ends at 15 instead of 14.
        ExpectWarning(viewer, OrderRangeText(15), "Invalid Order");
        QCOMPARE(QApplication::focusWidget()->objectName(), ColOrder(VideoField::ListPrice));
        Edit(viewer, {ColOrder(VideoField::ListPrice) + "=15"});
        // The guarded pointer turns null when the window is destroyed, which is how the test sees
        // that Ok closed it. The plain pointer would dangle.
        QPointer<QWidget> open = viewer;
        ClickOk(viewer);
        QTRY_VERIFY(open.isNull());
        QCOMPARE(Config().viewer.order[VideoField::ListPrice], 15);
        QCOMPARE(windows_.main->Grid()->Headings().last(), QString("List Price"));
    }

    void okAcceptsTheEdges_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");    // of the title afterwards
        QTest::addColumn<int>("pageSize"); // afterwards
        // Each row changes one box. The other expected value is the default, a title width of 20
        // or a page size of 50, and shows that Ok left it alone.
        QTest::newRow("width 200") << ColWidth(1) << "200" << 200 << 50;
        QTest::newRow("width 1") << ColWidth(1) << "1" << 1 << 50;
        QTest::newRow("page size 10") << "SetViewer_TVDepth"
                                      << "10" << 20 << 10;
        QTest::newRow("page size 1000") << "SetViewer_TVDepth"
                                        << "1000" << 20 << 1000;
        QTest::newRow("blanks around") << "SetViewer_TVDepth"
                                       << " 25 " << 20 << 25;
    }

    void okAcceptsTheEdges() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, pageSize);
        QPointer<QWidget> viewer = OpenViewer();
        Edit(viewer, {box + "=" + text});
        ClickOk(viewer);
        // The window may be destroyed a little after the click, once the event loop runs, so the
        // test waits for it.
        QTRY_VERIFY(viewer.isNull());
        QVERIFY(windows_.fixture->messages.Boxes().empty());
        QCOMPARE(Config().viewer.width[VideoField::Title], width);
        QCOMPARE(Config().rowsPerPage, pageSize);
        // Reading the file back shows that the value was written and not just kept in memory.
        QCOMPARE(DecodeConfiguration(ConfigFileBytes()).rowsPerPage, pageSize);
    }

    void okStoresWritesAndRebuildsTheGridAtOnce() {
        InsertVideos(15, "Video");
        QWidget* viewer = OpenViewer();
        PaintCounter paints;
        // The filter sits on the main window's client area, so repaints of the viewer itself are
        // not counted.
        windows_.main->findChild<QWidget*>("MainWindow_Client")->installEventFilter(&paints);

        // Year, Title and Actor 3, ten videos a page. Format's width changes before it is
        // unchecked, and is kept.
        QStringList edits{ColWidth(VideoField::Format) + "=9"};
        // Title and Year stay checked; the other twelve default fields are clicked off.
        for (int field : DefaultFields) {
            if (field != VideoField::Title && field != VideoField::Year) {
                edits << UseCol(field);
            }
        }
        // Actor 3 has to be checked before its boxes are typed into, as they are disabled until
        // then. The three new orders run from 1 to 3, which is the whole range for three checked
        // fields.
        edits << UseCol(VideoField::Star3) << ColOrder(VideoField::Year) + "=1"
              << ColOrder(VideoField::Title) + "=2" << ColWidth(VideoField::Title) + "=30"
              << ColOrder(VideoField::Star3) + "=3" << ColWidth(VideoField::Star3) + "=15"
              << "SetViewer_TVDepth=10";
        Edit(viewer, edits);
        QPointer<QWidget> open = viewer;
        // Editing may already have caused repaints, so the count starts again just before Ok.
        paints.count = 0;
        // Enter clicks the focused button.
        viewer->findChild<QWidget*>("SetViewer_Ok")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(open.isNull());
        QVERIFY(windows_.fixture->messages.Boxes().empty());

        // Stored in memory and in Reel2.CFG.
        const ViewerSettings& settings = Config().viewer;
        for (int field = 1; field <= FieldCount; ++field) {
            const bool shown = field == VideoField::Title || field == VideoField::Year ||
                               field == VideoField::Star3;
            QCOMPARE(settings.used[field], shown);
        }
        QCOMPARE(settings.order[VideoField::Year], 1);
        QCOMPARE(settings.order[VideoField::Title], 2);
        QCOMPARE(settings.order[VideoField::Star3], 3);
        QCOMPARE(settings.width[VideoField::Title], 30);
        QCOMPARE(settings.width[VideoField::Star3], 15);
        // An unchecked field keeps its width and order, so checking it again later brings back the
        // old values. Order 14 is no longer in the range of three, but is not checked for a field
        // that is not shown.
        QCOMPARE(settings.width[VideoField::Format], 9);
        QCOMPARE(settings.order[VideoField::Format], 14);
        QCOMPARE(Config().rowsPerPage, 10);
        const Configuration file = DecodeConfiguration(ConfigFileBytes());
        QVERIFY(file.viewer == settings);
        QCOMPARE(file.rowsPerPage, 10);
        QCOMPARE(file.version, std::string(ConfigurationVersion));

        // The grid shows the new columns and page size at once, and the main window repaints
        // (its page size among it).
        CtlGrid* grid = windows_.main->Grid();
        QCOMPARE(grid->Headings(), QStringList({"Year", "Title", "Actor 3"}));
        // Of the 15 videos the first page holds ten; the page down further below leaves the
        // remaining five.
        QCOMPARE(grid->RowCount(), 10);
        // The cell is given as row and column counted from 0, so column 1 is the title, second in
        // the new order.
        QCOMPARE(grid->CellText(0, 1), QString("Video 001"));
        QCOMPARE(grid->CellText(0, 0), QString("1961"));
        QTRY_VERIFY(paints.count > 0);
        // The main window has the keyboard again, in its grid.
        QVERIFY(KeyboardIsWith(windows_.main.get(), grid));
        QWidget* client = windows_.main->findChild<QWidget*>("MainWindow_Client");
        // The painted region is cut to the client rectangle and must then equal it, so every part
        // of the area was painted and not just the grid.
        QTRY_COMPARE(paints.painted.intersected(client->rect()), QRegion(client->rect()));
        QTest::mouseClick(windows_.main->findChild<QPushButton*>("MainWindow_PageDown"),
                          Qt::LeftButton);
        QCOMPARE(grid->RowCount(), 5);
        SaveScreenshot(windows_.main.get(), "set-viewer-grid-after-ok");

        // The window shows the stored settings next time.
        viewer = OpenViewer();
        // Opening the window again loads it from the stored settings: Format is off but still
        // shows the width 9 that was typed before it was unchecked.
        QVERIFY(!viewer->findChild<QCheckBox*>(UseCol(VideoField::Format))->isChecked());
        QCOMPARE(viewer->findChild<QLineEdit*>(ColWidth(VideoField::Format))->text(), QString("9"));
        QCOMPARE(viewer->findChild<QLineEdit*>("SetViewer_TVDepth")->text(), QString("10"));
    }

    void okInSearchModeKeepsTheResult() {
        InsertVideos(4, "Video");
        InsertVideos(2, "Other");
        // The pattern has an asterisk at its end alone, so it asks for titles that begin with
        // Other: two of the six videos.
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title ~ ^Other*^)"));
        QPointer<QWidget> viewer = OpenViewer();
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
        Edit(viewer, {ColWidth(VideoField::Title) + "=40"});
        ClickOk(viewer);
        QTRY_VERIFY(viewer.isNull());
        QVERIFY(VideoData().searchMode);
        // Rebuilding the grid must read from the search result. Six rows here would mean that it
        // had gone back to the whole catalogue.
        QCOMPARE(windows_.main->Grid()->RowCount(), 2);
        QCOMPARE(windows_.main->Grid()->CellText(0, 3), QString("Other 001"));
    }

    void cancelAndCloseChangeNothing() {
        InsertVideos(3, "Video");
        // The main window is opened first because the headings are read from its grid before any
        // viewer exists.
        OpenMain();
        const Configuration before = Config();
        const ConfigurationBytes fileBefore = ConfigFileBytes();
        const QStringList headingsBefore = windows_.main->Grid()->Headings();
        for (const char* how : {"click", "enter", "close"}) {
            QPointer<QWidget> viewer = OpenViewer();
            // The edits touch a check box, a width and the page size, so each kind of setting
            // would show a difference if leaving the window stored it.
            Edit(viewer, {UseCol(VideoField::Title), ColWidth(VideoField::Year) + "=9",
                          "SetViewer_TVDepth=10"});
            auto* cancel = viewer->findChild<QPushButton*>("SetViewer_Cancel");
            if (QByteArray(how) == "click") {
                QTest::mouseClick(cancel, Qt::LeftButton);
            } else if (QByteArray(how) == "enter") {
                cancel->setFocus();
                QTest::keyClick(cancel, Qt::Key_Return);
            } else {
                viewer->close(); // the system menu's Close
            }
            QTRY_VERIFY2(viewer.isNull(), how);
            QVERIFY2(Config() == before, how);
            QVERIFY2(ConfigFileBytes() == fileBefore, how);
            QCOMPARE(windows_.main->Grid()->Headings(), headingsBefore);
            // Three rows are all the videos inserted, so the grid still shows the catalogue as
            // before.
            QCOMPARE(windows_.main->Grid()->RowCount(), 3);
        }
        QVERIFY(windows_.fixture->messages.Boxes().empty());
    }

    void twoFieldsAtOnePositionShowOnlyTheLowerNumbered() {
        // A configuration file that gives Actor 3 the position of Actor 1.
        Configuration config = Config();
        // Actor 1 has position 6 by default, so 15 fields are now in use for 14 different
        // positions.
        config.viewer.used.Set(VideoField::Star3, true);
        config.viewer.order.Set(VideoField::Star3, 6);
        const ConfigurationBytes bytes = EncodeConfiguration(config);
        QVERIFY(WriteWholeFile(ProgramFile(ConfigurationFileName),
                               {reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
        // The changed settings go through the file and are read back, since the window itself
        // would refuse to store them.
        ReadConfiguration();
        InsertVideos(1, "Video");
        QWidget* viewer = OpenViewer();
        const QStringList headings = windows_.main->Grid()->Headings();
        // Fifteen fields are marked as used but there are 14 headings. Index 5 is position 6, and
        // Actor 1 holds it as the lower-numbered field.
        QCOMPARE(headings.size(), 14);
        QCOMPARE(headings.at(5), QString("Actor 1"));
        QVERIFY(!headings.contains("Actor 3"));

        // The window refuses to store such settings.
        QVERIFY(viewer->findChild<QCheckBox*>(UseCol(VideoField::Star3))->isChecked());
        ClickOk(viewer);
        ExpectWarning(viewer, DuplicateText("Actor 1", "Actor 3"), "Invalid Order");
        QCOMPARE(QApplication::focusWidget()->objectName(), ColOrder(VideoField::Star3));
    }

    void theMainWindowStaysEnabledAndOneViewerOpensAtATime() {
        QWidget* viewer = OpenViewer();
        QVERIFY(windows_.main->isEnabled());
        // The main window takes input while the viewer is open.
        QTest::mouseClick(windows_.main->findChild<QPushButton*>("MainWindow_Help"),
                          Qt::LeftButton);
        QCOMPARE(windows_.fixture->help.Requests().size(), 1u);
        QCOMPARE(windows_.fixture->help.Requests().back().command, int(CaHelpContents));

        // The Viewer button and the menu command bring the open window forward.
        windows_.main->activateWindow();
        // The main window has to be active first, or the check below that the viewer came forward
        // would hold without the command doing anything.
        QTRY_VERIFY(windows_.main->isActiveWindow());
        windows_.main->MenuCommand(CmdViewer)->trigger();
        QTRY_VERIFY(viewer->isActiveWindow());
        QTest::mouseClick(windows_.main->findChild<QPushButton*>("MainWindow_Viewer"),
                          Qt::LeftButton);
        // One window with the same address as before means that neither the command nor the button
        // made a second viewer.
        QCOMPARE(windows_.main->findChildren<QWidget*>("SetViewer").size(), 1);
        QCOMPARE(windows_.main->findChild<QWidget*>("SetViewer"), viewer);

        // Once it is closed the command opens a new one.
        QPointer<QWidget> open = viewer;
        QTest::mouseClick(viewer->findChild<QPushButton*>("SetViewer_Cancel"), Qt::LeftButton);
        // The old window must be gone before the command is tried again, or it would bring that
        // one forward instead of opening a new one.
        QTRY_VERIFY(open.isNull());
        windows_.main->MenuCommand(CmdViewer)->trigger();
        QTRY_VERIFY(windows_.main->findChild<QWidget*>("SetViewer") != nullptr);
        QCOMPARE(windows_.main->findChildren<QWidget*>("SetViewer").size(), 1);
    }

    void helpShowsTheViewerTopic() {
        QWidget* viewer = OpenViewer();
        QTest::mouseClick(viewer->findChild<QPushButton*>("SetViewer_Help"), Qt::LeftButton);
        QCOMPARE(windows_.fixture->help.Requests().size(), 1u);
        const ScriptedHelpService::Request& request = windows_.fixture->help.Requests().back();
        QCOMPARE(request.helpFile, ProgramFile("Reel2.Hlp"));
        // The request names a keyword, so help opens at the viewer's topic, unlike the main
        // window's button, which asks for the contents.
        QCOMPARE(request.command, int(CaHelpKey));
        QCOMPARE(request.keyword, std::string("Viewer"));
        QVERIFY(viewer->isVisible());

        // The shipped help file has the topic.
        const std::string help = FileBytes(std::string(RV_DATA_DIR) + "/Reel2.Hlp");
        // The keyword must exist as an anchor in the help file that comes with the program, or the
        // request would lead nowhere.
        QVERIFY(help.find("<a name=\"Viewer\"></a>") != std::string::npos);
    }

    void aControlThatCannotBeCreatedIsFatal_data() {
        QTest::addColumn<QString>("control");
        for (const char* name :
             {"SetViewer_ColOrder[X]", "SetViewer_ColWidth[X]", "SetViewer_UseCol[I]",
              "SetViewer_Ok", "SetViewer_Cancel", "SetViewer_Help", "SetViewer_TVDepth"}) {
            QTest::newRow(name) << QString(name);
        }
    }

    void aControlThatCannotBeCreatedIsFatal() {
        QFETCH(QString, control);
        OpenMain();
        // The failure is set after the main window is up, so it strikes while the viewer is being
        // built.
        InjectCreationFailure(control.toStdString());
        QTest::mouseClick(windows_.main->findChild<QPushButton*>("MainWindow_Viewer"),
                          Qt::LeftButton);
        const auto boxes = windows_.fixture->messages.Boxes();
        // One message and one exit request are expected, even for the names that stand for a box
        // in each row: building stops at the first failure.
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QString("Error creating window \"%1\"").arg(control));
        QCOMPARE(boxes[0].caption, QString("System Error"));
        QCOMPARE(windows_.fixture->exitCodes, std::vector<int>{0});
        QVERIFY(windows_.main->findChild<QWidget*>("SetViewer") == nullptr);
    }

private:
    // This may run several times in one test, as OpenViewer calls it too, so ShowMain has to cope
    // with a main window that is already open. A failed QVERIFY leaves this function but not its
    // caller.
    void OpenMain() { QVERIFY(windows_.ShowMain(InstallSetViewer)); }

    // Opens the viewer with the main window's Viewer button.
    QWidget* OpenViewer() {
        OpenMain();
        QTest::mouseClick(windows_.main->findChild<QPushButton*>("MainWindow_Viewer"),
                          Qt::LeftButton);
        // The viewer is looked up as a child of the main window. The pointer is null if it was not
        // created, and null is also returned below if it does not become active in time.
        auto* viewer = windows_.main->findChild<QWidget*>("SetViewer");
        // The viewer counts as active while its main window is: wait for the viewer itself.
        if (viewer != nullptr && !WaitUntilActive(viewer)) {
            return nullptr;
        }
        return viewer;
    }

    // "name=text" replaces the text of an edit box by typing; "name" clicks a check box.
    void Edit(QWidget* viewer, const QStringList& edits) {
        // The edits are applied in the order of the list, which matters where a check box enables
        // or disables the boxes typed into next.
        for (const QString& edit : edits) {
            // The text is split at the first equals sign, so everything after it is typed, even a
            // further one.
            const qsizetype equals = edit.indexOf('=');
            if (equals < 0) {
                auto* box = viewer->findChild<QCheckBox*>(edit);
                QVERIFY2(box != nullptr, qPrintable(edit));
                // A click toggles, so the same entry checks a field that was off and unchecks one
                // that was on.
                QTest::mouseClick(box, Qt::LeftButton);
            } else {
                Type(viewer, edit.left(equals), edit.mid(equals + 1));
            }
        }
    }

    void Type(QWidget* viewer, const QString& name, const QString& text) {
        auto* box = viewer->findChild<QLineEdit*>(name);
        // A disabled box would ignore the keys and leave the old text, so this stops here and
        // names the box.
        QVERIFY2(box != nullptr && box->isEnabled(), qPrintable(name));
        box->setFocus();
        // The old text is selected and deleted first, otherwise the new one would be added to it.
        // Real key presses also put the text through the box's own limits.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    void ClickOk(QWidget* viewer) {
        // Nothing is waited for here. Tests that expect the window to close wait themselves, and
        // those that expect a warning look for it next.
        QTest::mouseClick(viewer->findChild<QPushButton*>("SetViewer_Ok"), Qt::LeftButton);
    }

    // The last events: the exclamation beep, then the warning box owned by the viewer.
    void ExpectWarning(QWidget* viewer, const QString& text, const QString& caption) {
        ::ExpectWarning(windows_.fixture->messages, viewer, text, caption);
    }

    // Qt Test runs all functions on one object, so this member lasts from the first test to the
    // last, and init and cleanup have to set it up and clear it again.
    WindowsFixture windows_;
};

// This supplies main with a QApplication, which the widgets need. The moc include after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(SetViewerTest)
#include "SetViewerTest.moc"
