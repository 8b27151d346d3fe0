#include "relbase/Writes.h"

#include "platform/TextEncoding.h"
#include "relbase/Assignments.h"
#include "relbase/Cursors.h"
#include "relbase/Derived.h"
#include "relbase/KeyCounter.h"
#include "relbase/SqliteCalls.h"
#include "relbase/Tables.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace relbase {
namespace {

// The values of a whole row from an assignment string; the key column is left 0.
std::optional<std::vector<Value>> RowFromAssignments(const TableDef& def,
                                                     std::string_view assignments) {
    std::string error;
    auto pairs = ParseAssignments(assignments, error);
    if (!pairs) {
        Fail(error);
        return std::nullopt;
    }
    std::vector<Value> values;
    values.reserve(def.columns.size());
    for (const FieldDef& f : def.columns) {
        if (f.type == FieldType::Text) {
            values.emplace_back(std::string());
        } else if (f.type == FieldType::Number) {
            values.emplace_back(0.0);
        } else {
            values.emplace_back(std::int64_t{0});
        }
    }
    std::vector<bool> named(def.columns.size(), false);
    int next = 0; // fields are mostly named in the table's order: the column after the last
    for (const Assignment& pair : *pairs) {
        const bool inOrder = next < static_cast<int>(def.columns.size()) &&
                             EqualNoCase(def.columns[next].name, pair.name);
        const int column = inOrder ? next : def.ColumnOf(pair.name);
        next = column + 1;
        if (column < 0) {
            Fail("unknown field \"" + pair.name + "\" in table " + def.name);
            return std::nullopt;
        }
        const FieldDef& field = def.columns[column];
        if (field.type == FieldType::Key) {
            Fail("the key " + field.name + " is assigned by the engine");
            return std::nullopt;
        }
        if (named[column]) {
            Fail("field " + field.name + " assigned twice");
            return std::nullopt;
        }
        named[column] = true;
        if (field.type == FieldType::Number) {
            auto number = ParseEngineNumber(pair.value);
            if (!number) {
                Fail("\"" + pair.value + "\" is not a number for " + field.name);
                return std::nullopt;
            }
            values[column] = *number;
        } else {
            values[column] = CutToChars(pair.value, static_cast<std::size_t>(field.size));
        }
    }
    return values;
}

// The values of a whole row from its fields' texts in catalogue order; the key column is left 0.
std::optional<std::vector<Value>> RowFromFields(const TableDef& def,
                                                std::span<const std::string> fields) {
    if (fields.size() + 1 != def.columns.size()) {
        Fail(std::to_string(fields.size()) + " values for the " +
             std::to_string(def.columns.size() - 1) + " fields of table " + def.name);
        return std::nullopt;
    }
    std::vector<Value> values;
    values.reserve(def.columns.size());
    values.emplace_back(std::int64_t{0});
    for (std::size_t c = 1; c < def.columns.size(); ++c) {
        const FieldDef& field = def.columns[c];
        const std::string& text = fields[c - 1];
        if (field.type == FieldType::Number) {
            auto number = ParseEngineNumber(text);
            if (!number) {
                Fail("\"" + text + "\" is not a number for " + field.name);
                return std::nullopt;
            }
            values.emplace_back(*number);
        } else if (text.size() <= static_cast<std::size_t>(field.size)) {
            values.emplace_back(text); // no more characters than bytes
        } else {
            values.emplace_back(CutToChars(text, static_cast<std::size_t>(field.size)));
        }
    }
    return values;
}

// The INSERT of a whole row into the table, made once for the table's name.
const std::string& InsertSql(TableObject& obj) {
    const std::string table = obj.Qualified();
    if (obj.insertFor != table) {
        std::string cols;
        std::string marks;
        for (std::size_t c = 0; c < obj.def->columns.size(); ++c) {
            cols += (c == 0 ? "" : ", ") + Col(static_cast<int>(c));
            marks += c == 0 ? "?" : ", ?";
        }
        obj.insertSql = "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")";
        obj.insertFor = table;
    }
    return obj.insertSql;
}

