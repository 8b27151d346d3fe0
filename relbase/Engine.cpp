// The engine's operations. Each that takes a handle starts with one lookup of its handles, which
// clears the last error; the work is done by the parts of the engine:
//   SqliteCalls  the connection, statements and write scopes
//   Tables       catalogues, catalogue tables, indexes and the work file
//   KeyCounter   the key counter files
//   Derived      derived tables
//   Cursors      orders, moves and reads of the current row
//   Writes       inserts, updates, deletes, packing and batches

#include "relbase/Relbase.h"

#include "relbase/Cursors.h"
#include "relbase/Derived.h"
#include "relbase/EngineTypes.h"
#include "relbase/KeyCounter.h"
#include "relbase/SqliteCalls.h"
#include "relbase/Tables.h"
#include "relbase/TextFold.h"
#include "relbase/Writes.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace relbase;

namespace {

// The handles found by the last lookup: the reads of a row's fields call with the same ones time
// and again. Forgotten whenever a handle is released (the maps' other entries stay where they
// are when one is added).
struct LastLookup {
    RbDb db = 0;
    Database* database = nullptr;
    RbTable table = 0;
    TableHandle* handle = nullptr;
};
LastLookup last;

void ForgetLookups() {
    last = {};
}

// Every operation runs under the engine's lock, so that RbCloseForExit, called from another
// thread, closes the databases between two operations and never in one. The lock is not
// recursive: an operation never calls another. It is one atomic flag: a field's read is an
// operation, so the lock is taken as often as fields are read, and it is free but for the end of
// a program whose thread does not answer.
class EngineLock {
public:
    void lock() {
        while (taken_.test_and_set(std::memory_order_acquire)) {
            taken_.wait(true, std::memory_order_relaxed);
        }
    }
    void unlock() {
        taken_.clear(std::memory_order_release);
        taken_.notify_one();
    }
    // Takes the lock, waiting for it at most until deadline; false when it could not.
    bool try_lock_until(std::chrono::steady_clock::time_point deadline) {
        while (taken_.test_and_set(std::memory_order_acquire)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::atomic_flag taken_;
};
EngineLock engineLock;

struct EngineCall {
    std::lock_guard<EngineLock> held{engineLock};
};

// What an operation does: only reads rows (moves and reads of fields), or anything else (which
// may write). Before the latter, every run's query kept going on the database stops, so that
// no read is under way when a write begins: its transaction then commits when the call returns.
enum class Use { Reads, Changes };

// The database of a handle, after clearing the last error; nullptr with the error set when
// there is none.
Database* Lookup(RbDb db, Use use = Use::Changes) {
    lastError.clear();
    Database* database = nullptr;
    if (db != 0 && db == last.db) {
        database = last.database;
    } else {
        auto it = databases.find(db);
        if (it == databases.end()) {
            Fail("no such database handle " + std::to_string(db));
            return nullptr;
        }
        last = {db, it->second.get(), 0, nullptr};
        database = last.database;
    }
    if (use == Use::Changes) {
        EndRunQueries(*database);
    }
    return database;
}

// A table handle of the database, whether its table is still there or not.
TableHandle* FindHandle(Database& db, RbTable table) {
    if (table != 0 && table == last.table && &db == last.database) {
        return last.handle;
    }
    auto it = db.handles.find(table);
    if (it == db.handles.end()) {
        Fail("no such table handle " + std::to_string(table));
        return nullptr;
    }
    if (&db == last.database) {
        last.table = table;
        last.handle = &it->second;
    }
    return &it->second;
}

struct Target {
    Database* db = nullptr;
    TableHandle* handle = nullptr;

    explicit operator bool() const { return handle != nullptr; }
};

// The database and the table handle, after clearing the last error; empty with the error set
// when either is missing or the handle's table was dropped or replaced.
Target Lookup(RbDb db, RbTable table, Use use = Use::Changes) {
    Database* database = Lookup(db, use);
    TableHandle* handle = database != nullptr ? FindHandle(*database, table) : nullptr;
    if (handle == nullptr) {
        return {};
    }
    if (!handle->obj->valid) {
        Fail("table " + handle->obj->def->name + " was dropped or replaced");
        return {};
    }
    return {database, handle};
}

} // namespace

RbDb RbOpenDatabase(std::string_view name, int) {
    const EngineCall call;
    lastError.clear();
    if (!IsIdentifier(name)) {
        Fail("bad database name \"" + std::string(name) + "\"");
        return 0;
    }
    auto db = OpenConnection(name);
    return db ? AddDatabase(std::move(db)) : 0;
}

bool RbAttachCatalog(RbDb dbHandle, std::string_view catalog, std::string_view schemaPath) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && AttachCatalog(*db, catalog, schemaPath);
}

bool RbOpenCatalog(RbDb dbHandle, std::string_view catalog) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && OpenCatalog(*db, catalog);
}

