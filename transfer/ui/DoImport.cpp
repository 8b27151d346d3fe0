#include "transfer/ui/DoImport.h"

#include "app/MainWindow.h"
#include "core/Configuration.h"
#include "core/ui/CommonDialogs.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "transfer/Transfer.h"
#include "transfer/ui/ColumnChoiceWindow.h"

namespace {

// --- The window's layout and texts -----------------------------------------------------------

using Kind = ColumnChoiceKind;

constexpr const char* WindowName = "DoImport";
constexpr int ControlFontHeight = 12;

// The controls of every field's row, placed in its row by FieldControl.
constexpr ControlRow<Kind> FieldControls[] = {
    {0, "DoImport_ImpUseCol[I]", Kind::UseCol, "", 10, 0, 120, 20, -1, ControlFontHeight},
    {30, "DoImport_ImpColOrder[X]", Kind::ColOrder, "", 133, 0, 34, 20, 0, ControlFontHeight},
};
constexpr ControlRow<Kind> Buttons[] = {
    {91, "DoImport_Ok", Kind::Button, "Import", 154, 409, 68, 28, 71, ControlFontHeight},
    {92, "DoImport_Cancel", Kind::Button, "Cancel", 237, 409, 68, 28, 72, ControlFontHeight},
    {93, "DoImport_Help", Kind::Button, "Help", 322, 409, 68, 28, 73, ControlFontHeight},
};

constexpr PaintedText Headings[] = {
    {"Import Order", 120, 5, 180, 45},
    {"Import Order", 400, 5, 460, 45},
    {"Video Element", 10, 5, 80, 45},
    {"Video Element", 290, 5, 360, 45},
};

constexpr ColumnChoiceLayout Layout{
    WindowName,
    "Ascii Delimited Import",
    FieldControls,
    Buttons,
    Headings,
    "Import",
    "No items have been selected for Import.  At least one item must be selected.  Please "
    "correct.",
    "No Import Items",
};

class DoImport : public ColumnChoiceWindow {
public:
    explicit DoImport(MainWindow& main) : ColumnChoiceWindow(main, Layout, Config().importFields) {}

protected:
    void Run() override;
};

void DoImport::Run() {
    const std::optional<QString> file = ChooseImportFile(this);
    if (!file) {
        return;
    }
    StoreColumns(SettingsPart::ImportColumns);
    const std::filesystem::path path = ToStdString(*file);
    // The main window enables the commands that need a video when it hears of the new ones.
    const ImportOutcome outcome = RunImport(Config().importFields, path,
                                            [this](std::int64_t record) { ShowProgress(record); });
    EndProgress();
    Warn(this, ToQString(ImportMessage(outcome, path)), ImportCaption);
    // The grid binds again and shows its first page; a search result on tables opened afresh.
    if (VideoData().searchMode) {
        ReopenVideoTable();
    } else {
        RebindVideoTables();
    }
    CaCloseWindow(this);
}

} // namespace

void InstallDoImport(MainWindow& main) {
    main.SetCommandHandler(CmdImport, [&main] { OpenOnce<DoImport>(WindowName, main); });
}
