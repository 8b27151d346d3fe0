/*
 * Shows the report chooser and starts a report run or the report editor from it. One table
 * describes the controls; CreateControl builds each from its id, and button clicks come back
 * through Command, which leads to Sort, ViewPrint or Modify. The choices have no separate copy:
 * SortChoice reads the sort from the marks on the buttons, and SelectedPosition reads the report
 * from the list, where row 0 is the entry for a new report and row n is definition n - 1.
 * ViewPrint and Modify both work on definition_. Tab and the arrow keys go through eventFilter to
 * HandleKey.
 */
#include "reports/ui/DoReports.h"

#include "app/MainWindow.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "reports/ui/ReportBrowser.h"
#include "reports/ui/UserReports.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "DoReports";
constexpr const char* WindowTitle = "Reports";
// The outer width and the client height (outer 302 x 415), at the frame's top-left corner.
constexpr QRect WindowPlace{170, 30, 302, 395};
constexpr ColourSetOf Colours = ColourSetOf::ReportWindow;
constexpr const char* HelpKeyword = "Report Window";

// The ids join a control's row in Controls, its clicks in Command and its place in the key cycles.
// They start at 1, which leaves 0 free for CheckedSort.
enum ControlId {
    SortRatingId = 1,
    SortCategoryId = 2,
    SortPersRateId = 3,
    SortMediaNumId = 4,
    SortTitleId = 5,
    SortYearId = 6,
    ModifyId = 7,
    ReportsId = 8,
    ViewId = 9,
    HelpId = 10,
    CancelId = 11,
};

// Decides what CreateControl builds for a row: a radio button, a push button or the list box.
enum class Kind { Sort, Button, List };

constexpr int SortFontHeight = 13;
constexpr int ListFontHeight = 12;
constexpr int BigButtonFontHeight = 16;

// In creation order.
constexpr ControlRow<Kind> Controls[] = {
    {SortRatingId, "DoReports_SortRating", Kind::Sort, "Rating", 19, 97, 80, 20, 0, SortFontHeight},
    {SortCategoryId, "DoReports_SortCategory", Kind::Sort, "Category", 19, 75, 80, 20, 0,
     SortFontHeight},
    {SortPersRateId, "DoReports_SortPersRate", Kind::Sort, "Personal Rating", 19, 119, 128, 21, 0,
     SortFontHeight},
    {SortMediaNumId, "DoReports_SortMediaNum", Kind::Sort, "Media Number", 19, 141, 128, 21, 0,
     SortFontHeight},
    {SortTitleId, "DoReports_SortTitle", Kind::Sort, "Title", 19, 31, 102, 20, 0, SortFontHeight},
    {SortYearId, "DoReports_SortYear", Kind::Sort, "Year", 19, 53, 110, 20, 0, SortFontHeight},
    {ModifyId, "DoReports_Modify", Kind::Button, "&Modify", 208, 180, 78, 21, 0, ListFontHeight},
    {ReportsId, "DoReports_Reports", Kind::List, "", 19, 203, 267, 98, 0, ListFontHeight},
    {ViewId, "DoReports_View", Kind::Button, "&View/Print", 15, 323, 90, 50, 0,
     BigButtonFontHeight},
    {HelpId, "DoReports_Help", Kind::Button, "&Help", 115, 323, 80, 50, 0, BigButtonFontHeight},
    {CancelId, "DoReports_Cancel", Kind::Button, "&Cancel", 205, 323, 80, 50, 0,
     BigButtonFontHeight},
};

// The sort buttons with their sort choices, in the cycle of the Up and Down keys.
struct SortButton {
    int id;
    ReportSort sort;
};
// IsSortButton, Sort and SortChoice go by this table alone. A sort button left out of it would not
// be marked, and its click would end in Command's default branch without effect.
constexpr std::array<SortButton, 6> SortCycle = {{
    {SortTitleId, ReportSort::Title},
    {SortYearId, ReportSort::Year},
    {SortCategoryId, ReportSort::Category},
    {SortRatingId, ReportSort::Rating},
    {SortPersRateId, ReportSort::PersonalRate},
    {SortMediaNumId, ReportSort::MediaNum},
}};

