#include "conversion/OldDatabase.h"

#include "core/FieldCatalogue.h"
#include "core/Miscellaneous.h"
#include "core/ProgramDir.h"
#include "core/RecordString.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* OldDbName = "TMPVIDEO";
constexpr const char* OldCatalogName = "REELDEX";
constexpr const char* OldTableName = "RDEX";
constexpr const char* OldMediaNum = "TapeNum";
constexpr const char* OldFeatures[] = {"NoiseRed", "CloseCapt", "SurroundSound"};

// The old database open on its table; closed again at the end.
class OldDatabase {
public:
    ~OldDatabase() {
        if (db_ != 0) {
            (void)RbCloseTable(db_, table_); // it was only read
            (void)RbCloseDatabase(db_);
        }
    }

    // Nothing when it opened; else the file that could not be read.
    std::optional<ConversionOutcome> Open() {
        db_ = RbOpenDatabase(OldDbName, 0);
        const std::string schema = ProgramFile(OldSchemaFileName).string();
        if (db_ == 0 || !RbAttachCatalog(db_, OldCatalogName, schema) ||
            !RbOpenCatalog(db_, OldCatalogName)) {
            return ConversionOutcome{ConversionOutcome::Unreadable, 0, schema, RbLastError(), {}};
        }
        table_ = RbOpenTable(db_, OldTableName);
        const std::string table = ProgramFile(OldTableFileName).string();
        if (table_ == 0) {
            return ConversionOutcome{ConversionOutcome::Unreadable, 0, table, RbLastError(), {}};
        }
        // The old fields' places in the old table, looked up once: the field of the same name,
        // TapeNum for MediaNum, the three features for Miscellaneous, none for the new fields.
        for (int field = 1; field <= FieldCount; ++field) {
            std::string_view name = FieldNames[field];
            if (field == VideoField::MediaNum) {
                name = OldMediaNum;
            } else if (field == VideoField::Miscellaneous || !IsOldField(field)) {
                continue;
            }
            read_[Slot(field)] = static_cast<int>(positions_.size());
            if (!AddPosition(name)) {
                return ConversionOutcome{
                    ConversionOutcome::Unreadable, 0, table, RbLastError(), {}};
            }
        }
        features_ = positions_.size();
        for (const char* feature : OldFeatures) {
            if (!AddPosition(feature)) {
                return ConversionOutcome{
                    ConversionOutcome::Unreadable, 0, table, RbLastError(), {}};
            }
        }
        texts_.resize(positions_.size());
        return std::nullopt;
    }

    bool First() const { return RbFirst(db_, table_); }
    bool Next() const { return RbNext(db_, table_); }

    // The current old video as the new record's fields.
    void Fields(VideoFields& fields) {
        (void)RbGetTextsAt(db_, table_, positions_, texts_); // every field is the table's
        for (int field = 1; field <= FieldCount; ++field) {
            std::string& value = fields[Slot(field)];
            if (field == VideoField::Miscellaneous) {
                value = StoredText(JoinOldFeatures(texts_[features_], texts_[features_ + 1],
                                                   texts_[features_ + 2]));
            } else if (field == VideoField::ListPrice) {
                value.assign(1, '0'); // the amount 0
            } else if (IsOldField(field)) {
                value = StoredText(texts_[static_cast<std::size_t>(read_[Slot(field)])]);
            } else {
                value.clear();
            }
        }
    }

private:
    static std::size_t Slot(int field) { return static_cast<std::size_t>(field - 1); }
    // The new fields the old record did not have: empty (ListPrice 0) in every converted video.
    static bool IsOldField(int field) {
        return field != VideoField::KeyWords && field != VideoField::LaserFormat &&
               field != VideoField::ListPrice && field != VideoField::OscarNom &&
               field != VideoField::OscarAward;
    }
    // Adds the old field to those each video's read takes; false when the old table lacks it.
    bool AddPosition(std::string_view name) {
        const int position = RbFieldPosition(db_, table_, name);
        positions_.push_back(position);
        return position >= 0;
    }

    RbDb db_ = 0;
    RbTable table_ = 0;
    std::vector<int> positions_;         // of the old fields read, in the old table
    std::vector<std::string> texts_;     // the old fields of the current video, so read
    std::array<int, FieldCount> read_{}; // by new field: its old field's place among them
    std::size_t features_ = 0;           // where the three features begin among them
};

// The note in RDEX2's file that a conversion was committed and what becomes of the old files:
// DeleteOldFiles, or KeepOldFilesIn followed by the folder's name.
constexpr const char* ConversionNote = "old database converted";
constexpr const char* DeleteOldFiles = "delete";
constexpr std::string_view KeepOldFilesIn = "keep in ";

// The folder a note names: KeptOldDatabaseFolder, with a number or not; any other name (the note
// of a file that someone else wrote) is taken as the plain one, so no path leads elsewhere.
std::string KeptFolderOf(std::string_view note) {
    std::string_view name = note.substr(KeepOldFilesIn.size());
    const std::string_view base = KeptOldDatabaseFolder;
    const bool ours = name.starts_with(base) &&
                      name.find_first_not_of("0123456789", base.size()) == std::string_view::npos;
    return std::string(ours ? name : base);
}

