#include "editing/ui/EditATitle.h"

#include "app/MainWindow.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/ui/Drawing.h"
#include "core/ui/PopUpWindow.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/CtlGrid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "editing/PickLists.h"
#include "editing/ui/GetOscars.h"
#include "editing/ui/MaintainLists.h"
#include "editing/VideoForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "EditATitle";
constexpr const char* WindowTitle = "Video Input";
// The outer width and the client height, at the frame's top-left corner.
constexpr QRect WindowPlace{0, 0, 640, 460};
constexpr const char* HelpKeyword = "Video Input Window";
constexpr ColourSetOf Colours = ColourSetOf::EditWindow;

enum class Kind {
    List,       // drop-down list, entries in the order given
    SortedList, // drop-down list, entries sorted
    Button,     // push button
    Entry,      // single-line entry box
    TextArea,   // multi-line entry box: wraps, scrolls vertically, no scroll bar
    Choice,     // radio button, marked by the window
    Option,     // check box, marked by the window
};

// Control ids.
enum : int {
    IdRating = 1,
    IdPersonalRate,
    IdAdd,
    IdDescription,
    IdKeyWords,
    IdOscarNom,
    IdOscarAward,
    IdSelOscarNom,
    IdSelOscarAward,
    IdCategory,
    IdStar2,
    IdStar3,
    IdStar4,
    IdStar1,
    IdProducer,
    IdDirector,
    IdReleasedBy,
    IdYear,
    IdTitle,
    IdRunTime,
    IdTelevision,
    IdHomeVideo,
    IdStereo,
    IdHiFi,
    IdBlackWhite,
    IdMovie,
    IdMono,
    IdBeta,
    IdColor,
    IdLaserDisc,
    IdOtherFormat,
    IdOtherFormatStr,
    IdNoiseRed,
    IdSurroundSound,
    IdCloseCaption,
    IdOtherMisc,
    IdOtherMiscStr,
    IdVHS,
    IdLaserFormat,
    IdRecSpeed,
    IdTapeNum,
    IdCounterStop,
    IdTHX,
    IdCounterStart,
    IdListPrice,
    IdHelp,
    IdUpdate,
    IdCancel,
    IdClear,
};
constexpr int ControlCount = IdClear;

