/*
 * Builds the program's main window and routes its commands. Constant tables describe the controls,
 * Alt keys, menu, painted texts and frames; the constructor turns them into widgets, then binds
 * the grid and subscribes to table and settings changes. Clicks, menu items and a double-click on
 * the grid all end in Command, which prefers a registered handler to its own switch. Changes of
 * data or settings come back through TablesChanged and SettingsChanged, which refresh the grid,
 * the painted area and the enabled state of commands. Closing passes through closeEvent, which
 * runs ShutDown before the window goes.
 */
#include "app/MainWindow.h"

#include "app/Program.h"
#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/ui/FatalError.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowTitle = "Reelvault Videos";
// The outer size, at the frame's top-left corner.
constexpr QRect WindowPlace{0, 0, 640, 480};

// Selects the widget the factory in CreateControls makes: Grid gives the CtlGrid, anything else a
// push button.
enum class Kind { Button, Grid };

// Each control's row; they are created in CreationOrder.
constexpr ControlRow<Kind> Controls[] = {
    {CmdAddButton, "MainWindow_Add", Kind::Button, "&Add", 16, 9, 70, 30, 2, 13},
    {CmdCopyButton, "MainWindow_Copy", Kind::Button, "&Copy", 91, 9, 70, 30, 3, 13},
    {CmdEditButton, "MainWindow_Edit", Kind::Button, "&Edit", 16, 44, 70, 30, 4, 13},
    {CmdDeleteButton, "MainWindow_Delete", Kind::Button, "&Delete", 91, 44, 70, 30, 5, 13},
    {CmdSearchButton, "MainWindow_Search", Kind::Button, "&Search", 180, 9, 70, 30, 6, 13},
    {CmdEndSearchButton, "MainWindow_EndSearch", Kind::Button, "E&nd Search", 180, 44, 70, 30, 7,
     11},
    {CmdReportsButton, "MainWindow_Reports", Kind::Button, "&Reports", 269, 9, 70, 30, 8, 13},
    {CmdViewerButton, "MainWindow_Viewer", Kind::Button, "&Viewer", 269, 44, 70, 30, 9, 13},
    {CmdHelpButton, "MainWindow_Help", Kind::Button, "&Help", 356, 9, 70, 30, 10, 13},
    {CmdExitButton, "MainWindow_Close", Kind::Button, "E&xit", 356, 44, 70, 30, 11, 13},
    {CmdGrid, "MainWindow_ListBox3", Kind::Grid, "", 16, 129, 603, 275, 1, 12},
    {CmdPageUpButton, "MainWindow_PageUp", Kind::Button, "Pg&Up", 583, 101, 40, 23, 12, 11},
    {CmdPageDownButton, "MainWindow_PageDown", Kind::Button, "&PgDn", 583, 409, 40, 23, 13, 11},
};

// Holds the same thirteen ids as Controls in another sequence, so a control added to one table
// belongs in the other too.
constexpr int CreationOrder[] = {
    CmdAddButton,    CmdEditButton,      CmdSearchButton,   CmdDeleteButton, CmdHelpButton,
    CmdCopyButton,   CmdReportsButton,   CmdViewerButton,   CmdExitButton,   CmdGrid,
    CmdPageUpButton, CmdEndSearchButton, CmdPageDownButton,
};

// Alt + letter clicks the button; the disabled ones then do nothing.
constexpr AltKey AltKeys[] = {
    {Qt::Key_A, CmdAddButton},      {Qt::Key_C, CmdCopyButton},    {Qt::Key_D, CmdDeleteButton},
    {Qt::Key_E, CmdEditButton},     {Qt::Key_H, CmdHelpButton},    {Qt::Key_N, CmdEndSearchButton},
    {Qt::Key_P, CmdPageDownButton}, {Qt::Key_R, CmdReportsButton}, {Qt::Key_S, CmdSearchButton},
    {Qt::Key_U, CmdPageUpButton},   {Qt::Key_V, CmdViewerButton},  {Qt::Key_X, CmdExitButton},
};
constexpr ColourSetOf Colours = ColourSetOf::MainWindow;

// One entry of a menu tree written as a flat list. Nesting comes only from the 0 and -1 entries,
// so each submenu needs its own end: an extra -1 would make CreateMenu pop an empty vector, which
// is undefined.
struct MenuSpec {
    int id; // 0: a submenu, -1: its end
    const char* text;
};

