#include "editing/ui/MaintainLists.h"
#include "core/ui/WindowKinds.h"

#include "core/app/MainWindow.h"
#include "core/app/Program.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/Utilities.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/MessageService.h"
#include "editing/PickLists.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "MaintainLists";
constexpr const char* WindowTitle = "List Maintenance";
constexpr QPoint WindowPosition{0, 50};
constexpr int WindowWidth = 640;
constexpr int ClientHeight = 380;
constexpr int FontHeight = 12; // Arial bold, every control and the painted captions

constexpr const char* HelpFileName = "Reel2.Hlp";
constexpr const char* HelpKeyword = "List Maintenance";

// A rectangle given by its left, top, right and bottom edges (right and bottom just outside).
constexpr QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The four columns, one per pick list, in the order they stand in the window.
enum Column : int { CategoryColumn, PersonalRatingColumn, RatingColumn, OscarColumn, NoColumn };

struct ColumnSpec {
    PickListId list;
    const char* heading;
    QRect headingRect;
    QRect frame;
    const char* emptyCaption;
    const char* limitFirst;
    const char* limitLast;
    const char* deleteQuestion;
    const char* nothingToDelete;
};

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

struct ControlSpec {
    int id;
    const char* name;
    Kind kind;
    Column column;
    const char* caption;
    int left, top, width, height;
    int limit; // characters of an entry box
    int tab;
};

// In the order of their ids, which is the order of creation.
constexpr ControlSpec Controls[] = {
    {1, "MaintainLists_Catalog", Kind::Entry, CategoryColumn, "", 10, 30, 120, 20, 20, 1},
    {2, "MaintainLists_AddCountry", Kind::Add, CategoryColumn, "Add", 28, 58, 80, 25, 0, 2},
    {3, "MaintainLists_DeleteCategory", Kind::Delete, CategoryColumn, "Delete", 28, 290, 80, 25, 0,
     4},
    {4, "MaintainLists_CategoryList", Kind::List, CategoryColumn, "", 10, 90, 120, 190, 0, 3},
    {5, "MaintainLists_Topic", Kind::Entry, PersonalRatingColumn, "", 155, 30, 120, 20, 15, 5},
    {6, "MaintainLists_AddTopic", Kind::Add, PersonalRatingColumn, "Add", 173, 57, 80, 25, 0, 6},
    {7, "MaintainLists_DeleteTopic", Kind::Delete, PersonalRatingColumn, "Delete", 173, 290, 80, 25,
     0, 8},
    {8, "MaintainLists_TopicList", Kind::List, PersonalRatingColumn, "", 155, 90, 120, 190, 0, 7},
    {9, "MaintainLists_Rating", Kind::Entry, RatingColumn, "", 300, 30, 120, 20, 15, 9},
    {10, "MaintainLists_AddRating", Kind::Add, RatingColumn, "Add", 318, 57, 80, 25, 0, 10},
    {11, "MaintainLists_DeleteRating", Kind::Delete, RatingColumn, "Delete", 318, 290, 80, 25, 0,
     12},
    {12, "MaintainLists_RatingList", Kind::List, RatingColumn, "", 300, 90, 120, 190, 0, 11},
    {13, "MaintainLists_Oscar", Kind::Entry, OscarColumn, "", 445, 30, 180, 20, 30, 13},
    {14, "MaintainLists_AddOscar", Kind::Add, OscarColumn, "Add", 493, 57, 80, 25, 0, 14},
    {15, "MaintainLists_DeleteOscar", Kind::Delete, OscarColumn, "Delete", 493, 290, 80, 25, 0, 16},
    {16, "MaintainLists_OscarList", Kind::List, OscarColumn, "", 445, 90, 180, 190, 0, 15},
    {17, "MaintainLists_Ok", Kind::Ok, NoColumn, "Ok", 31, 329, 68, 38, 0, 17},
    {18, "MaintainLists_Cancel", Kind::Cancel, NoColumn, "Cancel", 178, 329, 68, 38, 0, 18},
    {19, "MaintainLists_Help", Kind::Help, NoColumn, "Help", 325, 329, 68, 38, 0, 19},
};

// The lists are filled in this order, and their files written in that one.
constexpr Column FillOrder[] = {CategoryColumn, OscarColumn, RatingColumn, PersonalRatingColumn};
constexpr Column SaveOrder[] = {CategoryColumn, PersonalRatingColumn, OscarColumn, RatingColumn};

constexpr const char* EmptyEntryText = "No valid information has been entered.";
constexpr const char* LimitCaption = "Limit Reached";
constexpr const char* DeleteCaption = "Warning";
constexpr const char* DiskErrorCaption = "Disk Error";

