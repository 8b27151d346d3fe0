#include "search/ui/SetViewer.h"

#include "app/MainWindow.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/ui/FieldRows.h"
#include "core/ui/PopUpWindow.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"
#include "search/ViewerEntries.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "SetViewer";
constexpr const char* WindowTitle = "Video Viewer Configuration";
// The outer width and the client height, at the frame's top-left corner.
constexpr QRect WindowPlace{50, 5, 540, 450};
constexpr int ControlFontHeight = 12;
constexpr int HeadingFontHeight = 15;
constexpr const char* HelpKeyword = "Viewer";

constexpr ColourSetOf Colours = ColourSetOf::MaintenanceWindow;

enum class Kind { UseCol, ColOrder, ColWidth, PageSize, Button };

// One row of a check box, an order box and a width box for each field i = 1..28 (FieldControl):
// a field's control has the id id + i, the object name with i in the brackets and the Tab
// position 3 i + tabOrder; its left is that of the left half.
constexpr int FieldTabStep = 3;

// The controls of every field's row, placed in its row by FieldControl.
constexpr ControlRow<Kind> FieldControls[] = {
    {0, "SetViewer_UseCol[I]", Kind::UseCol, "", 10, 0, 120, 20, -2, ControlFontHeight},
    {30, "SetViewer_ColOrder[X]", Kind::ColOrder, "", 133, 0, 34, 20, -1, ControlFontHeight},
    {60, "SetViewer_ColWidth[X]", Kind::ColWidth, "", 193, 0, 34, 20, 0, ControlFontHeight},
};
constexpr int OkId = 97;
constexpr int CancelId = 98;
constexpr ControlRow<Kind> Controls[] = {
    {96, "SetViewer_TVDepth", Kind::PageSize, "", 40, 417, 40, 20, 70, ControlFontHeight},
    {OkId, "SetViewer_Ok", Kind::Button, "Ok", 121, 409, 68, 28, 71, ControlFontHeight},
    {CancelId, "SetViewer_Cancel", Kind::Button, "Cancel", 211, 409, 68, 28, 72, ControlFontHeight},
    {99, "SetViewer_Help", Kind::Button, "Help", 301, 409, 68, 28, 73, ControlFontHeight},
};

// Created in this order: the 28 order boxes, the 28 width boxes, the 28 check boxes, then Ok,
// Cancel, Help and the page size box.
constexpr Kind FieldCreationOrder[] = {Kind::ColOrder, Kind::ColWidth, Kind::UseCol};
constexpr int CreationOrder[] = {OkId, CancelId, 99, 96};

// Arial 15 bold, Major Titles.
constexpr PaintedText ColumnHeadings[] = {
    {"Video Element", 10, 5, 80, 45},  {"Video Element", 290, 5, 360, 45},
    {"Column Order", 120, 5, 180, 45}, {"Column Order", 400, 5, 460, 45},
    {"Column Width", 180, 5, 240, 45}, {"Column Width", 460, 5, 520, 45},
};
// Arial 12 bold, Minor Titles.
constexpr PaintedText PageSizeLabel{"Page Size", 20, 400, 100, 420};
// Sunken, thickness 1.
constexpr QRect PageSizeFrame{QPoint(18, 398), QPoint(102, 442)};

class SetViewer : public PopUpWindow {
public:
    explicit SetViewer(MainWindow& main);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<Kind>& row, int field);
    void LoadEntries();
    ViewerEntries Entries() const;
    void Toggle(int field);
    void Accept();
    void Report(const ViewerProblem& problem);

    QFont controlFont_ = ArialBold(ControlFontHeight);
    QFont headingFont_ = ArialBold(HeadingFontHeight);
    FieldArray<WindowMarkedCheckBox*> useCol_;
    FieldArray<FittingEdit*> colOrder_;
    FieldArray<FittingEdit*> colWidth_;
    FittingEdit* pageSize_ = nullptr;
};

SetViewer::SetViewer(MainWindow& main)
    : PopUpWindow(&main, OpenerWhileOpen::Enabled, WindowName,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(WindowTitle);
    setAutoFillBackground(true);
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);

    setPalette(FieldRowsPalette(palette(), Colours));

    if (!CreateFieldRows(
            this, std::span<const ControlRow<Kind>>(FieldControls),
            std::span<const Kind>(FieldCreationOrder), FieldTabStep,
            [this](const ControlRow<Kind>& row, int field) { return CreateControl(row, field); },
            controls_) ||
        !CreateControls(
            this, Controls, CreationOrder,
            [this](const ControlRow<Kind>& row) { return CreateControl(row, 0); }, controls_)) {
        return;
    }
    LoadEntries();
    useCol_[1]->setFocus();
    SetCreated(true);
}

