/*
 * Lets the user enter search criteria in a window, runs the search and enters search mode when
 * something is found. The window is built from constant tables tied together by control ids, and
 * it starts from the criteria remembered in SearchCriteria(). Ok copies the boxes and lists back
 * into that record, turns it into restriction commands and executes them. A found result closes
 * the window; the other outcomes leave it open with a message. The year must pass its check before
 * anything is stored.
 */
#include "search/ui/GetSearchCriteria.h"

#include "app/MainWindow.h"
#include "core/ProgramDir.h"
#include "core/ui/PopUpWindow.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "editing/PickLists.h"
#include "search/SearchQuery.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "GetSearchCriteria";
constexpr const char* WindowTitle = "Search Criteria";
// The outer width and the client height, at the frame's top-left corner.
constexpr QRect WindowPlace{15, 20, 610, 409};

// The ids are the keys by which the tables below and Control() find a control, so each must be
// unique. They follow neither the layout nor the Tab order: Actor1 has id 10 but Tab position 2.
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

// Decides which widget CreateControl builds and what Clear does with it: an Entry is emptied, a
// List goes back to position 0, a Button is left alone.
enum class Kind { Entry, List, Button };

constexpr int FieldFontHeight = 12;
constexpr int ButtonFontHeight = 16;

// Each control's row; they are created in CreationOrder.
constexpr ControlRow<Kind> Controls[] = {
    {TitleId, "GetSearchCriteria_Title", Kind::Entry, "", 124, 14, 340, 20, 1, FieldFontHeight, 60},
    {Actor1Id, "GetSearchCriteria_Actor1", Kind::Entry, "", 124, 38, 200, 20, 2, FieldFontHeight,
     28},
    {Actor2Id, "GetSearchCriteria_Actor2", Kind::Entry, "", 124, 62, 200, 20, 3, FieldFontHeight,
     28},
    {ProducerId, "GetSearchCriteria_Producer", Kind::Entry, "", 124, 86, 200, 20, 4,
     FieldFontHeight, 28},
    {DirectorId, "GetSearchCriteria_Director", Kind::Entry, "", 124, 110, 200, 20, 5,
     FieldFontHeight, 28},
    {ReleasedById, "GetSearchCriteria_ReleasedBy", Kind::Entry, "", 124, 134, 200, 20, 6,
     FieldFontHeight, 28},
    {YearId, "GetSearchCriteria_Year", Kind::Entry, "", 124, 158, 50, 20, 7, FieldFontHeight, 4},
    {MediaNumId, "GetSearchCriteria_MediaNum", Kind::Entry, "", 124, 182, 120, 20, 8,
     FieldFontHeight, 10},
    {KeyWordsId, "GetSearchCriteria_KeyWords", Kind::Entry, "", 124, 206, 340, 20, 9,
     FieldFontHeight, 80},
    {SummaryId, "GetSearchCriteria_Summary", Kind::Entry, "", 124, 230, 340, 20, 10,
     FieldFontHeight, 110},
    {OscarNomId, "GetSearchCriteria_OscarNom", Kind::Entry, "", 124, 254, 340, 20, 11,
     FieldFontHeight, 110},
    {OscarAwardId, "GetSearchCriteria_OscarAward", Kind::Entry, "", 124, 278, 340, 20, 12,
     FieldFontHeight, 110},
    {CategoryId, "GetSearchCriteria_Category", Kind::List, "", 124, 302, 160, 300, 13,
     FieldFontHeight},
    {RatingId, "GetSearchCriteria_Rating", Kind::List, "", 124, 326, 160, 150, 14, FieldFontHeight},
    {PersRateId, "GetSearchCriteria_PersRate", Kind::List, "", 124, 350, 160, 200, 15,
     FieldFontHeight},
    {ContentId, "GetSearchCriteria_Content", Kind::List, "", 124, 374, 160, 85, 16,
     FieldFontHeight},
    {OkId, "GetSearchCriteria_Ok", Kind::Button, "&Ok", 500, 54, 90, 50, 17, ButtonFontHeight},
    {CancelId, "GetSearchCriteria_Cancel", Kind::Button, "&Cancel", 500, 124, 90, 50, 18,
     ButtonFontHeight},
    {ClearId, "GetSearchCriteria_Clear", Kind::Button, "C&lear", 500, 194, 90, 50, 19,
     ButtonFontHeight},
    {HelpId, "GetSearchCriteria_Help", Kind::Button, "&Help", 500, 264, 90, 50, 20,
     ButtonFontHeight},
};