// In the order of their ids, which is the order of creation. The window moves the focus itself
// (TabSequence); a drop-down list's height is that of its dropped-down part.
constexpr ControlRow<Kind> Controls[] = {
    {IdRating, "EditATitle_Rating", Kind::List, "", 13, 245, 120, 150, 0, 12},
    {IdPersonalRate, "EditATitle_PersonalRate", Kind::SortedList, "", 13, 290, 120, 215, 0, 12},
    {IdAdd, "EditATitle_Add", Kind::Button, "&Add/Modify", 144, 191, 119, 31, 0, 13},
    {IdDescription, "EditATitle_Description", Kind::TextArea, "", 138, 245, 130, 110, 0, 12, 110},
    {IdKeyWords, "EditATitle_KeyWords", Kind::Entry, "", 13, 335, 120, 20, 0, 12, 80},
    {IdOscarNom, "EditATitle_OscarNom", Kind::Entry, "", 13, 380, 255, 20, 0, 12, 110},
    {IdOscarAward, "EditATitle_OscarAward", Kind::Entry, "", 13, 425, 255, 20, 0, 12, 110},
    {IdSelOscarNom, "EditATitle_SelOscarNom", Kind::Button, "Select Oscar", 165, 359, 103, 18, 0,
     12, 0, NormalWeight},
    {IdSelOscarAward, "EditATitle_SelOscarAward", Kind::Button, "Select Oscar", 165, 404, 103, 18,
     0, 12, 0, NormalWeight},
    {IdCategory, "EditATitle_Category", Kind::SortedList, "", 13, 200, 120, 260, 0, 12},
    {IdStar2, "EditATitle_Star2", Kind::Entry, "", 42, 78, 144, 20, 0, 12, 25},
    {IdStar3, "EditATitle_Star3", Kind::Entry, "", 42, 99, 144, 20, 0, 12, 25},
    {IdStar4, "EditATitle_Star4", Kind::Entry, "", 42, 120, 144, 20, 0, 12, 25},
    {IdStar1, "EditATitle_Star1", Kind::Entry, "", 42, 57, 144, 20, 0, 12, 25},
    {IdProducer, "EditATitle_Producer", Kind::Entry, "", 283, 57, 144, 20, 0, 12, 28},
    {IdDirector, "EditATitle_Director", Kind::Entry, "", 283, 78, 144, 20, 0, 12, 28},
    {IdReleasedBy, "EditATitle_ReleasedBy", Kind::Entry, "", 283, 99, 144, 20, 0, 12, 28},
    {IdYear, "EditATitle_Year", Kind::Entry, "", 283, 120, 36, 20, 0, 12, 4},
    {IdTitle, "EditATitle_Title", Kind::Entry, "", 42, 32, 385, 20, 0, 12, 60},
    {IdRunTime, "EditATitle_RunTime", Kind::Entry, "", 395, 120, 32, 20, 0, 12, 3},
    {IdTelevision, "EditATitle_Television", Kind::Choice, "Television", 301, 226, 96, 18, 0, 12},
    {IdHomeVideo, "EditATitle_HomeVideo", Kind::Choice, "Home Video", 301, 246, 96, 18, 0, 12},
    {IdStereo, "EditATitle_Stereo", Kind::Choice, "Stereo", 418, 226, 63, 18, 0, 12},
    {IdHiFi, "EditATitle_HiFi", Kind::Choice, "Hi Fi", 418, 246, 53, 18, 0, 12},
    {IdBlackWhite, "EditATitle_BlackWhite", Kind::Choice, "B && W", 418, 303, 57, 18, 0, 12},
    {IdMovie, "EditATitle_Movie", Kind::Choice, "Movie", 301, 206, 89, 18, 0, 12},
    {IdMono, "EditATitle_Mono", Kind::Choice, "Mono", 418, 206, 59, 18, 0, 12},
    {IdBeta, "EditATitle_Beta", Kind::Choice, "Beta", 301, 323, 80, 18, 0, 12},
    {IdColor, "EditATitle_Color", Kind::Choice, "Color", 418, 323, 57, 18, 0, 12},
    {IdLaserDisc, "EditATitle_LaserDisc", Kind::Choice, "Laser Disc", 301, 343, 88, 18, 0, 12},
    {IdOtherFormat, "EditATitle_OtherFormat", Kind::Choice, "Other", 301, 363, 88, 18, 0, 12},
    {IdOtherFormatStr, "EditATitle_OtherFormatStr", Kind::Entry, "", 306, 383, 86, 20, 0, 12, 12},
    {IdNoiseRed, "EditATitle_NoiseRed", Kind::Option, "Noise Reduction", 497, 206, 116, 18, 0, 12},
    {IdSurroundSound, "EditATitle_SurroundSound", Kind::Option, "Surround Sound", 497, 226, 122, 18,
     0, 12},
    {IdCloseCaption, "EditATitle_CloseCaption", Kind::Option, "Close Captioned", 497, 246, 111, 18,
     0, 12},
    {IdOtherMisc, "EditATitle_OtherMisc", Kind::Option, "Other", 497, 286, 111, 18, 0, 12},
    {IdOtherMiscStr, "EditATitle_OtherMiscStr", Kind::Entry, "", 504, 306, 110, 20, 0, 12, 15},
    {IdVHS, "EditATitle_VHS", Kind::Choice, "VHS", 301, 303, 82, 18, 0, 12},
    {IdLaserFormat, "EditATitle_laserFormat", Kind::List, "", 515, 381, 95, 120, 0, 12},
    {IdRecSpeed, "EditATitle_RecSpeed", Kind::List, "", 418, 381, 60, 120, 0, 12},
    {IdTapeNum, "EditATitle_TapeNum", Kind::Entry, "", 538, 41, 80, 20, 0, 12, 10},
    {IdCounterStop, "EditATitle_CounterStop", Kind::Entry, "", 538, 87, 80, 20, 0, 12, 8},
    {IdTHX, "EditATitle_THX", Kind::Option, "THX", 497, 266, 111, 18, 0, 12},
    {IdCounterStart, "EditATitle_CounterStart", Kind::Entry, "", 538, 64, 80, 20, 0, 12, 8},
    {IdListPrice, "EditATitle_ListPrice", Kind::Entry, "", 538, 110, 80, 20, 0, 12, ListPriceLimit},
    {IdHelp, "EditATitle_Help", Kind::Button, "&Help", 552, 424, 70, 26, 0, 12},
    {IdUpdate, "EditATitle_Update", Kind::Button, "&Update", 297, 424, 70, 26, 0, 12},
    {IdCancel, "EditATitle_Cancel", Kind::Button, "&Cancel", 382, 424, 70, 26, 0, 12},
    {IdClear, "EditATitle_Clear", Kind::Button, "C&lear", 467, 424, 70, 26, 0, 12},
};