// The key counter of a catalogue table: in a batch, the one its inserts took so far.
std::optional<std::int32_t> ReadCounter(const Database& db,
                                        const std::shared_ptr<TableObject>& obj) {
    if (db.inBatch) {
        if (auto it = db.batchCounters.find(obj); it != db.batchCounters.end()) {
            return it->second;
        }
    }
    return obj->counter.Read();
}

// Writes the counter of rows just committed. The file is written only after the commit, so a
// kill or a failure in between leaves the counter behind the keys in use, never ahead of them:
// the next insert finds its key taken and takes the next free one, and the keys stay
// consecutive. A counter that cannot be written is left behind in the same way; the rows are
// stored all the same.
void WriteCommittedCounter(const TableObject& obj, std::int32_t value) {
    const ErrorKept keep;
    obj.counter.Write(value);
}

// Steps the counter to the key an insert took, once its row is committed; in a batch, in memory
// until the batch commits.
void StepCounter(Database& db, const std::shared_ptr<TableObject>& obj, std::int32_t value) {
    if (db.inBatch) {
        db.batchCounters[obj] = value;
    } else {
        WriteCommittedCounter(*obj, value);
    }
}

// A batch that has inserted as many rows into a catalogue table as the table held (and at least
// this many) drops the table's order indexes and builds each again before it ends: one sorted
// pass over the rows instead of a search in every index for every row. A batch committed in parts
// (a bulk load) builds them once, at its end; killed before, the table's next opening builds them.
constexpr std::int64_t kRebuildIndexesFrom = 1000;

// Counts an insert of the running batch into a catalogue table, dropping the table's order
// indexes when they are better built again at the end.
bool CountBatchInsert(Database& db, const std::shared_ptr<TableObject>& obj) {
    auto [it, first] = db.batchInserts.try_emplace(obj);
    BatchInserts& inserts = it->second;
    if (first) {
        auto rows = QueryInt(db, "SELECT count(*) FROM " + obj->Qualified());
        if (!rows) {
            return false;
        }
        inserts.rowsBefore = *rows;
    }
    ++inserts.inserted;
    if (inserts.indexesDropped ||
        inserts.inserted < std::max(kRebuildIndexesFrom, inserts.rowsBefore)) {
        return true;
    }
    inserts.indexesDropped = true;
    return DropOrderIndexes(db, *obj);
}

// Builds again the order indexes the running batch dropped.
bool BuildDroppedIndexes(Database& db) {
    for (const auto& [obj, inserts] : db.batchInserts) {
        if (!inserts.indexesDropped) {
            continue;
        }
        for (const OrderDef& order : obj->def->orders) {
            if (!EnsureIndex(db, *obj, order.columns)) {
                return false;
            }
        }
    }
    return true;
}

// Ends the running batch without committing anything of it since it began or since its last
// commit.
void RollBackBatch(Database& db) {
    const ErrorKept keep;
    Exec(db, "ROLLBACK");
    db.inBatch = false;
    db.batchCounters.clear();
    // The indexes dropped in the part undone are back with the rollback; those dropped before a
    // commit of the batch are built again.
    for (const auto& [obj, inserts] : db.batchInserts) {
        if (inserts.indexesDropped) {
            RelistIndexes(db, *obj);
        }
    }
    BuildDroppedIndexes(db);
    db.batchInserts.clear();
    // The rows of the batch are gone: nothing read ahead or current may show them.
    for (auto& [id, h] : db.handles) {
        ++h.obj->generation;
        if (h.HasCurrent()) {
            const std::int64_t rid = h.CurrentRid();
            h.DropCurrent();
            RereadCurrent(db, h, rid);
        }
    }
}

enum class Inserted { Yes, KeyInUse, Failed };

// Inserts values with the key given. A key in use is told apart and sets no error: the caller
// takes another.
Inserted TryInsert(Database& db, TableObject& obj, std::vector<Value>& values, std::int64_t key) {
    values[0] = key;
    sqlite3_stmt* raw = Prepare(db, InsertSql(obj));
    if (raw == nullptr) {
        return Inserted::Failed;
    }
    StatementUse stmt(raw);
    BindAll(raw, values);
    if (sqlite3_step(raw) == SQLITE_DONE) {
        return Inserted::Yes;
    }
    if (sqlite3_extended_errcode(db.conn.get()) == SQLITE_CONSTRAINT_UNIQUE) {
        return Inserted::KeyInUse;
    }
    Fail(sqlite3_errmsg(db.conn.get()));
    return Inserted::Failed;
}

