/*
 * Builds the main window, with its menu, buttons and a grid over the browsed video table, and
 * turns clicks, menu choices and keys into commands. Button clicks and menu choices end in
 * Command, which runs a handler registered through SetCommandHandler or, without one, a built-in
 * action. The window and its painted client area share the state in VideoData: searchMode decides
 * which table SetUpGrid binds and whether the search caption is painted. A change of mode
 * therefore has to be followed by RefreshSearchCaption and SetUpGrid, and a change of table
 * handles by SetUpGrid. The database must be open before the window is constructed.
 */
#include "core/app/MainWindow.h"
#include "core/ui/WindowKinds.h"

#include "core/app/Program.h"
#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/ui/FatalError.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "ctlaid/MessageService.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowTitle = "Reelvault Videos";
// The size excludes the window frame but includes a menu bar shown inside the window, so the
// client area is then lower than 480 pixels.
constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;

// One button or the grid. The rectangle is only the starting position: Client::resizeEvent moves
// the grid and the two page buttons with the window, while the other buttons stay where the table
// puts them.
struct ControlSpec {
    int id;
    const char* name;
    const char* caption; // empty for the grid
    int left, top, width, height;
    int tabOrder;
    int fontHeight;
};

// In the order of the document's table; created in CreationOrder.
constexpr ControlSpec Controls[] = {
    {CmdAddButton, "MainWindow_Add", "&Add", 16, 9, 70, 30, 2, 13},
    {CmdCopyButton, "MainWindow_Copy", "&Copy", 91, 9, 70, 30, 3, 13},
    {CmdEditButton, "MainWindow_Edit", "&Edit", 16, 44, 70, 30, 4, 13},
    {CmdDeleteButton, "MainWindow_Delete", "&Delete", 91, 44, 70, 30, 5, 13},
    {CmdSearchButton, "MainWindow_Search", "&Search", 180, 9, 70, 30, 6, 13},
    {CmdEndSearchButton, "MainWindow_EndSearch", "E&nd Search", 180, 44, 70, 30, 7, 11},
    {CmdReportsButton, "MainWindow_Reports", "&Reports", 269, 9, 70, 30, 8, 13},
    {CmdViewerButton, "MainWindow_Viewer", "&Viewer", 269, 44, 70, 30, 9, 13},
    {CmdHelpButton, "MainWindow_Help", "&Help", 356, 9, 70, 30, 10, 13},
    {CmdExitButton, "MainWindow_Close", "E&xit", 356, 44, 70, 30, 11, 13},
    {CmdGrid, "MainWindow_ListBox3", "", 16, 129, 603, 275, 1, 12},
    {CmdPageUpButton, "MainWindow_PageUp", "Pg&Up", 583, 101, 40, 23, 12, 11},
    {CmdPageDownButton, "MainWindow_PageDown", "&PgDn", 583, 409, 40, 23, 13, 11},
};

// Each id here needs an entry in Controls, because CreateControls uses the entry it finds without
// a null check. Each entry in Controls must be listed here too, or the tab order pass would get a
// null control.
constexpr int CreationOrder[] = {
    CmdAddButton,    CmdEditButton,      CmdSearchButton,   CmdDeleteButton, CmdHelpButton,
    CmdCopyButton,   CmdReportsButton,   CmdViewerButton,   CmdExitButton,   CmdGrid,
    CmdPageUpButton, CmdEndSearchButton, CmdPageDownButton,
};

// Alt + letter clicks the button; the disabled ones then do nothing.
constexpr std::pair<char, int> AltKeys[] = {
    {'A', CmdAddButton},      {'C', CmdCopyButton},    {'D', CmdDeleteButton},
    {'E', CmdEditButton},     {'H', CmdHelpButton},    {'N', CmdEndSearchButton},
    {'P', CmdPageDownButton}, {'R', CmdReportsButton}, {'S', CmdSearchButton},
    {'U', CmdPageUpButton},   {'V', CmdViewerButton},  {'X', CmdExitButton},
};

// One step in building the menu: the entries are read in sequence, and an entry's place between a
// 0 and its matching -1 decides which menu it lands in.
struct MenuSpec {
    int id; // 0: a submenu, -1: its end
    const char* text;
};

