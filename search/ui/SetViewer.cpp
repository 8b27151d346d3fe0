#include "search/ui/SetViewer.h"
#include "core/ui/WindowKinds.h"

#include "core/app/MainWindow.h"
#include "core/app/Program.h"
#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/Help.h"
#include "ctlaid/MessageService.h"
#include "search/ViewerEntries.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <memory>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "SetViewer";
constexpr const char* WindowTitle = "Video Viewer Configuration";
constexpr QPoint WindowPosition{50, 5};
constexpr QSize ClientSize{540, 450};
constexpr int ControlFontHeight = 12;
constexpr int HeadingFontHeight = 15;
constexpr const char* HelpKeyword = "Viewer";

// One row of a check box, an order box and a width box for each field i = 1..28: fields 1..15
// in the left half, 16..28 in the right half; row r = i (i <= 15) or i - 15, top 26 + 22 r.
constexpr int FieldsInLeftHalf = 15;
constexpr int FirstRowTop = 26;
constexpr int RowHeight = 22;

struct RowControlSpec {
    int idBase;            // id = idBase + i
    const char* name;      // the object name; %1 is the field number
    const char* fatalName; // the name of the creation failure
    int leftInLeftHalf;
    int leftInRightHalf;
    int width, height;
    int tabOffset; // Tab position = 3 i + tabOffset
};

// In the order of the document's table.
constexpr RowControlSpec UseColSpec{
    0, "SetViewer_UseCol[%1]", "SetViewer_UseCol[I]", 10, 290, 120, 20, -2};
constexpr RowControlSpec ColOrderSpec{
    30, "SetViewer_ColOrder[%1]", "SetViewer_ColOrder[X]", 133, 413, 34, 20, -1};
constexpr RowControlSpec ColWidthSpec{
    60, "SetViewer_ColWidth[%1]", "SetViewer_ColWidth[X]", 193, 473, 34, 20, 0};

struct ControlSpec {
    int id;
    const char* name;
    const char* caption; // empty for the page size box
    int left, top, width, height;
    int tabPosition;
};

constexpr ControlSpec PageSizeSpec{96, "SetViewer_TVDepth", "", 40, 417, 40, 20, 70};
constexpr ControlSpec OkSpec{97, "SetViewer_Ok", "Ok", 121, 409, 68, 28, 71};
constexpr ControlSpec CancelSpec{98, "SetViewer_Cancel", "Cancel", 211, 409, 68, 28, 72};
constexpr ControlSpec HelpSpec{99, "SetViewer_Help", "Help", 301, 409, 68, 28, 73};

// Created in this order: the 28 order boxes, the 28 width boxes, the 28 check boxes, then Ok,
// Cancel, Help and the page size box.

// Painted texts, as left, top, right and bottom of the window system (right and bottom just
// outside the rectangle).
struct PaintedText {
    const char* text;
    int left, top, right, bottom;
};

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

constexpr int PaintedTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

QRect RectOf(const PaintedText& t) {
    return QRect(t.left, t.top, t.right - t.left, t.bottom - t.top);
}

QColor ViewerColour(ColourRole role) {
    const Colour c = Config().colourSets[ColourSetOf::MaintenanceWindow][role];
    return QColor(c.r, c.g, c.b);
}

int RowTop(int field) {
    const int row = field <= FieldsInLeftHalf ? field : field - FieldsInLeftHalf;
    return FirstRowTop + RowHeight * row;
}

int RowLeft(const RowControlSpec& spec, int field) {
    return field <= FieldsInLeftHalf ? spec.leftInLeftHalf : spec.leftInRightHalf;
}

// A check box whose mark only the window sets: a click anywhere on the control reports itself
// and changes nothing.
class WindowMarkedCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void nextCheckState() override {}
};