bool InsertRow(Database& db, TableHandle& h, std::vector<Value> values) {
    TableObject& obj = *h.obj;
    if (!BeforeWrite(db, obj)) {
        return false;
    }
    // Outside a batch the insert is a transaction of its own. In a batch it is one INSERT that
    // succeeds or writes nothing, so it needs no savepoint of its own (which would copy every
    // page it touches aside first): the batch's transaction holds it.
    std::optional<WriteScope> scope;
    if (!db.inBatch && !scope.emplace(db).Begun()) {
        return false;
    }
    std::optional<std::int32_t> counter;
    std::int64_t key;
    if (obj.derived) {
        auto maxKey = HighestKey(db, obj);
        if (!maxKey) {
            return false;
        }
        key = *maxKey + 1;
    } else {
        counter = ReadCounter(db, h.obj);
        if (!counter) {
            return false;
        }
        key = static_cast<std::int64_t>(std::max<std::int32_t>(*counter, 0)) + 1;
    }
    // No row is written with a key beyond the counter's range.
    const auto exhausted = [] { return Fail("the key counter is exhausted"); };
    if (key > INT32_MAX) {
        return exhausted();
    }
    if (db.inBatch && !obj.derived && !CountBatchInsert(db, h.obj)) {
        return false;
    }
    Inserted inserted = TryInsert(db, obj, values, key);
    if (inserted == Inserted::KeyInUse) {
        // The counter is out of step with the rows: take the next free key.
        auto free = NextFreeKey(db, obj, key);
        if (!free) {
            return false;
        }
        key = *free;
        if (key > INT32_MAX) {
            return exhausted();
        }
        inserted = TryInsert(db, obj, values, key);
    }
    if (inserted == Inserted::KeyInUse) {
        return Fail("the key " + std::to_string(key) + " is in use");
    }
    if (inserted == Inserted::Failed) {
        return false;
    }
    const std::int64_t rid = sqlite3_last_insert_rowid(db.conn.get());
    if (scope && !scope->Commit()) {
        return false;
    }
    if (counter) {
        StepCounter(db, h.obj, static_cast<std::int32_t>(key));
    }
    ++obj.generation;
    SetInsertedCurrent(h, rid, values);
    return true;
}

// An UPDATE of the current row of h that changes one row; failing with noRow when there is
// none left to change.
bool UpdateRow(Database& db, TableHandle& h, const std::string& sql,
               const std::vector<Value>& values, const char* noRow) {
    WriteScope scope(db);
    sqlite3_stmt* raw = scope.Begun() ? Prepare(db, sql) : nullptr;
    if (raw == nullptr) {
        return false;
    }
    {
        StatementUse stmt(raw);
        BindAll(raw, values);
        if (!StepDone(db, raw)) {
            return false;
        }
        if (sqlite3_changes(db.conn.get()) == 0) {
            return Fail(noRow);
        }
    }
    if (!scope.Commit()) {
        return false;
    }
    ++h.obj->generation;
    return true;
}

} // namespace

bool InsertRecord(Database& db, TableHandle& h, std::string_view assignments) {
    auto values = RowFromAssignments(*h.obj->def, assignments);
    return values && InsertRow(db, h, std::move(*values));
}

bool InsertFields(Database& db, TableHandle& h, std::span<const std::string> fields) {
    auto values = RowFromFields(*h.obj->def, fields);
    return values && InsertRow(db, h, std::move(*values));
}