// Holds each of the 20 ids once. Help is created before Cancel and Clear, although its Tab
// position, 20, comes after their 18 and 19.
constexpr int CreationOrder[] = {
    TitleId,    Actor1Id,   Actor2Id,  ProducerId, DirectorId,   ReleasedById, YearId,
    MediaNumId, KeyWordsId, SummaryId, OscarNomId, OscarAwardId, CategoryId,   RatingId,
    PersRateId, ContentId,  OkId,      HelpId,     CancelId,     ClearId,
};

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
// Built from two corner points, so right() and bottom() give back 602 and 328 as written. Built
// from a width and height, a QRect would end at left + width - 1.
constexpr QRect ButtonFrame{QPoint(488, 42), QPoint(602, 328)};

// Where the remembered criteria come from: the eleven text boxes with their capacities, and the
// lists in the order they are read.
struct EntryField {
    // Year has no row in this table because the record keeps it as a number; ShowCriteria and
    // RunSearch handle it separately.
    int id;
    std::string SearchCriteriaRecord::*text;
    // The length StoredCriterion cuts to. It is independent of the limit given to the box in
    // Controls: Title has 60 there and 70 here.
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
// Ties a list to the two members that remember its selection. The index counts in the sorted list
// that FillLists builds, with the empty entry at 0, and not in the order of the pick list.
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
constexpr AltKey AltKeys[] = {
    {Qt::Key_O, OkId}, {Qt::Key_C, CancelId}, {Qt::Key_L, ClearId}, {Qt::Key_H, HelpId}};

// The sort puts these in the order Home Video, Movie, Television, at positions 1 to 3 behind the
// empty entry.
constexpr const char* ContentEntries[] = {"Movie", "Television", "Home Video"};

constexpr const char* HelpKeyword = "Search Window";
constexpr ColourSetOf Colours = ColourSetOf::SearchWindow;

constexpr const char* YearErrorText = "Non numeric characters in the Year.  Please correct.";
constexpr const char* YearErrorCaption = "Error";
constexpr const char* NoCriteriaText = "Enter search criteria in appropriate data entry field(s)";
constexpr const char* NoCriteriaCaption = "No Search Criteria";
constexpr const char* NotFoundText = "No entry found matching search criteria";
constexpr const char* NotFoundCaption = "Search";
constexpr const char* FailedCaption = "Search Failed";
constexpr const char* CreateFailedText = "Could not create Derived Table";
constexpr const char* OpenFailedText = "Could not Open Table";

// The list's entries in the order of a sorted list: the empty entry (no criterion) first.
std::vector<std::string> SortedEntries(std::vector<std::string> entries) {
    // Added at the end, but an empty text compares less than any other, so the sort moves it to
    // position 0. Clear and a fresh record rely on 0 meaning no criterion.
    entries.emplace_back();
    // Works on the function's own copy, so the caller's entries keep their order. Entries that
    // differ only in case compare equal and stay in the order they came in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::string& a, const std::string& b) {
                         return ToQString(a).compare(ToQString(b), Qt::CaseInsensitive) < 0;
                     });
    return entries;
}

// Edits live only in the boxes until Ok. Cancel therefore drops them without any undo step, and
// the next opening shows what RunSearch stored last.
class SearchWindow : public PopUpWindow {
public:
    explicit SearchWindow(MainWindow& main);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row);
    void FillLists();
    void ShowCriteria();
    void Command(int id);
    void Clear();
    void RunSearch();
    bool CheckYear();

    QPointer<MainWindow> main_;
};

