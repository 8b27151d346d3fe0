/*
 * Reads videos from a text file into the catalogue, using a window whose boxes and buttons come
 * from the shared base class. After the base has checked the entries, Run takes over: choose a
 * file, ask again if its first videos are already stored, store the columns, import with a
 * progress display and report. The outcome also carries the values met for the form's lists, and
 * OfferListValues proposes adding those that are lacking. The small text functions at the top
 * build the counted phrases for these questions. Finally the video tables are bound or opened
 * again and the window closes.
 */
#include "transfer/ui/DoImport.h"

#include "app/MainWindow.h"
#include "core/Configuration.h"
#include "core/ui/CommonDialogs.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "editing/PickLists.h"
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

// The base class holds its layout by reference and the spans only view the arrays above, so these
// tables must outlive every import window.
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

// Before an import whose first videos are all in the catalogue already.
constexpr const char* KnownVideosText =
    "These videos seem to be in the catalogue already: %1 of \"%2\" %3 the Title and Media "
    "Number of %4 in it.  Import them again?";
constexpr const char* KnownVideosCaption = "Import";

// After an import that stored values the lists of the video form lack.
constexpr const char* ListGapsText = "The imported videos hold values that the video form's lists "
                                     "lack: %1.  Add them to the pick lists, so that the video "
                                     "form and the search window offer them?";
constexpr const char* FixedGapsText =
    "  The form's fixed lists lack %1; those stay on their videos as imported.";
constexpr const char* TooLongText = "  Values longer than a list entry can be are left out: %1.";
constexpr const char* ListGapsCaption = "List Maintenance";
constexpr const char* LimitText = "Only %1 of the %2 new %3 could be added: the list holds at "
                                  "most %4 entries.";
constexpr const char* LimitCaption = "Limit Reached";
constexpr const char* DiskErrorCaption = "Disk Error";

// What a list's values are called, one and many.
struct ListName {
    int field;
    const char* one;
    const char* many;
};
// Each field whose gaps can be reported needs a row here, as ValuesName finds its words by
// searching this table.
constexpr ListName ListNames[] = {
    {VideoField::Category, "Category", "Categories"},
    {VideoField::Rating, "Rating", "Ratings"},
    {VideoField::PersonalRate, "Personal Rating", "Personal Ratings"},
    {VideoField::RecSpeed, "Record Speed", "Record Speeds"},
    {VideoField::LaserFormat, "Laser Format", "Laser Formats"},
};

QString Number(std::size_t n) {
    // The number is put into the middle of sentences, so blanks around it are trimmed off.
    return ToQString(TrimBlanks(FormatThousands(static_cast<double>(n), 1, 0)));
}

// "Categories" for n of them, "Rating" for one.
QString ValuesName(std::size_t n, int field) {
    for (const ListName& name : ListNames) {
        if (name.field == field) {
            // Zero takes the plural, like any number but one.
            return n == 1 ? name.one : name.many;
        }
    }
    // A field without a row gives empty text, and Counted would then return the number with a
    // trailing blank and no noun.
    return {};
}

// "3 Categories", "1 Rating".
QString Counted(std::size_t n, int field) {
    return Number(n) + " " + ValuesName(n, field);
}

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& parts) {
    // An empty list must stop here, since back() below needs at least one element; it gives empty
    // text, and a single part is returned as it is.
    if (parts.size() <= 1) {
        return parts.join(QString());
    }
    // For a, b and c, the first two are joined to "a, b", then " and c" follows.
    return parts.mid(0, parts.size() - 1).join(", ") + " and " + parts.back();
}

class DoImport : public ColumnChoiceWindow {
public:
    explicit DoImport(MainWindow& main) : ColumnChoiceWindow(main, Layout, Config().importFields) {}

protected:
    void Run() override;

private:
    // Asks before an import whose first videos are all stored already; true to import.
    bool ImportAgain(const std::filesystem::path& file);
    // Offers to add to the pick lists the values the import stored that they lack.
    void OfferListValues(const ImportOutcome& outcome);
};

