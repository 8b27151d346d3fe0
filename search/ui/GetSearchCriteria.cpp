#include "search/ui/GetSearchCriteria.h"
#include "core/ui/WindowKinds.h"

#include "core/app/MainWindow.h"
#include "core/app/Program.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/MessageService.h"
#include "editing/PickLists.h"
#include "search/SearchQuery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "GetSearchCriteria";
constexpr const char* WindowTitle = "Search Criteria";
constexpr QPoint WindowPosition{15, 20};
constexpr int WindowWidth = 610;
constexpr int ClientHeight = 409;

enum ControlId {
    TitleId = 1,
    Actor2Id = 2,
    ProducerId = 3,
    DirectorId = 4,
    ReleasedById = 5,
    YearId = 6,
    MediaNumId = 7,
    KeyWordsId = 8,
    SummaryId = 9,
    Actor1Id = 10,
    OscarAwardId = 11,
    OscarNomId = 12,
    CategoryId = 13,
    PersRateId = 14,
    RatingId = 15,
    ContentId = 16,
    OkId = 17,
    HelpId = 18,
    CancelId = 19,
    ClearId = 20,
};

enum class Kind { Entry, List, Button };

struct ControlSpec {
    int id;
    const char* name;
    Kind kind;
    const char* caption;          // buttons only
    int left, top, width, height; // a list's height is that of its dropped-down part
    int limit;                    // characters an entry box accepts
    int tabOrder;
};

// In the order of the document's table; created in CreationOrder.
constexpr ControlSpec Controls[] = {
    {TitleId, "GetSearchCriteria_Title", Kind::Entry, "", 124, 14, 340, 20, 60, 1},
    {Actor1Id, "GetSearchCriteria_Actor1", Kind::Entry, "", 124, 38, 200, 20, 28, 2},
    {Actor2Id, "GetSearchCriteria_Actor2", Kind::Entry, "", 124, 62, 200, 20, 28, 3},
    {ProducerId, "GetSearchCriteria_Producer", Kind::Entry, "", 124, 86, 200, 20, 28, 4},
    {DirectorId, "GetSearchCriteria_Director", Kind::Entry, "", 124, 110, 200, 20, 28, 5},
    {ReleasedById, "GetSearchCriteria_ReleasedBy", Kind::Entry, "", 124, 134, 200, 20, 28, 6},
    {YearId, "GetSearchCriteria_Year", Kind::Entry, "", 124, 158, 50, 20, 4, 7},
    {MediaNumId, "GetSearchCriteria_MediaNum", Kind::Entry, "", 124, 182, 120, 20, 10, 8},
    {KeyWordsId, "GetSearchCriteria_KeyWords", Kind::Entry, "", 124, 206, 340, 20, 80, 9},
    {SummaryId, "GetSearchCriteria_Summary", Kind::Entry, "", 124, 230, 340, 20, 110, 10},
    {OscarNomId, "GetSearchCriteria_OscarNom", Kind::Entry, "", 124, 254, 340, 20, 110, 11},
    {OscarAwardId, "GetSearchCriteria_OscarAward", Kind::Entry, "", 124, 278, 340, 20, 110, 12},
    {CategoryId, "GetSearchCriteria_Category", Kind::List, "", 124, 302, 160, 300, 0, 13},
    {RatingId, "GetSearchCriteria_Rating", Kind::List, "", 124, 326, 160, 150, 0, 14},
    {PersRateId, "GetSearchCriteria_PersRate", Kind::List, "", 124, 350, 160, 200, 0, 15},
    {ContentId, "GetSearchCriteria_Content", Kind::List, "", 124, 374, 160, 85, 0, 16},
    {OkId, "GetSearchCriteria_Ok", Kind::Button, "&Ok", 500, 54, 90, 50, 0, 17},
    {CancelId, "GetSearchCriteria_Cancel", Kind::Button, "&Cancel", 500, 124, 90, 50, 0, 18},
    {ClearId, "GetSearchCriteria_Clear", Kind::Button, "C&lear", 500, 194, 90, 50, 0, 19},
    {HelpId, "GetSearchCriteria_Help", Kind::Button, "&Help", 500, 264, 90, 50, 0, 20},
};