// The controls that show a field of the video, with the field.
struct ShownField {
    int id;
    int field;
};
constexpr ShownField ShownFields[] = {
    {IdRating, VideoField::Rating},
    {IdPersonalRate, VideoField::PersonalRate},
    {IdDescription, VideoField::Description},
    {IdKeyWords, VideoField::KeyWords},
    {IdOscarNom, VideoField::OscarNom},
    {IdOscarAward, VideoField::OscarAward},
    {IdCategory, VideoField::Category},
    {IdStar2, VideoField::Star2},
    {IdStar3, VideoField::Star3},
    {IdStar4, VideoField::Star4},
    {IdStar1, VideoField::Star1},
    {IdProducer, VideoField::Producer},
    {IdDirector, VideoField::Director},
    {IdReleasedBy, VideoField::ReleasedBy},
    {IdYear, VideoField::Year},
    {IdTitle, VideoField::Title},
    {IdRunTime, VideoField::RunTime},
    {IdLaserFormat, VideoField::LaserFormat},
    {IdRecSpeed, VideoField::RecSpeed},
    {IdTapeNum, VideoField::MediaNum},
    {IdCounterStop, VideoField::CounterStop},
    {IdCounterStart, VideoField::CounterStart},
    {IdListPrice, VideoField::ListPrice},
};

constexpr bool ControlsInIdOrder() {
    int id = 0;
    for (const ControlRow<Kind>& c : Controls) {
        if (c.id != ++id) {
            return false;
        }
    }
    return id == ControlCount;
}
static_assert(ControlsInIdOrder());

const ControlRow<Kind>& Spec(int id) {
    return Controls[id - 1];
}

// The drop-down lists in the order they are filled; a pick list's entries follow an empty
// entry, the fixed lists begin with theirs.
enum class ListSource { LaserFormats, Ratings, PersonalRatings, Categories, Speeds };
constexpr std::pair<int, ListSource> ListFillOrder[] = {
    {IdLaserFormat, ListSource::LaserFormats},
    {IdRating, ListSource::Ratings},
    {IdPersonalRate, ListSource::PersonalRatings},
    {IdCategory, ListSource::Categories},
    {IdRecSpeed, ListSource::Speeds},
};

ListSource SourceOf(int id) {
    return std::ranges::find(ListFillOrder, id, &std::pair<int, ListSource>::first)->second;
}

// The choice groups, members top to bottom, in the order of the field's values.
struct ChoiceGroup {
    int field;
    int count;
    std::array<int, 4> members;
};
constexpr ChoiceGroup Groups[] = {
    {VideoField::Content, 3, {IdMovie, IdTelevision, IdHomeVideo}},
    {VideoField::Format, 4, {IdVHS, IdBeta, IdLaserDisc, IdOtherFormat}},
    {VideoField::Sound, 3, {IdMono, IdStereo, IdHiFi}},
    {VideoField::Picture, 2, {IdBlackWhite, IdColor}},
};
static_assert(Groups[1].count == OtherFormat + 1 &&
              Groups[1].members[OtherFormat] == IdOtherFormat);

// The Miscellaneous options, indexed like MiscOptionNames.
constexpr std::array<int, MiscOptionCount> MiscOptions = {IdNoiseRed, IdCloseCaption,
                                                          IdSurroundSound, IdTHX};

// The Tab sequence; GroupStop + i stands for the choice group Groups[i].
constexpr int GroupStop = 100;
constexpr int TabSequence[] = {
    IdTitle,       IdStar1,       IdStar2,          IdStar3,       IdStar4,         IdProducer,
    IdDirector,    IdReleasedBy,  IdYear,           IdRunTime,     IdTapeNum,       IdCounterStart,
    IdCounterStop, IdListPrice,   IdCategory,       IdAdd,         IdRating,        IdPersonalRate,
    IdKeyWords,    IdDescription, IdOscarNom,       IdSelOscarNom, IdOscarAward,    IdSelOscarAward,
    GroupStop + 0, GroupStop + 1, IdOtherFormatStr, // only while Other is the format
    GroupStop + 2, GroupStop + 3, IdRecSpeed,       IdNoiseRed,    IdSurroundSound, IdCloseCaption,
    IdTHX,         IdOtherMisc,   IdOtherMiscStr,   IdLaserFormat, IdUpdate,        IdCancel,
    IdClear,       IdHelp,
};
constexpr int TabStops = static_cast<int>(std::size(TabSequence));

// Alt + letter presses the button (letters compared in upper case).
constexpr AltKey AltKeys[] = {
    {Qt::Key_A, IdAdd},   {Qt::Key_C, IdCancel}, {Qt::Key_H, IdHelp},
    {Qt::Key_L, IdClear}, {Qt::Key_U, IdUpdate},
};

// The boxes checked when they lose the focus, with the message a bad text gets.
struct FieldCheck {
    int id;
    const char* message;
};
constexpr FieldCheck FieldChecks[] = {
    {IdYear, "Non numeric characters in the Year.  Please correct."},
    {IdRunTime, "Non numeric characters in the minutes.  Please correct."},
    {IdListPrice, "Invalid List Price Entered.  Please Correct."},
};
constexpr const char* ErrorCaption = "Error";
constexpr const char* EditGoneText =
    "This video is no longer in the database, so it cannot be edited.";
