/*
 * Lets the user edit one colour set and see the result at once on the window itself, which serves
 * as the sample. The Openings table links each menu command to a target and a caption, and the
 * window starts from a copy of that target's stored set. Colour buttons and the two lists change
 * only this working copy, then Recolour passes it to the palettes and requests a repaint. Only OK
 * writes the copy to the configuration; Cancel closes without storing.
 */
#include "appearance/ui/SetColors.h"

#include "app/MainWindow.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/Drawing.h"
#include "core/ui/PopUpWindow.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "SetColors";
// The outer width and the client height (outer 450 x 320), at the frame's top-left corner.
constexpr QRect WindowPlace{20, 20, 450, 300};

// The Colors commands: the set the window edits and its caption.
struct Opening {
    int command;
    ColourTarget target;
    const char* caption;
};
// Used in both directions: InstallSetColors goes from command to target, and OpenSetColors finds
// the row again by target. Each target must therefore have just one row.
constexpr Opening Openings[] = {
    {CmdColorMain, ColourTarget::Main, "Main Window Colors"},
    {CmdColorEdit, ColourTarget::Edit, "Edit Window Colors"},
    {CmdColorSearch, ColourTarget::Search, "Search Window Colors"},
    {CmdColorReport, ColourTarget::Report, "Report Window Colors"},
    {CmdColorMaintenance, ColourTarget::Maintenance, "Maintainence Window Colors"},
    {CmdColorAll, ColourTarget::All, "All Window Colors"},
};

// ColourButton, Ok and Cancel all become push buttons; their ids decide what a click does.
enum class Kind { ColourButton, ThreeDList, SetsList, Ok, Cancel, SampleRadio, SampleCheck, Edit };

// These numbers are keys for controls_ and do not give the creation order, which is that of the
// Controls rows.
enum ControlId {
    ThreeDId = 1,
    MinorId = 2,
    BackgroundId = 3,
    MajorId = 4,
    EditTextId = 5,
    ButtonsId = 6,
    EditBackId = 7,
    SetsId = 8,
    OkId = 9,
    CancelId = 10,
    SampleRadioId = 11,
    SampleCheckId = 12,
    EditBoxId = 13,
};

constexpr int ButtonFont = 13;
constexpr int ListFont = 12;
constexpr int SampleFont = 12;
constexpr int EditBoxFont = 13;

// In creation order.
constexpr ControlRow<Kind> Controls[] = {
    {BackgroundId, "SetColors_Background", Kind::ColourButton, "&Background", 17, 44, 116, 30, 1,
     ButtonFont},
    {EditBackId, "SetColors_EditBack", Kind::ColourButton, "&Edit Background", 147, 44, 116, 30, 2,
     ButtonFont},
    {MajorId, "SetColors_Major", Kind::ColourButton, "&Major Titles", 17, 84, 116, 30, 3,
     ButtonFont},
    {EditTextId, "SetColors_EditText", Kind::ColourButton, "Edit &Text", 147, 84, 116, 30, 4,
     ButtonFont},
    {MinorId, "SetColors_Minor", Kind::ColourButton, "Mi&nor Titles", 17, 124, 116, 30, 5,
     ButtonFont},
    {ButtonsId, "SetColors_Buttons", Kind::ColourButton, "&Radio && Check", 147, 124, 116, 30, 6,
     ButtonFont},
    {ThreeDId, "SetColors_3D", Kind::ThreeDList, "", 93, 182, 120, 60, 7, ListFont},
    {SetsId, "SetColors_Sets", Kind::SetsList, "", 41, 248, 153, 175, 8, ListFont},
    {OkId, "SetColors_Ok", Kind::Ok, "&Ok", 257, 235, 75, 36, 9, 0},
    {CancelId, "SetColors_Cancel", Kind::Cancel, "&Cancel", 357, 235, 75, 36, 10, 0},
    {SampleRadioId, "SetColors_SampleRadio", Kind::SampleRadio, "Sample Radio Button", 282, 63, 150,
     24, 0, SampleFont},
    {SampleCheckId, "SetColors_SampleCheck", Kind::SampleCheck, "Sample Check Button", 282, 93, 150,
     24, 0, SampleFont},
    {EditBoxId, "SetColors_EditBox", Kind::Edit, "", 287, 162, 137, 22, 0, EditBoxFont},
};

