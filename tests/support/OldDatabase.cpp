/*
 * Builds a database by copying the schema file into the directory, attaching it as a catalog and
 * inserting the generated records in one batch. A failed step skips the later ones, except that a
 * database once opened still reaches the close.
 */
#include "tests/support/OldDatabase.h"

#include "relbase/Relbase.h"

namespace fs = std::filesystem;

bool WriteOldDatabase(const fs::path& dir, int count,
                      const std::function<std::string(int)>& record) {
    std::error_code ec;
    fs::copy_file(RV_OLD_SCHEMA_FILE, dir / "REELDEX.SC", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return false;
    }
    const RbDb db = RbOpenDatabase("OLDWRITE", 0);
    if (db == 0) {
        return false;
    }
    const RbTable table = RbAttachCatalog(db, "REELDEX", (dir / "REELDEX.SC").string()) &&
                                  RbOpenCatalog(db, "REELDEX")
                              ? RbOpenTable(db, "RDEX")
                              : 0;
    bool written = table != 0 && RbBeginBatch(db);
    for (int i = 0; written && i < count; ++i) {
        written = RbInsertRecord(db, table, record(i));
    }
    // After a failed insert the batch is not ended here. The close below still runs, because it
    // stands to the left of the &&.
    written = written && RbEndBatch(db);
    // What failed first is the error to report.
    return RbCloseDatabase(db) && written;
}