SearchWindow::SearchWindow(MainWindow& main)
    : PopUpWindow(&main, OpenerWhileOpen::Disabled, WindowName, Qt::Window, AltKeys), main_(&main) {
    setWindowTitle(WindowTitle);
    setPalette(ColouredPalette(palette(), Colours, {{QPalette::Window, ColourRole::Background}}));
    setAutoFillBackground(true);
    // The calls below look controls up by id, so they must not run when creation fails. The early
    // return also skips SetCreated(true), which is reached only with the window complete.
    if (!CreateControls(
            this, Controls, CreationOrder,
            [this](const ControlRow<Kind>& row) { return CreateControl(row); }, controls_)) {
        return;
    }
    // Must come before ShowCriteria, which selects by position and needs the entries to be there.
    FillLists();
    ShowCriteria();
    Control(TitleId)->setFocus();
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    SetCreated(true);
}

QWidget* SearchWindow::CreateControl(const ControlRow<Kind>& row) {
    switch (row.kind) {
    case Kind::Entry:
        return CreateEntryBox(this, row.limit, Colours);
    case Kind::List: {
        auto* list = new QComboBox(this);
        // Many styles draw a combo box that is not editable in the button colours, so these two
        // roles get the entry colours as well.
        list->setPalette(ColouredPalette(EntryPalette(palette(), Colours), Colours,
                                         {{QPalette::Button, ColourRole::EditBackground},
                                          {QPalette::ButtonText, ColourRole::EditText}}));
        return list;
    }
    case Kind::Button:
        break;
    }
    auto* button = new QPushButton(ToQString(row.caption), this);
    button->setAutoDefault(false);
    button->setPalette(
        ColouredPalette(palette(), Colours, {{QPalette::ButtonText, ColourRole::RadioAndCheck}}));
    // The click handler outlives this call, so it captures the id by value instead of the
    // reference to row.
    const int id = row.id;
    connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
    return button;
}