// Tab goes from any sort button to the list and on along this cycle, back to the checked sort
// button; Shift+Tab the other way.
constexpr int CheckedSort = 0;
// CheckedSort is not a control but a placeholder, which HandleKey replaces with the sort button
// that is checked at that moment.
constexpr int TabCycle[] = {CheckedSort, ReportsId, ModifyId, ViewId, HelpId, CancelId};

constexpr AltKey AltKeys[] = {
    {Qt::Key_V, ViewId}, {Qt::Key_X, CancelId}, {Qt::Key_H, HelpId}, {Qt::Key_M, ModifyId}};

constexpr const char* NoReportText = "No Report has been selected.  Please choose one.";

// Painted texts and frames; left, top, right and bottom as the window system counts them (right
// and bottom just outside).
struct Box {
    int left, top, right, bottom;
    // QRect counts its second corner as inside, hence the - 1: the box {32, 12, 125, 32} becomes
    // 93 wide and 20 high.
    QRect Rect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
};
struct Text {
    const char* text;
    Box box;
};

constexpr int HeadingFontHeight = 15;
constexpr Text Headings[] = {{"Sort By", {32, 12, 125, 32}}, {"Style", {113, 180, 194, 198}}};

constexpr int TitleFontHeight = 21;
constexpr Text VideosToPrint[] = {
    {"Videos", {175, 33, 281, 53}}, {"To", {175, 53, 281, 73}}, {"Print", {175, 73, 281, 93}}};
// The scope of a run, in search mode and out of it.
constexpr Box ScopeBoxes[] = {{176, 102, 282, 122}, {176, 122, 282, 142}};
// Both word lists need an entry for each of the ScopeBoxes, because paintEvent takes the word with
// the same index as the box.
constexpr const char* SearchScope[] = {"Search", "Criteria"};
constexpr const char* WholeScope[] = {"Entire", "Database"};

// lightFirst says which of the two shades goes to CaDraw3DFrame first. The fifth frame lies just
// inside the fourth with the shades swapped.
struct Frame {
    Box box;
    int thickness;
    bool lightFirst;
};
constexpr Frame Frames[] = {
    {{8, 8, 154, 168}, 1, true},     {{8, 176, 294, 307}, 1, true},
    {{8, 315, 294, 380}, 2, true},   {{167, 24, 289, 151}, 2, true},
    {{169, 26, 288, 150}, 2, false}, {{175, 100, 281, 144}, 1, false},
};

bool IsSortButton(int id) {
    return std::ranges::find(SortCycle, id, &SortButton::id) != SortCycle.end();
}

} // namespace

// When a control cannot be set up, the constructor returns before SetCreated(true), so the window
// is not marked as created. Filling the list and setting the sort mark have to wait for the
// controls, since both reach them through controls_.
DoReports::DoReports(MainWindow& main)
    : PopUpWindow(&main, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                  AltKeys, EnterPresses::AllButtons) {
    setWindowTitle(WindowTitle);
    setPalette(ColouredPalette(palette(), Colours, {{QPalette::Window, ColourRole::Background}}));
    setAutoFillBackground(true);
    if (!CreateControls(
            this, Controls, {},
            [this](const ControlRow<Kind>& row) { return CreateControl(row.id); }, controls_)) {
        return;
    }
    // The new-report entry starts out selected: until a report is picked, View/Print asks for a
    // choice and Modify begins a blank definition.
    ListReports(0);
    Sort(SortTitleId);
    List()->setFocus();
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    SetCreated(true);
}

QWidget* DoReports::CreateControl(int id) {
    // The id must belong to a row of Controls, because the search result is used without a test
    // for the end of the table.
    const Kind kind = std::ranges::find(Controls, id, &ControlRow<Kind>::id)->kind;
    if (kind == Kind::List) {
        auto* list = new QListWidget(this);
        list->setPalette(EntryPalette(palette(), Colours));
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return list;
    }
    const QString caption =
        ToQString(std::ranges::find(Controls, id, &ControlRow<Kind>::id)->caption);
    QAbstractButton* button = nullptr;
    if (kind == Kind::Sort) {
        // Not automatic: the window sets the marks.
        auto* radio = new QRadioButton(caption, this);
        radio->setAutoExclusive(false);
        button = radio;
    } else {
        auto* push = new QPushButton(caption, this);
        push->setAutoDefault(false);
        button = push;
    }
    // Both text roles get the colour because a push button draws its caption with ButtonText and a
    // radio button with WindowText.
    button->setPalette(ColouredPalette(palette(), Colours,
                                       {{QPalette::ButtonText, ColourRole::RadioAndCheck},
                                        {QPalette::WindowText, ColourRole::RadioAndCheck}}));
    connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
    return button;
}

