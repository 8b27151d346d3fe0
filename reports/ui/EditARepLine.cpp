/*
 * Edits one line of a report: up to ReportItemsPerLine items, each with a kind, a width and a
 * label. The window works on a copy of the line, working_, which takes in what the user enters
 * when a combo choice is made or a box loses the focus. After each change of kind or width,
 * Normalise makes the widths of the used items add up to the report width and enables the controls
 * to match. Ok reads the controls once more and writes the copy back to the caller's line; Cancel
 * leaves that line alone. Closing runs the caller's callback.
 */
#include "reports/ui/EditARepLine.h"

#include "core/FieldCatalogue.h"
#include "core/ui/PopUpWindow.h"
#include "core/Utilities.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "platform/TextEncoding.h"
#include "reports/ui/LinePreview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <charconv>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "EditARepLine";
constexpr const char* WindowTitle = "Edit Report Line";
// The outer width and the client height (outer 630 x 385), at the frame's top-left corner.
constexpr QRect WindowPlace{5, 40, 630, 365};
constexpr ColourSetOf Colours = ColourSetOf::ReportWindow;

enum class Kind { Combo, Width, Label, Button };

constexpr int ControlFontHeight = 12;
constexpr int OkId = 1;
constexpr int CancelId = 2;

// One row of controls for each item i = 1..20: rows 1..10 in the left column, 11..20 in the
// right one, RightColumnShift further right; the row's top is 24 ((i - 1) mod 10) + 25. An
// item's control has the id id + i, the object name with i after it and the Tab position
// 4 i + tabOrder. The width box takes 2 characters in a 90-column report, 3 in a 120-column one.
constexpr int RowsPerColumn = 10;
constexpr int RightColumnShift = 310;
constexpr int FirstRowTop = 25;
constexpr int RowHeight = 24;
constexpr int LabelLimit = 40;
// Top is 0 here because ItemControl works it out from the row. With 20 items the ids run from 11
// to 30 for widths, 41 to 60 for combos and 111 to 130 for labels, clear of each other and of Ok
// and Cancel; more items would need the bases checked again. The Tab offsets lead from combo to
// width to label within an item.
constexpr ControlRow<Kind> ItemControls[] = {
    {40, "EditARepLine_Combo", Kind::Combo, "", 38, 0, 111, 200, -3, ControlFontHeight},
    {10, "EditARepLine_Width", Kind::Width, "", 157, 0, 28, 20, -1, ControlFontHeight},
    {110, "EditARepLine_Lable", Kind::Label, "", 193, 0, 106, 20, 0, ControlFontHeight, LabelLimit},
};
constexpr ControlRow<Kind> Controls[] = {
    {OkId, "EditARepLine_Ok", Kind::Button, "Ok", 12, 315, 114, 33, 0, ControlFontHeight},
    {CancelId, "EditARepLine_Cancel", Kind::Button, "Cancel", 152, 315, 114, 33, 0,
     ControlFontHeight},
};

// The choices for the totals line, which is line number 0; other lines offer the catalogue's
// fields instead.
constexpr const char* TotalsCaptions[] = {"List Price", "Quantity"};

// Painted texts: left, top, right and bottom as the window system counts them.
struct Text {
    const char* text;
    int left, top, right, bottom;
    QRect Rect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
};
// The last four headings are the first four moved right by 310, written out by hand. A change of
// RightColumnShift has to be repeated here.
constexpr Text ColumnHeadings[] = {
    {"Item", 7, 5, 37, 23},    {"Line Item", 40, 5, 140, 23},
    {"Size", 154, 5, 184, 23}, {"Label Name", 194, 5, 294, 23},
    {"Item", 317, 5, 347, 23}, {"Line Item", 350, 5, 450, 23},
    {"Size", 464, 5, 494, 23}, {"Label Name", 504, 5, 604, 23},
};
// The row numbers, right-aligned from the left edge to the right edge, as tall as a row's boxes.
constexpr int NumberLeft = 6;
constexpr int NumberRight = 30;
constexpr int NumberHeight = 20;
constexpr int TitleFontHeight = 21;
// These two rectangles include their second corner, unlike Text: PreviewBox is 606 wide and 19
// high.
constexpr QRect LineTitleBox{QPoint(308, 315), QPoint(613, 345)};
constexpr QRect PreviewBox{QPoint(12, 281), QPoint(617, 299)};

