/*
 * Builds and runs the editor window for one report definition, which belongs to the opener and is
 * edited in place. The constructor creates the controls from the tables below, Load fills them
 * from the definition, and each click goes through Command to the method for that control. Font
 * changes, width fitting and the line dialog write to the definition at once, while headings,
 * switches and the number of lines go back only in Update, just before saving. lineCount_, the
 * accepted number of lines, drives both the enabled buttons and the painted preview, so a typed
 * number counts only once CheckLineCount has taken it.
 */
#include "reports/ui/UserReports.h"

#include "core/ProgramDir.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/PopUpWindow.h"
#include "core/Utilities.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/MessageService.h"
#include "ctlaid/QtText.h"
#include "platform/TextEncoding.h"
#include "reports/ui/EditARepLine.h"
#include "reports/ui/LinePreview.h"
#include "reports/ui/ReportPainter.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <ranges>
#include <vector>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "UserReports";
constexpr const char* WindowTitle = "User Defined Reports";
// The outer width and the client height (outer 640 x 480), at the frame's top-left corner.
constexpr QRect WindowPlace{0, 0, 640, 460};
constexpr ColourSetOf Colours = ColourSetOf::ReportWindow;
constexpr const char* HelpKeyword = "User Definable Reports";

// The Modify Line buttons take the ids from EditLineId + 1 up to EditLineId + ReportLineCount. A
// new control needs an id outside that range, or Command would open a line for it.
enum ControlId {
    Width120Id = 1,
    BoldId = 2,
    ItalicId = 3,
    SelectId = 4,
    Width90Id = 5,
    ColHeadId = 6,
    TotalsId = 7,
    TitleId = 8,
    NumLinesId = 9,
    UpdateId = 11,
    DeleteId = 12,
    HelpId = 13,
    CancelId = 14,
    FontId = 15,
    PageNumbersId = 16,
    EditTotalsLineId = 17,
    Header1Id = 18,
    Header2Id = 19,
    Header3Id = 20,
    EditLineId = 30, // + n for line n
};

enum class Kind { Choice, Option, Button, Entry, ReadOnly };

constexpr int ControlFontHeight = 12;
// NameLimit and HeadingLimit are applied twice: to the entry boxes through the control table, and
// again as a cut when the text goes back to the definition.
constexpr int NameLimit = 30;
constexpr int HeadingLimit = 80;
constexpr int NumLinesLimit = 2;

// In creation order.
constexpr ControlRow<Kind> Controls[] = {
    {Width120Id, "UserReports_120Chars", Kind::Choice, "120 characters per line", 17, 100, 186, 19,
     0, ControlFontHeight},
    {BoldId, "UserReports_Bold", Kind::Option, "Bold", 15, 178, 53, 16, 0, ControlFontHeight},
    {ItalicId, "UserReports_Italic", Kind::Option, "Italic", 76, 178, 53, 16, 0, ControlFontHeight},
    {SelectId, "UserReports_Select", Kind::Button, "&Select", 143, 176, 60, 19, 0,
     ControlFontHeight},
    {Width90Id, "UserReports_80Chars", Kind::Choice, "90 characters per line", 17, 81, 186, 19, 0,
     ControlFontHeight},
    {ColHeadId, "UserReports_ColHead", Kind::Option, "Column Headers", 17, 225, 186, 19, 0,
     ControlFontHeight},
    {TotalsId, "UserReports_Totals", Kind::Option, "Totals", 231, 262, 86, 19, 0,
     ControlFontHeight},
    {TitleId, "UserReports_Title", Kind::Entry, "", 13, 30, 189, 20, 0, ControlFontHeight,
     NameLimit},
    {NumLinesId, "UserReports_NumLines", Kind::Entry, "", 362, 30, 30, 20, 0, ControlFontHeight,
     NumLinesLimit},
    {UpdateId, "UserReports_Update", Kind::Button, "&Update", 452, 201, 74, 34, 0,
     ControlFontHeight},
    {DeleteId, "UserReports_Delete", Kind::Button, "&Delete", 452, 244, 74, 34, 0,
     ControlFontHeight},
    {HelpId, "UserReports_Help", Kind::Button, "&Help", 534, 244, 74, 34, 0, ControlFontHeight},
    {CancelId, "UserReports_Cancel", Kind::Button, "&Cancel", 534, 201, 74, 34, 0,
     ControlFontHeight},
    {FontId, "UserReports_Font", Kind::ReadOnly, "", 14, 154, 190, 20, 0, ControlFontHeight},
    {PageNumbersId, "UserReports_PageNumbers", Kind::Option, "Page Numbers", 17, 244, 186, 19, 0,
     ControlFontHeight},
    {EditTotalsLineId, "UserReports_EditTotalsLine", Kind::Button, "Mod &Totals Line", 321, 259, 95,
     27, 0, ControlFontHeight},
    {Header1Id, "UserReports_Header1", Kind::Entry, "", 433, 30, 189, 20, 0, ControlFontHeight,
     HeadingLimit},
    {Header2Id, "UserReports_Header2", Kind::Entry, "", 433, 53, 189, 20, 0, ControlFontHeight,
     HeadingLimit},
    {Header3Id, "UserReports_Header3", Kind::Entry, "", 433, 76, 189, 20, 0, ControlFontHeight,
     HeadingLimit},
};
// The Modify Line buttons: odd lines n at left 221, top (n div 2) 33 + 61; even ones at left 321,
// top (n div 2) 33 + 28.
constexpr ControlRow<Kind> EditLineControl{
    EditLineId, "UserReports_EditLine", Kind::Button, "Modify Line ", 0, 0, 95, 27,
    0,          ControlFontHeight};