constexpr const char* CopyGoneText =
    "This video is no longer in the database, so it cannot be copied.";
constexpr const char* SaveFailedText = "The video could not be saved: %1";

// Painted texts, as left, top, right and bottom of the window system (right and bottom just
// outside the rectangle). Headings are 16 pixels high in the Major Titles colour, labels in the
// Minor Titles colour.
constexpr int HeadingHeight = 16;
constexpr int Centred = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
constexpr int LeftTop = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
constexpr int RightTop = Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine;
constexpr int RightMiddle = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int LeftMiddle = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int Wrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

constexpr PaintedText Texts[] = {
    {"Video Particulars", 64, 11, 383, 31, Centred, HeadingHeight},
    {"Title", 15, 34, 44, 54, LeftTop, 12},
    {"S T A R S", 24, 60, 33, 132, Wrapped, 12},
    {"Producer", 206, 60, 279, 80, RightTop, 12},
    {"Director", 206, 81, 279, 101, RightTop, 12},
    {"Released By", 206, 102, 279, 122, RightTop, 12},
    {"Year Released", 196, 123, 279, 143, RightTop, 12},
    {"Play Time", 323, 123, 392, 143, RightTop, 12},
    {"Location & Value", 456, 11, 616, 31, Centred, HeadingHeight},
    {"Media Number", 447, 43, 532, 61, RightMiddle, 12},
    {"Counter Start", 447, 66, 532, 84, RightMiddle, 12},
    {"Counter End", 447, 89, 532, 107, RightMiddle, 12},
    {"List Price", 447, 112, 532, 130, RightMiddle, 12},
    {"Description", 67, 157, 207, 177, Centred, HeadingHeight},
    {"Category", 25, 180, 125, 198, Centred, 13},
    {"Rating", 25, 225, 125, 243, Centred, 13},
    {"Summary", 150, 225, 250, 243, Centred, 13},
    {"Personal Rating", 25, 270, 125, 288, Centred, 13},
    {"Key Words", 25, 315, 125, 333, Centred, 13},
    {"Oscar Nominations", 25, 360, 155, 378, LeftMiddle, 13},
    {"Oscar Awards", 25, 405, 155, 423, LeftMiddle, 13},
    {"Characteristics", 393, 157, 535, 177, Centred, HeadingHeight},
    {"Content", 325, 186, 374, 204, Centred, 13},
    {"Sound", 422, 186, 473, 204, Centred, 13},
    {"Miscellaneous", 496, 186, 614, 204, Centred, 13},
    {"Format", 315, 283, 378, 301, Centred, 13},
    {"Picture", 426, 283, 472, 301, Centred, 13},
    {"Speed", 414, 360, 479, 378, Centred, 13},
    {"Laser Format", 511, 360, 616, 380, Centred, 13},
};

// Raised frames: 2 pixels, light on the top and left; sunken frames: 1 pixel, dark there.
struct Frame {
    int left, top, right, bottom;
    bool raised;
};
constexpr Frame Frames[] = {
    {8, 5, 435, 147, true},      // the particulars area
    {14, 54, 193, 143, false},   // the four star boxes
    {442, 5, 631, 147, true},    // location and value
    {8, 151, 274, 452, true},    // description
    {288, 151, 631, 415, true},  // characteristics
    {295, 181, 404, 272, false}, // Content
    {412, 181, 482, 272, false}, // Sound
    {491, 181, 624, 349, false}, // Miscellaneous
    {295, 278, 404, 409, false}, // Format
    {412, 278, 482, 349, false}, // Picture
    {412, 355, 482, 409, false}, // Speed
    {491, 355, 624, 409, false}, // Laser Format
    {288, 419, 631, 455, true},  // the button row
};

// Lines in the frame dark colour, end points just outside the line.
struct Line {
    int x1, y1, x2, y2;
};
constexpr Line Lines[] = {{267, 179, 12, 179}, {446, 33, 626, 33}};

// --- Helpers ---------------------------------------------------------------------------------

// The multi-line entry box, with the character limit a single-line box has.
class TextArea : public QPlainTextEdit {
public:
    explicit TextArea(QWidget* parent) : QPlainTextEdit(parent) {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { KeepLimit(); });
    }
    void SetLimit(int limit) { limit_ = limit; }

private:
    // What was typed or pasted beyond the limit goes again, the characters before the cursor.
    void KeepLimit() {
        QString text = toPlainText();
        const int excess = static_cast<int>(text.size()) - limit_;
        if (excess <= 0) {
            return;
        }
        const int cursor = std::max(0, textCursor().position() - excess);
        text.remove(cursor, excess);
        const QSignalBlocker block(this);
        setPlainText(text);
        QTextCursor c = textCursor();
        c.setPosition(std::min(cursor, static_cast<int>(text.size())));
        setTextCursor(c);
    }

    int limit_ = 0;
};

