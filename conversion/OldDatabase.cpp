#include "conversion/OldDatabase.h"

#include "core/FieldCatalogue.h"
#include "core/Miscellaneous.h"
#include "core/ProgramDir.h"
#include "core/RecordString.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"

#include <array>
#include <optional>
#include <string>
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
            return ConversionOutcome{ConversionOutcome::Unreadable, 0, schema, RbLastError()};
        }
        table_ = RbOpenTable(db_, OldTableName);
        const std::string table = ProgramFile(OldTableFileName).string();
        if (table_ == 0) {
            return ConversionOutcome{ConversionOutcome::Unreadable, 0, table, RbLastError()};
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
                return ConversionOutcome{ConversionOutcome::Unreadable, 0, table, RbLastError()};
            }
        }
        features_ = positions_.size();
        for (const char* feature : OldFeatures) {
            if (!AddPosition(feature)) {
                return ConversionOutcome{ConversionOutcome::Unreadable, 0, table, RbLastError()};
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

} // namespace

ConversionOutcome ConvertOldDatabase(const ConversionProgress& progress) {
    ConversionOutcome outcome;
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
            if (!more) {
                error = moveError;
                return false;
            }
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
        });
        outcome.count = batch.count;
        if (!batch.saved) {
            outcome.kind = ConversionOutcome::Failed;
            outcome.error = batch.error;
            return outcome;
        }
    }
    outcome.kind = ConversionOutcome::Converted;
    for (const char* name : OldDatabaseFiles) {
        DeleteFileQuietly(ProgramFile(name));
    }
    return outcome;
}