constexpr int HeaderIds[] = {Header1Id, Header2Id, Header3Id};

ControlRow<Kind> EditLineRow(int n) {
    ControlRow<Kind> row = EditLineControl;
    row.id += n;
    row.left = n % 2 == 1 ? 221 : 321;
    row.top = (n / 2) * 33 + (n % 2 == 1 ? 61 : 28);
    return row;
}

// These letters match the ones marked with & in the button captions, so a caption and its entry
// here have to change together.
constexpr AltKey AltKeys[] = {{Qt::Key_U, UpdateId}, {Qt::Key_C, CancelId},
                              {Qt::Key_H, HelpId},   {Qt::Key_S, SelectId},
                              {Qt::Key_D, DeleteId}, {Qt::Key_T, EditTotalsLineId}};

// The Tab cycle (Shift+Tab goes the other way); a disabled control is passed over. WidthChoice
// stands for the checked width button.
constexpr int WidthChoice = -1;
// The order of the entries is the order in which Tab visits them. WidthChoice is no control id:
// MoveFocus has to replace it with a real one before looking up the control.
constexpr int TabCycle[] = {
    TitleId,        WidthChoice,      BoldId,          ItalicId,        SelectId,
    ColHeadId,      PageNumbersId,    NumLinesId,      EditLineId + 1,  EditLineId + 2,
    EditLineId + 3, EditLineId + 4,   EditLineId + 5,  EditLineId + 6,  EditLineId + 7,
    EditLineId + 8, EditLineId + 9,   EditLineId + 10, EditLineId + 11, EditLineId + 12,
    TotalsId,       EditTotalsLineId, Header1Id,       Header2Id,       Header3Id,
    UpdateId,       CancelId,         DeleteId,        HelpId,
};

constexpr const char* To90Text = "Switching to 90 columns from 120 columns will truncate the "
                                 "current defined lines.  Are you sure you wish to do this?";
constexpr const char* WarningCaption = "Warning";
constexpr const char* TitleChangedText =
    "Report Title has changed!  Do you wish to save this as a new report?   (YES saves as new "
    "report.  NO overwrites old report.  CANCEL aborts.)";
constexpr const char* DeleteText = "Are you sure you want to delete this report?";
constexpr const char* BadLinesText = "Invalid number of lines specified.  Please correct. Number "
                                     "of lines must be between 0 and ";
constexpr const char* NotSavedText = "The report definitions file %1 could not be written; it is "
                                     "left as it was.";