void SearchWindow::FillLists() {
    // The entries are copied when the window is built; a later change to the pick lists does not
    // reach a window that is already open.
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
    const SearchCriteriaRecord& c = SearchCriteria();
    for (const EntryField& f : EntryFields) {
        CaSetText(Control(f.id), c.*f.text);
    }
    // Only -1 gives an empty box; a remembered year of 0 is shown as "0".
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

// Empties the window and not the record. Clear followed by Cancel keeps the remembered criteria,
// while Clear followed by Ok stores empty ones and then ends in the warning that no criteria were
// given.
void SearchWindow::Clear() {
    for (const ControlRow<Kind>& row : Controls) {
        if (row.kind == Kind::Entry) {
            CaSetText(Control(row.id), "");
        } else if (row.kind == Kind::List) {
            CaSetSelIndex(Control(row.id), 0);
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
    Warn(this, YearErrorText, YearErrorCaption);
    // Serves both callers: after Ok it leads the user to the box that stopped the search, and
    // after a focus change it pulls the focus back from the control it had moved to.
    year->setFocus();
    CaSelectText(year);
    return false;
}

void SearchWindow::RunSearch() {
    // A year that is not a number is refused here too (Alt+O does not leave the box).
    if (!CheckYear()) {
        return;
    }
    // From here on the record is overwritten, before the outcome is known. A search without
    // criteria or without a match is still remembered for the next opening; a refused year
    // returned above and left the record untouched.
    SearchCriteriaRecord& c = SearchCriteria();
    for (const EntryField& f : EntryFields) {
        c.*f.text = StoredCriterion(CaGetText(Control(f.id)), f.capacity);
    }
    // CheckYear let only digits or blank text through, so 1994 is stored as 1994 and an empty box
    // as -1.
    c.year = YearFromText(CaGetText(Control(YearId)));
    for (const ListField& f : ListFields) {
        const int index = CaGetSelIndex(Control(f.id));
        c.*f.index = index;
        c.*f.text = CaGetItemText(Control(f.id), index, ListCriterionCapacity);
    }

    const SearchCommands commands = BuildSearchCommands(c);
    QWidget* title = Control(TitleId);
    // Tested before the wait state begins and before the database is touched.
    if (commands.first.empty()) {
        Warn(this, NoCriteriaText, NoCriteriaCaption);
        title->setFocus();
        return;
    }
    // Each path below must reach one CaEndWait. The failing path calls it before its message, so
    // the wait state is over while the user reads.
    CaBeginWait();
    const SearchOutcome outcome = ExecuteSearch(commands);
    if (outcome == SearchOutcome::Found) {
        // Closing first ends the main window's disabled state before search mode starts there.
        // Nothing after this line uses a member of the window.
        CaCloseWindow(this);
        EnterSearchMode();
        CaEndWait();
        return;
    }
    // The search ended search mode on the reopened RDEX2, so the grid shows the whole table.
    CaEndWait();
    // The window stays open in these cases, so the criteria can be changed and tried again. Only a
    // search without a match moves the focus, to Title with its text selected.
    switch (outcome) {
    case SearchOutcome::NotFound:
        Warn(this, NotFoundText, NotFoundCaption);
        title->setFocus();
        CaSelectText(title);
        break;
    case SearchOutcome::CreateFailed:
        Tell(this, CreateFailedText, FailedCaption);
        break;
    case SearchOutcome::OpenFailed:
        Tell(this, OpenFailedText, FailedCaption);
        break;
    // Neither gets here: empty commands returned before ExecuteSearch, and Found returned after
    // entering search mode.
    case SearchOutcome::NoCriteria:
    case SearchOutcome::Found:
        break;
    }
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    // The key handling comes first. If it returns a value, that is the final answer and the year
    // check is skipped; no value means the event goes on.
    if (const std::optional<bool> taken = keys_.Apply(watched, event)) {
        return *taken;
    }
    // The year is checked when the focus moves from its box to another box or list of the
    // window. Ok checks it itself; Cancel and Clear discard it; leaving the window is no move.
    if (event->type() == QEvent::FocusOut && watched == Control(YearId)) {
        // When the focus-out event arrives, Qt already names the widget that gains the focus. It
        // is null when no widget of the program does.
        QWidget* next = QApplication::focusWidget();
        // A message box is a window of its own, so a warning shown while Year has the focus does
        // not start this check again.
        if (next != nullptr && next->window() == this &&
            qobject_cast<QPushButton*>(next) == nullptr) {
            CheckYear();
        }
    }
    // The year check only watches: the focus event is passed on whether or not the year was
    // accepted.
    return QWidget::eventFilter(watched, event);
}

void SearchWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ArialBold(LabelFontHeight));
    painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
    for (const LabelSpec& label : Labels) {
        // Both corner points belong to the rectangle, hence the - 1: a top of 14 gives rows 14 to
        // 33, which are 20 pixels.
        const QRect r(QPoint(LabelLeft, label.top),
                      QPoint(LabelRight, label.top + LabelHeight - 1));
        const int flags =
            label.centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter;
        painter.drawText(r, flags | Qt::TextSingleLine, ToQString(label.text));
    }
    const QColor light = WindowColour(Colours, ColourRole::Light3D);
    const QColor dark = WindowColour(Colours, ColourRole::Dark3D);
    // The order of the two colours makes the effect: dark before light looks sunken here, light
    // before dark looks raised for the buttons below.
    CaDraw3DFrame(&painter, FieldFrame.left(), FieldFrame.top(), FieldFrame.right(),
                  FieldFrame.bottom(), 1, dark, light);
    CaDraw3DFrame(&painter, ButtonFrame.left(), ButtonFrame.top(), ButtonFrame.right(),
                  ButtonFrame.bottom(), 2, light, dark);
}

} // namespace

QWidget* OpenGetSearchCriteria(MainWindow& main) {
    return OpenOnce<SearchWindow>(WindowName, main);
}

void InstallGetSearchCriteria(MainWindow& main) {
    // The handler keeps a reference to the window it is registered with, so it must not be called
    // once main is gone.
    main.SetCommandHandler(CmdSearchButton, [&main] { OpenGetSearchCriteria(main); });
}