// The -1 after Reset Key ends Maintenance, so Back Up Collection belongs to File again. Reports
// stands between two closed menus and therefore sits on the menu bar itself.
constexpr MenuSpec Menu[] = {
    {0, "&File"},
    {CmdFileAdd, "&Add"},
    {CmdFileEdit, "&Edit"},
    {CmdFileCopy, "&Copy"},
    {CmdFileDelete, "&Delete"},
    {0, "&Maintenance"},
    {CmdEditLists, "&Edit Lists"},
    {CmdPackTables, "&Pack Tables"},
    {CmdRebuildIndex, "&Rebuild Index"},
    {CmdResetKey, "Reset &Key"},
    {-1, ""},
    {CmdBackUp, "Back &Up Collection..."},
    {CmdRestore, "&Restore Collection..."},
    {CmdFileExit, "E&xit"},
    {-1, ""},
    {CmdReports, "Re&ports"},
    {0, "&Options"},
    {0, "&Color"},
    {CmdColorMain, "&Main Window"},
    {CmdColorEdit, "&Edit Window"},
    {CmdColorSearch, "&Search Window"},
    {CmdColorReport, "&Report Window"},
    {CmdColorMaintenance, "M&aintenance Window"},
    {CmdColorAll, "A&ll Windows"},
    {-1, ""},
    {CmdViewer, "&Viewer"},
    {CmdImport, "&Import"},
    {CmdExport, "E&xport"},
    {-1, ""},
    {0, "&Help"},
    {CmdHelpContents, "&Contents"},
    {CmdHelpAbout, "&About"},
    {-1, ""},
};

// Commands that need a video: disabled while the table is empty.
constexpr int RecordButtons[] = {CmdEditButton, CmdCopyButton, CmdDeleteButton, CmdSearchButton,
                                 CmdReportsButton};
// Kept apart from RecordButtons because menu items have ids of their own. Search has no entry
// here, as the menu offers no such item.
constexpr int RecordMenuItems[] = {CmdFileEdit, CmdFileCopy, CmdFileDelete, CmdReports};

// Painted texts and frames (client coordinates).
constexpr const char* PageSizeText = "Page Size";
// A QRect made from two points includes both corners, so this one is 41 by 41 pixels (621 - 581 +
// 1).
constexpr QRect PageSizeRect{QPoint(581, 11), QPoint(621, 51)};
constexpr QRect PageNumberRect{QPoint(581, 49), QPoint(621, 73)};
constexpr QRect PageFrame{QPoint(576, 6), QPoint(625, 78)};
// Each frame runs round buttons placed in Controls: the first three round a column of two, the
// last round the four at the left. Its x range of 11 to 167 leaves about five pixels beside
// buttons spanning 16 to 161. Moving a button means moving its frame here.
constexpr QRect ButtonFrames[] = {{QPoint(351, 6), QPoint(432, 78)},
                                  {QPoint(175, 6), QPoint(256, 78)},
                                  {QPoint(264, 6), QPoint(344, 78)},
                                  {QPoint(11, 6), QPoint(167, 78)}};
constexpr const char* SearchOnText = "SEARCH ON";
// Serves twice: as the place of the text in paintEvent and as the area RefreshSearchCaption
// repaints.
constexpr QRect SearchOnRect{QPoint(20, 90), QPoint(150, 123)};
constexpr const char* TitleText = "VIDEO VIEWER";

// Grid headings are sent for these fields, in this order, when they are shown.
constexpr int HeadingOrder[] = {
    VideoField::Star1,        VideoField::Star2,       VideoField::Star3,
    VideoField::Star4,        VideoField::ReleasedBy,  VideoField::RunTime,
    VideoField::PersonalRate, VideoField::MediaNum,    VideoField::RecSpeed,
    VideoField::CounterStart, VideoField::CounterStop, VideoField::LaserFormat,
    VideoField::ListPrice,    VideoField::KeyWords,    VideoField::OscarNom,
    VideoField::OscarAward,
};

constexpr const char* DeleteQuestion = "Are you sure you want to delete this Video?";
constexpr const char* DeleteCaption = "Warning";
constexpr const char* DeleteFailedText = "The video could not be deleted: ";
constexpr const char* DeleteGoneText =
    "This video is no longer in the database, so nothing was deleted.";
constexpr const char* MaintenanceCaption = "Maintenance";
constexpr const char* PackQuestion =
    "Deleted Videos are not permanently removed from the database until packing occurs.  "
    "Packing simply removes them to free up space.  Continue?";