bool UpdateCurrent(Database& db, TableHandle& h, std::string_view assignments) {
    if (!h.HasCurrent()) {
        return Fail("no current record");
    }
    auto values = RowFromAssignments(*h.obj->def, assignments);
    if (!values || !BeforeWrite(db, *h.obj)) {
        return false;
    }
    std::string sql = "UPDATE " + h.obj->Qualified() + " SET ";
    for (std::size_t c = 1; c < values->size(); ++c) {
        sql += (c == 1 ? "" : ", ") + Col(static_cast<int>(c)) + " = ?";
    }
    sql += " WHERE rid = ? AND del = 0";
    // The fields, then the row id in place of the key.
    const std::int64_t rid = h.CurrentRid();
    std::vector<Value>& params = *values;
    params.erase(params.begin());
    params.emplace_back(rid);
    if (!UpdateRow(db, h, sql, params, "the current record was deleted")) {
        return false;
    }
    RereadCurrent(db, h, rid);
    return true;
}

bool DeleteCurrent(Database& db, TableHandle& h) {
    if (!h.HasCurrent()) {
        return Fail("no current record");
    }
    if (!BeforeWrite(db, *h.obj) ||
        !UpdateRow(db, h, "UPDATE " + h.obj->Qualified() + " SET del = 1 WHERE rid = ? AND del = 0",
                   {h.CurrentRid()}, "the current record is already deleted")) {
        return false;
    }
    h.DropAhead();
    return true;
}

bool PackTable(Database& db, TableHandle& h) {
    TableObject& obj = *h.obj;
    if (obj.aliasOf) {
        return true; // it reads another table's rows and has no marked rows of its own
    }
    {
        WriteScope scope(db);
        if (!scope.Begun() || !Exec(db, "DELETE FROM " + obj.Qualified() + " WHERE del = 1") ||
            !scope.Commit()) {
            return false;
        }
    }
    ++obj.generation;
    for (auto& [id, other] : db.handles) {
        if (other.obj.get() == &obj) {
            other.DropAhead();
        }
    }
    // Compacting needs a connection without an open transaction.
    return db.inBatch || Exec(db, "VACUUM " + Quote(obj.schema));
}

namespace {

// Commits the running batch's inserts so far; the key counters they took reach their files
// after the commit.
bool CommitBatchPart(Database& db) {
    if (!Exec(db, "COMMIT")) {
        return false;
    }
    for (const auto& [obj, value] : db.batchCounters) {
        WriteCommittedCounter(*obj, value);
    }
    db.batchCounters.clear();
    return true;
}

} // namespace

bool SetNote(Database& db, TableObject& obj, std::string_view name, std::string_view value) {
    if (obj.derived) {
        return Fail("a derived table keeps no notes");
    }
    const std::string table = Quote(obj.schema) + ".rb_meta";
    sqlite3_stmt* write =
        value.empty()
            ? Prepare(db, "DELETE FROM " + table + " WHERE name = ?")
            : Prepare(db, "INSERT OR REPLACE INTO " + table + " (name, value) VALUES (?, ?)");
    if (write == nullptr) {
        return false;
    }
    std::optional<WriteScope> scope;
    if (!db.inBatch && !scope.emplace(db).Begun()) {
        return false;
    }
    {
        StatementUse use(write);
        std::vector<Value> values = {NoteKey(name)};
        if (!value.empty()) {
            values.emplace_back(std::string(value));
        }
        BindAll(write, values);
        if (!StepDone(db, write)) {
            return false;
        }
    }
    return !scope || scope->Commit();
}

bool BeginBatch(Database& db) {
    if (db.inBatch) {
        return Fail("a batch is already running");
    }
    if (!Exec(db, "BEGIN")) {
        return false;
    }
    db.inBatch = true;
    return true;
}

bool EndBatch(Database& db) {
    if (!db.inBatch) {
        return Fail("no batch is running");
    }
    // When an index cannot be built or the commit fails, nothing of the batch since its last
    // commit stays.
    if (!BuildDroppedIndexes(db) || !CommitBatchPart(db)) {
        RollBackBatch(db);
        return false;
    }
    db.inBatch = false;
    db.batchInserts.clear();
    return true;
}

bool CommitBatch(Database& db) {
    if (!db.inBatch) {
        return Fail("no batch is running");
    }
    if (!CommitBatchPart(db) || !Exec(db, "BEGIN")) {
        RollBackBatch(db);
        return false;
    }
    return true;
}

bool CancelBatch(Database& db) {
    if (!db.inBatch) {
        return Fail("no batch is running");
    }
    RollBackBatch(db);
    return true;
}

} // namespace relbase