// The role each colour button chooses.
struct ColourButton {
    int id;
    ColourRole role;
};
// Every row of kind ColourButton needs an entry here: a click looks its role up in this table and
// does nothing if the id is not found.
constexpr ColourButton ColourButtons[] = {
    {BackgroundId, ColourRole::Background}, {MajorId, ColourRole::MajorTitles},
    {MinorId, ColourRole::MinorTitles},     {EditBackId, ColourRole::EditBackground},
    {EditTextId, ColourRole::EditText},     {ButtonsId, ColourRole::RadioAndCheck},
};

// Alt+E, Alt+T and Alt+R press the buttons whose captions underline those letters, as the other
// underlined letters do.
constexpr AltKey AltKeys[] = {
    {Qt::Key_B, BackgroundId}, {Qt::Key_C, CancelId},  {Qt::Key_M, MajorId},
    {Qt::Key_N, MinorId},      {Qt::Key_O, OkId},      {Qt::Key_E, EditBackId},
    {Qt::Key_T, EditTextId},   {Qt::Key_R, ButtonsId},
};

constexpr const char* SampleEditText = "Sample Text";

// Painted texts, each on one line.
constexpr int OneLine = Qt::TextSingleLine;
constexpr PaintedText Texts[] = {
    {"3D Colors", 19, 182, 80, 203, Qt::AlignRight | Qt::AlignVCenter | OneLine, 13, BoldWeight,
     ColourRole::MinorTitles},
    {"Predefined Color Sets", 45, 227, 190, 246, Qt::AlignCenter | OneLine, 13, BoldWeight,
     ColourRole::MinorTitles},
    {"Set Up Colors", 61, 12, 221, 41, Qt::AlignCenter | OneLine, 21, BoldWeight,
     ColourRole::MajorTitles},
    {"Other Samples", 291, 32, 415, 53, Qt::AlignCenter | OneLine, 16, BoldWeight,
     ColourRole::MajorTitles},
    {"Edit Box", 315, 138, 401, 160, Qt::AlignCenter | OneLine, 13, BoldWeight,
     ColourRole::MinorTitles},
};
// A QRect made from two points includes both, so right() and bottom() give back exactly 225 and
// 216, the corners that paintEvent passes on. The width is 225 - 8 + 1 = 218.
constexpr QRect ThreeDFrame{QPoint(8, 170), QPoint(225, 216)};     // raised, thickness 2
constexpr QRect SetsFrame{QPoint(26, 225), QPoint(212, 282)};      // sunken, thickness 1
constexpr QRect SamplesOutline{QPoint(275, 24), QPoint(437, 209)}; // black, width 1

class SetColors : public PopUpWindow {
public:
    SetColors(MainWindow& main, const Opening& opening);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row);
    // Gives the window and its controls the working colours and repaints.
    void Recolour();
    void ChooseColour(ColourRole role);
    void ChooseThreeDPair(int index);
    void ChooseScheme(int index);
    void Ok();

    ColourTarget target_;
    // Starts as a copy of the stored set, so closing the window without OK leaves the
    // configuration as it was.
    ColourSet working_; // the set being edited
};