constexpr const char* RebuildQuestion =
    "It is possible for your index files to become corrupted.  As a result, some videos may "
    "not show up in the viewer or in reports.  This will rebuild your index files correctly.  "
    "Continue?";
constexpr const char* ResetKeyQuestion =
    "The program maintains a counter to use as a unique KEY for each new video.  If the count "
    "gets out of sequence with the number of videos, a \"Unique Key\"  error will occur when "
    "trying to add a new video.  This will reset the count correctly.  Continue?";
constexpr const char* NoRecordsText = "Database contains no records.  Process aborted!";
constexpr const char* NonNumericKeyText =
    "A database entry contains a non-numeric key value.  Process aborted!";
constexpr const char* NoCounterFileText = "File containing Key Count not found.  Process aborted!";

// Set by the constructor and cleared by the destructor; MainWindow::Instance hands it out, so it
// is null before and after the window's life.
MainWindow* instance = nullptr;

// Reads the setting on every call instead of keeping a copy, so painting, paging and PageKey all
// follow a changed page size at once.
int RowsPerPage() {
    return Config().rowsPerPage;
}

} // namespace

// The client area: paints the window's texts and frames.
class MainWindow::Client : public QWidget {
public:
    explicit Client(QWidget* parent) : QWidget(parent) {
        setObjectName("MainWindow_Client");
        // Qt fills the widget with the palette's Window colour before paintEvent runs, which also
        // wipes the search text once search mode is off.
        setAutoFillBackground(true);
    }

    // Only the background lives in the palette. Text and frame colours are fetched during
    // painting, so a colour change also needs a repaint, as MainWindow::RefreshColours does.
    void RefreshColours() {
        setPalette(
            ColouredPalette(palette(), Colours, {{QPalette::Window, ColourRole::Background}}));
    }

protected:
    // Takes colours, page size and search mode afresh on each paint and stores nothing; whoever
    // changes one of them has to cause a repaint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor major = WindowColour(Colours, ColourRole::MajorTitles);
        const QColor light = WindowColour(Colours, ColourRole::Light3D);
        const QColor dark = WindowColour(Colours, ColourRole::Dark3D);

        painter.setPen(major);
        painter.setFont(ArialBold(15));
        painter.drawText(PageSizeRect, Qt::AlignCenter | Qt::TextWordWrap, PageSizeText);
        painter.setFont(ArialBold(18));
        painter.drawText(PageNumberRect, Qt::AlignCenter | Qt::TextSingleLine,
                         ToQString(FormatNumber(RowsPerPage(), 1, 0)));
        // The page frame gets the dark colour first and the button frames the light one first, so
        // the two kinds are shaded in opposite ways.
        CaDraw3DFrame(&painter, PageFrame.left(), PageFrame.top(), PageFrame.right(),
                      PageFrame.bottom(), 1, dark, light);
        for (const QRect& r : ButtonFrames) {
            CaDraw3DFrame(&painter, r.left(), r.top(), r.right(), r.bottom(), 1, light, dark);
        }
        if (VideoData().searchMode) {
            painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
            painter.setFont(ArialBold(21));
            painter.drawText(SearchOnRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             SearchOnText);
        }
        // These edges come from QRect, whose right() is width minus 1, unlike the full width and
        // height used in resizeEvent.
        const QRect client = rect();
        painter.setPen(major);
        painter.setFont(ArialBold(29));
        painter.drawText(QRect(QPoint(client.left() + 10, 90), QPoint(client.right() - 20, 122)),
                         Qt::AlignHCenter | Qt::TextSingleLine, TitleText);
        CaDraw3DFrame(&painter, client.left() + 8, client.top() + 85, client.right() - 12,
                      client.bottom() - 5, 2, light, dark);
        CaDraw3DFrame(&painter, client.left() + 13, client.top() + 125, client.right() - 17,
                      client.bottom() - 32, 2, dark, light);
    }

    void resizeEvent(QResizeEvent*) override {
        // Counted as the window system counts a client area: its right and bottom edges are
        // its width and height.
        auto* owner = static_cast<MainWindow*>(parentWidget());
        // At 640 by 440 the grid becomes 603 by 275 and the page buttons land at (583, 101) and
        // (583, 409), just as in Controls. The offsets here and the numbers there must change
        // together.
        const int right = width();
        const int bottom = height();
        // A resize can arrive before CreateControls has run, while grid_ is still null.
        if (owner->grid_ != nullptr) {
            owner->grid_->setGeometry(16, 129, right - 37, bottom - 165);
        }
        if (QPushButton* up = owner->Button(CmdPageUpButton)) {
            up->setGeometry(right - 57, 101, 40, 23);
        }
        if (QPushButton* down = owner->Button(CmdPageDownButton)) {
            down->setGeometry(right - 57, bottom - 31, 40, 23);
        }
    }
};