// --- Helpers ---------------------------------------------------------------------------------

QColor MaintenanceColour(ColourRole role) {
    const Colour c = Config().colourSets[ColourSetOf::MaintenanceWindow][role];
    return QColor(c.r, c.g, c.b);
}

QFont ControlFont() {
    return ArialBold(FontHeight);
}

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
        if (!index.isValid() || (event != nullptr && event->type() == QEvent::MouseButtonRelease)) {
            return QItemSelectionModel::NoUpdate;
        }
        return QItemSelectionModel::ClearAndSelect;
    }
};

class MaintainListsWindow : public QWidget {
public:
    MaintainListsWindow(QWidget* opener, std::function<void()> afterOk);

    // False when a control could not be created (the fatal report has been shown).
    bool Created() const { return created_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct ColumnControls {
        QLineEdit* entry = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
        QListWidget* list = nullptr;
    };

    bool CreateControls();
    void Clicked(const ControlSpec& spec);
    void Add(Column column);
    void Delete(Column column);
    void Ok();
    void Warn(const std::string& text, const char* caption);

    QPointer<QWidget> opener_;
    std::function<void()> afterOk_;
    std::array<ColumnControls, 4> columns_;
    bool created_ = false;
};

MaintainListsWindow::MaintainListsWindow(QWidget* opener, std::function<void()> afterOk)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      opener_(opener), afterOk_(std::move(afterOk)) {
    setObjectName(WindowName);
    setWindowTitle(WindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, MaintenanceColour(ColourRole::Background));
    p.setColor(QPalette::ButtonText, MaintenanceColour(ColourRole::RadioAndCheck));
    setPalette(p);
    setFixedSize(WindowWidth, ClientHeight);
    move(WindowPosition);

    if (!CreateControls()) {
        return;
    }
    if (opener_ != nullptr) {
        opener_->setEnabled(false);
    }
    for (Column column : FillOrder) {
        for (const std::string& entry : PickLists(Columns[column].list).entries) {
            CaAddItem(columns_[column].list, entry);
        }
    }
    for (const ColumnControls& c : columns_) {
        if (CaGetItemCount(c.list) > 0) {
            CaSetSelIndex(c.list, 0);
        }
    }
    for (const ControlSpec& spec : Controls) {
        if (spec.kind == Kind::Entry) {
            columns_[spec.column].entry->setMaxLength(spec.limit);
        }
    }
    columns_[CategoryColumn].entry->setFocus();
    created_ = true;
}

bool MaintainListsWindow::CreateControls() {
    const QFont font = ControlFont();
    QPalette entryColours = palette();
    entryColours.setColor(QPalette::Base, MaintenanceColour(ColourRole::EditBackground));
    entryColours.setColor(QPalette::Text, MaintenanceColour(ColourRole::EditText));
    for (const ControlSpec& spec : Controls) {
        QWidget* control = nullptr;
        switch (spec.kind) {
        case Kind::Entry: {
            auto* entry = new QLineEdit(this);
            entry->setPalette(entryColours);
            columns_[spec.column].entry = entry;
            control = entry;
            break;
        }
        case Kind::List: {
            auto* list = new PickListBox(this);
            columns_[spec.column].list = list;
            control = list;
            break;
        }
        default: {
            auto* button = new QPushButton(QString::fromUtf8(spec.caption), this);
            button->setAutoDefault(false);
            button->installEventFilter(this);
            connect(button, &QPushButton::clicked, this, [this, &spec] { Clicked(spec); });
            if (spec.kind == Kind::Add) {
                columns_[spec.column].add = button;
            } else if (spec.kind == Kind::Delete) {
                columns_[spec.column].remove = button;
            }
            control = button;
            break;
        }
        }
        if (!CreatedOrFatal(control, spec.name)) {
            return false;
        }
        control->setObjectName(spec.name);
        control->setFont(font);
        control->setGeometry(spec.left, spec.top, spec.width, spec.height);
        CaSetTabOrder(control, spec.tab);
    }
    return true;
}

void MaintainListsWindow::Clicked(const ControlSpec& spec) {
    switch (spec.kind) {
    case Kind::Add:
        Add(spec.column);
        break;
    case Kind::Delete:
        Delete(spec.column);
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
    case Kind::Entry:
    case Kind::List:
        break;
    }
}

void MaintainListsWindow::Warn(const std::string& text, const char* caption) {
    Messages().Beep(BeepSound::Exclamation);
    MessageRequest request;
    request.owner = this;
    request.text = QString::fromStdString(text);
    request.caption = QString::fromUtf8(caption);
    request.icon = MsgIcon::Exclamation;
    Messages().Show(request);
}

void MaintainListsWindow::Add(Column column) {
    const ColumnSpec& spec = Columns[column];
    const ColumnControls& c = columns_[column];
    const PickList& list = PickLists(spec.list);
    std::string text = CaGetText(c.entry, static_cast<std::size_t>(list.capacity));
    // A pasted text may hold line breaks, which a line of the list file cannot: its first line
    // counts, as in a one-line box.
    text = TrimBlanks(text.substr(0, text.find_first_of("\r\n")));
    if (text.empty()) {
        Warn(EmptyEntryText, spec.emptyCaption);
    } else if (CaGetItemCount(c.list) >= list.maximum) {
        Warn(spec.limitFirst + FormatThousands(list.maximum, 1, 0) + spec.limitLast, LimitCaption);
    } else {
        CaAddItem(c.list, text);
        CaSelectItemByText(c.list, text);
        CaSetText(c.entry, "");
    }
    c.entry->setFocus();
}

void MaintainListsWindow::Delete(Column column) {
    const ColumnSpec& spec = Columns[column];
    const ColumnControls& c = columns_[column];
    if (CaGetItemCount(c.list) < 1) {
        Warn(spec.nothingToDelete, spec.emptyCaption);
    } else {
        Messages().Beep(BeepSound::Question);
        MessageRequest request;
        request.owner = this;
        request.text = QString::fromUtf8(spec.deleteQuestion);
        request.caption = QString::fromUtf8(DeleteCaption);
        request.icon = MsgIcon::Question;
        request.buttons = MsgButtons::YesNo;
        request.defaultAnswer = MsgAnswer::No;
        if (Messages().Show(request) == MsgAnswer::Yes) {
            int position = CaGetSelIndex(c.list);
            CaDeleteItem(c.list, position);
            const int count = CaGetItemCount(c.list);
            if (count < position + 1) {
                --position;
            }
            if (count >= 1) {
                CaSetSelIndex(c.list, position);
            }
        }
    }
    c.remove->setFocus();
}

void MaintainListsWindow::Ok() {
    for (Column column : SaveOrder) {
        const PickList& list = PickLists(Columns[column].list);
        QWidget* box = columns_[column].list;
        std::vector<std::string> items;
        for (int i = 0; i < CaGetItemCount(box); ++i) {
            items.push_back(CaGetItemText(box, i, static_cast<std::size_t>(list.capacity)));
        }
        if (!WritePickListFile(list, items)) {
            Warn(list.saveError, DiskErrorCaption);
        }
    }
    LoadPickLists();
    if (afterOk_) {
        afterOk_();
    }
    CaCloseWindow(this);
}

bool MaintainListsWindow::eventFilter(QObject* watched, QEvent* event) {
    CaClickOnEnter(watched, event);
    return QWidget::eventFilter(watched, event);
}

void MaintainListsWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ControlFont());
    painter.setPen(MaintenanceColour(ColourRole::MinorTitles));
    const QColor light = MaintenanceColour(ColourRole::Light3D);
    const QColor dark = MaintenanceColour(ColourRole::Dark3D);
    for (const ColumnSpec& spec : Columns) {
        painter.drawText(spec.headingRect, Qt::AlignCenter | Qt::TextWordWrap, spec.heading);
        CaDraw3DFrame(&painter, spec.frame.left(), spec.frame.top(),
                      spec.frame.left() + spec.frame.width(),
                      spec.frame.top() + spec.frame.height(), 1, dark, light);
    }
}

void MaintainListsWindow::closeEvent(QCloseEvent* event) {
    if (opener_ != nullptr) {
        opener_->setEnabled(true);
        opener_->activateWindow();
    }
    event->accept();
}

} // namespace

void InstallMaintainLists(MainWindow& main) {
    main.SetCommandHandler(CmdEditLists, [&main] { OpenMaintainLists(&main); });
}

QWidget* OpenMaintainLists(QWidget* opener, std::function<void()> afterOk) {
    auto window = std::make_unique<MaintainListsWindow>(opener, std::move(afterOk));
    if (!WindowCreatedOrFatal(window.get(), "MaintainLists") || !window->Created()) {
        return nullptr;
    }
    // Deleted when it closes, or with its opener.
    MaintainListsWindow* shown = window.release();
    CaAttachToOpener(shown, opener);
    shown->show();
    shown->activateWindow();
    shown->repaint();
    return shown;
}