// The control of the row; field is the field of a row control, 0 for the others.
QWidget* SetViewer::CreateControl(const ControlRow<Kind>& row, int field) {
    switch (row.kind) {
    case Kind::UseCol: {
        WindowMarkedCheckBox* check = CreateFieldCheckBox(this, field);
        connect(check, &QAbstractButton::clicked, this, [this, field] { Toggle(field); });
        useCol_.Set(field, check);
        return check;
    }
    case Kind::ColOrder:
        colOrder_.Set(field, new FittingEdit(this));
        return colOrder_[field];
    case Kind::ColWidth:
        colWidth_.Set(field, new FittingEdit(this));
        return colWidth_[field];
    case Kind::PageSize:
        pageSize_ = new FittingEdit(this);
        return pageSize_;
    case Kind::Button:
        break;
    }
    auto* button = new QPushButton(ToQString(row.caption), this);
    button->setAutoDefault(false);
    const int id = row.id;
    connect(button, &QPushButton::clicked, this, [this, id] {
        if (id == OkId) {
            Accept();
        } else if (id == CancelId) {
            CaCloseWindow(this);
        } else {
            CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
        }
    });
    return button;
}

void SetViewer::LoadEntries() {
    const ViewerEntries entries = EntriesFromSettings(Config().viewer, Config().rowsPerPage);
    for (int field = 1; field <= FieldCount; ++field) {
        const bool used = entries.used[field];
        CaSetCheck(useCol_[field], used);
        CaSetText(colOrder_[field], entries.order[field]);
        CaSetText(colWidth_[field], entries.width[field]);
        colOrder_[field]->setEnabled(used);
        colWidth_[field]->setEnabled(used);
    }
    CaSetText(pageSize_, entries.pageSize);
}

ViewerEntries SetViewer::Entries() const {
    ViewerEntries entries;
    for (int field = 1; field <= FieldCount; ++field) {
        entries.used.Set(field, CaIsChecked(useCol_[field]));
        entries.order.Set(field, CaGetText(colOrder_[field]));
        entries.width.Set(field, CaGetText(colWidth_[field]));
    }
    entries.pageSize = CaGetText(pageSize_);
    return entries;
}

void SetViewer::Toggle(int field) {
    const bool checked = !CaIsChecked(useCol_[field]);
    CaSetCheck(useCol_[field], checked);
    colOrder_[field]->setEnabled(checked);
    colWidth_[field]->setEnabled(checked);
}

void SetViewer::Accept() {
    const ViewerEntries entries = Entries();
    if (const std::optional<ViewerProblem> problem = CheckViewerEntries(entries)) {
        Report(*problem);
        return;
    }
    // The main window hears of the new columns and page size: it sets its grid up again and
    // repaints the page size it shows.
    StoreSettings({SettingsPart::GridColumns, SettingsPart::PageSize}, SettingsWrite::Now,
                  [&entries](Configuration& config) {
                      StoreViewerEntries(entries, config.viewer, config.rowsPerPage);
                  });
    CaCloseWindow(this);
}

void SetViewer::Report(const ViewerProblem& problem) {
    Warn(this, ToQString(problem.text), ToQString(problem.caption));

    QWidget* box = nullptr;
    switch (problem.box) {
    case ViewerBox::UseCol:
        box = useCol_[problem.field];
        break;
    case ViewerBox::ColOrder:
        box = colOrder_[problem.field];
        break;
    case ViewerBox::ColWidth:
        box = colWidth_[problem.field];
        break;
    case ViewerBox::PageSize:
        box = pageSize_;
        break;
    }
    box->setFocus();
    if (problem.box != ViewerBox::UseCol) {
        CaSelectText(box);
    }
}

void SetViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(WindowColour(Colours, ColourRole::MajorTitles));
    painter.setFont(headingFont_);
    for (const PaintedText& heading : ColumnHeadings) {
        painter.drawText(RectOf(heading), PaintedTextFlags, heading.text);
    }
    painter.setPen(WindowColour(Colours, ColourRole::MinorTitles));
    painter.setFont(controlFont_);
    painter.drawText(RectOf(PageSizeLabel), PaintedTextFlags, PageSizeLabel.text);
    CaDraw3DFrame(&painter, PageSizeFrame.left(), PageSizeFrame.top(), PageSizeFrame.right(),
                  PageSizeFrame.bottom(), 1, WindowColour(Colours, ColourRole::Dark3D),
                  WindowColour(Colours, ColourRole::Light3D));
}

} // namespace

void InstallSetViewer(MainWindow& main) {
    // The Viewer command: opens the window, or brings the one already open forward.
    auto command = [&main] { OpenOnce<SetViewer>(WindowName, main); };
    main.SetCommandHandler(CmdViewerButton, command);
    main.SetCommandHandler(CmdViewer, command);
}
