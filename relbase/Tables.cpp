#include "relbase/Tables.h"

#include "platform/FileContents.h"
#include "platform/PathNames.h"
#include "relbase/KeyCounter.h"
#include "relbase/SqliteCalls.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace relbase {
namespace {

// The unique index of a catalogue table's key, which its key's order uses too.
constexpr const char* KeyIndexName = "rb_key";
// The order index of the key that earlier versions kept beside it.
constexpr const char* OldKeyOrderIndexName = "ix_0";

std::string IndexName(const TableObject& obj, const std::vector<int>& columns) {
    if (!obj.derived && columns == std::vector<int>{0}) {
        return KeyIndexName;
    }
    std::string name = obj.derived ? obj.sqlName + "_ix" : "ix";
    for (int c : columns) {
        name += "_" + std::to_string(c);
    }
    return name;
}

std::string IndexFileName(const TableDef& def, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return def.name + digits + ".NDX";
}

// Every order of a catalogue table has its index; an index whose file is missing is rebuilt and
// its file written again.
bool CheckIndexFiles(Database& db, TableObject& obj) {
    for (const OrderDef& order : obj.def->orders) {
        const std::string fileName = IndexFileName(*obj.def, order.number);
        const fs::path file = ResolveFileName(obj.dir, fileName);
        std::error_code ec;
        const bool present = fs::exists(file, ec);
        const bool known = obj.indexes.count(IndexName(obj, order.columns)) != 0;
        if (!EnsureIndex(db, obj, order.columns)) {
            return false;
        }
        if (present) {
            continue;
        }
        if (known && !Exec(db, "REINDEX " + Quote(obj.schema) + "." +
                                   Quote(IndexName(obj, order.columns)))) {
            return false;
        }
        if (!ReplaceFileContents(file, "RELBASE INDEX\r\nTABLE " + obj.def->name + "\r\nORDER " +
                                           order.expression + "\r\n")) {
            return Fail("cannot write the index file " + file.string());
        }
    }
    return true;
}

// Runs each of the statements in turn until one fails.
bool ExecEach(Database& db, const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) {
        if (!Exec(db, sql)) {
            return false;
        }
    }
    return true;
}

// Runs SQLite's integrity check of the kind given (integrity_check, quick_check) over the file
// attached as schema; true when it reports no problem.
bool CheckFile(Database& db, const std::string& schema, const char* kind) {
    sqlite3_stmt* raw = Prepare(db, "PRAGMA " + Quote(schema) + "." + kind);
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    std::string report;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        report += ColumnText(raw, 0);
    }
    return report == "ok" ? true : Fail("integrity check: " + report);
}

// Removes the work file and the journal of a write it may have left.
void RemoveWorkFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(fs::path(path.string() + "-journal"), ec);
}

// The columns of the work file's register of derived tables.
constexpr const char* RegisterColumns = "(name TEXT PRIMARY KEY COLLATE NOCASE, tbl TEXT NOT NULL, "
                                        "catalog TEXT NOT NULL, base TEXT NOT NULL)";

// The work file holds what the engine made there and nothing in its way: the register is the
// table the engine creates, and there is no view or trigger (the engine makes neither), which
// would stand for the register or act on its writes.
bool CheckWorkFileLayout(Database& db) {
    const std::optional<std::int64_t> foreign =
        QueryInt(db,
                 "SELECT count(*) FROM work.sqlite_schema WHERE type IN ('view', 'trigger') OR "
                 "(name = 'rb_derived' AND (type <> 'table' OR sql IS NOT ?))",
                 {std::string("CREATE TABLE rb_derived ") + RegisterColumns});
    if (!foreign) {
        return false;
    }
    return *foreign == 0 || Fail("the work file " + db.workPath.string() +
                                 " is not laid out as the engine makes it");
}