// The order matters: controls are children of client_, UpdateRecordCommands needs both buttons and
// menu items, and SetUpGrid needs the grid. The subscriptions come after all that, so their
// callbacks never meet a half-built window. keys_ refers to controls_, which the class declares,
// and so constructs, before it.
MainWindow::MainWindow() : keys_(controls_, AltKeys) {
    instance = this;
    setObjectName("MainWindow");
    setWindowTitle(WindowTitle);
    client_ = new Client(this);
    client_->RefreshColours();
    setCentralWidget(client_);
    CreateMenu();
    CreateControls();
    Button(CmdEndSearchButton)->setEnabled(false);
    UpdateRecordCommands();
    grid_->setFocus();
    SetUpGrid();
    tables_ = SubscribeVideoTables([this](VideoTableChange change) { TablesChanged(change); });
    settings_ = SubscribeSettings([this](SettingsChanges changes) { SettingsChanged(changes); });
    PlaceWindow(this, WindowPlace, WindowSizeKind::Outer);
}

MainWindow::~MainWindow() {
    // Clears the pointer only if it still names this window, so a window constructed later would
    // keep its own registration.
    if (instance == this) {
        instance = nullptr;
    }
}

MainWindow* MainWindow::Instance() {
    return instance;
}

// The cast yields null for a control that is not a push button. Several callers here use the
// result unchecked, so they must pass the id of a button that has already been created.
QPushButton* MainWindow::Button(int id) const {
    return qobject_cast<QPushButton*>(controls_.Get(id));
}

// Uses find so that asking for an unknown id adds no null entry. Submenu titles are never stored,
// so they cannot be looked up.
QAction* MainWindow::MenuCommand(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// The member hides the free function of the same name, hence the leading colons. That function is
// given the tables and calls the lambda to make the widget for a row; controls_ then serves Button
// and keys_.
void MainWindow::CreateControls() {
    ::CreateControls(
        this, Controls, CreationOrder,
        [this](const ControlRow<Kind>& row) -> QWidget* {
            if (row.kind == Kind::Grid) {
                grid_ = new CtlGrid(client_);
                // A double-click takes the same path as the Edit button, so a handler registered
                // for CmdEditButton serves both.
                connect(grid_, &CtlGrid::RowDoubleClicked, this,
                        [this] { Command(CmdEditButton); });
                return grid_;
            }
            auto* button = new QPushButton(ToQString(row.caption), client_);
            button->setAutoDefault(false);
            // The click lambda keeps a copy of the id, because it runs long after the reference to
            // the row has ended.
            const int id = row.id;
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
            return button;
        },
        controls_);
}

// Walks the flat list with a stack of open menus, whose last element receives the next item; an
// empty stack means the menu bar. After File and Maintenance the stack holds two menus, and the -1
// behind Reset Key takes it back to File.
void MainWindow::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainWindow_Menu");
    std::vector<QMenu*> open;
    for (const MenuSpec& item : Menu) {
        if (item.id == -1) {
            open.pop_back();
            continue;
        }
        const QString text = ToQString(item.text);
        if (item.id == 0) {
            QMenu* menu = open.empty() ? bar->addMenu(text) : open.back()->addMenu(text);
            open.push_back(menu);
            continue;
        }
        QAction* action = open.empty() ? bar->addAction(text) : open.back()->addAction(text);
        CaSetMenuCommand(action, item.id);
        // Ids in Menu are unique, so no action replaces another here; MenuCommand reads this map.
        actions_[item.id] = action;
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
    }
}

// Registering an id again replaces its handler. An empty function counts as none, and Command then
// falls back to its switch.
void MainWindow::SetCommandHandler(int id, std::function<void()> handler) {
    handlers_[id] = std::move(handler);
}