// Every 0 needs its own -1. After "&File" and "&Maintenance" two menus are open; the first -1
// returns to File, so "E&xit" lands there, and the second returns to the bar, so "Re&ports"
// becomes a command directly on the bar.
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
// One entry fewer than the buttons, since the menu has no search command.
constexpr int RecordMenuItems[] = {CmdFileEdit, CmdFileCopy, CmdFileDelete, CmdReports};

// Painted texts and frames (client coordinates).
constexpr const char* PageSizeText = "Page Size";
// Both corner points belong to a QRect built this way, so x from 581 to 621 is 41 pixels wide.
constexpr QRect PageSizeRect{QPoint(581, 11), QPoint(621, 51)};
constexpr QRect PageNumberRect{QPoint(581, 49), QPoint(621, 73)};
constexpr QRect PageFrame{QPoint(576, 6), QPoint(625, 78)};
constexpr QRect ButtonFrames[] = {{QPoint(351, 6), QPoint(432, 78)},
                                  {QPoint(175, 6), QPoint(256, 78)},
                                  {QPoint(264, 6), QPoint(344, 78)},
                                  {QPoint(11, 6), QPoint(167, 78)}};
constexpr const char* SearchOnText = "SEARCH ON";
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

MainWindow* instance = nullptr;

// Reads the configuration at each call, so a changed colour is used at the next paint without any
// cached copy to update.
QColor MainColour(ColourRole role) {
    const Colour c = Config().colourSets[ColourSetOf::MainWindow][role];
    return QColor(c.r, c.g, c.b);
}

int RowsPerPage() {
    return Config().rowsPerPage;
}

// No is the default answer and any answer other than Yes counts as a refusal, so pressing Return
// by reflex does not start a deletion or maintenance run.
bool Ask(QWidget* owner, const char* text, const char* caption) {
    Messages().Beep(BeepSound::Question);
    MessageRequest request;
    request.owner = owner;
    request.text = QString::fromUtf8(text);
    request.caption = QString::fromUtf8(caption);
    request.icon = MsgIcon::Question;
    request.buttons = MsgButtons::YesNo;
    request.defaultAnswer = MsgAnswer::No;
    return Messages().Show(request) == MsgAnswer::Yes;
}

void Warn(QWidget* owner, const char* text, const char* caption) {
    Messages().Beep(BeepSound::Exclamation);
    MessageRequest request;
    request.owner = owner;
    request.text = QString::fromUtf8(text);
    request.caption = QString::fromUtf8(caption);
    request.icon = MsgIcon::Exclamation;
    Messages().Show(request);
}

} // namespace

// One shared object, created at the first call. Command fills it before it runs the handler for
// Add, Edit or Copy, so the handler can read which of the three was chosen.
InputMode& EditFlags() {
    static InputMode flags;
    return flags;
}

// The client area: paints the window's texts and frames.
class MainWindow::Client : public QWidget {
public:
    explicit Client(QWidget* parent) : QWidget(parent) {
        setObjectName("MainWindow_Client");
        setAutoFillBackground(true);
    }

    // The background is painted from the palette, not by paintEvent, so a new background colour
    // shows only after this call; the other colours are read afresh while painting.
    void RefreshColours() {
        QPalette p = palette();
        p.setColor(QPalette::Window, MainColour(ColourRole::Background));
        setPalette(p);
    }

protected:
    // Paints everything on each call and leaves it to Qt to clip to the damaged region. The button
    // and page frames have fixed positions, while the title and the two large frames follow the
    // client's size.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor major = MainColour(ColourRole::MajorTitles);
        const QColor light = MainColour(ColourRole::Light3D);
        const QColor dark = MainColour(ColourRole::Dark3D);