constexpr int FontPointSize = 10;

// Painting: left, top, right and bottom as the window system counts them.
struct Box {
    // The right and bottom edges lie just outside the box, whereas a QRect made from two points
    // includes both, hence the - 1 in Rect. A box from 6 to 211 becomes a rectangle with columns 6
    // to 210, 205 wide.
    int left, top, right, bottom;
    QRect Rect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
};
constexpr Box SunkenFrames[] = {{6, 61, 211, 127}, {6, 133, 211, 199}, {6, 205, 211, 291},
                                {6, 9, 211, 55},   {216, 9, 421, 291}, {426, 9, 630, 102}};
constexpr Box RaisedFrame{440, 193, 620, 284};
struct Text {
    const char* text;
    Box box;
    int alignment;
};
constexpr Text Texts[] = {
    {"Report Name", {25, 12, 182, 30}, Qt::AlignHCenter},
    {"Report Width", {24, 64, 181, 82}, Qt::AlignHCenter},
    {"Report Font", {24, 136, 181, 154}, Qt::AlignHCenter},
    {"Miscellaneous", {25, 208, 182, 226}, Qt::AlignHCenter},
    {"Create/Modify Report Content", {233, 12, 410, 30}, Qt::AlignHCenter},
    {"Report Titles", {448, 12, 605, 30}, Qt::AlignHCenter},
    {"Number of Lines", {242, 32, 352, 50}, Qt::AlignRight},
};
constexpr int RuleY = 54;
constexpr int RuleLeft = 227;
constexpr int RuleRight = 414;
// The height of 157 holds twelve rows of PreviewRowHeight (156) and one more pixel for the bottom
// border. A change to the row height or to the number of lines needs a matching change here.
constexpr Box PreviewBox{7, 295, 626, 452};
constexpr int PreviewRowHeight = 13;

// The number of lines a text gives: 0..12, without surrounding blanks.
std::optional<int> LineCountIn(const std::string& text) {
    // The whole trimmed text has to be one number: " 7 " gives 7, while an empty text, "7a", "+7"
    // and "13" give nothing. from_chars stops at the first character it can't use, so the
    // comparison of stop with end is what refuses "7a".
    const std::string trimmed = TrimBlanks(text);
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, ec] = std::from_chars(trimmed.data(), end, value);
    if (trimmed.empty() || ec != std::errc() || stop != end || value < 0 ||
        value > ReportLineCount) {
        return std::nullopt;
    }
    return value;
}

// Fits a line to 90 columns: the items up to the one that reaches column 90 (an item of width 0
// on the way taking 90), that one shortened or lengthened to end there. The first way ends the
// line after it; the second way also gives every later item width 0.
enum class FitWay { First, Second };
// Widths 50, 30, 20, 20 add up to 100 at the third item, which is cut by 10 to 10; the fourth then
// gets width 0 in either way. Widths 50 and 0 become 50 and 90, a total of 140, and the second is
// cut to 40.
void FitTo90(ReportLine& line, FitWay way) {
    constexpr int Width = 90;
    int total = 0;
    std::size_t j = 0;
    for (; j < line.size(); ++j) {
        if (line[j].width == 0) {
            line[j].width = Width;
        }
        total += line[j].width;
        if (total >= Width) {
            break;
        }
    }
    // When the items run out before column 90, j stands one past the end and is brought back to
    // the last item. The total is then below 90, so the subtraction below lengthens that item:
    // with 50 and 20 as the only items, the 20 becomes 40.
    j = std::min(j, line.size() - 1);
    const bool exceeded = total > Width;
    line[j].width = static_cast<std::int16_t>(line[j].width - (total - Width));
    if (way == FitWay::First) {
        if (exceeded && j + 1 < line.size()) {
            line[j + 1].width = 0;
        }
    } else {
        for (std::size_t k = j + 1; k < line.size(); ++k) {
            line[k].width = 0;
        }
    }
}

