/*
 * Shows the four pick lists side by side for editing and writes them back to their files when the
 * user presses Ok. The constructor builds the controls from a table, then fills each list box from
 * the loaded pick lists. Adding and deleting change only the list boxes, so Cancel drops the edits
 * by simply closing the window. Ok saves the boxes' contents, reloads the pick lists from the
 * files and then calls the opener's callback, in that order. One column number ties everything
 * together: it is derived from a control's id and indexes both the table of texts and the window's
 * stored controls.
 */
#include "editing/ui/MaintainLists.h"

#include "app/MainWindow.h"
#include "core/ProgramDir.h"
#include "core/ui/PopUpWindow.h"
#include "core/Utilities.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "editing/PickLists.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <string>
#include <vector>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "MaintainLists";
constexpr const char* WindowTitle = "List Maintenance";
// The outer width and the client height, at the frame's top-left corner.
constexpr QRect WindowPlace{0, 50, 640, 380};
constexpr int FontHeight = 12; // Arial bold, every control and the painted captions

constexpr ColourSetOf Colours = ColourSetOf::MaintenanceWindow;
constexpr const char* HelpKeyword = "List Maintenance";

// A rectangle given by its left, top, right and bottom edges (right and bottom just outside).
constexpr QRect Edges(int left, int top, int right, int bottom) {
    // QRect takes a width and a height, so the edges are subtracted: Edges(5, 8, 137, 321) is 132
    // wide and 313 high.
    return QRect(left, top, right - left, bottom - top);
}

// The four columns, one per pick list, in the order they stand in the window.
enum Column : int { CategoryColumn, PersonalRatingColumn, RatingColumn, OscarColumn, NoColumn };

struct ColumnSpec {
    PickListId list;
    const char* heading;
    QRect headingRect;
    QRect frame;
    // Caption of two warnings: the one for an empty entry in Add and the one for an empty list in
    // Delete.
    const char* emptyCaption;
    // The two parts of the limit message enclose the list's maximum, so the first must end and the
    // second must begin with a blank.
    const char* limitFirst;
    const char* limitLast;
    const char* deleteQuestion;
    const char* nothingToDelete;
};

// Indexed directly by Column, so the rows must stay in the order of that enum; a row moved here
// alone would put its texts and its pick list on another column's controls.
constexpr ColumnSpec Columns[] = {
    {PickListId::Category, "Category", Edges(28, 10, 110, 26), Edges(5, 8, 137, 321), "No Category",
     "Could not add Category.  Maximum limit of ", " categories has already been entered.",
     "Are you sure you want to delete this Category?", "No categories are available for deletion."},
    {PickListId::PersonalRating, "Personal Rating", Edges(153, 10, 275, 26),
     Edges(149, 8, 281, 321), "No Rating", "Could not add Personal Rating.  Maximum limit of ",
     " ratings has already been entered.", "Are you sure you want to delete this Rating?",
     "No ratings are available for deletion."},
    {PickListId::Rating, "Rating", Edges(318, 10, 400, 26), Edges(294, 8, 426, 321), "No Rating",
     "Could not add Rating.  Maximum limit of ", " ratings has already been entered.",
     "Are you sure you want to delete this Rating?", "No ratings are available for deletion."},
    {PickListId::Oscar, "Oscar", Edges(493, 10, 575, 26), Edges(439, 8, 631, 321), "No Oscar",
     "Could not add Oscar.  Maximum limit of ", " Oscars has already been entered.",
     "Are you sure you want to delete this Oscar?", "No Oscars are available for deletion."},
};

enum class Kind { Entry, Add, Delete, List, Ok, Cancel, Help };