// Item 13, for example, stands third in the right column: its combo gets id 53, left 38 + 310 =
// 348, top 25 + 24 * 2 = 73 and Tab position 52 - 3 = 49.
ControlRow<Kind> ItemControl(const ControlRow<Kind>& row, int item) {
    ControlRow<Kind> control = row;
    control.id += item;
    control.left += item <= RowsPerColumn ? 0 : RightColumnShift;
    control.top = FirstRowTop + RowHeight * ((item - 1) % RowsPerColumn);
    control.tabOrder += 4 * item;
    return control;
}

// The number in a box, without surrounding blanks; 0 for a text that is not one.
int NumberIn(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, ec] = std::from_chars(trimmed.data(), end, value);
    // Both tests are needed: "12a" is read as 12 without an error but stops at the letter, while
    // an empty or too large number sets the error. Each of them gives 0.
    return ec == std::errc() && stop == end ? value : 0;
}

// Items are numbered from 1 throughout the class, as on the screen; the accessors below turn that
// into array indexes from 0.
class EditARepLine : public PopUpWindow {
public:
    EditARepLine(QWidget& editor, ReportLine& line, int number, int width,
                 std::function<void()> closed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void Closing() override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row, int item);
    QComboBox* Combo(int item) const { return combos_[static_cast<std::size_t>(item - 1)]; }
    QLineEdit* WidthBox(int item) const { return widths_[static_cast<std::size_t>(item - 1)]; }
    QLineEdit* LabelBox(int item) const { return labels_[static_cast<std::size_t>(item - 1)]; }
    ReportItem& Item(int item) { return working_[static_cast<std::size_t>(item - 1)]; }
    void Normalise();
    void Accept();

    // The caller's line, held by reference, so it must outlive the window. Accept is the one place
    // that writes to it.
    ReportLine& line_;
    int number_;
    int width_;
    // The copy being edited. The preview is drawn from it, so changes show before Ok is pressed.
    ReportLine working_;
    // How many items from the first on are in use. Normalise sets it, and paintEvent shows that
    // many in the preview.
    int count_ = 1;
    std::function<void()> closed_;
    // Filled by CreateControl, so the accessors give null until an item's controls have been made.
    std::array<QComboBox*, ReportItemsPerLine> combos_{};
    std::array<QLineEdit*, ReportItemsPerLine> widths_{};
    std::array<QLineEdit*, ReportItemsPerLine> labels_{};
};

