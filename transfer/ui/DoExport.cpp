/*
 * Writes the chosen fields of the videos to a text file, using a window whose boxes and buttons
 * come from the shared base class. The tables at the top describe that window and are handed to
 * the base through Layout. Once the base has checked the entries it calls Run, which asks for a
 * file, stores the columns, exports with a progress display, reports the outcome and closes the
 * window. PaintMore adds a framed note telling whether the search result or the whole database is
 * the scope.
 */
#include "transfer/ui/DoExport.h"

#include "app/MainWindow.h"
#include "core/Configuration.h"
#include "core/ui/CommonDialogs.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "transfer/Transfer.h"
#include "transfer/ui/ColumnChoiceWindow.h"

#include <QPainter>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

using Kind = ColumnChoiceKind;

constexpr const char* WindowName = "DoExport";
constexpr int ControlFontHeight = 12;

// The controls of every field's row, placed in its row by FieldControl.
constexpr ControlRow<Kind> FieldControls[] = {
    {0, "DoExport_ExpUseCol[I]", Kind::UseCol, "", 10, 0, 120, 20, -1, ControlFontHeight},
    {30, "DoExport_ExpColOrder[X]", Kind::ColOrder, "", 133, 0, 34, 20, 0, ControlFontHeight},
};
constexpr ControlRow<Kind> Buttons[] = {
    {91, "DoExport_Ok", Kind::Button, "Export", 204, 409, 68, 28, 71, ControlFontHeight},
    {92, "DoExport_Cancel", Kind::Button, "Cancel", 287, 409, 68, 28, 72, ControlFontHeight},
    {93, "DoExport_Help", Kind::Button, "Help", 372, 409, 68, 28, 73, ControlFontHeight},
};

constexpr PaintedText Headings[] = {
    {"Export Order", 120, 5, 180, 45},
    {"Export Order", 400, 5, 460, 45},
    {"Video Element", 10, 5, 80, 45},
    {"Video Element", 290, 5, 360, 45},
};

// The base class holds its layout by reference and the spans only view the arrays above, so all of
// these tables must live as long as any window does; constexpr at namespace scope ensures that.
constexpr ColumnChoiceLayout Layout{
    WindowName,
    "Ascii Delimited Database Export",
    FieldControls,
    Buttons,
    Headings,
    "Export",
    "No items have been selected for export.  At least one item must be selected.  Please "
    "correct.",
    "No Export Items",
};

constexpr const char* FileDialogTitle = "Export File";

// What is exported, in Arial 16 bold: the heading in Major Titles, the scope in Minor Titles,
// in a raised frame around a sunken one, both 2 pixels thick.
constexpr int ScopeFontHeight = 16;
constexpr QRect ScopeHeading{QPoint(23, 395), QPoint(168, 414)};
constexpr QRect Scope{QPoint(23, 415), QPoint(168, 434)};
constexpr const char* ScopeHeadingText = "Videos To Export";
constexpr const char* SearchScopeText = "Search Criteria";
constexpr const char* WholeScopeText = "Entire Database";
constexpr QRect OuterFrame{QPoint(19, 388), QPoint(174, 440)}; // right and bottom outside
// Each side lies 2 pixels inside OuterFrame (19 to 21, 174 to 172), which is FrameThickness, so
// the two frames touch without a gap. Change the three together.
constexpr QRect InnerFrame{QPoint(21, 390), QPoint(172, 438)};
constexpr int FrameThickness = 2;

class DoExport : public ColumnChoiceWindow {
public:
    explicit DoExport(MainWindow& main) : ColumnChoiceWindow(main, Layout, Config().exportFields) {}

protected:
    void Run() override;
    void PaintMore(QPainter& painter) override;

private:
    QFont scopeFont_ = ArialBold(ScopeFontHeight);
};

void DoExport::Run() {
    const std::optional<QString> file = ChooseOutputFile(this, FileDialogTitle);
    if (!file) {
        return;
    }
    // Stored only after a file was chosen, so cancelling the dialog leaves the configuration as it
    // was, and before the export, because RunExport reads the columns from Config().
    StoreColumns(SettingsPart::ExportColumns);
    const std::filesystem::path path = ToStdString(*file);
    const ExportOutcome outcome = RunExport(Config().exportFields, path,
                                            [this](std::int64_t record) { ShowProgress(record); });
    EndProgress();
    // Shown for every outcome; ExportMessage picks the text, and the window closes afterwards even
    // if the export failed.
    Warn(this, ToQString(ExportMessage(outcome, path)), ExportCaption);
    // The grid shows its first page again, as after every export.
    RebindVideoTables();
    CaCloseWindow(this);
}

void DoExport::PaintMore(QPainter& painter) {
    painter.setFont(scopeFont_);
    painter.setPen(WindowColour(ColourSetOf::MaintenanceWindow, ColourRole::MajorTitles));
    painter.drawText(ScopeHeading, Qt::AlignCenter | Qt::TextSingleLine, ScopeHeadingText);
    painter.setPen(WindowColour(ColourSetOf::MaintenanceWindow, ColourRole::MinorTitles));
    // The search mode is read at each painting, so a repaint shows the current scope.
    painter.drawText(Scope, Qt::AlignCenter | Qt::TextSingleLine,
                     VideoData().searchMode ? SearchScopeText : WholeScopeText);
    const QColor light = WindowColour(ColourSetOf::MaintenanceWindow, ColourRole::Light3D);
    const QColor dark = WindowColour(ColourSetOf::MaintenanceWindow, ColourRole::Dark3D);
    CaDraw3DFrame(&painter, OuterFrame.left(), OuterFrame.top(), OuterFrame.right(),
                  OuterFrame.bottom(), FrameThickness, light, dark);
    // Light and dark are swapped against the outer frame, which makes this one look sunken.
    CaDraw3DFrame(&painter, InnerFrame.left(), InnerFrame.top(), InnerFrame.right(),
                  InnerFrame.bottom(), FrameThickness, dark, light);
}

} // namespace

void InstallDoExport(MainWindow& main) {
    // WindowName is also the name in Layout. The handler keeps a reference to main, so main must
    // outlive it.
    main.SetCommandHandler(CmdExport, [&main] { OpenOnce<DoExport>(WindowName, main); });
}