RbTable RbOpenTable(RbDb dbHandle, std::string_view name) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    auto obj = db != nullptr ? FindTable(*db, name) : nullptr;
    return obj ? AddHandle(*db, std::move(obj)) : 0;
}

bool RbSetOrder(RbDb db, RbTable table, std::string_view order) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && SetOrder(*t.db, *t.handle, order);
}

bool RbFirst(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && MoveEnd(*t.db, *t.handle, false);
}

bool RbLast(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && MoveEnd(*t.db, *t.handle, true);
}

bool RbNext(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && MoveStep(*t.db, *t.handle, true);
}

bool RbPrev(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && MoveStep(*t.db, *t.handle, false);
}

bool RbLocate(RbDb db, RbTable table, std::string_view condition) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && Locate(*t.db, *t.handle, condition);
}

bool RbSeekPrefix(RbDb db, RbTable table, std::string_view prefix) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && SeekPrefix(*t.db, *t.handle, prefix);
}

std::string RbGetText(RbDb db, RbTable table, std::string_view field) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t ? GetText(*t.db, *t.handle, FieldColumn(*t.handle, field)) : std::string();
}

double RbGetNumber(RbDb db, RbTable table, std::string_view field) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t ? GetNumber(*t.db, *t.handle, FieldColumn(*t.handle, field)) : 0;
}

int RbFieldPosition(RbDb db, RbTable table, std::string_view field) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t ? FieldColumn(*t.handle, field) : -1;
}

namespace {

// The handles, when the table has a field at position; empty with the error set otherwise.
Target LookupPosition(RbDb db, RbTable table, int position) {
    const Target t = Lookup(db, table, Use::Reads);
    if (t && (position < 0 || position >= static_cast<int>(t.handle->obj->def->columns.size()))) {
        Fail("no field at position " + std::to_string(position));
        return {};
    }
    return t;
}

} // namespace

std::string RbGetTextAt(RbDb db, RbTable table, int position) {
    const EngineCall call;
    const Target t = LookupPosition(db, table, position);
    return t ? GetText(*t.db, *t.handle, position) : std::string();
}

bool RbGetTextsAt(RbDb db, RbTable table, std::span<const int> positions,
                  std::span<std::string> texts) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && GetTexts(*t.db, *t.handle, positions, texts);
}

double RbGetNumberAt(RbDb db, RbTable table, int position) {
    const EngineCall call;
    const Target t = LookupPosition(db, table, position);
    return t ? GetNumber(*t.db, *t.handle, position) : 0;
}

bool RbInsertRecord(RbDb db, RbTable table, std::string_view assignments) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && InsertRecord(*t.db, *t.handle, assignments);
}

bool RbInsertValues(RbDb db, RbTable table, std::span<const std::string> fields) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && InsertFields(*t.db, *t.handle, fields);
}

bool RbUpdateCurrent(RbDb db, RbTable table, std::string_view assignments) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && UpdateCurrent(*t.db, *t.handle, assignments);
}

bool RbDeleteCurrent(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && DeleteCurrent(*t.db, *t.handle);
}

bool RbPackTable(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && PackTable(*t.db, *t.handle);
}

bool RbSetKeyCounter(RbDb db, RbTable table, std::int32_t value) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    if (!t || !SetKeyCounter(*t.handle->obj, value)) {
        return false;
    }
    // The value set stands; a running batch's inserts count on from it.
    if (t.db->inBatch) {
        t.db->batchCounters[t.handle->obj] = value;
    }
    return true;
}