SetColors::SetColors(MainWindow& main, const Opening& opening)
    : PopUpWindow(&main, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                  AltKeys),
      target_(opening.target), working_(StoredColours(opening.target)) {
    setWindowTitle(ToQString(opening.caption));
    setAutoFillBackground(true);
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    // On failure the constructor leaves before SetCreated(true). The lines after this look
    // controls up by id and use them without a check, so they rely on all of them existing.
    if (!CreateControls(
            this, Controls, {}, [this](const ControlRow<Kind>& row) { return CreateControl(row); },
            controls_)) {
        return;
    }
    // The rows of these two give 0 where the others name a font constant; they take the
    // application's font instead.
    for (int id : {OkId, CancelId}) {
        controls_.Get(id)->setFont(QApplication::font());
    }
    // Must come after CreateControls, because it sets the palette of every control.
    Recolour();
    controls_.Get(BackgroundId)->setFocus();
    auto* threeD = static_cast<QComboBox*>(controls_.Get(ThreeDId));
    for (const char* name : ThreeDPairNames) {
        CaAddItem(threeD, name);
    }
    // Selecting from code does not emit QComboBox::activated, so filling and presetting the lists
    // leaves working_ unchanged.
    CaSetSelIndex(threeD, ThreeDPairOf(working_));
    auto* sets = static_cast<QComboBox*>(controls_.Get(SetsId));
    for (const char* name : SchemeNames) {
        CaAddItem(sets, name);
    }
    // No scheme is preselected: the stored colours may have been chosen one by one and match none
    // of them.
    CaSetSelIndex(sets, -1);
    CaSetText(controls_.Get(EditBoxId), SampleEditText);
    SetCreated(true);
}

QWidget* SetColors::CreateControl(const ControlRow<Kind>& row) {
    const QString caption = ToQString(row.caption);
    switch (row.kind) {
    case Kind::ThreeDList:
    case Kind::SetsList: {
        auto* list = new QComboBox(this);
        const bool threeD = row.kind == Kind::ThreeDList;
        // Qt emits activated only for a choice by the user, but also when the same entry is chosen
        // again. Picking a scheme a second time therefore restores it after single colours were
        // changed.
        connect(list, &QComboBox::activated, this, [this, threeD](int index) {
            // The list position serves directly as the table index, because the constructor adds
            // the names in table order.
            threeD ? ChooseThreeDPair(index) : ChooseScheme(index);
        });
        return list;
    }
    case Kind::SampleRadio: {
        // Each click sets or clears its own mark.
        auto* radio = new QRadioButton(caption, this);
        radio->setAutoExclusive(false);
        // The sample controls take focus by click only, so Tab passes them by and stays among the
        // working controls.
        radio->setFocusPolicy(Qt::ClickFocus);
        return radio;
    }
    case Kind::SampleCheck: {
        auto* check = new QCheckBox(caption, this);
        check->setFocusPolicy(Qt::ClickFocus);
        return check;
    }
    case Kind::Edit: {
        auto* edit = new QLineEdit(this);
        edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    }
    // These three share the push-button code after the switch.
    case Kind::ColourButton:
    case Kind::Ok:
    case Kind::Cancel:
        break;
    }
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    // Copied because the click handler outlives this call, while row is only a reference passed in
    // for it.
    const int id = row.id;
    connect(button, &QPushButton::clicked, this, [this, id] {
        if (id == OkId) {
            Ok();
        } else if (id == CancelId) {
            CaCloseWindow(this);
        } else {
            // Any id other than OK or Cancel belongs to a colour button, and its role comes from
            // the table.
            for (const ColourButton& b : ColourButtons) {
                if (b.id == id) {
                    ChooseColour(b.role);
                }
            }
        }
    });
    return button;
}

