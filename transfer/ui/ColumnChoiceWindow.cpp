/*
 * Lets the user tick fields and number their order, checks the choice and then starts a run,
 * showing its progress. The constructor builds the controls from a layout passed in and loads the
 * given selection into them. The run button leads to CheckAndRun, which calls Run only when the
 * choice holds up; StoreColumns writes the choice to the settings. ShowProgress and EndProgress
 * enclose a run and share progressShown_, which also keeps the window from closing meanwhile.
 */
#include "transfer/ui/ColumnChoiceWindow.h"

#include "app/MainWindow.h"
#include "core/FieldOrderEntries.h"
#include "core/ProgramDir.h"
#include "core/Utilities.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>

namespace {

// The outer width and the client height (outer 540 x 470), at the frame's top-left corner.
constexpr QRect WindowPlace{50, 5, 540, 450};
constexpr int ControlFontHeight = 12;
constexpr int HeadingFontHeight = 15;
constexpr ColourSetOf Colours = ColourSetOf::MaintenanceWindow;

constexpr int FieldTabStep = 2;
// Created in this order: the 28 order boxes, the 28 check boxes, then the buttons.
constexpr ColumnChoiceKind FieldCreationOrder[] = {ColumnChoiceKind::ColOrder,
                                                   ColumnChoiceKind::UseCol};
// CreateControl compares the id of a button with these two; a button with any other id opens the
// help.
constexpr int RunId = 91;
constexpr int CancelId = 92;

// The progress panel: a white box with a black border 2 pixels wide; Arial 13 bold, black.
constexpr QRect PanelBox{QPoint(150, 180), QPoint(389, 289)};
constexpr int PanelBorder = 2;
constexpr int PanelFontHeight = 13;
constexpr PaintedText PleaseWait{"Please Wait...", 200, 200, 340, 230};
constexpr PaintedText ProcessingRecord{"Processing Record #", 150, 230, 310, 270};
// A QRect made from two points includes both, so this box is 80 pixels wide (310 to 389) and 40
// high (230 to 269).
constexpr QRect CounterBox{QPoint(310, 230), QPoint(389, 269)};
// Limits the counter to about 20 repaints a second, so that painting does not slow down a run over
// many records.
constexpr auto CounterInterval = std::chrono::milliseconds(50);

} // namespace

