/*
 * Runs the two backup commands of the main window: each asks for a file, does the work under the
 * wait cursor and reports the outcome in a box. Restore goes in two stages, with the archive
 * checked and unpacked before the user is asked, and the collection replaced only after a Yes.
 */
#include "backup/ui/BackupCommands.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "backup/CollectionBackup.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/WindowKit.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"

#include <filesystem>

namespace {

// --- Texts -----------------------------------------------------------------------------------

constexpr const char* BackUpTitle = "Back Up Collection";
constexpr const char* BackedUpText = "The collection was backed up to the file %1.";
constexpr const char* BackUpFailedText =
    "The collection could not be backed up to the file %1: %2.";

constexpr const char* RestoreTitle = "Restore Collection";
constexpr const char* RefusedText = "The file %1 cannot be restored: %2.";
constexpr const char* RestoreQuestion =
    "Restoring puts the collection backed up in %1 (its videos, settings, reports and lists) in "
    "place of the collection as it is now, which is first kept as a backup of its own in %2.  "
    "Restore the collection?";
constexpr const char* RestoredText = "The collection was restored from %1.  The collection as it "
                                     "was is in %2: restore that file to undo this.";
constexpr const char* NotSetAsideText =
    "Nothing was restored: the collection as it is could not be kept in %1: %2.";
constexpr const char* NotReplacedText = "The collection could not be restored from %1: %2.";

QString Path(const std::filesystem::path& path) {
    return ToQString(path.string());
}

void BackUp(MainWindow& main) {
    const std::optional<QString> file = ChooseBackupFile(&main, BackUpTitle, true);
    if (!file) {
        return;
    }
    // The wait ends before any box is shown, here and in Restore.
    CaBeginWait();
    const BackupOutcome outcome = WriteBackup(ToStdString(*file));
    CaEndWait();
    if (!outcome.error.empty()) {
        // Both values go into one arg call, so a "%1" or "%2" inside a path is not taken for a
        // place to fill, as it could be with chained calls.
        Warn(&main, QString(BackUpFailedText).arg(*file, ToQString(outcome.error)), BackUpTitle);
    } else {
        Tell(&main, QString(BackedUpText).arg(*file), BackUpTitle);
    }
}

void Restore(MainWindow& main) {
    const std::optional<QString> file = ChooseBackupFile(&main, RestoreTitle, false);
    if (!file) {
        return;
    }
    CaBeginWait();
    // Lives until the function returns, so a refused archive or a No has its unpacked files
    // removed by the destructor.
    CollectionRestore restore(ToStdString(*file));
    CaEndWait();
    if (!restore.Error().empty()) {
        Warn(&main, QString(RefusedText).arg(*file, ToQString(restore.Error())), RestoreTitle);
        return;
    }
    // Chosen once, so the file named in the question is the one that Restore writes and the last
    // message names.
    const std::filesystem::path setAside = SetAsidePath();
    if (!AskYesNo(&main, QString(RestoreQuestion).arg(*file, Path(setAside)), RestoreTitle)) {
        return;
    }
    CaBeginWait();
    const RestoreOutcome outcome = restore.Restore(setAside);
    CaEndWait();
    const QString error = ToQString(outcome.error);
    switch (outcome.kind) {
    case RestoreOutcome::Restored:
        Tell(&main, QString(RestoredText).arg(*file, Path(setAside)), RestoreTitle);
        break;
    case RestoreOutcome::NotSetAside:
        Warn(&main, QString(NotSetAsideText).arg(Path(setAside), error), RestoreTitle);
        break;
    case RestoreOutcome::NotReplaced:
        Warn(&main, QString(NotReplacedText).arg(*file, error), RestoreTitle);
        break;
    case RestoreOutcome::NotReopened:
        // The files are already replaced but the database did not open again, so this goes to the
        // handling of a failed open and not to a warning about the archive.
        DatabaseOpenFailed();
        break;
    }
}

} // namespace

void InstallBackupCommands(MainWindow& main) {
    main.SetCommandHandler(CmdBackUp, [&main] { BackUp(main); });
    main.SetCommandHandler(CmdRestore, [&main] { Restore(main); });
}