EditARepLine::EditARepLine(QWidget& editor, ReportLine& line, int number, int width,
                           std::function<void()> closed)
    : PopUpWindow(&editor, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      line_(line), number_(number), width_(width), working_(line), closed_(std::move(closed)) {
    setWindowTitle(WindowTitle);
    QPalette p = ColouredPalette(palette(), Colours, {{QPalette::Window, ColourRole::Background}});
    setPalette(p);
    setAutoFillBackground(true);
    for (int item = 1; item <= ReportItemsPerLine; ++item) {
        for (const ControlRow<Kind>& row : ItemControls) {
            const ControlRow<Kind> control = ItemControl(row, item);
            // CreateControl needs just the kind and limit of the shared row; place, id and Tab
            // position come from the item's own row. The item number is added to the name to tell
            // the 20 sets apart.
            if (!SetUpControl(this, CreateControl(row, item), control, controls_,
                              ToQString(row.name) + QString::number(item))) {
                return;
            }
        }
    }
    if (!CreateControls(
            this, Controls, {},
            [this](const ControlRow<Kind>& row) { return CreateControl(row, 0); }, controls_)) {
        return;
    }
    // The controls take their values from working_ first. Normalise comes afterwards, as it
    // corrects the widths, rewrites their boxes and decides which controls are enabled.
    for (int item = 1; item <= ReportItemsPerLine; ++item) {
        CaSetText(WidthBox(item), std::to_string(Item(item).width));
        CaSetText(LabelBox(item), Item(item).label);
        CaSelectItemByText(Combo(item), Item(item).name);
    }
    Combo(1)->setFocus();
    Normalise();
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    SetCreated(true);
}

QWidget* EditARepLine::CreateControl(const ControlRow<Kind>& row, int item) {
    switch (row.kind) {
    case Kind::Combo: {
        auto* combo = new QComboBox(this);
        combo->setPalette(ColouredPalette(EntryPalette(palette(), Colours), Colours,
                                          {{QPalette::Button, ColourRole::EditBackground},
                                           {QPalette::ButtonText, ColourRole::EditText}}));
        // The order of the entries matters, since Accept makes the item code from the position:
        // filler is 0, label is 1, and the fields or totals follow from 2.
        CaAddItem(combo, FillerItemName);
        CaAddItem(combo, LabelItemName);
        if (number_ == 0) {
            for (const char* caption : TotalsCaptions) {
                CaAddItem(combo, caption);
            }
        } else {
            for (int field = 1; field <= FieldCount; ++field) {
                CaAddItem(combo, FieldLabels[field]);
            }
        }
        // Qt sends activated for a choice by the user and not for one made by the program, so
        // filling the combos in the constructor does not come through here.
        connect(combo, &QComboBox::activated, this, [this, item] {
            Item(item).name = CaGetItemText(Combo(item), CaGetSelIndex(Combo(item)));
            Normalise();
        });
        combos_[static_cast<std::size_t>(item - 1)] = combo;
        return combo;
    }
    case Kind::Width:
        widths_[static_cast<std::size_t>(item - 1)] =
            CreateEntryBox(this, width_ == 90 ? 2 : 3, Colours);
        return WidthBox(item);
    case Kind::Label: {
        auto* label = CreateEntryBox(this, row.limit, Colours);
        label->setAutoFillBackground(true);
        labels_[static_cast<std::size_t>(item - 1)] = label;
        return label;
    }
    case Kind::Button:
        break;
    }
    // Rows of Kind::Button leave the switch and are built here.
    auto* button = new QPushButton(ToQString(row.caption), this);
    button->setAutoDefault(false);
    button->setPalette(
        ColouredPalette(palette(), Colours, {{QPalette::ButtonText, ColourRole::RadioAndCheck}}));
    const int id = row.id;
    connect(button, &QPushButton::clicked, this, [this, id] {
        if (id == OkId) {
            Accept();
        } else {
            CaCloseWindow(this);
        }
    });
    return button;
}

// Counts items until their widths reach the report width, then corrects the last one counted so
// that the sum fits exactly. In a 90-column report, widths 30, 40 and 50 add up to 120, so the
// third becomes 20 and later items are set to 0. If even the last item leaves the sum short, that
// item is widened instead.
void EditARepLine::Normalise() {
    int total = 0;
    int count = 0;
    while (count < ReportItemsPerLine && total < width_) {
        ReportItem& item = Item(++count);
        // An item without a width takes the full width for now, and the correction below cuts it
        // to the rest. With 30 and 0 in 90 columns, the second becomes 90, the sum 120, and the
        // second ends at 60.
        if (item.width == 0) {
            item.width = static_cast<std::int16_t>(width_);
        }
        total += item.width;
    }
    count_ = count;
    if (total != width_) {
        Item(count_).width = static_cast<std::int16_t>(Item(count_).width - (total - width_));
        CaSetText(WidthBox(count_), std::to_string(Item(count_).width));
    }
    for (int i = 1; i <= ReportItemsPerLine; ++i) {
        const bool used = i <= count_;
        if (used) {
            CaSetText(WidthBox(i), std::to_string(Item(i).width));
        } else {
            Item(i).width = 0;
            CaSetText(WidthBox(i), "0");
        }
        WidthBox(i)->setEnabled(used);
        // The combo after the last used item is open too, so its kind can be chosen before it has
        // room. When the width of a single item goes from 90 to 60, the next one gets the
        // remaining 30.
        Combo(i)->setEnabled(used || i == count_ + 1);
        // Other kinds have no use for a label text, so their box stays closed.
        LabelBox(i)->setEnabled(used && Item(i).name == LabelItemName);
    }
    // The preview depends on the widths and on count_, so it has to be drawn again.
    update();
}

// Reads the controls again instead of relying on the focus events, so text in a box that still has
// the focus counts as well.
void EditARepLine::Accept() {
    for (int i = 1; i <= ReportItemsPerLine; ++i) {
        ReportItem& item = Item(i);
        item.width = static_cast<std::int16_t>(NumberIn(CaGetText(WidthBox(i))));
        item.label = CutToChars(TrimBlanks(CaGetText(LabelBox(i))), LabelLimit);
        const int position = CaGetSelIndex(Combo(i));
        item.name = CaGetItemText(Combo(i), position);
        // Takes off the filler entry in front: label gives code 0 and field n, at position n + 1,
        // gives code n. For filler the code stays as it was.
        if (position > 0) {
            item.code = static_cast<std::uint8_t>(position - 1);
        }
    }
    // The line is written before the window closes, so the callback run by Closing finds the new
    // contents.
    line_ = working_;
    CaCloseWindow(this);
}

bool EditARepLine::eventFilter(QObject* watched, QEvent* event) {
    if (const std::optional<bool> taken = keys_.Apply(watched, event)) {
        return *taken;
    }
    // An entry is taken over when its control loses the focus, not at each keystroke; otherwise
    // Normalise would rewrite a width while it is still being typed.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 1; i <= ReportItemsPerLine; ++i) {
            if (watched == Combo(i)) {
                Item(i).name = CaGetItemText(Combo(i), CaGetSelIndex(Combo(i)));
                Normalise();
            } else if (watched == WidthBox(i)) {
                Item(i).width = static_cast<std::int16_t>(NumberIn(CaGetText(WidthBox(i))));
                Normalise();
            } else if (watched == LabelBox(i)) {
                Item(i).label = CutToChars(TrimBlanks(CaGetText(LabelBox(i))), LabelLimit);
                // A label does not change the widths, so a repaint is enough.
                update();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditARepLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(ArialBold(ControlFontHeight));
    painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
    for (int i = 1; i <= ReportItemsPerLine; ++i) {
        // The same sums as in ItemControl keep each number beside its controls: the number of item
        // 13 lies between 316 and 340, with its top at 73.
        const int shift = i <= RowsPerColumn ? 0 : RightColumnShift;
        const int top = FirstRowTop + RowHeight * ((i - 1) % RowsPerColumn);
        const int left = NumberLeft + shift;
        const int right = NumberRight + shift;
        painter.drawText(QRect(QPoint(left, top), QPoint(right - 1, top + NumberHeight - 1)),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::number(i) + ".");
    }
    for (const Text& t : ColumnHeadings) {
        painter.drawText(t.Rect(), Qt::AlignCenter | Qt::TextSingleLine, t.text);
    }
    painter.setFont(ArialBold(TitleFontHeight));
    painter.setPen(WindowColour(Colours, ColourRole::MajorTitles));
    const QString line = number_ == 0 ? QString("Tot Line   ") : QString("Line %1   ").arg(number_);
    painter.drawText(LineTitleBox, Qt::AlignCenter | Qt::TextSingleLine,
                     line + (width_ == 90 ? "90 Column Report" : "120 Column Report"));
    // The background and border come before the preview text, which would be painted over
    // otherwise.
    painter.fillRect(PreviewBox, Qt::white);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle on the right and below; the smaller
    // rectangle keeps it inside PreviewBox.
    painter.drawRect(PreviewBox.adjusted(0, 0, -1, -1));
    // The unused items after count_ are left out.
    DrawLinePreview(painter, std::span<const ReportItem>(working_.data(), count_), PreviewBox,
                    width_);
}

// The callback may be empty, and calling an empty std::function would throw.
void EditARepLine::Closing() {
    if (closed_) {
        closed_();
    }
}

} // namespace

// The window keeps a reference to line, so the caller must keep it alive until closed has been
// called. A number of 0 opens the totals line.
void OpenEditARepLine(QWidget& editor, ReportLine& line, int number, int width,
                      std::function<void()> closed) {
    OpenPopUp<EditARepLine>(WindowName, editor, line, number, width, std::move(closed));
}