// Attaches the work file, checks it and makes sure it holds the register of derived tables.
// Its writes keep a journal on disk (not synced: the file need not outlive the system), so a
// write cut short by a kill is rolled back when the file is next read.
bool TryAttachWorkFile(Database& db) {
    if (!AttachFile(db, db.workPath, "work")) {
        return false;
    }
    auto serial = std::optional<std::int64_t>();
    if (ExecEach(db, {"PRAGMA work.journal_mode = DELETE", "PRAGMA work.synchronous = OFF",
                      "PRAGMA work.cache_size = -65536", "PRAGMA work.mmap_size = 1073741824"}) &&
        CheckFile(db, "work", "quick_check") &&
        Exec(db, std::string("CREATE TABLE IF NOT EXISTS work.rb_derived ") + RegisterColumns) &&
        CheckWorkFileLayout(db) &&
        (serial = QueryInt(db, "SELECT coalesce(max(CAST(substr(name, 2) AS INTEGER)), 0) FROM "
                               "work.sqlite_schema WHERE type = 'table' AND name GLOB 'd[0-9]*' "
                               "AND length(name) <= 9"))) {
        db.derivedSerial = static_cast<int>(*serial);
        return true;
    }
    const ErrorKept keep;
    ForgetStatements(db, "work"); // every statement on the work file, quoted or not
    Exec(db, "DETACH DATABASE work");
    return false;
}

bool AttachWorkFile(Database& db, const fs::path& dir) {
    if (db.workAttached) {
        return true;
    }
    db.workPath = ResolveFileName(db.workDir.empty() ? dir : db.workDir, db.name + ".URP");
    bool attached;
    {
        // The work file holds only derived tables: one found damaged (by a crash of the system,
        // or by an earlier version that kept no journal), or one the engine cannot use as it
        // makes it, is started afresh.
        const ErrorKept keep;
        attached = TryAttachWorkFile(db);
    }
    if (!attached) {
        RemoveWorkFile(db.workPath);
        if (!TryAttachWorkFile(db)) {
            return false;
        }
    }
    db.workAttached = true;
    return true;
}

// The signature stored with a table's rows; empty when none is stored yet.
std::optional<std::string> StoredSignature(Database& db, const std::string& schema) {
    sqlite3_stmt* sig =
        Prepare(db, "SELECT value FROM " + Quote(schema) + ".rb_meta WHERE name = 'signature'");
    if (sig == nullptr) {
        return std::nullopt;
    }
    StatementUse use(sig);
    const int rc = sqlite3_step(sig);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail(sqlite3_errmsg(db.conn.get()));
        return std::nullopt;
    }
    return rc == SQLITE_ROW ? ColumnText(sig, 0) : std::string();
}

// The column a signature describes as "name:T" or "name:T255" (a text's size), "name:K" or
// "name:N"; size is 0 where none is given, as signatures stored before sizes were recorded.
struct SignedColumn {
    std::string description; // the name and the type letter
    int size = 0;
};