// --- The window ------------------------------------------------------------------------------

// How the window was opened.
struct InputMode {
    bool newRecord = false; // Update inserts a new video
    bool blankForm = false; // the form starts empty
};

class EditATitle : public PopUpWindow {
public:
    EditATitle(MainWindow& main, InputMode mode, const VideoForm& form,
               const std::optional<StoredVideo>& video);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row);
    void FillList(int id, ListSource source);
    void ShowForm(const VideoForm& form);
    VideoForm TakeForm() const;
    void SetBoxText(int id, std::string_view text);
    void SelectListText(int id, const std::string& text);
    std::string SelectedText(int id) const;
    void Mark(const ChoiceGroup& group, int choice);
    int MarkedChoice(const ChoiceGroup& group) const;

    void Command(int id);
    void OpenListMaintenance();
    void RefreshPickLists(const std::string& category, const std::string& personalRate,
                          const std::string& rating);
    void Update();
    bool CheckField(const FieldCheck& check);

    bool HandleKey(QObject* watched, QKeyEvent* key);
    void MoveFocus(int from, bool forward);
    QWidget* TabTarget(int element) const;
    const ChoiceGroup* GroupOf(int id) const;

    QPointer<MainWindow> main_;
    InputMode mode_;
    std::optional<StoredVideo> video_;
    // The texts the form was filled with, by box id: a year or play time stored by an import
    // is saved again as it is unless the user changes it.
    std::map<int, std::string> filledTexts_;
};

EditATitle::EditATitle(MainWindow& main, InputMode mode, const VideoForm& form,
                       const std::optional<StoredVideo>& video)
    : PopUpWindow(&main, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                  AltKeys, EnterPresses::AllButtons),
      main_(&main), mode_(mode), video_(video) {
    setWindowTitle(WindowTitle);
    setPalette(ColouredPalette(palette(), Colours, {{QPalette::Window, ColourRole::Background}}));
    setAutoFillBackground(true);
    if (!CreateControls(
            this, Controls, {}, [this](const ControlRow<Kind>& row) { return CreateControl(row); },
            controls_)) {
        return;
    }
    for (const auto& [id, source] : ListFillOrder) {
        FillList(id, source);
    }
    ShowForm(form);
    Control(IdTitle)->setFocus();
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    SetCreated(true);
}

QWidget* EditATitle::CreateControl(const ControlRow<Kind>& row) {
    const QPalette entryPalette = EntryPalette(palette(), Colours);
    const QPalette buttonPalette =
        ColouredPalette(palette(), Colours,
                        {{QPalette::ButtonText, ColourRole::RadioAndCheck},
                         {QPalette::WindowText, ColourRole::RadioAndCheck}});
    const QString caption = ToQString(row.caption);
    const int id = row.id;
    QWidget* control = nullptr;
    switch (row.kind) {
    case Kind::List:
    case Kind::SortedList:
        control = new QComboBox(this);
        control->setPalette(ColouredPalette(entryPalette, Colours,
                                            {{QPalette::Button, ColourRole::Background},
                                             {QPalette::ButtonText, ColourRole::EditText}}));
        return control;
    case Kind::Entry:
        return CreateEntryBox(this, row.limit, Colours);
    case Kind::TextArea: {
        auto* area = new TextArea(this);
        area->SetLimit(row.limit);
        area->setPalette(entryPalette);
        return area;
    }
    case Kind::Button: {
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        control = button;
        break;
    }
    case Kind::Choice:
        control = new MarkedByWindow<QRadioButton>(caption, this);
        break;
    case Kind::Option:
        control = new MarkedByWindow<QCheckBox>(caption, this);
        break;
    }
    control->setPalette(buttonPalette);
    connect(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this,
            [this, id] { Command(id); });
    return control;
}