// In the order of their ids, which is the order of creation; the first sixteen stand in the
// columns, four each (ColumnOf).
constexpr ControlRow<Kind> Controls[] = {
    {1, "MaintainLists_Catalog", Kind::Entry, "", 10, 30, 120, 20, 1, FontHeight, 20},
    {2, "MaintainLists_AddCountry", Kind::Add, "Add", 28, 58, 80, 25, 2, FontHeight},
    {3, "MaintainLists_DeleteCategory", Kind::Delete, "Delete", 28, 290, 80, 25, 4, FontHeight},
    {4, "MaintainLists_CategoryList", Kind::List, "", 10, 90, 120, 190, 3, FontHeight},
    {5, "MaintainLists_Topic", Kind::Entry, "", 155, 30, 120, 20, 5, FontHeight, 15},
    {6, "MaintainLists_AddTopic", Kind::Add, "Add", 173, 57, 80, 25, 6, FontHeight},
    {7, "MaintainLists_DeleteTopic", Kind::Delete, "Delete", 173, 290, 80, 25, 8, FontHeight},
    {8, "MaintainLists_TopicList", Kind::List, "", 155, 90, 120, 190, 7, FontHeight},
    {9, "MaintainLists_Rating", Kind::Entry, "", 300, 30, 120, 20, 9, FontHeight, 15},
    {10, "MaintainLists_AddRating", Kind::Add, "Add", 318, 57, 80, 25, 10, FontHeight},
    {11, "MaintainLists_DeleteRating", Kind::Delete, "Delete", 318, 290, 80, 25, 12, FontHeight},
    {12, "MaintainLists_RatingList", Kind::List, "", 300, 90, 120, 190, 11, FontHeight},
    {13, "MaintainLists_Oscar", Kind::Entry, "", 445, 30, 180, 20, 13, FontHeight, 30},
    {14, "MaintainLists_AddOscar", Kind::Add, "Add", 493, 57, 80, 25, 14, FontHeight},
    {15, "MaintainLists_DeleteOscar", Kind::Delete, "Delete", 493, 290, 80, 25, 16, FontHeight},
    {16, "MaintainLists_OscarList", Kind::List, "", 445, 90, 180, 190, 15, FontHeight},
    {17, "MaintainLists_Ok", Kind::Ok, "Ok", 31, 329, 68, 38, 17, FontHeight},
    {18, "MaintainLists_Cancel", Kind::Cancel, "Cancel", 178, 329, 68, 38, 18, FontHeight},
    {19, "MaintainLists_Help", Kind::Help, "Help", 325, 329, 68, 38, 19, FontHeight},
};
constexpr int ControlsPerColumn = 4;
constexpr int ColumnControlCount = 16;

// Works only while each column's four ids are consecutive and the columns' blocks follow the order
// of the enum. Id 6 gives (6 - 1) / 4 = 1, the personal rating column; id 16 gives 3, the Oscar
// column; ids 17 to 19 belong to the bottom buttons and give NoColumn, which must not be used as
// an index.
constexpr Column ColumnOf(int id) {
    return id <= ColumnControlCount ? static_cast<Column>((id - 1) / ControlsPerColumn) : NoColumn;
}

// The lists are filled in this order, and their files written in that one.
constexpr Column FillOrder[] = {CategoryColumn, OscarColumn, RatingColumn, PersonalRatingColumn};
// Also the order in which the warnings appear when several files cannot be written.
constexpr Column SaveOrder[] = {CategoryColumn, PersonalRatingColumn, OscarColumn, RatingColumn};

constexpr const char* EmptyEntryText = "No valid information has been entered.";
constexpr const char* LimitCaption = "Limit Reached";
constexpr const char* DeleteCaption = "Warning";
constexpr const char* DiskErrorCaption = "Disk Error";

// --- Helpers ---------------------------------------------------------------------------------

// A sorted list box whose selection, once made, only moves to another item: a click beside the
// items or a Ctrl+click does not clear it, so a list with items always has one selected.
class PickListBox : public QListWidget {
public:
    explicit PickListBox(QWidget* parent) : QListWidget(parent) {
        setSortingEnabled(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        // The press has already made the selection, so the release must not change it again. The
        // event may be null, as when the current item is set from code, hence the test before its
        // type is read.
        if (!index.isValid() || (event != nullptr && event->type() == QEvent::MouseButtonRelease)) {
            return QItemSelectionModel::NoUpdate;
        }
        // Modifier keys are not looked at, so a Ctrl+click selects the item like a plain click
        // instead of toggling it off.
        return QItemSelectionModel::ClearAndSelect;
    }
};

class MaintainListsWindow : public PopUpWindow {
public:
    MaintainListsWindow(QWidget* opener, std::function<void()> afterOk);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The controls of one column. The pointers are null until CreateControl fills them; the
    // widgets belong to the window as their Qt parent, so nothing is deleted through this struct.
    struct ColumnControls {
        QLineEdit* entry = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
        QListWidget* list = nullptr;
    };

