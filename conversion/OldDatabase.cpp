#include "conversion/OldDatabase.h"

#include "core/FieldCatalogue.h"
#include "core/Miscellaneous.h"
#include "core/ProgramDir.h"
#include "core/RecordString.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"

#include <optional>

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
        if (table_ == 0) {
            return ConversionOutcome{ConversionOutcome::Unreadable, 0,
                                     ProgramFile(OldTableFileName).string(), RbLastError()};
        }
        return std::nullopt;
    }

    bool First() const { return RbFirst(db_, table_); }
    bool Next() const { return RbNext(db_, table_); }
    std::string Get(std::string_view field) const { return RbGetText(db_, table_, field); }

    // The current old video as the new record's assignment string.
    std::string Record() const {
        RecordString record;
        for (int field : ConversionFieldOrder) {
            switch (field) {
            case VideoField::MediaNum:
                record.AddText(field, Get(OldMediaNum));
                break;
            case VideoField::Miscellaneous:
                record.AddText(field, JoinOldFeatures(Get(OldFeatures[0]), Get(OldFeatures[1]),
                                                      Get(OldFeatures[2])));
                break;
            case VideoField::KeyWords:
            case VideoField::LaserFormat:
            case VideoField::ListPrice:
            case VideoField::OscarNom:
            case VideoField::OscarAward:
                record.AddEmpty(field);
                break;
            default:
                record.AddText(field, Get(FieldNames[field]));
                break;
            }
        }
        return record.Text();
    }

private:
    RbDb db_ = 0;
    RbTable table_ = 0;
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
        const BatchResult batch = InsertVideoBatch([&](std::string& record, std::string& error) {
            if (!more) {
                error = moveError;
                return false;
            }
            ++number;
            if (progress.converting) {
                progress.converting(number);
            }
            record = old.Record();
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