void EditATitle::FillList(int id, ListSource source) {
    std::vector<std::string> entries;
    auto fixed = [&](const auto& values) { entries.assign(values.begin(), values.end()); };
    auto pickList = [&](PickListId list) {
        entries.push_back("");
        const std::vector<std::string>& items = PickLists(list).entries;
        entries.insert(entries.end(), items.begin(), items.end());
    };
    switch (source) {
    case ListSource::LaserFormats:
        fixed(LaserFormatValues);
        break;
    case ListSource::Ratings:
        pickList(PickListId::Rating);
        break;
    case ListSource::PersonalRatings:
        pickList(PickListId::PersonalRating);
        break;
    case ListSource::Categories:
        pickList(PickListId::Category);
        break;
    case ListSource::Speeds:
        fixed(RecSpeedValues);
        break;
    }
    if (Spec(id).kind == Kind::SortedList) {
        // In the order of the sorted list boxes (CaAddItem): without regard to case first.
        std::ranges::stable_sort(entries, [](const std::string& a, const std::string& b) {
            const int c = ToQString(a).compare(ToQString(b), Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }
    QWidget* list = Control(id);
    CaClearItems(list);
    for (const std::string& entry : entries) {
        CaAddItem(list, entry);
    }
}

// --- The form --------------------------------------------------------------------------------

void EditATitle::SetBoxText(int id, std::string_view text) {
    // A stored text longer than the box's limit (an import may write one) is shown whole; the
    // limit holds for typing.
    const int limit = std::max(Spec(id).limit, static_cast<int>(ToQString(text).size()));
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) {
        edit->setMaxLength(limit);
    } else if (auto* area = dynamic_cast<TextArea*>(Control(id))) {
        area->SetLimit(limit);
    }
    CaSetText(Control(id), text);
}

// Selects the entry that holds exactly text. A text the list does not offer (a pick list changed
// since, an import) is added to this form's list (not to the pick list) and selected, so that
// the video keeps it unless the user picks another entry.
void EditATitle::SelectListText(int id, const std::string& text) {
    QWidget* list = Control(id);
    for (int i = 0; i < CaGetItemCount(list); ++i) {
        if (CaGetItemText(list, i) == text) {
            CaSetSelIndex(list, i);
            return;
        }
    }
    CaAddItem(list, text);
    CaSetSelIndex(list, CaGetItemCount(list) - 1);
}

std::string EditATitle::SelectedText(int id) const {
    const int selected = CaGetSelIndex(Control(id));
    return selected < 0 ? std::string() : CaGetItemText(Control(id), selected);
}

void EditATitle::Mark(const ChoiceGroup& group, int choice) {
    for (int i = 0; i < group.count; ++i) {
        CaSetCheck(ButtonOf(group.members[static_cast<std::size_t>(i)]), i == choice);
    }
}

int EditATitle::MarkedChoice(const ChoiceGroup& group) const {
    for (int i = 0; i < group.count; ++i) {
        if (CaIsChecked(ButtonOf(group.members[static_cast<std::size_t>(i)]))) {
            return i;
        }
    }
    return NoChoice;
}

// The member of the form that holds a choice group's marked member.
template <typename Form>
auto& ChoiceField(Form& form, int field) {
    switch (field) {
    case VideoField::Content:
        return form.content;
    case VideoField::Format:
        return form.format;
    case VideoField::Sound:
        return form.sound;
    default:
        return form.picture;
    }
}

void EditATitle::ShowForm(const VideoForm& form) {
    for (const auto& [id, field] : ShownFields) {
        const std::string text = form.texts[field];
        if (Spec(id).kind == Kind::List || Spec(id).kind == Kind::SortedList) {
            SelectListText(id, text);
        } else {
            SetBoxText(id, text);
        }
    }
    for (const ChoiceGroup& group : Groups) {
        Mark(group, ChoiceField(form, group.field));
    }
    SetBoxText(IdOtherFormatStr, form.otherFormat);
    for (int option = 0; option < MiscOptionCount; ++option) {
        CaSetCheck(ButtonOf(MiscOptions[static_cast<std::size_t>(option)]),
                   form.miscellaneous.options[static_cast<std::size_t>(option)]);
    }
    CaSetCheck(ButtonOf(IdOtherMisc), form.miscellaneous.other);
    SetBoxText(IdOtherMiscStr, form.miscellaneous.otherText);
    for (const FieldCheck& check : FieldChecks) {
        filledTexts_[check.id] = CaGetText(Control(check.id));
    }
}

VideoForm EditATitle::TakeForm() const {
    VideoForm form;
    for (const auto& [id, field] : ShownFields) {
        form.texts.Set(field, Spec(id).kind == Kind::List || Spec(id).kind == Kind::SortedList
                                  ? SelectedText(id)
                                  : CaGetText(Control(id)));
    }
    for (const ChoiceGroup& group : Groups) {
        ChoiceField(form, group.field) = MarkedChoice(group);
    }
    form.otherFormat = CaGetText(Control(IdOtherFormatStr));
    for (int option = 0; option < MiscOptionCount; ++option) {
        form.miscellaneous.options[static_cast<std::size_t>(option)] =
            CaIsChecked(ButtonOf(MiscOptions[static_cast<std::size_t>(option)]));
    }
    form.miscellaneous.other = CaIsChecked(ButtonOf(IdOtherMisc));
    form.miscellaneous.otherText = CaGetText(Control(IdOtherMiscStr));
    return form;
}

// --- Commands --------------------------------------------------------------------------------

void EditATitle::Command(int id) {
    if (const ChoiceGroup* group = GroupOf(id)) {
        const auto& members = group->members;
        Mark(*group,
             static_cast<int>(std::find(members.begin(), members.end(), id) - members.begin()));
        return;
    }
    switch (id) {
    case IdNoiseRed:
    case IdSurroundSound:
    case IdCloseCaption:
    case IdTHX:
    case IdOtherMisc:
        CaSetCheck(ButtonOf(id), !CaIsChecked(ButtonOf(id)));
        break;
    case IdSelOscarNom:
        OpenGetOscars(this, qobject_cast<QLineEdit*>(Control(IdOscarNom)),
                      OscarTarget::Nominations);
        break;
    case IdSelOscarAward:
        OpenGetOscars(this, qobject_cast<QLineEdit*>(Control(IdOscarAward)), OscarTarget::Awards);
        break;
    case IdAdd:
        OpenListMaintenance();
        break;
    case IdUpdate:
        Update();
        break;
    case IdCancel:
        CaCloseWindow(this);
        break;
    case IdClear:
        ShowForm(EmptyVideoForm());
        break;
    case IdHelp:
        CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        break;
    default:
        break;
    }
}

void EditATitle::OpenListMaintenance() {
    const std::string category = SelectedText(IdCategory);
    const std::string personalRate = SelectedText(IdPersonalRate);
    const std::string rating = SelectedText(IdRating);
    OpenMaintainLists(this, [window = QPointer<EditATitle>(this), category, personalRate, rating] {
        if (window) {
            window->RefreshPickLists(category, personalRate, rating);
        }
    });
}

void EditATitle::RefreshPickLists(const std::string& category, const std::string& personalRate,
                                  const std::string& rating) {
    const std::pair<int, const std::string*> lists[] = {
        {IdCategory, &category}, {IdPersonalRate, &personalRate}, {IdRating, &rating}};
    for (const auto& [id, saved] : lists) {
        FillList(id, SourceOf(id));
        SelectListText(id, *saved);
    }
}

void EditATitle::Update() {
    // The year, the play time and the list price are checked here whatever has the focus and
    // however Update was reached (a quick click comes before the check that leaving a box
    // posts): the list price always, the year and the play time when the user changed them or
    // the focus is in their box.
    for (const FieldCheck& check : FieldChecks) {
        QWidget* box = Control(check.id);
        const bool typed = box->hasFocus() || CaGetText(box) != filledTexts_[check.id];
        if ((check.id == IdListPrice || typed) && !CheckField(check)) {
            return;
        }
    }
    CaBeginWait();
    const SaveResult result =
        SaveVideoForm(TakeForm(), mode_.newRecord, video_.value_or(StoredVideo{}));
    if (!result.saved) {
        CaEndWait();
        ShowError(this, ToQString(SaveFailedText).arg(ToQString(result.error)));
        return;
    }
    CaEndWait();
    CaCloseWindow(this);
}

bool EditATitle::CheckField(const FieldCheck& check) {
    QWidget* box = Control(check.id);
    const std::string text = CaGetText(box);
    bool valid = false;
    if (check.id == IdListPrice) {
        const std::optional<std::string> shown = CheckedListPrice(text);
        valid = shown.has_value();
        if (valid) {
            SetBoxText(check.id, *shown);
        }
    } else {
        valid = IsWholeNumberText(text);
    }
    if (!valid) {
        ShowError(this, check.message);
        box->setFocus(Qt::OtherFocusReason);
        CaSelectText(box);
    }
    return valid;
}

// --- Keyboard --------------------------------------------------------------------------------

const ChoiceGroup* EditATitle::GroupOf(int id) const {
    for (const ChoiceGroup& group : Groups) {
        if (std::find(group.members.begin(), group.members.begin() + group.count, id) !=
            group.members.begin() + group.count) {
            return &group;
        }
    }
    return nullptr;
}

// The control an element of the Tab sequence gives the focus to; nullptr when it takes none now.
QWidget* EditATitle::TabTarget(int element) const {
    if (element >= GroupStop) {
        const ChoiceGroup& group = Groups[element - GroupStop];
        const int marked = MarkedChoice(group);
        return marked == NoChoice ? nullptr
                                  : Control(group.members[static_cast<std::size_t>(marked)]);
    }
    if (element == IdOtherFormatStr && !CaIsChecked(ButtonOf(IdOtherFormat))) {
        return nullptr;
    }
    return Control(element);
}

void EditATitle::MoveFocus(int from, bool forward) {
    int element = from;
    if (const ChoiceGroup* group = GroupOf(from)) {
        element = GroupStop + static_cast<int>(group - Groups);
    }
    const int position =
        static_cast<int>(std::find(std::begin(TabSequence), std::end(TabSequence), element) -
                         std::begin(TabSequence));
    // A group with no marked member is passed over, so that Tab never gets stuck before it.
    for (int step = 1; step < TabStops; ++step) {
        const int next = TabSequence[(position + (forward ? step : TabStops - step)) % TabStops];
        QWidget* target = TabTarget(next);
        if (target == nullptr) {
            continue;
        }
        const bool entry = next < GroupStop && Spec(next).kind == Kind::Entry;
        if (next == IdTitle && from == IdHelp) {
            target->setFocus(Qt::OtherFocusReason);
        } else {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            if (entry) {
                CaSelectText(target);
            }
        }
        return;
    }
}

// Tab and Shift+Tab follow the window's own order; Up and Down move within a choice group (the
// kit's rules consume the other arrow keys on buttons).
bool EditATitle::HandleKey(QObject* watched, QKeyEvent* key) {
    const int id = controls_.IdOf(watched);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (const std::optional<bool> forward = TabDirection(key)) {
        MoveFocus(id, *forward);
        return true;
    }
    if (qobject_cast<QAbstractButton*>(watched) == nullptr || modifiers != Qt::NoModifier) {
        return false;
    }
    const ChoiceGroup* group = GroupOf(id);
    if (group == nullptr || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)) {
        return false;
    }
    const auto& members = group->members;
    const int i = static_cast<int>(std::find(members.begin(), members.end(), id) - members.begin());
    const int next = (i + (key->key() == Qt::Key_Down ? 1 : group->count - 1)) % group->count;
    Control(members[static_cast<std::size_t>(next)])->setFocus(Qt::OtherFocusReason);
    return true;
}

bool EditATitle::eventFilter(QObject* watched, QEvent* event) {
    if (const std::optional<bool> taken =
            keys_.Apply(watched, event, [&](QKeyEvent* key) { return HandleKey(watched, key); })) {
        return *taken;
    }
    // The year, the play time and the list price are checked when the user moves the focus
    // out of their box to another control (by key or mouse); the check runs once the move is
    // done, so that a refusal can take the focus back, unless the focus is back in the box by
    // then (Update refused it first). Leaving the window is no move.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        for (const FieldCheck& check : FieldChecks) {
            if (moved && watched == Control(check.id)) {
                QTimer::singleShot(0, this, [this, &check] {
                    if (isVisible() && isEnabled() && !Control(check.id)->hasFocus()) {
                        CheckField(check);
                    }
                });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Painting --------------------------------------------------------------------

void EditATitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const PaintedText& t : Texts) {
        const bool heading = t.fontHeight == HeadingHeight;
        painter.setFont(ArialBold(t.fontHeight));
        painter.setPen(
            WindowColour(Colours, heading ? ColourRole::MajorTitles : ColourRole::MinorTitles));
        painter.drawText(RectOf(t), t.flags, ToQString(t.text));
    }
    const QColor light = WindowColour(Colours, ColourRole::Light3D);
    const QColor dark = WindowColour(Colours, ColourRole::Dark3D);
    for (const Frame& f : Frames) {
        CaDraw3DFrame(&painter, f.left, f.top, f.right, f.bottom, f.raised ? 2 : 1,
                      f.raised ? light : dark, f.raised ? dark : light);
    }
    for (const Line& l : Lines) {
        DrawLine(&painter, 1, dark, l.x1, l.y1, l.x2, l.y2);
    }
}

// Edit and Copy start from the video of the grid's selected row; when that video is gone from
// the catalogue (a search result can outlive it) no form opens, so no other video is loaded
// or written.
void OpenEditATitle(MainWindow& main, InputMode mode) {
    std::optional<StoredVideo> video;
    if (!mode.blankForm) {
        if (main.Grid()->Sync()) {
            video = FindCurrentVideo();
        }
        if (!video) {
            ShowError(&main, mode.newRecord ? CopyGoneText : EditGoneText);
            main.Grid()->setFocus();
            return;
        }
    }
    const VideoForm form = video ? ReadVideoForm() : EmptyVideoForm();
    OpenPopUp<EditATitle>(WindowName, main, mode, form, video);
}

} // namespace

void InstallEditATitle(MainWindow& main) {
    // Add starts from an empty form, Copy from the selected video; both insert a new video.
    // Edit rewrites the selected video.
    const std::pair<int, InputMode> commands[] = {
        {CmdAddButton, {true, true}},    {CmdFileAdd, {true, true}},
        {CmdEditButton, {false, false}}, {CmdFileEdit, {false, false}},
        {CmdCopyButton, {true, false}},  {CmdFileCopy, {true, false}},
    };
    for (const auto& [id, mode] : commands) {
        main.SetCommandHandler(id, [&main, mode] { OpenEditATitle(main, mode); });
    }
}