    QWidget* CreateControl(const ControlRow<Kind>& row);
    void Clicked(const ControlRow<Kind>& row);
    void Add(Column column);
    void Delete(Column column);
    void Ok();

    // May be empty; Ok tests it before the call.
    std::function<void()> afterOk_;
    std::array<ColumnControls, 4> columns_;
};

MaintainListsWindow::MaintainListsWindow(QWidget* opener, std::function<void()> afterOk)
    : PopUpWindow(opener, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint),
      afterOk_(std::move(afterOk)) {
    setWindowTitle(WindowTitle);
    setPalette(ColouredPalette(palette(), Colours,
                               {{QPalette::Window, ColourRole::Background},
                                {QPalette::ButtonText, ColourRole::RadioAndCheck}}));
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);

    // Must come before the filling below, which uses the list pointers that CreateControl stores.
    // On failure the constructor stops here, and the window is never marked as created.
    if (!CreateControls(
            this, Controls, {}, [this](const ControlRow<Kind>& row) { return CreateControl(row); },
            controls_)) {
        return;
    }
    for (Column column : FillOrder) {
        for (const std::string& entry : PickLists(Columns[column].list).entries) {
            CaAddItem(columns_[column].list, entry);
        }
    }
    // Gives each list that has items its first selection, which Delete relies on to find the item
    // to remove. An empty list is skipped because it has no row 0.
    for (const ColumnControls& c : columns_) {
        if (CaGetItemCount(c.list) > 0) {
            CaSetSelIndex(c.list, 0);
        }
    }
    columns_[CategoryColumn].entry->setFocus();
    SetCreated(true);
}

QWidget* MaintainListsWindow::CreateControl(const ControlRow<Kind>& row) {
    // Null for the three bottom buttons. The branches below use it unchecked because the table
    // gives the entry, list, Add and Delete kinds only ids up to 16.
    ColumnControls* column = row.id <= ColumnControlCount ? &columns_[ColumnOf(row.id)] : nullptr;
    switch (row.kind) {
    case Kind::Entry:
        column->entry = CreateEntryBox(this, row.limit, Colours);
        return column->entry;
    case Kind::List:
        column->list = new PickListBox(this);
        return column->list;
    default:
        break;
    }
    auto* button = new QPushButton(ToQString(row.caption), this);
    // In a dialog, Enter would otherwise press an auto-default button while the user is typing in
    // an entry box.
    button->setAutoDefault(false);
    // The row is captured by reference and read at each click, so it must outlive the button. Rows
    // of the constant table do; a temporary copy would not.
    connect(button, &QPushButton::clicked, this, [this, &row] { Clicked(row); });
    if (row.kind == Kind::Add) {
        column->add = button;
    } else if (row.kind == Kind::Delete) {
        column->remove = button;
    }
    return button;
}

void MaintainListsWindow::Clicked(const ControlRow<Kind>& row) {
    switch (row.kind) {
    case Kind::Add:
        Add(ColumnOf(row.id));
        break;
    case Kind::Delete:
        Delete(ColumnOf(row.id));
        break;
    case Kind::Ok:
        Ok();
        break;
    case Kind::Cancel:
        CaCloseWindow(this);
        break;
    case Kind::Help:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        break;
    // Only buttons are connected to this method; these cases just complete the switch.
    case Kind::Entry:
    case Kind::List:
        break;
    }
}