constexpr int CreationOrder[] = {
    TitleId,    Actor1Id,   Actor2Id,  ProducerId, DirectorId,   ReleasedById, YearId,
    MediaNumId, KeyWordsId, SummaryId, OscarNomId, OscarAwardId, CategoryId,   RatingId,
    PersRateId, ContentId,  OkId,      HelpId,     CancelId,     ClearId,
};

// The closed part of a drop-down list is as high as an entry box.
constexpr int ListClosedHeight = 20;

constexpr int FieldFontHeight = 12;
constexpr int ButtonFontHeight = 16;
constexpr int LabelFontHeight = 12;

// Painted labels: right-aligned and vertically centred in x 11 to 121, 20 pixels high at the
// top of their row; the second actor's label is centred and top-aligned.
constexpr int LabelLeft = 11;
constexpr int LabelRight = 121;
constexpr int LabelHeight = 20;
struct LabelSpec {
    const char* text;
    int top;
    bool centred;
};
constexpr LabelSpec Labels[] = {
    {"Title", 14, false},
    {"Actor/Actress", 38, false},
    {"Actor/Actress", 62, true},
    {"Producer", 86, false},
    {"Director", 110, false},
    {"Released By", 134, false},
    {"Year", 158, false},
    {"Media Number", 182, false},
    {"Key Words", 206, false},
    {"Summary", 230, false},
    {"Oscar Nominations", 254, false},
    {"Oscar Awards", 278, false},
    {"Category", 302, false},
    {"Rating", 326, false},
    {"Personal Rating", 350, false},
    {"Content", 374, false},
};

// Frames: around the fields (sunken, thickness 1) and around the buttons (raised, 2).
constexpr QRect FieldFrame{QPoint(6, 4), QPoint(480, 404)};
constexpr QRect ButtonFrame{QPoint(488, 42), QPoint(602, 328)};

// Where the remembered criteria come from: the eleven text boxes with their capacities, and the
// lists in the order they are read.
struct EntryField {
    int id;
    std::string SearchCriteriaRecord::*text;
    std::size_t capacity;
};
constexpr EntryField EntryFields[] = {
    {TitleId, &SearchCriteriaRecord::title, TitleCriterionCapacity},
    {Actor1Id, &SearchCriteriaRecord::actor1, NameCriterionCapacity},
    {Actor2Id, &SearchCriteriaRecord::actor2, NameCriterionCapacity},
    {SummaryId, &SearchCriteriaRecord::summary, LongCriterionCapacity},
    {MediaNumId, &SearchCriteriaRecord::mediaNum, MediaNumCriterionCapacity},
    {KeyWordsId, &SearchCriteriaRecord::keyWords, KeyWordsCriterionCapacity},
    {OscarNomId, &SearchCriteriaRecord::oscarNom, LongCriterionCapacity},
    {OscarAwardId, &SearchCriteriaRecord::oscarAward, LongCriterionCapacity},
    {ProducerId, &SearchCriteriaRecord::producer, NameCriterionCapacity},
    {DirectorId, &SearchCriteriaRecord::director, NameCriterionCapacity},
    {ReleasedById, &SearchCriteriaRecord::releasedBy, NameCriterionCapacity},
};
struct ListField {
    int id;
    int SearchCriteriaRecord::*index;
    std::string SearchCriteriaRecord::*text;
};
constexpr ListField ListFields[] = {
    {PersRateId, &SearchCriteriaRecord::persRateIndex, &SearchCriteriaRecord::personalRate},
    {RatingId, &SearchCriteriaRecord::ratingIndex, &SearchCriteriaRecord::rating},
    {CategoryId, &SearchCriteriaRecord::categoryIndex, &SearchCriteriaRecord::category},
    {ContentId, &SearchCriteriaRecord::contentIndex, &SearchCriteriaRecord::content},
};

// Alt + letter presses a button.
constexpr std::pair<int, int> AltKeys[] = {
    {Qt::Key_O, OkId}, {Qt::Key_C, CancelId}, {Qt::Key_L, ClearId}, {Qt::Key_H, HelpId}};

constexpr const char* ContentEntries[] = {"Movie", "Television", "Home Video"};