std::vector<SignedColumn> ParseSignature(std::string_view signature) {
    std::vector<SignedColumn> columns;
    std::size_t start = 0;
    for (std::size_t end; (end = signature.find(';', start)) != std::string_view::npos;
         start = end + 1) {
        const std::string_view part = signature.substr(start, end - start);
        const std::size_t digits = part.find_first_of("0123456789");
        SignedColumn column{std::string(part.substr(0, digits)), 0};
        if (digits != std::string_view::npos) {
            std::from_chars(part.data() + digits, part.data() + part.size(), column.size);
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

// The file holds rows of def's layout and no text longer than def's sizes: the signature stored
// with them has def's fields, and each text's size there is no larger than def's, or its stored
// texts are no longer. def's signature is then recorded.
bool CheckSignature(Database& db, const std::string& schema, const fs::path& data,
                    const TableDef& def) {
    const std::optional<std::string> stored = StoredSignature(db, schema);
    if (!stored) {
        return false;
    }
    const std::string expected = def.Signature();
    if (*stored == expected) {
        return true;
    }
    if (!stored->empty()) {
        const std::vector<SignedColumn> was = ParseSignature(*stored);
        const std::vector<SignedColumn> now = ParseSignature(expected);
        if (was.size() != now.size()) {
            return Fail(data.string() + " does not hold the fields of table " + def.name);
        }
        for (std::size_t c = 0; c < now.size(); ++c) {
            if (was[c].description != now[c].description) {
                return Fail(data.string() + " does not hold the fields of table " + def.name);
            }
            if (def.columns[c].type != FieldType::Text ||
                (was[c].size != 0 && was[c].size <= now[c].size)) {
                continue;
            }
            const std::optional<std::int64_t> longest =
                QueryInt(db, "SELECT coalesce(max(length(" + Col(static_cast<int>(c)) +
                                 ")), 0) FROM " + Quote(schema) + ".rb_rows");
            if (!longest) {
                return false;
            }
            if (*longest > now[c].size) {
                return Fail(data.string() + ": field " + def.columns[c].name + " of table " +
                            def.name + " holds texts of up to " + std::to_string(*longest) +
                            " characters, more than the " + std::to_string(now[c].size) +
                            " the schema file gives it: they would be cut");
            }
        }
    }
    sqlite3_stmt* put = Prepare(db, "INSERT OR REPLACE INTO " + Quote(schema) +
                                        ".rb_meta (name, value) VALUES ('signature', ?)");
    if (put == nullptr) {
        return false;
    }
    StatementUse putUse(put);
    sqlite3_bind_text(put, 1, expected.c_str(), -1, SQLITE_TRANSIENT);
    return StepDone(db, put);
}

// Notes the indexes already in the table's file.
bool ListIndexes(Database& db, TableObject& obj) {
    sqlite3_stmt* list = Prepare(db, "SELECT name FROM " + Quote(obj.schema) +
                                         ".sqlite_schema WHERE type = 'index'");
    if (list == nullptr) {
        return false;
    }
    StatementUse use(list);
    while (sqlite3_step(list) == SQLITE_ROW) {
        obj.indexes.insert(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    }
    return true;
}

std::shared_ptr<TableObject> OpenCatalogTable(Database& db, const Catalog& catalog,
                                              const TableDef& def) {
    const std::string key = Lower(catalog.def.name) + "." + Lower(def.name);
    auto it = db.tables.find(key);
    if (it != db.tables.end()) {
        return CheckIndexFiles(db, *it->second) ? it->second : nullptr;
    }
    auto obj = std::make_shared<TableObject>();
    obj->def = std::make_shared<const TableDef>(def);
    obj->schema = "t" + std::to_string(++db.attachedFiles);
    obj->sqlName = "rb_rows";
    obj->base = def.name;
    obj->dir = catalog.dir;
    const fs::path data = ResolveFileName(catalog.dir, def.name + ".DBF");
    if (!AttachFile(db, data, obj->schema)) {
        return nullptr;
    }
    auto detach = [&] {
        const ErrorKept keep;
        Exec(db, "DETACH DATABASE " + Quote(obj->schema));
        return nullptr;
    };
    const std::string s = Quote(obj->schema);
    if (!ExecEach(
            db,
            {"PRAGMA " + s + ".journal_mode = WAL", "PRAGMA " + s + ".synchronous = FULL",
             "PRAGMA " + s + ".journal_size_limit = 65536", "PRAGMA " + s + ".cache_size = -65536",
             "PRAGMA " + s + ".mmap_size = 1073741824", CreateRowsSql(obj->Qualified(), def),
             "CREATE TABLE IF NOT EXISTS " + s +
                 ".rb_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
             "CREATE UNIQUE INDEX IF NOT EXISTS " + s + "." + KeyIndexName + " ON rb_rows (c0)",
             "DROP INDEX IF EXISTS " + s + "." + OldKeyOrderIndexName})) {
        lastError = data.string() + ": " + lastError;
        return detach();
    }
    if (!CheckSignature(db, obj->schema, data, def) || !ListIndexes(db, *obj) ||
        !OpenKeyCounter(db, *obj) || !CheckIndexFiles(db, *obj)) {
        return detach();
    }
    db.tables.emplace(key, obj);
    return obj;
}

} // namespace

std::string NoteKey(std::string_view name) {
    return "note:" + std::string(name);
}

std::optional<std::string> ReadNote(Database& db, const TableObject& obj, std::string_view name) {
    if (obj.derived) {
        Fail("a derived table keeps no notes");
        return std::nullopt;
    }
    sqlite3_stmt* read =
        Prepare(db, "SELECT value FROM " + Quote(obj.schema) + ".rb_meta WHERE name = ?");
    if (read == nullptr) {
        return std::nullopt;
    }
    StatementUse use(read);
    const std::vector<Value> key = {NoteKey(name)}; // bound, not copied: kept for the step
    BindAll(read, key);
    const int rc = sqlite3_step(read);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Fail(sqlite3_errmsg(db.conn.get()));
        return std::nullopt;
    }
    return rc == SQLITE_ROW ? ColumnText(read, 0) : std::string();
}

bool AttachCatalog(Database& db, std::string_view catalog, std::string_view schemaPath) {
    std::error_code ec;
    fs::path given = fs::absolute(fs::path(schemaPath), ec);
    if (ec) {
        return Fail("bad schema path");
    }
    const fs::path path = ResolveFileName(given.parent_path(), given.filename().string());
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        return Fail("cannot read the schema file " + path.string());
    }
    std::string error;
    auto def = ParseSchema(*text, error);
    if (!def) {
        return Fail(path.string() + ": " + error);
    }
    if (!EqualNoCase(def->name, catalog)) {
        return Fail(path.string() + " describes catalogue " + def->name + ", not " +
                    std::string(catalog));
    }
    auto existing = db.catalogs.find(Lower(catalog));
    if (existing != db.catalogs.end() && existing->second.open) {
        return Fail("catalogue " + std::string(catalog) + " is open");
    }
    db.catalogs[Lower(catalog)] = Catalog{std::move(*def), path.parent_path(), false};
    return true;
}

bool OpenCatalog(Database& db, std::string_view catalogName) {
    auto it = db.catalogs.find(Lower(catalogName));
    if (it == db.catalogs.end()) {
        return Fail("catalogue " + std::string(catalogName) + " is not attached");
    }
    Catalog& catalog = it->second;
    if (!AttachWorkFile(db, catalog.dir)) {
        return false;
    }
    // The compiled catalogue: the schema as the engine understood it.
    std::string compiled = "RELBASE CATALOG " + catalog.def.name + "\r\n";
    for (const TableDef& t : catalog.def.tables) {
        compiled += "TABLE " + t.name + " " + t.Signature() + "\r\n";
        for (const OrderDef& o : t.orders) {
            compiled += "ORDER " + IndexFileName(t, o.number) + " " + o.expression + "\r\n";
        }
    }
    const fs::path sco = ResolveFileName(catalog.dir, Upper(catalog.def.name) + ".SCO");
    if (ReadWholeFile(sco) != compiled) {
        ReplaceFileContents(sco, compiled); // a cache: the catalogue opens without it
    }
    catalog.open = true;
    return true;
}

const Catalog* FindOpenCatalog(Database& db, std::string_view name) {
    auto it = db.catalogs.find(Lower(name));
    if (it == db.catalogs.end() || !it->second.open) {
        Fail("catalogue " + std::string(name) + " is not open");
        return nullptr;
    }
    return &it->second;
}

bool IsCatalogTable(const Database& db, std::string_view name) {
    for (const auto& [key, catalog] : db.catalogs) {
        if (catalog.open && catalog.def.FindTable(name) != nullptr) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<TableObject> FindCatalogTable(Database& db, std::string_view name) {
    for (auto& [key, catalog] : db.catalogs) {
        if (!catalog.open) {
            continue;
        }
        if (const TableDef* def = catalog.def.FindTable(name)) {
            return OpenCatalogTable(db, catalog, *def);
        }
    }
    return nullptr;
}

std::string CreateRowsSql(const std::string& qualified, const TableDef& def) {
    std::string sql = "CREATE TABLE IF NOT EXISTS " + qualified +
                      " (rid INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0";
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        sql += ", " + Col(static_cast<int>(c));
        switch (def.columns[c].type) {
        case FieldType::Key:
            sql += " INTEGER NOT NULL";
            break;
        case FieldType::Number:
            sql += " REAL NOT NULL DEFAULT 0";
            break;
        case FieldType::Text:
            sql += " TEXT COLLATE RBNOCASE NOT NULL DEFAULT ''";
            break;
        }
    }
    return sql + ")";
}

bool EnsureIndex(Database& db, TableObject& obj, const std::vector<int>& columns) {
    if (obj.aliasOf) {
        return EnsureIndex(db, *obj.aliasOf, columns);
    }
    const std::string name = IndexName(obj, columns);
    if (obj.indexes.count(name) != 0) {
        return true;
    }
    std::string cols;
    for (int c : columns) {
        cols += (cols.empty() ? "" : ", ") + Col(c);
    }
    if (!Exec(db, "CREATE INDEX IF NOT EXISTS " + Quote(obj.schema) + "." + Quote(name) + " ON " +
                      Quote(obj.sqlName) + " (" + cols + ") WHERE del = 0")) {
        return false;
    }
    obj.indexes.insert(name);
    return true;
}

bool DropOrderIndexes(Database& db, TableObject& obj) {
    for (const OrderDef& order : obj.def->orders) {
        const std::string name = IndexName(obj, order.columns);
        // The key's index keeps the keys unique: it stays.
        if (name == KeyIndexName || obj.indexes.count(name) == 0) {
            continue;
        }
        if (!Exec(db, "DROP INDEX " + Quote(obj.schema) + "." + Quote(name))) {
            return false;
        }
        obj.indexes.erase(name);
    }
    return true;
}

bool RelistIndexes(Database& db, TableObject& obj) {
    obj.indexes.clear();
    return ListIndexes(db, obj);
}

bool CheckIntegrity(Database& db, const TableObject& obj) {
    return CheckFile(db, obj.schema, "integrity_check");
}

std::vector<std::string> TableFiles(const TableObject& obj) {
    const std::string data = ResolveFileName(obj.dir, obj.def->name + ".DBF").filename().string();
    std::vector<std::string> names = {data, data + "-wal", data + "-shm",
                                      obj.counter.Path().filename().string()};
    for (const OrderDef& order : obj.def->orders) {
        names.push_back(
            ResolveFileName(obj.dir, IndexFileName(*obj.def, order.number)).filename().string());
    }
    return names;
}

bool CopyTableData(Database& db, const TableObject& obj, std::string& bytes) {
    if (db.inBatch) {
        return Fail("a batch is running");
    }
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const Connection copy(raw);
    if (rc != SQLITE_OK) {
        return Fail(raw != nullptr ? sqlite3_errmsg(raw) : "cannot open SQLite");
    }
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db.conn.get(), obj.schema.c_str());
    if (backup == nullptr) {
        return Fail(sqlite3_errmsg(raw));
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        return Fail(std::string("the copy of ") + obj.def->name +
                    " failed: " + sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
    }
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(raw, "main", &size, 0);
    if (image == nullptr) {
        return Fail("no memory for the copy of " + obj.def->name);
    }
    bytes.assign(reinterpret_cast<const char*>(image), static_cast<std::size_t>(size));
    sqlite3_free(image);
    return true;
}

bool CloseDatabase(Database& db) {
    bool workEmpty = false;
    {
        // Closing goes on whatever these report.
        const ErrorKept keep;
        if (db.workAttached) {
            workEmpty = QueryInt(db, "SELECT count(*) FROM work.rb_derived").value_or(1) == 0;
        }
    }
    db.handles.clear();
    db.statements.clear();
    if (sqlite3_close(db.conn.get()) != SQLITE_OK) {
        return Fail("the database could not be closed cleanly");
    }
    db.conn.release();
    if (workEmpty) {
        // No derived table left: the work file goes with the database.
        RemoveWorkFile(db.workPath);
    }
    return true;
}

} // namespace relbase