        painter.setPen(major);
        painter.setFont(ArialBold(15));
        painter.drawText(PageSizeRect, Qt::AlignCenter | Qt::TextWordWrap, PageSizeText);
        painter.setFont(ArialBold(18));
        painter.drawText(PageNumberRect, Qt::AlignCenter | Qt::TextSingleLine,
                         QString::fromStdString(FormatNumber(RowsPerPage(), 1, 0)));
        CaDraw3DFrame(&painter, PageFrame.left(), PageFrame.top(), PageFrame.right(),
                      PageFrame.bottom(), 1, dark, light);
        // The light and dark colours are passed in the opposite order to the page frame above,
        // which gives the two kinds of frame opposite shading.
        for (const QRect& r : ButtonFrames) {
            CaDraw3DFrame(&painter, r.left(), r.top(), r.right(), r.bottom(), 1, light, dark);
        }
        // Nothing is drawn outside search mode: the automatic background fill then erases the old
        // caption, which is why RefreshSearchCaption only has to repaint its rectangle.
        if (VideoData().searchMode) {
            painter.setPen(MainColour(ColourRole::MinorTitles));
            painter.setFont(ArialBold(21));
            painter.drawText(SearchOnRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             SearchOnText);
        }
        const QRect client = rect();
        painter.setPen(major);
        painter.setFont(ArialBold(29));
        painter.drawText(QRect(QPoint(client.left() + 10, 90), QPoint(client.right() - 20, 122)),
                         Qt::AlignHCenter | Qt::TextSingleLine, TitleText);
        CaDraw3DFrame(&painter, client.left() + 8, client.top() + 85, client.right() - 12,
                      client.bottom() - 5, 2, light, dark);
        // The inner frame surrounds the grid, and its margins must agree with resizeEvent. With a
        // client 440 pixels high, bottom() is 439: the frame ends at 407, the grid at 402, and the
        // PgDn button starts at 408, between this frame and the outer one.
        CaDraw3DFrame(&painter, client.left() + 13, client.top() + 125, client.right() - 17,
                      client.bottom() - 32, 2, dark, light);
    }

    // Keeps the grid filling the client and the page buttons at its right edge. The null checks
    // allow a resize to arrive before CreateControls has made the controls.
    void resizeEvent(QResizeEvent*) override {
        auto* owner = static_cast<MainWindow*>(parentWidget());
        const QRect client = rect();
        if (owner->grid_ != nullptr) {
            // The last two arguments are a width and a height, not a corner. For a client of 640
            // by 440, right() is 639 and bottom() 439, giving a grid of 602 by 274 pixels.
            owner->grid_->setGeometry(client.left() + 16, client.top() + 129, client.right() - 37,
                                      client.bottom() - 165);
        }
        if (QPushButton* up = owner->Button(CmdPageUpButton)) {
            up->setGeometry(client.right() - 57, client.top() + 101, 40, 23);
        }
        if (QPushButton* down = owner->Button(CmdPageDownButton)) {
            down->setGeometry(client.right() - 57, client.bottom() - 31, 40, 23);
        }
    }
};

// The order matters: the menu and controls must exist before DisableRecordCommands touches them,
// and the grid before SetUpGrid binds it. The final setGeometry comes after the controls, so the
// resize it causes can lay them out.
MainWindow::MainWindow() {
    instance = this;
    setObjectName("MainWindow");
    setWindowTitle(WindowTitle);
    client_ = new Client(this);
    client_->RefreshColours();
    setCentralWidget(client_);
    CreateMenu();
    CreateControls();
    Button(CmdEndSearchButton)->setEnabled(false);
    // RbFirst serves as the test for an empty table; it is asked of RDEX2 before the grid is bound
    // and filled.
    if (!RbFirst(VideoData().videoDb, VideoData().videoTable)) {
        DisableRecordCommands();
    }
    grid_->setFocus();
    SetUpGrid();
    setGeometry(0, 0, WindowWidth, WindowHeight);
}

MainWindow::~MainWindow() {
    // Clears the pointer only if it still refers to this window, so destroying an older window
    // does not hide a newer one that has taken its place.
    if (instance == this) {
        instance = nullptr;
    }
}

MainWindow* MainWindow::Instance() {
    return instance;
}