constexpr const char* HelpKeyword = "Search Window";

constexpr const char* YearErrorText = "Non numeric characters in the Year.  Please correct.";
constexpr const char* YearErrorCaption = "Error";
constexpr const char* NoCriteriaText = "Enter search criteria in appropriate data entry field(s)";
constexpr const char* NoCriteriaCaption = "No Search Criteria";
constexpr const char* NotFoundText = "No entry found matching search criteria";
constexpr const char* NotFoundCaption = "Search";
constexpr const char* FailedCaption = "Search Failed";
constexpr const char* CreateFailedText = "Could not create Derived Table";
constexpr const char* OpenFailedText = "Could not Open Table";

QColor SearchColour(ColourRole role) {
    const Colour c = Config().colourSets[ColourSetOf::SearchWindow][role];
    return QColor(c.r, c.g, c.b);
}

// The list's entries in the order of a sorted list: the empty entry (no criterion) first.
std::vector<std::string> SortedEntries(std::vector<std::string> entries) {
    entries.emplace_back();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) {
                         return QString::fromStdString(a).compare(QString::fromStdString(b),
                                                                  Qt::CaseInsensitive) < 0;
                     });
    return entries;
}

// A box owned by the search window; the warnings (with an icon) beep first.
void ShowMessage(QWidget* owner, const char* text, const char* caption, MsgIcon icon) {
    if (icon != MsgIcon::None) {
        Messages().Beep(BeepSound::Exclamation);
    }
    MessageRequest request;
    request.owner = owner;
    request.text = QString::fromUtf8(text);
    request.caption = QString::fromUtf8(caption);
    request.icon = icon;
    Messages().Show(request);
}

class SearchWindow;

// The window while it is open (a closed one waits for its deletion).
QPointer<SearchWindow>& OpenWindow() {
    static QPointer<SearchWindow> window;
    return window;
}

class SearchWindow : public QWidget {
public:
    explicit SearchWindow(MainWindow& main);