// An edit box that does not scroll horizontally, so it takes only as many characters as fit
// its width.
class FittingEdit : public QLineEdit {
public:
    explicit FittingEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new FitsWidth(this)); }

    bool Fits(const QString& text) const {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
        // QLineEdit keeps this many pixels free on either side of its text.
        constexpr int TextInset = 2;
        return fontMetrics().horizontalAdvance(text) <= contents.width() - 2 * TextInset;
    }

private:
    class FitsWidth : public QValidator {
    public:
        explicit FitsWidth(FittingEdit* edit) : QValidator(edit), edit_(edit) {}
        State validate(QString& input, int&) const override {
            return edit_->Fits(input) ? Acceptable : Invalid;
        }

    private:
        FittingEdit* edit_;
    };
};

class SetViewer : public QWidget {
public:
    explicit SetViewer(MainWindow& main);

    // False when a control could not be created (the fatal box has then been shown).
    bool Created() const { return created_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool CreateControls();
    template <typename Control>
    Control* CreateRowControl(const RowControlSpec& spec, int field);
    template <typename Control>
    Control* CreateControl(const ControlSpec& spec);
    void LoadEntries();
    ViewerEntries Entries() const;
    void Toggle(int field);
    void Accept();
    void Report(const ViewerProblem& problem);

    MainWindow& main_;
    QFont controlFont_ = ArialBold(ControlFontHeight);
    QFont headingFont_ = ArialBold(HeadingFontHeight);
    FieldArray<WindowMarkedCheckBox*> useCol_;
    FieldArray<FittingEdit*> colOrder_;
    FieldArray<FittingEdit*> colWidth_;
    FittingEdit* pageSize_ = nullptr;
    bool created_ = false;
};

SetViewer::SetViewer(MainWindow& main)
    : QWidget(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      main_(main) {
    setObjectName(WindowName);
    setWindowTitle(WindowTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setFixedSize(ClientSize);
    move(WindowPosition);

    QPalette p = palette();
    p.setColor(QPalette::Window, ViewerColour(ColourRole::Background));
    p.setColor(QPalette::Base, ViewerColour(ColourRole::EditBackground));
    // Disabled boxes keep the style's grey text.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Text, ViewerColour(ColourRole::EditText));
        p.setColor(group, QPalette::WindowText, ViewerColour(ColourRole::RadioAndCheck));
        p.setColor(group, QPalette::ButtonText, ViewerColour(ColourRole::RadioAndCheck));
    }
    setPalette(p);

    if (!CreateControls()) {
        return;
    }
    LoadEntries();
    useCol_[1]->setFocus();
    created_ = true;
}

template <typename Control>
Control* SetViewer::CreateRowControl(const RowControlSpec& spec, int field) {
    auto* control = new Control(this);
    if (!CreatedOrFatal(control, spec.fatalName)) {
        return nullptr;
    }
    control->setObjectName(QString::fromUtf8(spec.name).arg(field));
    control->setFont(controlFont_);
    control->setGeometry(RowLeft(spec, field), RowTop(field), spec.width, spec.height);
    return control;
}

template <typename Control>
Control* SetViewer::CreateControl(const ControlSpec& spec) {
    auto* control = new Control(this);
    if (!CreatedOrFatal(control, spec.name)) {
        return nullptr;
    }
    control->setObjectName(spec.name);
    control->setFont(controlFont_);
    control->setGeometry(spec.left, spec.top, spec.width, spec.height);
    return control;
}

bool SetViewer::CreateControls() {
    for (int field = 1; field <= FieldCount; ++field) {
        auto* box = CreateRowControl<FittingEdit>(ColOrderSpec, field);
        if (box == nullptr) {
            return false;
        }
        colOrder_.Set(field, box);
    }
    for (int field = 1; field <= FieldCount; ++field) {
        auto* box = CreateRowControl<FittingEdit>(ColWidthSpec, field);
        if (box == nullptr) {
            return false;
        }
        colWidth_.Set(field, box);
    }
    for (int field = 1; field <= FieldCount; ++field) {
        auto* check = CreateRowControl<WindowMarkedCheckBox>(UseColSpec, field);
        if (check == nullptr) {
            return false;
        }
        check->setText(QString::fromUtf8(std::string(FieldLabels[field]).c_str()));
        check->setCheckable(true);
        connect(check, &QAbstractButton::clicked, this, [this, field] { Toggle(field); });
        useCol_.Set(field, check);
    }
    for (const ControlSpec* spec : {&OkSpec, &CancelSpec, &HelpSpec}) {
        auto* button = CreateControl<QPushButton>(*spec);
        if (button == nullptr) {
            return false;
        }
        button->setText(spec->caption);
        // Enter clicks the focused button.
        button->setAutoDefault(true);
        const int id = spec->id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == OkSpec.id) {
                Accept();
            } else if (id == CancelSpec.id) {
                CaCloseWindow(this);
            } else {
                CaShowHelp(ProgramFile(HelpFileName), CaHelpKey, HelpKeyword);
            }
        });
    }
    pageSize_ = CreateControl<FittingEdit>(PageSizeSpec);
    if (pageSize_ == nullptr) {
        return false;
    }

    for (int field = 1; field <= FieldCount; ++field) {
        CaSetTabOrder(useCol_[field], 3 * field + UseColSpec.tabOffset);
        CaSetTabOrder(colOrder_[field], 3 * field + ColOrderSpec.tabOffset);
        CaSetTabOrder(colWidth_[field], 3 * field + ColWidthSpec.tabOffset);
    }
    CaSetTabOrder(pageSize_, PageSizeSpec.tabPosition);
    for (const ControlSpec* spec : {&OkSpec, &CancelSpec, &HelpSpec}) {
        CaSetTabOrder(findChild<QWidget*>(spec->name), spec->tabPosition);
    }
    return true;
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
    StoreViewerEntries(entries, Config().viewer, Config().rowsPerPage);
    WriteConfiguration();
    main_.SetUpGrid();
    CaCloseWindow(this);
}