// Looks the id up without adding it to the map. The result is null for an id that has no button,
// such as CmdGrid, so callers that do not check must pass a created button.
QPushButton* MainWindow::Button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* MainWindow::MenuCommand(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Works in two passes: the first creates the controls in CreationOrder, looking up each one's data
// in Controls, and the second assigns tab positions once all of them exist.
void MainWindow::CreateControls() {
    for (int id : CreationOrder) {
        const ControlSpec* spec = nullptr;
        for (const ControlSpec& c : Controls) {
            if (c.id == id) {
                spec = &c;
            }
        }
        QWidget* control;
        if (id == CmdGrid) {
            grid_ = new CtlGrid(client_);
            control = grid_;
            // A double click is sent as the Edit button's command, so it sets the same edit flags
            // and reaches the same handler.
            connect(grid_, &CtlGrid::RowDoubleClicked, this, [this] { Command(CmdEditButton); });
        } else {
            auto* button = new QPushButton(QString::fromUtf8(spec->caption), client_);
            // HandleKey clicks a focused button on Return and then lets the key through to it.
            // With auto-default on, QPushButton would click itself a second time.
            button->setAutoDefault(false);
            buttons_[id] = button;
            control = button;
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
        }
        if (!CreatedOrFatal(control, spec->name)) {
            return;
        }
        control->setObjectName(spec->name);
        control->setFont(ArialBold(spec->fontHeight));
        control->setGeometry(spec->left, spec->top, spec->width, spec->height);
        // Key events go to the control that has the focus, so the filter has to sit on each
        // control for HandleKey to see the keys wherever the focus is.
        control->installEventFilter(this);
    }
    std::vector<std::pair<int, QWidget*>> tabs;
    for (const ControlSpec& c : Controls) {
        tabs.emplace_back(c.tabOrder,
                          c.id == CmdGrid ? static_cast<QWidget*>(grid_) : Button(c.id));
    }
    for (const auto& [position, control] : tabs) {
        // The positions arrive in table order, not ascending: 2 to 11 for the upper buttons, then
        // 1 for the grid, then 12 and 13 for the page buttons.
        CaSetTabOrder(control, position);
    }
}

void MainWindow::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainWindow_Menu");
    // The submenus currently open, innermost last; an empty stack means that the next entry goes
    // on the menu bar itself.
    std::vector<QMenu*> open;
    for (const MenuSpec& item : Menu) {
        if (item.id == -1) {
            open.pop_back();
            continue;
        }
        const QString text = QString::fromUtf8(item.text);
        if (item.id == 0) {
            QMenu* menu = open.empty() ? bar->addMenu(text) : open.back()->addMenu(text);
            open.push_back(menu);
            continue;
        }
        QAction* action = open.empty() ? bar->addAction(text) : open.back()->addAction(text);
        CaSetMenuCommand(action, item.id);
        actions_[item.id] = action;
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
    }
}

// A later handler for the same id replaces the earlier one. A button and a menu item with
// different ids, such as CmdAddButton and CmdFileAdd, each need their own registration.
void MainWindow::SetCommandHandler(int id, std::function<void()> handler) {
    handlers_[id] = std::move(handler);
}

// Runs in three stages: set the edit flags, try the registered handler, fall back to the built-in
// action. An id with neither handler nor built-in action does nothing.
void MainWindow::Command(int id) {
    switch (id) {
    case CmdAddButton:
    case CmdFileAdd:
        // The first flag is true for Add and Copy, the second for Add alone, and Edit clears both.
        // They are set before the handler lookup because the handler runs within this call.
        EditFlags() = {true, true};
        break;
    case CmdEditButton:
    case CmdFileEdit:
        EditFlags() = {false, false};
        break;
    case CmdCopyButton:
    case CmdFileCopy:
        EditFlags() = {true, false};
        break;
    default:
        break;
    }
    // An empty std::function counts as no handler, since calling one would throw. A real handler
    // replaces the built-in action entirely.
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
        EndSearch();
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
        // A mouse click may have left the focus on the page button; giving it back to the grid
        // lets the keyboard work on the list again.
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
        names << QString::fromUtf8(std::string(FieldNames[c.field]).c_str());
    }
    grid_->SetColumns(names.join(','));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        grid_->SetColumnWidth(static_cast<int>(i), columns[i].width);
    }
    // Looks for each field's column by comparing field numbers. A field the viewer does not show
    // matches nothing and is skipped, and a shown field absent from HeadingOrder gets no heading
    // call here.
    for (int field : HeadingOrder) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].field == field) {
                grid_->SetColumnHeading(static_cast<int>(i),
                                        QString::fromUtf8(std::string(GridHeading(field)).c_str()));
            }
        }
    }
}