// Called after each change to working_. The window's palette is set first, since the palettes for
// the controls are built from palette() and so carry the new background.
void SetColors::Recolour() {
    setPalette(ColouredPalette(palette(), working_, {{QPalette::Window, ColourRole::Background}}));
    // Two text roles are needed: Qt draws push-button captions with ButtonText, but radio and
    // check captions with WindowText.
    const QPalette buttons = ColouredPalette(palette(), working_,
                                             {{QPalette::ButtonText, ColourRole::RadioAndCheck},
                                              {QPalette::WindowText, ColourRole::RadioAndCheck}});
    for (int id : {BackgroundId, EditBackId, MajorId, EditTextId, MinorId, ButtonsId, OkId,
                   CancelId, SampleRadioId, SampleCheckId}) {
        controls_.Get(id)->setPalette(buttons);
    }
    controls_.Get(EditBoxId)->setPalette(EntryPalette(palette(), working_));
    // A list that cannot be typed in is drawn like a button, so the edit colours are given to its
    // button roles as well as to the entry roles.
    const QPalette lists = ColouredPalette(EntryPalette(palette(), working_), working_,
                                           {{QPalette::Button, ColourRole::EditBackground},
                                            {QPalette::ButtonText, ColourRole::EditText}});
    for (int id : {ThreeDId, SetsId}) {
        controls_.Get(id)->setPalette(lists);
    }
    // The titles and frames are drawn from working_ and not from the palette, so a repaint is
    // requested explicitly, for instance after a change of the edge colours alone.
    update();
}

void SetColors::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const PaintedText& t : Texts) {
        // Each title uses its own role's working colour, so the window's headings double as
        // samples of the title colours.
        painter.setPen(WindowColour(working_, t.colour));
        painter.setFont(ArialBold(t.fontHeight));
        painter.drawText(RectOf(t), t.flags, t.text);
    }
    const QColor light = WindowColour(working_, ColourRole::Light3D);
    const QColor dark = WindowColour(working_, ColourRole::Dark3D);
    CaDraw3DFrame(&painter, ThreeDFrame.left(), ThreeDFrame.top(), ThreeDFrame.right(),
                  ThreeDFrame.bottom(), 2, light, dark);
    // The edge colours are passed in the opposite order to the call above, which makes this frame
    // look sunken instead of raised.
    CaDraw3DFrame(&painter, SetsFrame.left(), SetsFrame.top(), SetsFrame.right(),
                  SetsFrame.bottom(), 1, dark, light);
    DrawOutline(&painter, 1, Qt::black, SamplesOutline.left(), SamplesOutline.top(),
                SamplesOutline.right(), SamplesOutline.bottom(), true);
}

void SetColors::ChooseColour(ColourRole role) {
    // The dialog opens on the role's present colour. When it returns no colour, the working set
    // stays as it is and nothing is redrawn.
    if (const std::optional<QColor> chosen =
            ChooseColourDialog(this, WindowColour(working_, role))) {
        working_[role] = ToColour(*chosen);
        Recolour();
    }
}

// Replaces only the two edge roles; the six others keep what the user has chosen.
void SetColors::ChooseThreeDPair(int index) {
    ApplyThreeDPair(working_, index);
    Recolour();
}

void SetColors::ChooseScheme(int index) {
    // Replaces all eight roles, edges included, so single colours chosen earlier are dropped.
    working_ = SchemeColours(index);
    Recolour();
}

void SetColors::Ok() {
    // The main window repaints itself in its set when it hears of the change.
    StoreColours(working_, target_);
    // Closing comes last, as storing still needs the window's own working_ and target_.
    CaCloseWindow(this);
}

} // namespace

QWidget* OpenSetColors(MainWindow& main, ColourTarget target) {
    for (const Opening& opening : Openings) {
        if (opening.target == target) {
            // The row is passed by reference; it lies in a constant table that lasts as long as
            // the program.
            return OpenPopUp<SetColors>(WindowName, main, opening);
        }
    }
    // Reached only for a target without a row in Openings; all six values of ColourTarget have
    // one.
    return nullptr;
}

void InstallSetColors(MainWindow& main) {
    for (const Opening& opening : Openings) {
        // Taken out as a value so that the handler keeps its own copy and does not refer to the
        // loop variable.
        const ColourTarget target = opening.target;
        main.SetCommandHandler(opening.command, [&main, target] { OpenSetColors(main, target); });
    }
}