// Adds the entry's trimmed text to the column's list box, provided that it is not empty and the
// list is below its maximum. The entry is cleared only on success, so a text refused at the limit
// stays in the box. The focus returns to the entry in every case, ready for the next text.
void MaintainListsWindow::Add(Column column) {
    const ColumnSpec& spec = Columns[column];
    const ColumnControls& c = columns_[column];
    const PickList& list = PickLists(spec.list);
    // The box is a one-line box: a pasted line break came in as a blank.
    const std::string text =
        TrimBlanks(CaGetText(c.entry, static_cast<std::size_t>(list.capacity)));
    if (text.empty()) {
        Warn(this, EmptyEntryText, spec.emptyCaption);
    } else if (CaGetItemCount(c.list) >= list.maximum) {
        Warn(this,
             ToQString(spec.limitFirst + FormatThousands(list.maximum, 1, 0) + spec.limitLast),
             LimitCaption);
    } else {
        CaAddItem(c.list, text);
        // The box sorts its items, so the new one may stand at any row and is looked up by its
        // text.
        CaSelectItemByText(c.list, text);
        CaSetText(c.entry, "");
    }
    c.entry->setFocus();
}

// Removes the selected item after a confirmation and moves the selection to a neighbour, so that
// repeated deletions need no new click.
void MaintainListsWindow::Delete(Column column) {
    const ColumnSpec& spec = Columns[column];
    const ColumnControls& c = columns_[column];
    if (CaGetItemCount(c.list) < 1) {
        Warn(this, spec.nothingToDelete, spec.emptyCaption);
    } else if (AskYesNo(this, spec.deleteQuestion, DeleteCaption)) {
        int position = CaGetSelIndex(c.list);
        CaDeleteItem(c.list, position);
        const int count = CaGetItemCount(c.list);
        // The next item moves up into the freed row, so the position usually stays. With five
        // items, deleting position 4 leaves four; 4 < 5, so the selection goes to 3. Deleting the
        // only item gives position -1, but the count is then 0 and nothing is selected.
        if (count < position + 1) {
            --position;
        }
        if (count >= 1) {
            CaSetSelIndex(c.list, position);
        }
    }
    c.remove->setFocus();
}

// All four files are written before the reload, because reloading earlier would read old contents
// for the rest. A failed write shows that list's own message and the loop goes on with the next
// list. The callback runs after the reload so that it finds the reloaded lists.
void MaintainListsWindow::Ok() {
    for (Column column : SaveOrder) {
        const PickList& list = PickLists(Columns[column].list);
        QWidget* box = columns_[column].list;
        std::vector<std::string> items;
        for (int i = 0; i < CaGetItemCount(box); ++i) {
            items.push_back(CaGetItemText(box, i, static_cast<std::size_t>(list.capacity)));
        }
        if (!WritePickListFile(list, items)) {
            Warn(this, list.saveError, DiskErrorCaption);
        }
    }
    LoadPickLists();
    if (afterOk_) {
        afterOk_();
    }
    CaCloseWindow(this);
}

// The headings and frames are painted here and have no rows in the control table.
void MaintainListsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ArialBold(FontHeight));
    painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
    const QColor light = WindowColour(Colours, ColourRole::Light3D);
    const QColor dark = WindowColour(Colours, ColourRole::Dark3D);
    for (const ColumnSpec& spec : Columns) {
        painter.drawText(spec.headingRect, Qt::AlignCenter | Qt::TextWordWrap, spec.heading);
        // The right and bottom edges are computed from the width and height because QRect::right()
        // is one less than left plus width: for the first frame 5 + 132 = 137, while right()
        // returns 136.
        CaDraw3DFrame(&painter, spec.frame.left(), spec.frame.top(),
                      spec.frame.left() + spec.frame.width(),
                      spec.frame.top() + spec.frame.height(), 1, dark, light);
    }
}

} // namespace

// The handler keeps a reference to the main window, which must therefore still exist whenever the
// command runs.
void InstallMaintainLists(MainWindow& main) {
    main.SetCommandHandler(CmdEditLists, [&main] { OpenMaintainLists(&main); });
}

// The callback is moved into the window and runs only on Ok, not on Cancel.
QWidget* OpenMaintainLists(QWidget* opener, std::function<void()> afterOk) {
    return OpenPopUp<MaintainListsWindow>(WindowName, opener, std::move(afterOk));
}