// The cast holds because CreateControl makes a QListWidget for the one row of Kind::List, which is
// ReportsId.
QListWidget* DoReports::List() const {
    return static_cast<QListWidget*>(controls_.Get(ReportsId));
}

int DoReports::SelectedPosition() const {
    return CaGetSelIndex(List());
}

// Rebuilds the whole list, so a repeated call adds no duplicates. The new-report entry is there
// even without any reports, which keeps the upper limit of the clamp at 0 or more. With two
// reports the rows are 0 to 2: position 5 selects row 2, and a negative position selects row 0.
void DoReports::ListReports(int position) {
    QListWidget* list = List();
    CaClearItems(list);
    CaAddItem(list, NewReportEntry);
    for (const std::string& name : ListReportNames()) {
        CaAddItem(list, name);
    }
    CaSetSelIndex(list, std::clamp(position, 0, CaGetItemCount(list) - 1));
}

void DoReports::Command(int id) {
    if (IsSortButton(id)) {
        Sort(id);
        return;
    }
    switch (id) {
    case ViewId:
        ViewPrint();
        break;
    case ModifyId:
        Modify();
        break;
    case HelpId:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        break;
    case CancelId:
        CaCloseWindow(this);
        break;
    default:
        break;
    }
}

// Sets the mark of every sort button, the clicked one included. With automatic exclusion off, Qt
// toggles a radio button on a click, so clicking the checked one clears it first and this call
// marks it again.
void DoReports::Sort(int id) {
    for (const SortButton& button : SortCycle) {
        CaSetCheck(controls_.Button(button.id), button.id == id);
    }
}

// Takes the first checked button in the order of SortCycle, and falls back to Title when no button
// is checked.
ReportSort DoReports::SortChoice() const {
    for (const SortButton& button : SortCycle) {
        if (CaIsChecked(controls_.Button(button.id))) {
            return button.sort;
        }
    }
    return ReportSort::Title;
}

void DoReports::ViewPrint() {
    const int position = SelectedPosition();
    // Position 0 is the new-report entry, which has no definition to run; anything below 0 names
    // no row.
    if (position <= 0) {
        ShowError(this, NoReportText);
        List()->setFocus();
        return;
    }
    // No input reaches the chooser while the run goes on.
    setEnabled(false);
    // The window can be destroyed while RunReport is at work. The guarded pointer turns null then,
    // so it has to be tested before any member is used again.
    const QPointer<DoReports> self(this);
    // The engine counts definitions from 0 without the new-report entry, so list row 3 runs
    // definition 2. The lambda is what shows the run in the report browser.
    const std::optional<ReportMessage> failure = RunReport(
        position - 1, definition_, SortChoice(), [](ReportRun& run) { BrowseReport(run); });
    if (self == nullptr) {
        return; // the program ended meanwhile
    }
    if (failure) {
        Tell(this, ToQString(failure->text), ToQString(failure->caption));
    }
    setEnabled(true);
    activateWindow();
    // This has to follow setEnabled(true): enabling the window makes changeEvent focus the list,
    // and the focus moves on to Cancel from there.
    controls_.Get(CancelId)->setFocus();
}

// Prepares what the editor gets through ReportEditorOpener, so newReport_ and definition_ must be
// set before it opens. Row 0 or no selection gives a blank definition; row 3 loads definition 2.
void DoReports::Modify() {
    const int position = SelectedPosition();
    newReport_ = position <= 0;
    if (newReport_) {
        InitBlankReport(definition_);
    } else {
        ReadReportDefinition(position - 1, definition_);
    }
    OpenUserReports(*this);
}

// --- Keyboard --------------------------------------------------------------------------------