// A registered handler wins over the built-in case for the same id. An id with neither, such as
// CmdAddButton before its window has registered, does nothing. Buttons and menu items have
// separate ids, so a handler set for CmdFileEdit does not cover CmdEditButton.
void MainWindow::Command(int id) {
    if (auto it = handlers_.find(id); it != handlers_.end() && it->second) {
        it->second();
        return;
    }
    switch (id) {
    case CmdDeleteButton:
    case CmdFileDelete:
        DeleteSelectedVideo();
        break;
    case CmdEndSearchButton:
        EndSearchMode();
        break;
    case CmdHelpButton:
    case CmdHelpContents:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpContents, "");
        break;
    case CmdExitButton:
    case CmdFileExit:
        CaCloseWindow(this);
        break;
    case CmdPageUpButton:
        if (!grid_->AtStart()) {
            grid_->PageBack(RowsPerPage());
        }
        // The click moved the focus to the button; giving it back lets the keyboard go on working
        // in the grid, even when there was no page to turn.
        grid_->setFocus();
        break;
    case CmdPageDownButton:
        if (!grid_->AtEnd()) {
            grid_->PageForward(RowsPerPage());
        }
        grid_->setFocus();
        break;
    case CmdPackTables:
    case CmdRebuildIndex:
    case CmdResetKey:
        Maintenance(id);
        break;
    default:
        break;
    }
}

void MainWindow::SetUpGridColumns() {
    // Widths and headings go to each column's place in the list, so that positions no field
    // takes do not shift them onto other columns.
    const std::vector<GridColumn> columns = ViewerGridColumns(Config().viewer);
    QStringList names;
    for (const GridColumn& c : columns) {
        names << ToQString(FieldNames[c.field]);
    }
    // The position of a name in this comma-separated list is the column index used for widths and
    // headings below.
    grid_->SetColumns(names.join(','));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        grid_->SetColumnWidth(static_cast<int>(i), columns[i].width);
    }
    // Looks each field up among the shown columns. One that is not shown matches nothing, and one
    // shown twice gets its heading in both places. Fields absent from HeadingOrder get no heading
    // from here.
    for (int field : HeadingOrder) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].field == field) {
                grid_->SetColumnHeading(static_cast<int>(i), ToQString(GridHeading(field)));
            }
        }
    }
}

// Ends on the first page whatever was shown before, so the user's place is lost. That is why a
// mere change of videos goes through Reload in TablesChanged instead.
void MainWindow::SetUpGrid() {
    grid_->Bind(VideoData().videoDb, BrowsedTable());
    SetUpGridColumns();
    grid_->ResetSelection();
    grid_->Rewind();
    grid_->PageForward(RowsPerPage());
    grid_->ShowPage();
}

void MainWindow::RefreshSearchCaption() {
    // Repaints at once and only round the caption, with one extra pixel at the right and bottom: x
    // 20 to 151, y 90 to 124.
    client_->repaint(SearchOnRect.adjusted(0, 0, 1, 1));
    Button(CmdEndSearchButton)->setEnabled(VideoData().searchMode);
}

// Sets buttons and menu items from one answer, so the two ways to a command cannot disagree.
void MainWindow::UpdateRecordCommands() {
    const bool any = HasVideos();
    for (int id : RecordButtons) {
        Button(id)->setEnabled(any);
    }
    for (int id : RecordMenuItems) {
        CaSetMenuItemState(this, id, any ? CaMenuEnable : CaMenuGrey);
    }
}

void MainWindow::RefreshColours() {
    client_->RefreshColours();
    client_->repaint();
}

// Rebound tables need the grid bound anew and may mean that search mode has changed; changed
// videos leave the binding alone. Either may empty or fill the table, so the record commands are
// updated in both cases.
void MainWindow::TablesChanged(VideoTableChange change) {
    switch (change) {
    case VideoTableChange::TablesRebound:
        RefreshSearchCaption();
        SetUpGrid();
        break;
    case VideoTableChange::VideosChanged:
        grid_->Reload(RowsPerPage());
        break;
    }
    UpdateRecordCommands();
}

void MainWindow::SettingsChanged(SettingsChanges changes) {
    // Both parts share one branch, so changing columns and page size together rebuilds the grid
    // just once.
    if (changes.Has(SettingsPart::GridColumns) || changes.Has(SettingsPart::PageSize)) {
        SetUpGrid();
        // The page size is painted on the client area.
        client_->update();
    }
    if (changes.Has(SettingsPart::Colours)) {
        RefreshColours();
    }
}