// Binds to whatever BrowsedTable returns now, so searchMode and the table handles must be up to
// date before the call. The grid then starts over: the selection is reset and the first page is
// read from the start, so the user's place in the list is not kept.
void MainWindow::SetUpGrid() {
    grid_->Bind(VideoData().videoDb, BrowsedTable());
    SetUpGridColumns();
    grid_->ResetSelection();
    grid_->Rewind();
    grid_->PageForward(RowsPerPage());
    grid_->ShowPage();
}

void MainWindow::RefreshSearchCaption() {
    // repaint draws at once instead of waiting for the event loop. The rectangle is one pixel
    // larger to the right and below than the text's own.
    client_->repaint(SearchOnRect.adjusted(0, 0, 1, 1));
    Button(CmdEndSearchButton)->setEnabled(VideoData().searchMode);
}

// Buttons and menu items have separate ids and are switched separately. EnableRecordCommands walks
// the same two lists, so a new command that needs a video only has to be added to those.
void MainWindow::DisableRecordCommands() {
    for (int id : RecordButtons) {
        Button(id)->setEnabled(false);
    }
    for (int id : RecordMenuItems) {
        CaSetMenuItemState(this, id, CaMenuGrey);
    }
}

void MainWindow::EnableRecordCommands() {
    for (int id : RecordButtons) {
        Button(id)->setEnabled(true);
    }
    for (int id : RecordMenuItems) {
        CaSetMenuItemState(this, id, CaMenuEnable);
    }
}

// Deletes the video selected in the grid from RDEX2 and, in search mode, from VidSrch. Sync makes
// the selected row current in the browsed table; outside search mode that is RDEX2 itself, so no
// further lookup is needed.
void MainWindow::DeleteSelectedVideo() {
    if (!Ask(this, DeleteQuestion, DeleteCaption)) {
        grid_->setFocus();
        return;
    }
    VideoDatabaseState& v = VideoData();
    CaBeginWait();
    bool found = grid_->Sync();
    if (found && v.searchMode) {
        // In search mode Sync has moved only VidSrch, so the key is read there and located in
        // RDEX2: key 123 gives the condition "RDEXKey=123". The whole condition is cut to 80
        // characters, of which the field name and equals sign take 8.
        const std::string key = RbGetText(v.videoDb, v.searchTable, "RDEXKey");
        found = RbLocate(v.videoDb, v.videoTable, ("RDEXKey=" + key).substr(0, 80));
    }
    if (!found) {
        // The selected video is gone: delete nothing rather than another video.
        CaEndWait();
        Warn(this, DeleteGoneText, DeleteCaption);
        grid_->setFocus();
        return;
    }
    RbDeleteCurrent(v.videoDb, v.videoTable);
    if (v.searchMode) {
        // The result row goes too (Sync made it current), so the grid shows the change at once.
        RbDeleteCurrent(v.videoDb, v.searchTable);
    }
    // Must follow both deletions, because it moves RDEX2's current record. Emptiness is judged on
    // RDEX2 even while a search result is shown, as the record commands depend on the whole
    // collection.
    if (!RbFirst(v.videoDb, v.videoTable)) {
        DisableRecordCommands();
    }
    grid_->Reload(RowsPerPage());
    CaEndWait();
    grid_->setFocus();
}

void MainWindow::EndSearch() {
    // Cleared first, because both calls below read it: the caption disappears and the grid is
    // bound to RDEX2 again. VidSrch is not dropped here.
    VideoData().searchMode = false;
    RefreshSearchCaption();
    SetUpGrid();
}