// The panel stands over the controls, as if painted on the window above them.
class ColumnChoiceWindow::ProgressPanel : public QWidget {
public:
    // A child of the window, hidden until the first progress call; clicks on it pass through to
    // what lies beneath.
    explicit ProgressPanel(QWidget* window) : QWidget(window) {
        setGeometry(PanelBox);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // Only keeps the number; it appears with the next repaint, which ShowProgress decides on.
    void SetRecord(std::int64_t record) { record_ = record; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // In the window's coordinates.
        painter.translate(-PanelBox.topLeft());
        painter.fillRect(PanelBox, Qt::black);
        // Shrinking the white by 2 on each side leaves the black fill visible as the border.
        painter.fillRect(PanelBox.adjusted(PanelBorder, PanelBorder, -PanelBorder, -PanelBorder),
                         Qt::white);
        painter.setPen(Qt::black);
        painter.setFont(font_);
        painter.drawText(RectOf(PleaseWait), PaintedTextFlags, PleaseWait.text);
        painter.drawText(RectOf(ProcessingRecord), Qt::AlignRight | Qt::AlignVCenter,
                         ProcessingRecord.text);
        painter.fillRect(CounterBox, Qt::white);
        painter.drawText(
            CounterBox, Qt::AlignLeft | Qt::AlignVCenter,
            ToQString(TrimBlanks(FormatThousands(static_cast<double>(record_), 1, 0))));
    }

private:
    QFont font_ = ArialBold(PanelFontHeight);
    std::int64_t record_ = 0;
};

ColumnChoiceWindow::ColumnChoiceWindow(MainWindow& main, const ColumnChoiceLayout& layout,
                                       const FieldSelection& columns)
    : PopUpWindow(&main, OpenerWhileOpen::Enabled, layout.name,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      layout_(layout), controlFont_(ArialBold(ControlFontHeight)),
      headingFont_(ArialBold(HeadingFontHeight)), panel_(new ProgressPanel(this)) {
    setWindowTitle(layout.title);
    setAutoFillBackground(true);
    // The size lock: the window keeps its size whatever asks it to change.
    PlaceWindow(this, WindowPlace, WindowSizeKind::FixedClientHeight);
    setPalette(FieldRowsPalette(palette(), Colours));

    // The field rows come first and the buttons only if those succeeded. On failure the
    // constructor returns early, without loading the selection or marking the window as created.
    if (!CreateFieldRows(
            this, layout.fieldControls, std::span<const ColumnChoiceKind>(FieldCreationOrder),
            FieldTabStep,
            [this](const ControlRow<ColumnChoiceKind>& row, int field) {
                return CreateControl(row, field);
            },
            controls_) ||
        !CreateControls(
            this, layout.buttons, {},
            [this](const ControlRow<ColumnChoiceKind>& row) { return CreateControl(row, 0); },
            controls_)) {
        return;
    }
    // Needs the check box and order box of every field, so it has to come after the controls are
    // made.
    Load(columns);
    useCol_[1]->setFocus();
    SetCreated(true);
}

// The control of the row; field is the field of a row control, 0 for a button.
QWidget* ColumnChoiceWindow::CreateControl(const ControlRow<ColumnChoiceKind>& row, int field) {
    switch (row.kind) {
    case ColumnChoiceKind::UseCol: {
        WindowMarkedCheckBox* check = CreateFieldCheckBox(this, field);
        connect(check, &QAbstractButton::clicked, this, [this, field] { Toggle(field); });
        useCol_.Set(field, check);
        return check;
    }
    case ColumnChoiceKind::ColOrder:
        // Kept by field number as well, so that Load, Toggle and the checks can reach the box of a
        // field directly.
        colOrder_.Set(field, new FittingEdit(this));
        return colOrder_[field];
    case ColumnChoiceKind::Button:
        break;
    }
    auto* button = new QPushButton(ToQString(row.caption), this);
    // In a Qt dialog an auto-default button can be pressed by Enter from another control; this
    // rules that out, so that Enter in an order box does not start a run.
    button->setAutoDefault(false);
    // Copied because row is a reference that may be gone by the time the button is clicked.
    const int id = row.id;
    connect(button, &QPushButton::clicked, this, [this, id] {
        if (id == RunId) {
            CheckAndRun();
        } else if (id == CancelId) {
            CaCloseWindow(this);
        } else {
            CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, layout_.helpKeyword);
        }
    });
    return button;
}

// An unticked field still shows its order number, but in a disabled box, so the number is there
// again when the field is ticked.
void ColumnChoiceWindow::Load(const FieldSelection& columns) {
    for (int field = 1; field <= FieldCount; ++field) {
        CaSetCheck(useCol_[field], columns.used[field]);
        CaSetText(colOrder_[field], std::to_string(columns.order[field]));
        colOrder_[field]->setEnabled(columns.used[field]);
    }
}

// Flips the mark itself, so the check box must not change its own state on a click; if it did, the
// two changes would cancel out. The order box is enabled only while its field is ticked.
void ColumnChoiceWindow::Toggle(int field) {
    const bool checked = !CaIsChecked(useCol_[field]);
    CaSetCheck(useCol_[field], checked);
    colOrder_[field]->setEnabled(checked);
}

// Checks the boxes as they stand and starts the run only if both tests pass. Each failure warns
// and puts the focus where the user can mend it.
void ColumnChoiceWindow::CheckAndRun() {
    FieldArray<bool> used;
    FieldArray<std::string> order;
    for (int field = 1; field <= FieldCount; ++field) {
        used.Set(field, CaIsChecked(useCol_[field]));
        // Taken as text, not as a number, so that CheckFieldOrders judges exactly what was typed.
        order.Set(field, CaGetText(colOrder_[field]));
    }
    if (CheckedFieldCount(used) == 0) {
        Warn(this, layout_.noItemsText, layout_.noItemsCaption);
        useCol_[1]->setFocus();
        return;
    }
    if (const std::optional<FieldOrderProblem> problem = CheckFieldOrders(used, order)) {
        Warn(this, ToQString(problem->text), FieldOrderCaption);
        colOrder_[problem->field]->setFocus();
        // With the text selected, typing replaces the wrong entry.
        CaSelectText(colOrder_[problem->field]);
        return;
    }
    Run();
}

// Starts from the given selection and overwrites the mark and order of each field, ticked or not.
// The earlier order number is passed along with the text of the box, which may not hold a usable
// number.
FieldSelection ColumnChoiceWindow::ChosenColumns(const FieldSelection& columns) const {
    FieldSelection chosen = columns;
    for (int field = 1; field <= FieldCount; ++field) {
        chosen.used.Set(field, CaIsChecked(useCol_[field]));
        chosen.order.Set(field, StoredBoxNumber(CaGetText(colOrder_[field]), columns.order[field]));
    }
    return chosen;
}

// The choice is merged into the configuration that StoreSettings hands over, not into the
// selection the window was opened with. Any part other than ExportColumns goes to the import
// fields.
void ColumnChoiceWindow::StoreColumns(SettingsPart columnsOf) const {
    StoreSettings({columnsOf}, SettingsWrite::Now, [&](Configuration& config) {
        FieldSelection& columns =
            columnsOf == SettingsPart::ExportColumns ? config.exportFields : config.importFields;
        columns = ChosenColumns(columns);
    });
}

void ColumnChoiceWindow::ShowProgress(std::int64_t record) {
    // Set before the interval test, so that a repaint shows the newest record even when calls
    // before it were passed over.
    panel_->SetRecord(record);
    const auto now = std::chrono::steady_clock::now();
    // The first call paints without waiting for the interval, so even a short run shows the panel.
    if (!progressShown_) {
        progressShown_ = true;
        CaBeginWait();
        panel_->show();
        // The panel was made before the controls and so lies beneath them until it is raised.
        panel_->raise();
    } else if (now - lastPainted_ < CounterInterval) {
        return;
    }
    lastPainted_ = now;
    // Paints at once: the run keeps control between calls, so a paint merely requested with
    // update() would have to wait for event processing.
    panel_->repaint();
    // Other windows uncovered meanwhile are painted too; what the user types waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ColumnChoiceWindow::EndProgress() {
    // A run may end without having reported a record, as with an empty table; the test keeps
    // CaEndWait paired with the CaBeginWait of the first progress call.
    if (!progressShown_) {
        return;
    }
    progressShown_ = false;
    panel_->hide();
    CaEndWait();
}

void ColumnChoiceWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(WindowColour(Colours, ColourRole::MajorTitles));
    painter.setFont(headingFont_);
    for (const PaintedText& heading : layout_.headings) {
        painter.drawText(RectOf(heading), PaintedTextFlags, heading.text);
    }
    // Receives the painter with the heading font and colour still set.
    PaintMore(painter);
}

void ColumnChoiceWindow::closeEvent(QCloseEvent* event) {
    // A close that arrives during a run is refused, because the run is still on the call stack and
    // goes on using this window and its panel.
    if (progressShown_) {
        event->ignore();
        return;
    }
    PopUpWindow::closeEvent(event);
}