void SetViewer::Report(const ViewerProblem& problem) {
    Messages().Beep(BeepSound::Exclamation);
    MessageRequest request;
    request.owner = this;
    request.text = QString::fromStdString(problem.text);
    request.caption = QString::fromStdString(problem.caption);
    request.icon = MsgIcon::Exclamation;
    Messages().Show(request);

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
    painter.setPen(ViewerColour(ColourRole::MajorTitles));
    painter.setFont(headingFont_);
    for (const PaintedText& heading : ColumnHeadings) {
        painter.drawText(RectOf(heading), PaintedTextFlags, heading.text);
    }
    painter.setPen(ViewerColour(ColourRole::MinorTitles));
    painter.setFont(controlFont_);
    painter.drawText(RectOf(PageSizeLabel), PaintedTextFlags, PageSizeLabel.text);
    CaDraw3DFrame(&painter, PageSizeFrame.left(), PageSizeFrame.top(), PageSizeFrame.right(),
                  PageSizeFrame.bottom(), 1, ViewerColour(ColourRole::Dark3D),
                  ViewerColour(ColourRole::Light3D));
}

void SetViewer::closeEvent(QCloseEvent* event) {
    // The main window shows what changed (the page size it paints among it).
    main_.update();
    QWidget::closeEvent(event);
}

// The Viewer command: opens the window, or brings the one already open forward.
void OpenViewer(MainWindow& main, QPointer<SetViewer>& open) {
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto viewer = std::make_unique<SetViewer>(main);
    if (!WindowCreatedOrFatal(viewer.get(), "SetViewer") || !viewer->Created()) {
        return;
    }
    open = viewer.release(); // owned by the main window from now on; deleted on close
    open->show();
    open->activateWindow();
}

} // namespace

void InstallSetViewer(MainWindow& main) {
    auto open = std::make_shared<QPointer<SetViewer>>();
    auto command = [&main, open] { OpenViewer(main, *open); };
    main.SetCommandHandler(CmdViewerButton, command);
    main.SetCommandHandler(CmdViewer, command);
}