// Runs the pack, index rebuild or key reset once the user has agreed. Rebuilding takes its own
// path through closing and opening the database; the other two share the packing and reopening
// below.
void MainWindow::Maintenance(int id) {
    const char* question = id == CmdPackTables     ? PackQuestion
                           : id == CmdRebuildIndex ? RebuildQuestion
                                                   : ResetKeyQuestion;
    if (!Ask(this, question, MaintenanceCaption)) {
        return;
    }
    VideoDatabaseState& v = VideoData();
    if (id == CmdRebuildIndex) {
        // The index files are deleted only while the database is closed. v is a reference to the
        // shared state, so after the reopening it gives the new handles.
        CloseVideoDatabase();
        DeleteIndexFiles();
        if (!OpenVideoDatabase()) {
            DatabaseOpenFailed();
            return;
        }
        // Closing the database dropped any search result, so both search flags have to be off
        // before the caption and the grid are refreshed.
        v.searchMode = false;
        v.searchResultExists = false;
        RefreshSearchCaption();
        SetUpGrid();
        return;
    }
    // Reached for CmdPackTables and CmdResetKey alike, so resetting the key packs the table before
    // the counter is determined.
    RbPackTable(v.videoDb, v.videoTable);
    if (id == CmdResetKey) {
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
            Messages().Beep(BeepSound::Exclamation);
            MessageRequest request;
            request.owner = this;
            request.text = QString::fromUtf8(error);
            request.caption = "Error";
            request.icon = MsgIcon::Exclamation;
            Messages().Show(request);
        }
    }
    // Runs even when the key reset reported an error, since the table has been packed by then. The
    // grid must be bound again because it still holds the handles from before the reopening.
    ReopenTables();
    SetUpGrid();
}

// Returns true when the key is claimed and must not reach the control. For a ShortcutOverride it
// only answers whether an Alt key belongs to the window; the click follows with the KeyPress, so
// that one key press does not click twice.
bool MainWindow::HandleKey(QObject* watched, QKeyEvent* key, bool shortcutOverride) {
    if (key->modifiers() == Qt::AltModifier) {
        for (const auto& [letter, id] : AltKeys) {
            // Qt's codes for the letter keys equal the capital ASCII letters, so the char compares
            // directly. Alt+F and Alt+O are not in the table and remain free to open the File and
            // Options menus.
            if (key->key() == letter) {
                if (!shortcutOverride) {
                    QPushButton* button = Button(id);
                    if (button->isEnabled()) {
                        CaClickButton(button);
                    }
                }
                // A disabled button's key is claimed as well, so it does nothing rather than
                // falling through to a menu with the same letter.
                return true;
            }
        }
        return false;
    }
    if (shortcutOverride || key->modifiers() != Qt::NoModifier) {
        return false;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched != grid_) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            CaClickButton(button);
        }
        return false;
    }
    // PageUp turns the page only from the top row; from a lower row the key goes on to the grid.
    // On the first page it is claimed without effect.
    if (watched == grid_ && key->key() == Qt::Key_PageUp && grid_->SelectedRow() <= 0) {
        if (!grid_->AtStart()) {
            grid_->PageBack(RowsPerPage());
        }
        return true;
    }
    // The counterpart at the bottom: with 10 rows per page, the page turns only when row 9 is
    // selected, as rows count from 0.
    if (watched == grid_ && key->key() == Qt::Key_PageDown &&
        grid_->SelectedRow() >= RowsPerPage() - 1) {
        if (!grid_->AtEnd()) {
            grid_->PageForward(RowsPerPage());
        }
        return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (HandleKey(watched, key, override)) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary KeyPress
            // instead of matching it with a shortcut. Alt+P thus reaches the PgDn button although
            // "Re&ports" on the menu bar has the same letter.
            event->accept();
            return !override;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    // Puts the focus back on the grid whenever the window becomes active, for instance after a
    // dialog closes. The null check covers an activation change before the grid exists.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && grid_ != nullptr) {
        grid_->setFocus();
        grid_->repaint();
    }
    QMainWindow::changeEvent(event);
}

// ShutDown runs before the event is accepted, and the close is not refused or questioned here.
void MainWindow::closeEvent(QCloseEvent* event) {
    ShutDown();
    event->accept();
    QMainWindow::closeEvent(event);
}