bool RbCreateDerivedTable(RbDb dbHandle, std::string_view catalog, std::string_view name,
                          std::string_view query) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && CreateDerivedTable(*db, catalog, name, query);
}

bool RbDropTable(RbDb dbHandle, std::string_view name) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && DropTable(*db, name);
}

bool RbCloseTable(RbDb dbHandle, RbTable table) {
    const EngineCall call;
    // A handle on a dropped or replaced table closes as any other.
    Database* db = Lookup(dbHandle);
    if (db == nullptr || FindHandle(*db, table) == nullptr) {
        return false;
    }
    ForgetLookups();
    return db->handles.erase(table) != 0;
}

bool RbCloseDatabase(RbDb dbHandle) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    if (db == nullptr) {
        return false;
    }
    // A batch not ended is not complete: none of it stays.
    if (db->inBatch) {
        (void)CancelBatch(*db);
    }
    ForgetLookups();
    const bool closed = CloseDatabase(*db);
    databases.erase(dbHandle);
    return closed;
}

bool RbBeginBatch(RbDb dbHandle) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && BeginBatch(*db);
}

bool RbCommitBatch(RbDb dbHandle) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && CommitBatch(*db);
}

bool RbEndBatch(RbDb dbHandle) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && EndBatch(*db);
}

bool RbCancelBatch(RbDb dbHandle) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && CancelBatch(*db);
}

RbBookmark RbGetBookmark(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && t.handle->HasCurrent() ? t.handle->CurrentRid() : 0;
}

bool RbGotoBookmark(RbDb db, RbTable table, RbBookmark bookmark) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t && GotoRow(*t.db, *t.handle, bookmark);
}

std::vector<std::string> RbFieldNames(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table, Use::Reads);
    return t ? FieldNames(*t.handle) : std::vector<std::string>();
}

std::string RbGetNote(RbDb db, RbTable table, std::string_view name) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t ? ReadNote(*t.db, *t.handle->obj, name).value_or(std::string()) : std::string();
}

bool RbSetNote(RbDb db, RbTable table, std::string_view name, std::string_view value) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && SetNote(*t.db, *t.handle->obj, name, value);
}

bool RbCheckIntegrity(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    return t && CheckIntegrity(*t.db, *t.handle->obj);
}

bool RbSetWorkDirectory(RbDb dbHandle, std::string_view dir) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    if (db == nullptr) {
        return false;
    }
    if (db->workAttached) {
        return Fail("the work file of database " + db->name + " is open already");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(dir), ec)) {
        return Fail("no such directory for the work file: " + std::string(dir));
    }
    db->workDir = std::filesystem::path(dir);
    return true;
}

std::vector<std::string> RbTableFiles(RbDb db, RbTable table) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    if (!t) {
        return {};
    }
    if (t.handle->obj->derived) {
        Fail("a derived table has no files of its own");
        return {};
    }
    return TableFiles(*t.handle->obj);
}

bool RbCopyTableData(RbDb db, RbTable table, std::string& bytes) {
    const EngineCall call;
    const Target t = Lookup(db, table);
    if (!t) {
        return false;
    }
    if (t.handle->obj->derived) {
        return Fail("a derived table has no file of its own");
    }
    return CopyTableData(*t.db, *t.handle->obj, bytes);
}

bool RbCheckQuery(RbDb dbHandle, std::string_view query) {
    const EngineCall call;
    Database* db = Lookup(dbHandle);
    return db != nullptr && CheckQuery(*db, query);
}

int RbCompareNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b);
}

const std::string& RbLastError() {
    return lastError;
}

bool RbCloseForExit(std::chrono::steady_clock::time_point deadline) {
    if (!engineLock.try_lock_until(deadline)) {
        return false;
    }
    // The lock stays taken: no operation runs again before the process ends.
    for (auto& [handle, db] : databases) {
        if (db->inBatch) {
            (void)CancelBatch(*db);
        }
        (void)CloseDatabase(*db);
    }
    databases.clear();
    return true;
}