// A new folder of the program directory to keep a damaged old database's files in, by the name
// KeptOldDatabaseFolder, else with the first number that makes it new; nothing (errno says why)
// when none could be made.
std::optional<std::string> NewKeptFolder() {
    constexpr int MostNumbers = 999;
    for (int n = 1; n <= MostNumbers; ++n) {
        std::string name = KeptOldDatabaseFolder + (n == 1 ? std::string() : std::to_string(n));
        if (::mkdir((ProgramDir() / name).c_str(), 0777) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

// Deletes the old files left in the program directory, or moves them into the folder the note
// names; the note goes once none of them is left there, so that a file that could not be removed
// is tried again at the next start and its videos are never converted twice.
void PutAwayOldFiles(const std::string& note) {
    std::error_code ec;
    std::filesystem::path folder;
    if (note.starts_with(KeepOldFilesIn)) {
        folder = ProgramDir() / KeptFolderOf(note);
        std::filesystem::create_directory(folder, ec);
        // Only into a folder of its own, never through a link put in its place.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) {
            return;
        }
    }
    bool left = false;
    for (const char* name : OldDatabaseFiles) {
        const std::filesystem::path file = ProgramFile(name);
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            continue;
        }
        if (folder.empty()) {
            DeleteFileQuietly(file);
        } else {
            std::filesystem::rename(file, folder / file.filename(), ec);
        }
        left = left || std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    }
    if (!left) {
        (void)SetVideoTableNote(ConversionNote, ""); // a note left is only finished again
    }
}

// An old table file of no bytes at all: no database, only its name.
bool OldTableFileIsEmpty() {
    std::error_code ec;
    const std::filesystem::path file = ProgramFile(OldTableFileName);
    return std::filesystem::is_regular_file(file, ec) &&
           std::filesystem::file_size(file, ec) == 0 && !ec;
}

} // namespace

ConversionOutcome ConvertOldDatabase(const ConversionProgress& progress) {
    ConversionOutcome outcome;
    const std::string oldTable = ProgramFile(OldTableFileName).string();
    if (OldTableFileIsEmpty()) {
        outcome.kind = ConversionOutcome::EmptyRemoved;
        outcome.file = oldTable;
        (void)SetVideoTableNote(ConversionNote, DeleteOldFiles); // so that a kill finishes it too
        PutAwayOldFiles(DeleteOldFiles);
        return outcome;
    }
    std::string note = DeleteOldFiles;
    std::string keptFolder;
    bool damaged = false;
    {
        OldDatabase old;
        if (std::optional<ConversionOutcome> unreadable = old.Open()) {
            return *unreadable;
        }
        bool more = old.First();
        // A move that finds no video leaves an error only when it failed.
        std::string moveError = more ? "" : RbLastError();
        if (more && progress.started) {
            progress.started();
        }
        int number = 0;
        const BatchResult batch = InsertVideoBatch([&](VideoFields& fields, std::string& error) {
            if (more) {
                ++number;
                if (progress.converting) {
                    progress.converting(number);
                }
                old.Fields(fields);
                more = old.Next();
                if (!more) {
                    moveError = RbLastError();
                }
                return true;
            }
            if (!moveError.empty()) {
                // The table could not be read to its end: its file is damaged.
                damaged = true;
                if (number == 0 || !progress.convertReadable ||
                    !progress.convertReadable({oldTable, number, moveError})) {
                    error = moveError;
                    return false;
                }
                const std::optional<std::string> folder = NewKeptFolder();
                if (!folder) {
                    error = "no folder could be made in " + ProgramDir().string() +
                            " to keep the old database in: " + std::strerror(errno);
                    return false;
                }
                keptFolder = *folder;
                note = std::string(KeepOldFilesIn) + keptFolder;
            }
            // Recorded with the videos, in the same transaction.
            if (!SetVideoTableNote(ConversionNote, note)) {
                error = RbLastError();
                return false;
            }
            if (progress.finishing) {
                progress.finishing(number);
            }
            return false;
        });
        outcome.count = batch.count;
        if (!batch.saved) {
            if (!keptFolder.empty()) {
                ::rmdir((ProgramDir() / keptFolder).c_str()); // made for this conversion, empty
            }
            outcome.kind = damaged && keptFolder.empty() ? ConversionOutcome::Damaged
                                                         : ConversionOutcome::Failed;
            outcome.file = oldTable;
            outcome.error = batch.error;
            return outcome;
        }
    }
    PutAwayOldFiles(note);
    outcome.kind =
        keptFolder.empty() ? ConversionOutcome::Converted : ConversionOutcome::ConvertedReadable;
    if (!keptFolder.empty()) {
        outcome.file = oldTable;
        outcome.folder = (ProgramDir() / keptFolder).string();
    }
    return outcome;
}

bool FinishOldDatabaseConversion() {
    const std::string note = VideoTableNote(ConversionNote);
    if (note.empty()) {
        return false;
    }
    PutAwayOldFiles(note);
    return true;
}