class UserReports : public PopUpWindow {
public:
    explicit UserReports(ReportEditorOpener& chooser);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row);
    void Load();
    void UpdateEnabledStates();
    void Command(int id);
    // The width comes from the radio mark and not from charsPerLine, which Update alone writes.
    // Until then the preview and the line dialog follow the mark.
    int Width() const { return CaIsChecked(ButtonOf(Width120Id)) ? 120 : 90; }
    void To120();
    void To90();
    void SetWidth(int button, FitWay way);
    void SelectFont();
    void OpenLine(int number);
    void Update();
    void Delete();
    bool CheckLineCount();
    void TitleLeft();
    bool HandleKey(QObject* watched, QKeyEvent* key);
    void MoveFocus(int from, bool forward);

    // Both references are kept for the editor's whole life, so the opener and its definition must
    // outlive this window.
    ReportEditorOpener& chooser_;
    ReportDefinition& definition_;
    // Set by Load and left alone by later edits, so that TitleLeft and Update can tell whether the
    // report has been renamed.
    std::string openingName_;
    int lineCount_ = 0;       // the last number of lines accepted
    int rememberedLines_ = 0; // the number the box held when it got the focus
};

UserReports::UserReports(ReportEditorOpener& chooser)
    : PopUpWindow(&chooser.Window(), OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                  AltKeys, EnterPresses::AllButtons),
      chooser_(chooser), definition_(chooser.Definition()) {
    setWindowTitle(WindowTitle);
    setPalette(ColouredPalette(palette(), Colours, {{QPalette::Window, ColourRole::Background}}));
    setAutoFillBackground(true);
    // If a control can't be made, the constructor returns before SetCreated(true), and none of the
    // later steps, which look controls up by id, are reached.
    if (!CreateControls(
            this, Controls, {}, [this](const ControlRow<Kind>& row) { return CreateControl(row); },
            controls_)) {
        return;
    }
    for (int n = 1; n <= ReportLineCount; ++n) {
        const ControlRow<Kind> row = EditLineRow(n);
        if (!SetUpControl(this, CreateControl(row), row, controls_,
                          ToQString(row.name) + QString::number(n))) {
            return;
        }
        static_cast<QPushButton*>(Control(row.id))
            ->setText(ToQString(row.caption) + QString::number(n));
    }
    // Load comes before UpdateEnabledStates because the enabled states depend on lineCount_ and on
    // the Totals mark, and Load sets both.
    Load();
    Control(TitleId)->setFocus();
    UpdateEnabledStates();
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    SetCreated(true);
}