bool DoImport::ImportAgain(const std::filesystem::path& file) {
    // The preview takes the columns from the boxes, not from the configuration, because Run stores
    // them only after this question. Answering no therefore leaves the configuration unchanged.
    const ImportPreview preview = PreviewImport(ChosenColumns(Config().importFields), file);
    // One new video among those previewed is enough to go on without asking: 4 stored of 5 imports
    // at once, 5 of 5 asks. With no video previewed there is nothing to compare.
    if (preview.videos == 0 || preview.stored < preview.videos) {
        return true;
    }
    const bool one = preview.videos == 1;
    // All four texts go into one arg call, which replaces the markers in a single pass; with
    // chained calls, a file name containing something like %3 would be altered.
    const QString text =
        QString(KnownVideosText)
            .arg(one ? QString("the first video")
                     : "the first " + Number(preview.videos) + " videos",
                 ToQString(file.string()), one ? "has" : "have", one ? "a video" : "videos");
    return AskYesNo(this, text, KnownVideosCaption);
}

void DoImport::OfferListValues(const ImportOutcome& outcome) {
    const std::vector<ListGap> gaps = FindListGaps(outcome.listValues);
    QStringList addable;
    QStringList fixed;
    QStringList tooLong;
    for (const ListGap& gap : gaps) {
        // Fixed lists can't be extended, so their gaps are only mentioned. The continue also
        // leaves out their count of overlong values.
        if (gap.fixed) {
            fixed << Counted(gap.missing.size(), gap.field);
            continue;
        }
        if (!gap.missing.empty()) {
            addable << Counted(gap.missing.size(), gap.field);
        }
        // Tested apart from the missing values, as one list can have both: 3 values to add and 1
        // that is too long.
        if (gap.tooLong > 0) {
            tooLong << Counted(static_cast<std::size_t>(gap.tooLong), gap.field);
        }
    }
    // The question is asked only if something can be added; gaps in fixed lists or overlong values
    // alone bring up no message.
    if (addable.isEmpty()) {
        return;
    }
    QString text = QString(ListGapsText).arg(Listed(addable));
    if (!fixed.isEmpty()) {
        text += QString(FixedGapsText).arg(Listed(fixed));
    }
    if (!tooLong.isEmpty()) {
        text += QString(TooLongText).arg(Listed(tooLong));
    }
    if (!AskYesNo(this, text, ListGapsCaption)) {
        return;
    }
    for (const ListGap& gap : gaps) {
        // Skips the same gaps that were kept out of addable above, so only lists named in the
        // question are changed. Keep both conditions in step.
        if (gap.fixed || gap.missing.empty()) {
            continue;
        }
        // The values are std::string, while CaListBoxLess compares Qt text, hence the conversion
        // on each comparison.
        const ListAddition addition =
            AddToPickList(gap, [](const std::string& a, const std::string& b) {
                return CaListBoxLess(ToQString(a), ToQString(b));
            });
        // The dereference relies on every field with a gap that is not fixed having a pick list.
        const PickList& list = PickLists(*PickListOfField(gap.field));
        // A failed write is reported instead of the limit, and the loop goes on, so the remaining
        // lists still get their values.
        if (!addition.written) {
            Warn(this, list.saveError, DiskErrorCaption);
        } else if (addition.leftOut > 0) {
            // With 5 new categories and room for 3, the message begins "Only 3 of the 5 new
            // Categories"; the noun follows the 5, not the 3.
            Warn(this,
                 QString(LimitText).arg(Number(static_cast<std::size_t>(addition.added)),
                                        Number(gap.missing.size()),
                                        ValuesName(gap.missing.size(), gap.field),
                                        Number(static_cast<std::size_t>(list.maximum))),
                 LimitCaption);
        }
    }
}

void DoImport::Run() {
    const std::optional<QString> file = ChooseImportFile(this);
    if (!file) {
        return;
    }
    const std::filesystem::path path = ToStdString(*file);
    if (!ImportAgain(path)) {
        return;
    }
    // Comes after both ways out, so a cancelled import keeps the old columns, and before
    // RunImport, which reads them from Config().
    StoreColumns(SettingsPart::ImportColumns);
    // The main window enables the commands that need a video when it hears of the new ones.
    const ImportOutcome outcome = RunImport(Config().importFields, path,
                                            [this](std::int64_t record) { ShowProgress(record); });
    // The panel covers the controls under a wait cursor, so it is removed before the messages and
    // questions that follow.
    EndProgress();
    Warn(this, ToQString(ImportMessage(outcome, path)), ImportCaption);
    // Asked while this window is still open, since it is the parent of the dialogs.
    OfferListValues(outcome);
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
    // The handler keeps a reference to main, so main must outlive it.
    main.SetCommandHandler(CmdImport, [&main] { OpenOnce<DoImport>(WindowName, main); });
}