// Asks first, then has the grid select its video through Sync, and only on success deletes the
// current one. The grid is not reloaded here; TablesChanged does that on VideosChanged.
void MainWindow::DeleteSelectedVideo() {
    if (!AskYesNo(this, DeleteQuestion, DeleteCaption)) {
        grid_->setFocus();
        return;
    }
    CaBeginWait();
    // The selected video is gone when the grid cannot select it or RDEX2 no longer holds it:
    // nothing is deleted rather than another video.
    const DeleteOutcome outcome =
        grid_->Sync() ? DeleteCurrentVideo() : DeleteOutcome{DeleteOutcome::Gone, {}};
    // Waiting ends before any message box opens, so the two never overlap.
    CaEndWait();
    if (outcome.kind != DeleteOutcome::Deleted) {
        // Only a failure carries a reason, which is appended to its text; a vanished video has a
        // fixed message.
        const std::string text = outcome.kind == DeleteOutcome::Gone
                                     ? std::string(DeleteGoneText)
                                     : DeleteFailedText + outcome.error;
        Warn(this, text.c_str(), DeleteCaption);
    }
    grid_->setFocus();
}

// Command passes just three ids, so the last question can stand for whatever is neither packing
// nor rebuilding. Refusing the question leaves the tables untouched.
void MainWindow::Maintenance(int id) {
    const char* question = id == CmdPackTables     ? PackQuestion
                           : id == CmdRebuildIndex ? RebuildQuestion
                                                   : ResetKeyQuestion;
    if (!AskYesNo(this, question, MaintenanceCaption)) {
        return;
    }
    if (id == CmdRebuildIndex) {
        if (!RebuildVideoIndexes()) {
            // A failed rebuild is treated like a database that will not open: an error box, then
            // the program ends with exit code 1.
            DatabaseOpenFailed();
        }
        return;
    }
    // Runs for Pack Tables and Reset Key alike, so resetting the key also removes deleted videos
    // for good, before the counter is set.
    PackVideoTable();
    if (id == CmdResetKey) {
        // Stays null after a successful reset, which therefore ends without a message.
        const char* error = nullptr;
        switch (ResetKeyCounter()) {
        case ResetKeyResult::Done:
            break;
        case ResetKeyResult::NoRecords:
            error = NoRecordsText;
            break;
        case ResetKeyResult::NonNumericKey:
            error = NonNumericKeyText;
            break;
        case ResetKeyResult::NoCounterFile:
            error = NoCounterFileText;
            break;
        }
        if (error != nullptr) {
            ShowError(this, error);
        }
    }
}

// PgUp on the first row and PgDn on the last row of the page turn the page.
bool MainWindow::PageKey(QObject* watched, QKeyEvent* key) {
    // Takes only plain keys pressed in the grid; with Shift or Ctrl held the key goes on
    // unchanged.
    if (watched != grid_ || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    if (key->key() == Qt::Key_PageUp && grid_->SelectedRow() <= 0) {
        if (!grid_->AtStart()) {
            grid_->PageBack(RowsPerPage());
        }
        // Reports the key as taken even at the start of the table, where no page is turned.
        return true;
    }
    // Rows count from 0, so with 10 rows per page the page turns from row 9. A last page of 4 rows
    // reaches only row 3, and PgDn is then left to the grid.
    if (key->key() == Qt::Key_PageDown && grid_->SelectedRow() >= RowsPerPage() - 1) {
        if (!grid_->AtEnd()) {
            grid_->PageForward(RowsPerPage());
        }
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // An empty result means that neither the key rules nor PageKey decided, and the base class
    // gets the event. A value, even false, is final.
    if (const std::optional<bool> taken =
            keys_.Apply(watched, event, [&](QKeyEvent* key) { return PageKey(watched, key); })) {
        return *taken;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    // Qt sends this event on losing activation as well as on gaining it; isActiveWindow keeps only
    // the gain. The null check covers events that come before the grid exists.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && grid_ != nullptr) {
        grid_->setFocus();
        grid_->repaint();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::CloseProgram() {
    // A pop-up closes only once the pop-up it opened has gone, so close in rounds until none
    // closes any more.
    for (bool closed = true; closed;) {
        // A window that closed is no longer visible and is skipped next time, so the rounds come
        // to an end. With a dialog over a disabled report window, one round closes the dialog and
        // the same or the next one the report, once it is enabled again.
        closed = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != this && window->isVisible() && window->isEnabled() && window->close()) {
                closed = true;
            }
        }
    }
    // A pop-up that refused to close may still hold this window disabled, and closeEvent would
    // then turn the close down.
    setEnabled(true);
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // While a pop-up holds the main window disabled, closing would throw its work away.
    if (RefuseCloseWhileDisabled(this, event)) {
        return;
    }
    // Closes the database and writes the configuration while the window still exists. A second
    // close does no harm, as ShutDown returns at once after its first run.
    ShutDown();
    event->accept();
    QMainWindow::closeEvent(event);
}
