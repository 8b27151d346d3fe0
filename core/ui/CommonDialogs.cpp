/*
 * Turns each choice into a filled request for the dialog service and returns the service's
 * optional answer unchanged. The file choosers share one builder and differ in title, filters,
 * suffix and whether they open or save. The colour chooser also touches shared state: it copies
 * the configuration's custom colours into its request before the dialog and back out afterwards.
 */
#include "core/ui/CommonDialogs.h"

#include "core/Configuration.h"
#include "core/ui/WindowKit.h"
#include "ctlaid/DialogService.h"

namespace {

// The documented filter first; comma-separated files are offered as well, and every file (a
// name without a dot too).
const QStringList TextFileFilters = {"Text Files (*.txt)", "Comma-separated Files (*.csv)",
                                     "All Files (*)"};
constexpr const char* TextSuffix = "txt";
const QStringList PdfFileFilters = {"PDF Files (*.pdf)", "All Files (*.*)"};
constexpr const char* PdfSuffix = "pdf";
const QStringList BackupFileFilters = {"Reelvault Backups (*.rvb)", "All Files (*.*)"};
constexpr const char* BackupSuffix = "rvb";
constexpr const char* ImportTitle = "Import List";

// Callers pair the suffix with their first filter, such as "rvb" with "*.rvb", so a change to one
// needs the same change to the other.
FileDialogRequest FileRequest(QWidget* owner, const QString& title, const QStringList& filters,
                              const QString& suffix, bool save) {
    FileDialogRequest request;
    request.owner = owner;
    request.title = title;
    request.filters = filters;
    request.defaultSuffix = suffix;
    request.save = save;
    return request;
}

} // namespace

std::optional<QString> ChooseImportFile(QWidget* owner) {
    return Dialogs().ChooseFile(
        FileRequest(owner, ImportTitle, TextFileFilters, TextSuffix, false));
}

std::optional<QString> ChooseOutputFile(QWidget* owner, const QString& title) {
    return Dialogs().ChooseFile(FileRequest(owner, title, TextFileFilters, TextSuffix, true));
}

std::optional<QString> ChoosePdfFile(QWidget* owner, const QString& title) {
    return Dialogs().ChooseFile(FileRequest(owner, title, PdfFileFilters, PdfSuffix, true));
}

std::optional<QString> ChooseBackupFile(QWidget* owner, const QString& title, bool save) {
    return Dialogs().ChooseFile(FileRequest(owner, title, BackupFileFilters, BackupSuffix, save));
}

std::optional<QFont> ChooseFontDialog(QWidget* owner, const QFont& font, int pointSize) {
    FontDialogRequest request;
    request.owner = owner;
    request.initial = font;
    request.pointSize = pointSize;
    request.scalableOnly = true;
    return Dialogs().ChooseFont(request);
}

std::optional<QColor> ChooseColourDialog(QWidget* owner, const QColor& colour) {
    ColourDialogRequest request;
    request.owner = owner;
    request.initial = colour;
    // Held by reference, so that the loop after the dialog writes into the configuration itself
    // and not into a copy.
    auto& custom = Config().customColours;
    // Both sizes bound the loop, so tables of unequal length share their common part: 16 slots
    // against 10 would copy slots 0 to 9.
    for (std::size_t i = 0; i < request.customColours.size() && i < custom.size(); ++i) {
        request.customColours[i] = ToQColor(custom[i]);
    }
    const std::optional<QColor> chosen = Dialogs().ChooseColour(request);
    // Runs whether or not a colour was chosen, because the custom table is edited separately from
    // the choice; each slot takes what the request holds once the dialog returns.
    for (std::size_t i = 0; i < request.customColours.size() && i < custom.size(); ++i) {
        custom[i] = ToColour(request.customColours[i]);
    }
    return chosen;
}