// The two entry kinds return from inside the switch; only the button kinds reach the end, where
// they share colours and the click connection. A new kind must either return its own widget or set
// button, which is used there without a check for null.
QWidget* UserReports::CreateControl(const ControlRow<Kind>& row) {
    const int id = row.id;
    QAbstractButton* button = nullptr;
    switch (row.kind) {
    case Kind::Entry:
        return CreateEntryBox(this, row.limit, Colours);
    case Kind::ReadOnly: {
        QLineEdit* entry = CreateEntryBox(this, kCaTextCapacity, Colours);
        entry->setReadOnly(true);
        return entry;
    }
    case Kind::Choice: {
        // Not automatic: the window sets the marks.
        auto* radio = new QRadioButton(ToQString(row.caption), this);
        // Without automatic exclusion a click merely flips the clicked button and leaves the other
        // alone. To120 and To90 rely on this: the other button's mark still tells them which width
        // was in force before the click.
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    case Kind::Option:
        button = new QCheckBox(ToQString(row.caption), this);
        break;
    case Kind::Button: {
        auto* push = new QPushButton(ToQString(row.caption), this);
        push->setAutoDefault(false);
        button = push;
        break;
    }
    }
    button->setPalette(ColouredPalette(palette(), Colours,
                                       {{QPalette::ButtonText, ColourRole::RadioAndCheck},
                                        {QPalette::WindowText, ColourRole::RadioAndCheck}}));
    // The id is captured by value because the row may be a local of the constructor's loop, gone
    // long before the click arrives.
    connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
    return button;
}

// Fills every control from the definition. Any width other than 120 is shown as 90, so exactly one
// width button ends up marked, as the width methods expect.
void UserReports::Load() {
    const ReportDefinition& d = definition_;
    CaSetText(Control(TitleId), d.name);
    for (std::size_t i = 0; i < std::size(HeaderIds); ++i) {
        CaSetText(Control(HeaderIds[i]), d.headings[i]);
    }
    CaSetText(Control(NumLinesId), std::to_string(d.lineCount));
    CaSetCheck(ButtonOf(Width120Id), d.charsPerLine == 120);
    CaSetCheck(ButtonOf(Width90Id), d.charsPerLine != 120);
    CaSetCheck(ButtonOf(ColHeadId), d.columnHeadings);
    CaSetCheck(ButtonOf(PageNumbersId), d.pageNumbers);
    CaSetCheck(ButtonOf(TotalsId), d.totals);
    CaSetCheck(ButtonOf(BoldId), d.font.weight >= BoldWeight);
    CaSetCheck(ButtonOf(ItalicId), d.font.italic != 0);
    CaSetText(Control(FontId), d.font.faceName);
    // The stored number is clamped to the range the window has lines for, because it is used to
    // index definition_.lines when painting. A stored 20 would count as 12, although the box shows
    // the stored number.
    lineCount_ = std::clamp<int>(d.lineCount, 0, ReportLineCount);
    openingName_ = d.name;
    Control(DeleteId)->setEnabled(!chooser_.NewReport());
}

void UserReports::UpdateEnabledStates() {
    Control(ColHeadId)->setEnabled(lineCount_ == 1);
    Control(EditTotalsLineId)->setEnabled(CaIsChecked(ButtonOf(TotalsId)));
    for (int n = 1; n <= ReportLineCount; ++n) {
        Control(EditLineId + n)->setEnabled(n <= lineCount_);
    }
}

// Runs after the button has already changed its own mark, so the cases for Bold and Italic read
// the new state. The line buttons are handled first as a range, since they have no constants of
// their own.
void UserReports::Command(int id) {
    if (id > EditLineId && id <= EditLineId + ReportLineCount) {
        OpenLine(id - EditLineId);
        return;
    }
    switch (id) {
    case Width120Id:
        To120();
        break;
    case Width90Id:
        To90();
        break;
    case BoldId:
        definition_.font.weight =
            static_cast<std::int16_t>(CaIsChecked(ButtonOf(BoldId)) ? BoldWeight : NormalWeight);
        break;
    case ItalicId:
        // Italic is stored as 255 or 0, but Load and SelectFont take any value other than 0 as
        // italic.
        definition_.font.italic = CaIsChecked(ButtonOf(ItalicId)) ? 255 : 0;
        break;
    case SelectId:
        SelectFont();
        break;
    case TotalsId:
        UpdateEnabledStates();
        break;
    case EditTotalsLineId:
        OpenLine(0);
        break;
    case UpdateId:
        Update();
        break;
    case DeleteId:
        Delete();
        break;
    case HelpId:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        break;
    case CancelId:
        CaCloseWindow(this);
        break;
    default:
        break; // Column Headers and Page Numbers only toggle
    }
}

void UserReports::To120() {
    // With 90 unmarked, 120 was already the width, and the click has just taken its mark away. It
    // is put back, and the lines aren't fitted a second time.
    if (!CaIsChecked(ButtonOf(Width90Id))) {
        CaSetCheck(ButtonOf(Width120Id), true);
        return;
    }
    SetWidth(Width120Id, FitWay::First);
}

void UserReports::To90() {
    if (!CaIsChecked(ButtonOf(Width120Id))) {
        CaSetCheck(ButtonOf(Width90Id), true);
        return;
    }
    // The click has marked 90 while 120 is still marked. Removing the new mark before asking keeps
    // Width at 120 behind the question, and a No then needs no further change to the marks.
    CaSetCheck(ButtonOf(Width90Id), false);
    Messages().Beep(BeepSound::Stop);
    const MsgAnswer answer = Messages().Show(
        {this, To90Text, WarningCaption, MsgIcon::Stop, MsgButtons::YesNo, MsgAnswer::No});
    if (answer != MsgAnswer::Yes) {
        Control(Width120Id)->setFocus();
        return;
    }
    SetWidth(Width90Id, FitWay::Second);
}

// Fits the lines the definition holds (not a number typed since) and marks the width button.
void UserReports::SetWidth(int button, FitWay way) {
    // Only the width of items changes here; charsPerLine keeps its old value until Update. The
    // repaint comes last because the preview is drawn from both the fitted items and the new mark.
    for (ReportLine& line : definition_.lines | std::views::take(ItemLines(definition_).size())) {
        FitTo90(line, way);
    }
    CaSetCheck(ButtonOf(button), true);
    CaSetCheck(ButtonOf(button == Width120Id ? Width90Id : Width120Id), false);
    update();
}

// The dialog's result goes straight into the definition, then the Bold and Italic marks and the
// font box are set to match. Only family, weight and slant are taken from the choice; the height
// is fixed. For 10 points it is -(960 + 36) / 72, which integer division makes -13; the 36 is half
// of 72 and rounds 13.33 to the nearest pixel.
void UserReports::SelectFont() {
    // The dialog opens on the family that stands in for the stored face ("Courier New": Liberation
    // Mono); unless the user picks another family, the stored face name stays.
    const QFont shown = CreateReportFont(definition_.font);
    const std::optional<QFont> chosen = ChooseFontDialog(this, shown, FontPointSize);
    if (chosen) {
        ReportFont& font = definition_.font;
        if (chosen->family() != shown.family()) {
            font.faceName = CutToBytes(ToStdString(chosen->family()), ReportFaceNameBytes);
        }
        font.weight = static_cast<std::int16_t>(chosen->weight());
        font.italic = chosen->italic() ? 255 : 0;
        // The size held at the dialog's point size, in pixels of the screen's 96 per inch.
        font.height = static_cast<std::int16_t>(-(FontPointSize * 96 + 36) / 72);
        CaSetCheck(ButtonOf(BoldId), font.weight >= BoldWeight);
        CaSetCheck(ButtonOf(ItalicId), font.italic != 0);
        CaSetText(Control(FontId), font.faceName);
    }
    Control(SelectId)->setFocus();
}

// Number 0 stands for the totals line, and 1 upwards for the report lines, which are stored from
// index 0. The dialog gets a reference into the definition, so there is nothing to copy back
// afterwards, only the preview to repaint. The QPointer covers the case that this window is gone
// when the callback runs.
void UserReports::OpenLine(int number) {
    ReportLine& line = number == 0 ? definition_.totalsLine
                                   : definition_.lines[static_cast<std::size_t>(number - 1)];
    OpenEditARepLine(*this, line, number, Width(), [self = QPointer<UserReports>(this)] {
        if (self) {
            self->update();
            // Given back the focus, the editor passes it to Title; the line dialog enables it
            // again only after this.
            QTimer::singleShot(0, self, [self] { self->Control(TitleId)->setFocus(); });
        }
    });
}

// The number of lines box, left: a number 0..12 is taken, anything else refused with the
// remembered number put back. False when refused.
bool UserReports::CheckLineCount() {
    // Called when the box has lost the focus and again at the start of Update. If the box held 5
    // and now holds 13, the message appears, 5 is put back and selected, and lineCount_ stays as
    // it was.
    QWidget* box = Control(NumLinesId);
    const std::optional<int> count = LineCountIn(CaGetText(box));
    if (!count) {
        ShowError(this, QString(BadLinesText) + QString::number(ReportLineCount) + ".");
        CaSetText(box, std::to_string(rememberedLines_));
        box->setFocus();
        CaSelectText(box);
        return false;
    }
    lineCount_ = *count;
    CaSetText(box, std::to_string(*count));
    if (*count != rememberedLines_) {
        if (*count == 0 && Control(EditLineId + 1)->hasFocus()) {
            Control(TotalsId)->setFocus();
        }
        update();
    }
    UpdateEnabledStates();
    if (*count > 0 && Control(TotalsId)->hasFocus()) {
        Control(EditLineId + 1)->setFocus();
    }
    rememberedLines_ = *count;
    return true;
}

void UserReports::TitleLeft() {
    // For a new report Delete stays disabled, as Load left it. For a stored one it is enabled only
    // while the title equals the opening name, so typing the old name again brings it back.
    if (chooser_.NewReport()) {
        return;
    }
    definition_.name = CutToChars(CaGetText(Control(TitleId)), NameLimit);
    Control(DeleteId)->setEnabled(definition_.name == openingName_);
}

void UserReports::Update() {
    // The check runs here too, since the one started by leaving the box happens only when the
    // focus moves. A refused number stops the update before anything is copied.
    if (!CheckLineCount()) {
        return;
    }
    ReportDefinition& d = definition_;
    d.name = CutToChars(TrimBlanks(CaGetText(Control(TitleId))), NameLimit);
    for (std::size_t i = 0; i < std::size(HeaderIds); ++i) {
        d.headings[i] = CutToChars(TrimBlanks(CaGetText(Control(HeaderIds[i]))), HeadingLimit);
    }
    d.lineCount = static_cast<std::int16_t>(lineCount_);
    d.charsPerLine = static_cast<std::int16_t>(Width());
    d.columnHeadings = CaIsChecked(ButtonOf(ColHeadId));
    d.pageNumbers = CaIsChecked(ButtonOf(PageNumbersId));
    d.totals = CaIsChecked(ButtonOf(TotalsId));

    // A new report is appended without a question. For a stored one a changed name decides: Yes
    // appends, No overwrites the selected record, and Cancel leaves the editor open; openingName_
    // is unchanged, so the next Update asks again.
    bool asNew = chooser_.NewReport();
    if (!asNew && d.name != openingName_) {
        Messages().Beep(BeepSound::Stop);
        const MsgAnswer answer =
            Messages().Show({this, TitleChangedText, WarningCaption, MsgIcon::Stop,
                             MsgButtons::YesNoCancel, MsgAnswer::Yes});
        if (answer == MsgAnswer::Cancel) {
            return;
        }
        asNew = answer == MsgAnswer::Yes;
    }
    // List position 0 is the entry for a new report, so position p belongs to record p - 1. After
    // an append the number of names is itself the position of the last one: with four names,
    // position 4 is record 3.
    const int position = chooser_.SelectedPosition();
    const bool saved = asNew ? AppendReportDefinition(d) : SaveReportDefinition(position - 1, d);
    // After a failed save the window stays open with its contents, so the user can try again.
    if (!saved) {
        ShowError(this, QString(NotSavedText).arg(ToQString(ProgramFile(ReportFileName).string())));
        return;
    }
    chooser_.ListReports(asNew ? static_cast<int>(ListReportNames().size()) : position);
    CaCloseWindow(this);
}

void UserReports::Delete() {
    if (!AskYesNo(this, DeleteText, WarningCaption)) {
        return;
    }
    if (!DeleteReportDefinition(chooser_.SelectedPosition() - 1)) {
        ShowError(this, QString(NotSavedText).arg(ToQString(ProgramFile(ReportFileName).string())));
        return;
    }
    // The removed record's position no longer stands for it, so the list is read again with the
    // new report entry selected.
    chooser_.ListReports(0);
    CaCloseWindow(this);
}

// --- Keyboard --------------------------------------------------------------------------------

void UserReports::MoveFocus(int from, bool forward) {
    // Both width buttons share one place in the cycle, so Tab leaves the pair from either of them.
    const int element = from == Width120Id || from == Width90Id ? WidthChoice : from;
    const auto count = static_cast<int>(std::size(TabCycle));
    const int at = static_cast<int>(std::ranges::find(TabCycle, element) - std::begin(TabCycle));
    for (int step = 1; step < count; ++step) {
        // Going back adds count - step rather than subtracting, which keeps the index from
        // becoming negative: from entry 0 of 29, one step back is (0 + 28) % 29, the last entry.
        // The steps stop at count - 1, so the search ends even if no other control is enabled.
        const int next = TabCycle[(at + (forward ? step : count - step)) % count];
        const int id = next == WidthChoice
                           ? (CaIsChecked(ButtonOf(Width120Id)) ? Width120Id : Width90Id)
                           : next;
        QWidget* target = Control(id);
        if (!target->isEnabled()) {
            continue;
        }
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (qobject_cast<QLineEdit*>(target) != nullptr) {
            CaSelectText(target);
        }
        return;
    }
}

bool UserReports::HandleKey(QObject* watched, QKeyEvent* key) {
    const int id = controls_.IdOf(watched);
    if (const std::optional<bool> forward = TabDirection(key)) {
        MoveFocus(id, *forward);
        return true;
    }
    // Up and Down are taken from every button, so that Qt doesn't use them to move the focus.
    // Between the two width buttons they move the focus but leave the marks alone; the width
    // changes only on a click.
    if (qobject_cast<QAbstractButton*>(watched) != nullptr &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        if (id == Width120Id || id == Width90Id) {
            Control(id == Width120Id ? Width90Id : Width120Id)->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}

bool UserReports::eventFilter(QObject* watched, QEvent* event) {
    // The key handling comes first, and an event it has decided on goes no further. Focus events
    // come through below.
    if (const std::optional<bool> taken =
            keys_.Apply(watched, event, [&](QKeyEvent* key) { return HandleKey(watched, key); })) {
        return *taken;
    }
    if (watched == Control(NumLinesId)) {
        if (event->type() == QEvent::FocusIn) {
            // If the box holds no valid number when it gets the focus, the last accepted one is
            // remembered, so a refusal has something valid to put back.
            rememberedLines_ = LineCountIn(CaGetText(Control(NumLinesId))).value_or(lineCount_);
        } else if (event->type() == QEvent::FocusOut && isActiveWindow()) {
            // Checked once the focus has moved, so that a refusal can take it back.
            QTimer::singleShot(0, this, [this] {
                // By the time this runs the window may have been closed, or disabled by a dialog
                // it opened; the check is then skipped so that no message appears over it.
                if (isVisible() && isEnabled()) {
                    CheckLineCount();
                }
            });
        }
    } else if (watched == Control(TitleId) && event->type() == QEvent::FocusOut) {
        TitleLeft();
    }
    return QWidget::eventFilter(watched, event);
}

// --- Painting --------------------------------------------------------------------------------

void UserReports::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = WindowColour(Colours, ColourRole::Light3D);
    const QColor dark = WindowColour(Colours, ColourRole::Dark3D);
    // The frames differ only in the order of the two colours: dark before light makes them look
    // sunken, light before dark raised.
    for (const Box& f : SunkenFrames) {
        CaDraw3DFrame(&painter, f.left, f.top, f.right, f.bottom, 1, dark, light);
    }
    CaDraw3DFrame(&painter, RaisedFrame.left, RaisedFrame.top, RaisedFrame.right,
                  RaisedFrame.bottom, 2, light, dark);
    painter.setPen(dark);
    painter.drawLine(RuleLeft, RuleY, RuleRight - 1, RuleY);
    painter.setFont(ArialBold(ControlFontHeight));
    painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
    for (const Text& t : Texts) {
        painter.drawText(t.box.Rect(), t.alignment | Qt::AlignVCenter | Qt::TextSingleLine, t.text);
    }
    const QRect preview = PreviewBox.Rect();
    painter.fillRect(preview, Qt::white);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's size, so it is made
    // smaller by one to keep the border inside the white area.
    painter.drawRect(preview.adjusted(0, 0, -1, -1));
    for (int k = 1; k <= lineCount_; ++k) {
        // Row 1 covers y 295 to 307 and row 2 starts at 308; row 12 ends at 450, just above the
        // bottom border at 451.
        const QRect row(QPoint(preview.left(), preview.top() + PreviewRowHeight * (k - 1)),
                        QPoint(preview.right() - 1, preview.top() + PreviewRowHeight * k - 1));
        DrawLinePreview(painter, UsedItems(definition_.lines[static_cast<std::size_t>(k - 1)]), row,
                        Width());
    }
}

} // namespace

void OpenUserReports(ReportEditorOpener& chooser) {
    OpenPopUp<UserReports>(WindowName, chooser);
}