bool DoReports::HandleKey(QObject* watched, QKeyEvent* key) {
    const int id = controls_.IdOf(watched);
    // Qt flags keys of the numeric keypad with a modifier of their own. Without dropping it, an
    // arrow from the keypad would not pass the NoModifier test below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (const std::optional<bool> forward = TabDirection(key)) {
        const bool backTab = !*forward;
        // The sort buttons count as one stop in the Tab cycle, whichever of them has the focus.
        const int from = IsSortButton(id) ? CheckedSort : id;
        const auto* at = std::ranges::find(TabCycle, from);
        // A control outside the cycle keeps the focus, and the key still counts as handled.
        if (at == std::end(TabCycle)) {
            return true;
        }
        const auto count = static_cast<int>(std::size(TabCycle));
        // Going back adds count - 1 instead of subtracting 1, so the index stays at 0 or above.
        // From the list at index 1, Tab gives index 2, Modify; Shift+Tab gives (1 + 5) % 6 = 0,
        // the checked sort button.
        const int next =
            TabCycle[(static_cast<int>(at - std::begin(TabCycle)) + (backTab ? count - 1 : 1)) %
                     count];
        int target = next;
        if (next == CheckedSort) {
            // The result is used without a test, so one sort button must be checked; the
            // constructor's call of Sort sees to that before the window can be used.
            target = std::ranges::find_if(SortCycle, [this](const SortButton& b) {
                         return CaIsChecked(controls_.Button(b.id));
                     })->id;
        }
        controls_.Get(target)->setFocus(backTab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    if (IsSortButton(id) && modifiers == Qt::NoModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        const auto i = std::ranges::find(SortCycle, id, &SortButton::id) - SortCycle.begin();
        const auto count = static_cast<std::ptrdiff_t>(SortCycle.size());
        // Wraps at both ends: Up on Title gives (0 + 5) % 6 = 5, Media Number, and Down on Media
        // Number gives (5 + 1) % 6 = 0, Title.
        const auto next = (i + (key->key() == Qt::Key_Down ? 1 : count - 1)) % count;
        // The arrows move the focus and leave the marks alone, so the sort choice changes when the
        // button is pressed.
        controls_.Get(SortCycle[static_cast<std::size_t>(next)].id)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// keys_ sees the event first and calls HandleKey for the window's own keys. A result with a value,
// even false, settles the event here; an empty one passes it on to Qt.
bool DoReports::eventFilter(QObject* watched, QEvent* event) {
    if (const std::optional<bool> taken =
            keys_.Apply(watched, event, [&](QKeyEvent* key) { return HandleKey(watched, key); })) {
        return *taken;
    }
    return QWidget::eventFilter(watched, event);
}

void DoReports::changeEvent(QEvent* event) {
    // Enabled again after the editor: the focus goes to the list.
    if (event->type() == QEvent::EnabledChange && isEnabled() && List() != nullptr) {
        List()->setFocus();
    }
    PopUpWindow::changeEvent(event);
}

// --- Painting --------------------------------------------------------------------------------

void DoReports::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(WindowColour(Colours, ColourRole::MajorTitles));
    painter.setFont(ArialBold(HeadingFontHeight));
    for (const Text& t : Headings) {
        painter.drawText(t.box.Rect(), Qt::AlignCenter | Qt::TextWordWrap, t.text);
    }
    painter.setFont(ArialBold(TitleFontHeight));
    for (const Text& t : VideosToPrint) {
        painter.drawText(t.box.Rect(), Qt::AlignCenter | Qt::TextSingleLine, t.text);
    }
    const QColor light = WindowColour(Colours, ColourRole::Light3D);
    const QColor dark = WindowColour(Colours, ColourRole::Dark3D);
    for (const Frame& f : Frames) {
        CaDraw3DFrame(&painter, f.box.left, f.box.top, f.box.right, f.box.bottom, f.thickness,
                      f.lightFirst ? light : dark, f.lightFirst ? dark : light);
    }
    // The scope as it is now.
    painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
    // The search mode is read at each painting, so a repaint is enough to bring the shown scope up
    // to date.
    const char* const* scope = VideoData().searchMode ? SearchScope : WholeScope;
    for (std::size_t i = 0; i < std::size(ScopeBoxes); ++i) {
        painter.drawText(ScopeBoxes[i].Rect(), Qt::AlignCenter | Qt::TextSingleLine, scope[i]);
    }
}

// The button and the menu command share one handler. It holds main by reference, so main must live
// as long as the handler can be called.
void InstallDoReports(MainWindow& main) {
    auto command = [&main] { OpenPopUp<DoReports>(WindowName, main); };
    main.SetCommandHandler(CmdReportsButton, command);
    main.SetCommandHandler(CmdReports, command);
}