    // False when a control could not be created (the fatal box has been shown).
    bool Created() const { return created_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* Control(int id) const {
        auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : it->second;
    }
    bool CreateControls();
    void FillLists();
    void ShowCriteria();
    void Command(int id);
    void Clear();
    void RunSearch();
    bool CheckYear();
    bool HandleKey(QObject* watched, QKeyEvent* key, bool shortcutOverride);

    QPointer<MainWindow> main_;
    std::map<int, QWidget*> controls_;
    bool created_ = false;
};

SearchWindow::SearchWindow(MainWindow& main) : main_(&main) {
    setObjectName(WindowName);
    setWindowTitle(WindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, SearchColour(ColourRole::Background));
    setPalette(p);
    setAutoFillBackground(true);
    created_ = CreateControls();
    if (!created_) {
        return;
    }
    main.setEnabled(false);
    FillLists();
    ShowCriteria();
    Control(TitleId)->setFocus();
    // The size lock: the window keeps its size whatever asks it to change.
    setFixedSize(WindowWidth, ClientHeight);
    move(WindowPosition);
    CaAttachToOpener(this, &main);
}

bool SearchWindow::CreateControls() {
    const QFont fieldFont = ArialBold(FieldFontHeight);
    const QFont buttonFont = ArialBold(ButtonFontHeight);
    QPalette editPalette = palette();
    editPalette.setColor(QPalette::Base, SearchColour(ColourRole::EditBackground));
    editPalette.setColor(QPalette::Text, SearchColour(ColourRole::EditText));
    QPalette listPalette = editPalette;
    listPalette.setColor(QPalette::Button, SearchColour(ColourRole::EditBackground));
    listPalette.setColor(QPalette::ButtonText, SearchColour(ColourRole::EditText));
    QPalette buttonPalette = palette();
    buttonPalette.setColor(QPalette::ButtonText, SearchColour(ColourRole::RadioAndCheck));

    for (int id : CreationOrder) {
        const ControlSpec& spec = *std::find_if(std::begin(Controls), std::end(Controls),
                                                [id](const ControlSpec& c) { return c.id == id; });
        QWidget* control = nullptr;
        int height = spec.height;
        switch (spec.kind) {
        case Kind::Entry: {
            auto* edit = new QLineEdit(this);
            edit->setFont(fieldFont);
            edit->setPalette(editPalette);
            control = edit;
            break;
        }
        case Kind::List: {
            auto* list = new QComboBox(this);
            list->setFont(fieldFont);
            list->setPalette(listPalette);
            const int itemHeight = std::max(1, list->fontMetrics().height() + 2);
            list->setMaxVisibleItems(std::max(1, (spec.height - ListClosedHeight) / itemHeight));
            height = ListClosedHeight;
            control = list;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(QString::fromUtf8(spec.caption), this);
            button->setAutoDefault(false);
            button->setFont(buttonFont);
            button->setPalette(buttonPalette);
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
            control = button;
            break;
        }
        }
        if (!CreatedOrFatal(control, spec.name)) {
            return false;
        }
        control->setObjectName(spec.name);
        control->setGeometry(spec.left, spec.top, spec.width, height);
        control->installEventFilter(this);
        controls_[id] = control;
        CaSetTabOrder(control, spec.tabOrder);
    }
    return true;
}

void SearchWindow::FillLists() {
    const std::pair<int, std::vector<std::string>> lists[] = {
        {ContentId, {std::begin(ContentEntries), std::end(ContentEntries)}},
        {RatingId, PickLists(PickListId::Rating).entries},
        {PersRateId, PickLists(PickListId::PersonalRating).entries},
        {CategoryId, PickLists(PickListId::Category).entries},
    };
    for (const auto& [id, entries] : lists) {
        for (const std::string& entry : SortedEntries(entries)) {
            CaAddItem(Control(id), entry);
        }
    }
}

void SearchWindow::ShowCriteria() {
    for (const ControlSpec& spec : Controls) {
        if (spec.kind == Kind::Entry) {
            static_cast<QLineEdit*>(Control(spec.id))->setMaxLength(spec.limit);
        }
    }
    const SearchCriteriaRecord& c = SearchCriteria();
    for (const EntryField& f : EntryFields) {
        CaSetText(Control(f.id), c.*f.text);
    }
    CaSetText(Control(YearId), c.year == -1 ? std::string() : std::to_string(c.year));
    for (const ListField& f : ListFields) {
        CaSetSelIndex(Control(f.id), c.*f.index);
    }
}

void SearchWindow::Command(int id) {
    switch (id) {
    case OkId:
        RunSearch();
        break;
    case CancelId:
        CaCloseWindow(this);
        break;
    case ClearId:
        Clear();
        break;
    case HelpId:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        break;
    default:
        break;
    }
}

void SearchWindow::Clear() {
    for (const ControlSpec& spec : Controls) {
        if (spec.kind == Kind::Entry) {
            CaSetText(Control(spec.id), "");
        } else if (spec.kind == Kind::List) {
            CaSetSelIndex(Control(spec.id), 0);
        }
    }
}

// The Year box holds digits only (or nothing); otherwise the error is shown and the box gets the
// focus with its text selected.
bool SearchWindow::CheckYear() {
    QWidget* year = Control(YearId);
    if (IsValidYearText(CaGetText(year))) {
        return true;
    }
    ShowMessage(this, YearErrorText, YearErrorCaption, MsgIcon::Exclamation);
    year->setFocus();
    CaSelectText(year);
    return false;
}

void SearchWindow::RunSearch() {
    // A year that is not a number is refused here too (Alt+O does not leave the box).
    if (!CheckYear()) {
        return;
    }
    SearchCriteriaRecord& c = SearchCriteria();
    for (const EntryField& f : EntryFields) {
        c.*f.text = StoredCriterion(CaGetText(Control(f.id)), f.capacity);
    }
    c.year = YearFromText(CaGetText(Control(YearId)));
    for (const ListField& f : ListFields) {
        const int index = CaGetSelIndex(Control(f.id));
        c.*f.index = index;
        c.*f.text = CaGetItemText(Control(f.id), index, ListCriterionCapacity);
    }

    const SearchCommands commands = BuildSearchCommands(c);
    QWidget* title = Control(TitleId);
    if (commands.first.empty()) {
        ShowMessage(this, NoCriteriaText, NoCriteriaCaption, MsgIcon::Exclamation);
        title->setFocus();
        return;
    }
    CaBeginWait();
    const SearchOutcome outcome = ExecuteSearch(commands);
    if (outcome == SearchOutcome::Found) {
        CaCloseWindow(this);
        VideoData().searchMode = true;
        if (main_) {
            main_->RefreshSearchCaption();
            main_->SetUpGrid();
        }
        CaEndWait();
        return;
    }
    // RDEX2 was opened again and an earlier result replaced by the new one: the grid, bound to
    // handles that no longer exist, shows the whole table afresh, out of search mode.
    if (main_) {
        main_->EndSearch();
    }
    CaEndWait();
    switch (outcome) {
    case SearchOutcome::NotFound:
        ShowMessage(this, NotFoundText, NotFoundCaption, MsgIcon::Exclamation);
        title->setFocus();
        CaSelectText(title);
        break;
    case SearchOutcome::CreateFailed:
        ShowMessage(this, CreateFailedText, FailedCaption, MsgIcon::None);
        break;
    case SearchOutcome::OpenFailed:
        ShowMessage(this, OpenFailedText, FailedCaption, MsgIcon::None);
        break;
    case SearchOutcome::NoCriteria:
    case SearchOutcome::Found:
        break;
    }
}

bool SearchWindow::HandleKey(QObject* watched, QKeyEvent* key, bool shortcutOverride) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::AltModifier || modifiers == (Qt::AltModifier | Qt::ShiftModifier)) {
        for (const auto& [letter, id] : AltKeys) {
            if (key->key() == letter) {
                if (!shortcutOverride) {
                    CaClickButton(static_cast<QPushButton*>(Control(id)));
                }
                return true;
            }
        }
        return false;
    }
    if (!shortcutOverride && modifiers == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QPushButton*>(watched)) {
            CaClickButton(button);
        }
    }
    return false;
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (HandleKey(watched, static_cast<QKeyEvent*>(event), override)) {
            event->accept();
            return !override;
        }
    }
    // The year is checked when the focus moves from its box to another box or list of the
    // window. Ok checks it itself; Cancel and Clear discard it; leaving the window is no move.
    if (event->type() == QEvent::FocusOut && watched == Control(YearId)) {
        QWidget* next = QApplication::focusWidget();
        if (next != nullptr && next->window() == this &&
            qobject_cast<QPushButton*>(next) == nullptr) {
            CheckYear();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ArialBold(LabelFontHeight));
    painter.setPen(SearchColour(ColourRole::MinorTitles));
    for (const LabelSpec& label : Labels) {
        const QRect r(QPoint(LabelLeft, label.top),
                      QPoint(LabelRight, label.top + LabelHeight - 1));
        const int flags =
            label.centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter;
        painter.drawText(r, flags | Qt::TextSingleLine, QString::fromUtf8(label.text));
    }
    const QColor light = SearchColour(ColourRole::Light3D);
    const QColor dark = SearchColour(ColourRole::Dark3D);
    CaDraw3DFrame(&painter, FieldFrame.left(), FieldFrame.top(), FieldFrame.right(),
                  FieldFrame.bottom(), 1, dark, light);
    CaDraw3DFrame(&painter, ButtonFrame.left(), ButtonFrame.top(), ButtonFrame.right(),
                  ButtonFrame.bottom(), 2, light, dark);
}

void SearchWindow::closeEvent(QCloseEvent* event) {
    OpenWindow() = nullptr;
    if (main_) {
        main_->setEnabled(true);
    }
    event->accept();
}

} // namespace

QWidget* OpenGetSearchCriteria(MainWindow& main) {
    QPointer<SearchWindow>& window = OpenWindow();
    if (!window) {
        window = new SearchWindow(main);
        if (!WindowCreatedOrFatal(window, "GetSearchCriteria") || !window->Created()) {
            delete window;
            return nullptr;
        }
        window->show();
        window->activateWindow();
        window->repaint();
    }
    return window;
}

void InstallGetSearchCriteria(MainWindow& main) {
    main.SetCommandHandler(CmdSearchButton, [&main] { OpenGetSearchCriteria(main); });
}
