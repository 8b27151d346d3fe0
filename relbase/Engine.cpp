// The engine's operations over SQLite.
//
// One SQLite connection per database handle. Each catalogue table keeps its rows in its own file
// "<table>.DBF", attached to the connection; derived tables live in the database's work file
// "<database>.URP". Rows carry a row id (rid), a deletion mark (del) and the columns c0 (the key)
// to cN (the fields in catalogue order). Every order is an index over its columns restricted to
// unmarked rows; moves are keyset queries on it, so each costs O(log n).

#include "relbase/Relbase.h"

#include "platform/FileContents.h"
#include "platform/PathNames.h"
#include "platform/TextEncoding.h"
#include "relbase/Assignments.h"
#include "relbase/Query.h"
#include "relbase/Schema.h"
#include "relbase/Sqlite.h"
#include "relbase/TextFold.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <variant>

namespace fs = std::filesystem;

namespace relbase {
namespace {

std::string lastError;

bool Fail(std::string why) {
    lastError = std::move(why);
    return false;
}

constexpr std::size_t kReadAhead = 64;

using Value = std::variant<std::int64_t, double, std::string>;

// One column of a row read from a table: a key, a number, or a text kept in the row's buffer.
struct Cell {
    std::int64_t integer = 0;
    double number = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// A row as read once per move: all columns, with the texts in one buffer.
struct Row {
    std::int64_t rid = 0;
    std::string texts;
    std::vector<Cell> cells; // c0..cN

    std::string_view Text(int column) const {
        const Cell& c = cells[column];
        return std::string_view(texts).substr(c.offset, c.length);
    }
};

// The key counter of a catalogue table: bytes 0-3 of "<table>.DBB", a signed 32-bit
// little-endian integer, read and written through a descriptor kept open with the table.
class CounterFile {
public:
    CounterFile() = default;
    CounterFile(const CounterFile&) = delete;
    CounterFile& operator=(const CounterFile&) = delete;
    ~CounterFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    // Opens the file, creating it when missing; true when it was created.
    bool Open(const fs::path& path, bool& created) {
        path_ = path;
        std::error_code ec;
        created = !fs::exists(path, ec);
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        return fd_ >= 0;
    }
    const fs::path& Path() const { return path_; }

    std::optional<std::int32_t> Read() const {
        unsigned char bytes[4] = {0, 0, 0, 0};
        if (::pread(fd_, bytes, 4, 0) < 0) {
            return std::nullopt;
        }
        const std::uint32_t v = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                (static_cast<std::uint32_t>(bytes[3]) << 24);
        return static_cast<std::int32_t>(v);
    }

    bool Write(std::int32_t value) const {
        const auto v = static_cast<std::uint32_t>(value);
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        return ::pwrite(fd_, bytes, 4, 0) == 4;
    }

private:
    int fd_ = -1;
    fs::path path_;
};

struct TableObject {
    std::shared_ptr<const TableDef> def;
    std::string schema;  // attached database name
    std::string sqlName; // table name inside it
    bool derived = false;
    std::string base;    // the catalogue table a derivation chain starts from
    std::string catalog; // of a derived table
    // A derived table of all the rows of another reads that table's rows until either of the
    // two is written; only then are the rows copied (Materialize).
    std::shared_ptr<TableObject> aliasOf;
    bool valid = true;
    fs::path dir;        // catalogue directory (index files, key counter) of a catalogue table
    CounterFile counter; // "<table>.DBB"
    std::uint64_t generation = 0;
    std::set<std::string> indexes;

    std::string Qualified() const {
        return aliasOf ? aliasOf->Qualified() : schema + "." + sqlName;
    }
};

struct TableHandle {
    std::shared_ptr<TableObject> obj;
    std::vector<int> order;
    std::optional<Row> current;
    std::deque<Row> ahead; // rows read ahead in the direction of the last move
    bool aheadForward = true;
    std::uint64_t aheadGeneration = 0;
};

struct Catalog {
    CatalogDef def;
    fs::path dir;
    bool open = false;
};

struct Database {
    std::string name;
    Connection conn;
    std::map<std::string, Catalog> catalogs;                     // by folded name
    std::map<std::string, std::shared_ptr<TableObject>> tables;  // catalogue tables
    std::map<std::string, std::shared_ptr<TableObject>> derived; // by folded name
    std::unordered_map<std::string, Statement> statements;       // by SQL text
    std::map<RbTable, TableHandle> handles;
    fs::path workPath;
    bool workAttached = false;
    int attachedFiles = 0;
    int derivedSerial = 0;
    bool inBatch = false;
};

std::map<RbDb, std::unique_ptr<Database>> databases;
RbDb lastDbHandle = 0;
RbTable lastTableHandle = 0;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return out;
}

std::string Col(int column) {
    return "c" + std::to_string(column);
}

// --- SQLite functions ------------------------------------------------------------------------

int CollateNoCase(void*, int lenA, const void* a, int lenB, const void* b) {
    return CompareNoCase(std::string_view(static_cast<const char*>(a), lenA),
                         std::string_view(static_cast<const char*>(b), lenB));
}

void MatchFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 1));
    if (pattern == nullptr) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        pattern = new Pattern(text != nullptr ? text : "");
        sqlite3_set_auxdata(ctx, 1, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 1));
        if (pattern == nullptr) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    const auto* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int length = sqlite3_value_bytes(argv[0]);
    sqlite3_result_int(ctx,
                       pattern->Matches(std::string_view(value != nullptr ? value : "", length)));
}

void NumberTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string text = FormatEngineNumber(sqlite3_value_double(argv[0]));
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// --- Statements --------------------------------------------------------------------------------

bool Exec(Database& db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db.conn.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message != nullptr ? message : "unknown SQLite error";
        sqlite3_free(message);
        return Fail(why);
    }
    return true;
}

sqlite3_stmt* Prepare(Database& db, const std::string& sql) {
    auto it = db.statements.find(sql);
    if (it != db.statements.end()) {
        return it->second.get();
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db.conn.get(), sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        Fail(sqlite3_errmsg(db.conn.get()));
        sqlite3_finalize(raw);
        return nullptr;
    }
    db.statements.emplace(sql, Statement(raw));
    return raw;
}

void ForgetStatements(Database& db, const std::string& containing) {
    for (auto it = db.statements.begin(); it != db.statements.end();) {
        it = it->first.find(containing) != std::string::npos ? db.statements.erase(it)
                                                             : std::next(it);
    }
}

void Bind(sqlite3_stmt* stmt, int index, const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(stmt, index, *d);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

bool StepDone(Database& db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        return Fail(sqlite3_errmsg(db.conn.get()));
    }
    return true;
}

// An operation's writes, committed when it ends well and undone otherwise; inside a batch the
// batch's transaction commits them later.
class WriteScope {
public:
    explicit WriteScope(Database& db) : db_(db) { begun_ = Run("SAVEPOINT rbop"); }
    ~WriteScope() {
        if (begun_ && !done_) {
            std::string keep = lastError;
            Run("ROLLBACK TO rbop");
            Run("RELEASE rbop");
            lastError = keep;
        }
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    bool Begun() const { return begun_; }
    bool Commit() {
        done_ = Run("RELEASE rbop");
        return done_;
    }

private:
    // One of the three statements, prepared once for the connection.
    bool Run(const std::string& sql) {
        sqlite3_stmt* raw = Prepare(db_, sql);
        if (raw == nullptr) {
            return false;
        }
        StatementUse stmt(raw);
        return StepDone(db_, raw);
    }

    Database& db_;
    bool begun_ = false;
    bool done_ = false;
};

// --- Rows --------------------------------------------------------------------------------------

std::string SelectList(const TableDef& def) {
    std::string s = "rid";
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        s += ", " + Col(static_cast<int>(c));
    }
    return s;
}

Row ReadRow(sqlite3_stmt* stmt, const TableDef& def) {
    Row row;
    row.rid = sqlite3_column_int64(stmt, 0);
    row.cells.resize(def.columns.size());
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        const int i = static_cast<int>(c) + 1;
        Cell& cell = row.cells[c];
        switch (def.columns[c].type) {
        case FieldType::Key:
            cell.integer = sqlite3_column_int64(stmt, i);
            break;
        case FieldType::Number:
            cell.number = sqlite3_column_double(stmt, i);
            break;
        case FieldType::Text: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            cell.offset = static_cast<std::uint32_t>(row.texts.size());
            cell.length = static_cast<std::uint32_t>(sqlite3_column_bytes(stmt, i));
            if (text != nullptr) {
                row.texts.append(text, cell.length);
            }
            break;
        }
        }
    }
    return row;
}

// A column of a row as a value to bind, or as text.
Value CellValue(const Row& row, const TableDef& def, int column) {
    switch (def.columns[column].type) {
    case FieldType::Key:
        return row.cells[column].integer;
    case FieldType::Number:
        return row.cells[column].number;
    case FieldType::Text:
        break;
    }
    return std::string(row.Text(column));
}

std::string CellText(const Row& row, const TableDef& def, int column) {
    switch (def.columns[column].type) {
    case FieldType::Key:
        return std::to_string(row.cells[column].integer);
    case FieldType::Number:
        return FormatEngineNumber(row.cells[column].number);
    case FieldType::Text:
        break;
    }
    return std::string(row.Text(column));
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

// --- Lookup ------------------------------------------------------------------------------------

Database* FindDb(RbDb db) {
    auto it = databases.find(db);
    if (it == databases.end()) {
        Fail("no such database handle " + std::to_string(db));
        return nullptr;
    }
    return it->second.get();
}

TableHandle* FindHandle(Database& db, RbTable table) {
    auto it = db.handles.find(table);
    if (it == db.handles.end()) {
        Fail("no such table handle " + std::to_string(table));
        return nullptr;
    }
    if (!it->second.obj->valid) {
        Fail("table " + it->second.obj->def->name + " was dropped or replaced");
        return nullptr;
    }
    return &it->second;
}

// --- Indexes -----------------------------------------------------------------------------------

std::string IndexName(const TableObject& obj, const std::vector<int>& columns) {
    std::string name = obj.derived ? obj.sqlName + "_ix" : "ix";
    for (int c : columns) {
        name += "_" + std::to_string(c);
    }
    return name;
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
    if (!Exec(db, "CREATE INDEX IF NOT EXISTS " + obj.schema + "." + name + " ON " + obj.sqlName +
                      " (" + cols + ") WHERE del = 0")) {
        return false;
    }
    obj.indexes.insert(name);
    return true;
}

std::string IndexFileName(const TableDef& def, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return def.name + digits + ".NDX";
}

bool WriteTextFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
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
        if (known && !Exec(db, "REINDEX " + obj.schema + "." + IndexName(obj, order.columns))) {
            return false;
        }
        if (!WriteTextFile(file, "RELBASE INDEX\r\nTABLE " + obj.def->name + "\r\nORDER " +
                                     order.expression + "\r\n")) {
            return Fail("cannot write the index file " + file.string());
        }
    }
    return true;
}

// --- Key counter -------------------------------------------------------------------------------

std::optional<std::int64_t> QueryInt(Database& db, const std::string& sql,
                                     const std::vector<Value>& params = {}) {
    sqlite3_stmt* raw = Prepare(db, sql);
    if (raw == nullptr) {
        return std::nullopt;
    }
    StatementUse stmt(raw);
    for (std::size_t i = 0; i < params.size(); ++i) {
        Bind(raw, static_cast<int>(i) + 1, params[i]);
    }
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        return sqlite3_column_int64(raw, 0);
    }
    if (rc != SQLITE_DONE) {
        Fail(sqlite3_errmsg(db.conn.get()));
    }
    return std::nullopt;
}

// The first free key after candidate, which is in use (marked rows count as in use).
std::optional<std::int64_t> NextFreeKey(Database& db, const TableObject& obj,
                                        std::int64_t candidate) {
    const std::string t = obj.Qualified();
    return QueryInt(db,
                    "SELECT a.c0 + 1 FROM " + t +
                        " a WHERE a.c0 >= ? AND NOT EXISTS (SELECT 1 FROM " + t +
                        " b WHERE b.c0 = a.c0 + 1) ORDER BY a.c0 LIMIT 1",
                    {candidate});
}

// --- Opening -----------------------------------------------------------------------------------

// Attaches the work file and makes sure it holds the register of derived tables.
bool TryAttachWorkFile(Database& db) {
    sqlite3_stmt* raw = Prepare(db, "ATTACH DATABASE ? AS work");
    if (raw == nullptr) {
        return false;
    }
    {
        StatementUse stmt(raw);
        const std::string path = db.workPath.string();
        sqlite3_bind_text(raw, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        if (!StepDone(db, raw)) {
            return false;
        }
    }
    db.statements.erase("ATTACH DATABASE ? AS work");
    auto serial = std::optional<std::int64_t>();
    if (Exec(db, "PRAGMA work.journal_mode = MEMORY; PRAGMA work.synchronous = OFF;"
                 "PRAGMA work.cache_size = -65536; PRAGMA work.mmap_size = 1073741824;"
                 "CREATE TABLE IF NOT EXISTS work.rb_derived (name TEXT PRIMARY KEY COLLATE "
                 "NOCASE, tbl TEXT NOT NULL, catalog TEXT NOT NULL, base TEXT NOT NULL)") &&
        (serial = QueryInt(db, "SELECT coalesce(max(CAST(substr(tbl, 2) AS INTEGER)), 0) FROM "
                               "work.rb_derived"))) {
        db.derivedSerial = static_cast<int>(*serial);
        return true;
    }
    std::string keep = lastError;
    ForgetStatements(db, "work.");
    Exec(db, "DETACH DATABASE work");
    lastError = keep;
    return false;
}

bool AttachWorkFile(Database& db, const fs::path& dir) {
    if (db.workAttached) {
        return true;
    }
    db.workPath = ResolveFileName(dir, db.name + ".URP");
    if (!TryAttachWorkFile(db)) {
        // The work file holds only derived tables, written without a journal on disk for speed;
        // one left damaged by a crash is started afresh.
        std::error_code ec;
        fs::remove(db.workPath, ec);
        if (!TryAttachWorkFile(db)) {
            return false;
        }
    }
    db.workAttached = true;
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

    sqlite3_stmt* raw = Prepare(db, "ATTACH DATABASE ? AS " + obj->schema);
    if (raw == nullptr) {
        return nullptr;
    }
    bool attached;
    {
        StatementUse stmt(raw);
        const std::string path = data.string();
        sqlite3_bind_text(raw, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        attached = StepDone(db, raw);
    }
    db.statements.erase("ATTACH DATABASE ? AS " + obj->schema);
    if (!attached) {
        return nullptr;
    }
    auto detach = [&] {
        std::string keep = lastError;
        Exec(db, "DETACH DATABASE " + obj->schema);
        lastError = keep;
        return nullptr;
    };
    const std::string s = obj->schema;
    if (!Exec(db, "PRAGMA " + s + ".journal_mode = WAL; PRAGMA " + s +
                      ".synchronous = FULL; PRAGMA " + s + ".cache_size = -65536; PRAGMA " + s +
                      ".mmap_size = 1073741824;") ||
        !Exec(db, CreateRowsSql(obj->Qualified(), def)) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS " + s +
                      ".rb_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)") ||
        !Exec(db, "CREATE UNIQUE INDEX IF NOT EXISTS " + s + ".rb_key ON rb_rows (c0)")) {
        lastError = data.string() + ": " + lastError;
        return detach();
    }
    {
        sqlite3_stmt* sig =
            Prepare(db, "SELECT value FROM " + s + ".rb_meta WHERE name = 'signature'");
        if (sig == nullptr) {
            return detach();
        }
        StatementUse use(sig);
        const std::string expected = def.Signature();
        if (sqlite3_step(sig) == SQLITE_ROW) {
            const auto* found = reinterpret_cast<const char*>(sqlite3_column_text(sig, 0));
            if (found == nullptr || expected != found) {
                Fail(data.string() + " does not hold the fields of table " + def.name);
                return detach();
            }
        } else {
            sqlite3_stmt* ins =
                Prepare(db, "INSERT INTO " + s + ".rb_meta (name, value) VALUES ('signature', ?)");
            if (ins == nullptr) {
                return detach();
            }
            StatementUse insUse(ins);
            sqlite3_bind_text(ins, 1, expected.c_str(), -1, SQLITE_TRANSIENT);
            if (!StepDone(db, ins)) {
                return detach();
            }
        }
    }
    // Indexes already in the file.
    {
        sqlite3_stmt* list =
            Prepare(db, "SELECT name FROM " + s + ".sqlite_schema WHERE type = 'index'");
        if (list == nullptr) {
            return detach();
        }
        StatementUse use(list);
        while (sqlite3_step(list) == SQLITE_ROW) {
            obj->indexes.insert(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        }
    }
    bool created = false;
    const fs::path counterPath = ResolveFileName(catalog.dir, def.name + ".DBB");
    if (!obj->counter.Open(counterPath, created)) {
        Fail("cannot open the key counter " + counterPath.string() + ": " + std::strerror(errno));
        return detach();
    }
    if (created) {
        // A new counter starts at the highest key in use.
        auto maxKey = QueryInt(db, "SELECT coalesce(max(c0), 0) FROM " + obj->Qualified());
        if (!maxKey || !obj->counter.Write(static_cast<std::int32_t>(*maxKey))) {
            return detach();
        }
    }
    if (!CheckIndexFiles(db, *obj)) {
        return detach();
    }
    db.tables.emplace(key, obj);
    return obj;
}

const Catalog* FindOpenCatalog(Database& db, std::string_view name) {
    auto it = db.catalogs.find(Lower(name));
    if (it == db.catalogs.end() || !it->second.open) {
        Fail("catalogue " + std::string(name) + " is not open");
        return nullptr;
    }
    return &it->second;
}

std::string ColumnText(sqlite3_stmt* stmt, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return text != nullptr ? text : "";
}

// A derived table by name: one made in this session, or one registered in the work file by an
// earlier one.
std::shared_ptr<TableObject> FindDerived(Database& db, std::string_view name) {
    auto it = db.derived.find(Lower(name));
    if (it != db.derived.end()) {
        return it->second;
    }
    if (!db.workAttached) {
        Fail("no table " + std::string(name));
        return nullptr;
    }
    sqlite3_stmt* raw =
        Prepare(db, "SELECT name, tbl, catalog, base FROM work.rb_derived WHERE name = ?");
    if (raw == nullptr) {
        return nullptr;
    }
    StatementUse stmt(raw);
    const std::string wanted(name);
    sqlite3_bind_text(raw, 1, wanted.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        Fail("no table " + wanted);
        return nullptr;
    }
    const Catalog* catalog = FindOpenCatalog(db, ColumnText(raw, 2));
    const TableDef* def = catalog != nullptr ? catalog->def.FindTable(ColumnText(raw, 3)) : nullptr;
    if (def == nullptr) {
        Fail("derived table " + wanted + " belongs to a catalogue that is not open");
        return nullptr;
    }
    auto obj = std::make_shared<TableObject>();
    TableDef copy = *def;
    copy.name = ColumnText(raw, 0);
    copy.orders.clear();
    obj->def = std::make_shared<const TableDef>(std::move(copy));
    obj->schema = "work";
    obj->sqlName = ColumnText(raw, 1);
    obj->derived = true;
    obj->base = def->name;
    obj->catalog = catalog->def.name;
    db.derived.emplace(Lower(name), obj);
    return obj;
}

// A catalogue table of any open catalogue, or a derived table.
std::shared_ptr<TableObject> FindTable(Database& db, std::string_view name) {
    for (auto& [key, catalog] : db.catalogs) {
        if (!catalog.open) {
            continue;
        }
        if (const TableDef* def = catalog.def.FindTable(name)) {
            return OpenCatalogTable(db, catalog, *def);
        }
    }
    return FindDerived(db, name);
}

// --- Derived tables ----------------------------------------------------------------------------

std::string ColumnList(const TableDef& def) {
    std::string cols;
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        cols += (c == 0 ? "" : ", ") + Col(static_cast<int>(c));
    }
    return cols;
}

// Makes obj a table of the work file holding the unmarked rows of source that meet condition,
// with their row ids and keys, and registers it by name. Runs inside the caller's write scope.
bool CopyRows(Database& db, TableObject& obj, const TableObject& source,
              const std::optional<SqlCondition>& condition) {
    obj.schema = "work";
    obj.sqlName = "d" + std::to_string(db.derivedSerial + 1);
    const std::string cols = ColumnList(*obj.def);
    if (!Exec(db, CreateRowsSql("work." + obj.sqlName, *obj.def))) {
        return false;
    }
    std::string sql = "INSERT INTO work." + obj.sqlName + " (rid, " + cols + ") SELECT rid, " +
                      cols + " FROM " + source.Qualified() + " WHERE del = 0";
    if (condition) {
        sql += " AND " + condition->sql;
    }
    {
        sqlite3_stmt* raw = Prepare(db, sql);
        if (raw == nullptr) {
            return false;
        }
        StatementUse stmt(raw);
        if (condition) {
            for (std::size_t i = 0; i < condition->params.size(); ++i) {
                Bind(raw, static_cast<int>(i) + 1, condition->params[i]);
            }
        }
        if (!StepDone(db, raw)) {
            return false;
        }
    }
    db.statements.erase(sql);
    sqlite3_stmt* raw = Prepare(db, "INSERT OR REPLACE INTO work.rb_derived (name, tbl, catalog, "
                                    "base) VALUES (?, ?, ?, ?)");
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    sqlite3_bind_text(raw, 1, obj.def->name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, obj.sqlName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 3, obj.catalog.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 4, obj.base.c_str(), -1, SQLITE_TRANSIENT);
    if (!StepDone(db, raw)) {
        return false;
    }
    ++db.derivedSerial;
    return true;
}

// Gives a derived table that still reads another table's rows its own copy of them.
bool Materialize(Database& db, TableObject& obj) {
    std::shared_ptr<TableObject> source = obj.aliasOf;
    WriteScope scope(db);
    obj.aliasOf = nullptr;
    if (!scope.Begun() || !CopyRows(db, obj, *source, std::nullopt) || !scope.Commit()) {
        obj.aliasOf = source;
        return false;
    }
    obj.indexes.clear();
    return true;
}

// Before obj is written: a derived table that reads another's rows gets its own, and so does
// every derived table that reads obj's rows.
bool BeforeWrite(Database& db, TableObject& obj) {
    if (obj.aliasOf && !Materialize(db, obj)) {
        return false;
    }
    for (auto& [name, other] : db.derived) {
        if (other->aliasOf.get() == &obj && !Materialize(db, *other)) {
            return false;
        }
    }
    return true;
}

// --- Moves -------------------------------------------------------------------------------------

std::string OrderBy(const std::vector<int>& order, bool descending) {
    std::string s;
    for (int c : order) {
        s += Col(c) + (descending ? " DESC, " : ", ");
    }
    return s + (descending ? "rid DESC" : "rid");
}

std::string OrderTuple(const std::vector<int>& order) {
    std::string s = "(";
    for (int c : order) {
        s += Col(c) + ", ";
    }
    return s + "rid)";
}

bool FetchRows(Database& db, TableHandle& h, const std::string& where,
               const std::vector<Value>& params, bool descending, std::size_t limit,
               std::deque<Row>& out) {
    const TableObject& obj = *h.obj;
    const std::string sql = "SELECT " + SelectList(*obj.def) + " FROM " + obj.Qualified() +
                            " WHERE del = 0" + where + " ORDER BY " + OrderBy(h.order, descending) +
                            " LIMIT " + std::to_string(limit);
    sqlite3_stmt* raw = Prepare(db, sql);
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    for (std::size_t i = 0; i < params.size(); ++i) {
        Bind(raw, static_cast<int>(i) + 1, params[i]);
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        out.push_back(ReadRow(raw, *obj.def));
    }
    return rc == SQLITE_DONE ? true : Fail(sqlite3_errmsg(db.conn.get()));
}

bool MoveTo(TableHandle& h, std::deque<Row>& rows, bool forward) {
    if (rows.empty()) {
        h.ahead.clear();
        return false;
    }
    h.current = std::move(rows.front());
    rows.pop_front();
    h.ahead = std::move(rows);
    h.aheadForward = forward;
    h.aheadGeneration = h.obj->generation;
    return true;
}

bool MoveEnd(Database& db, TableHandle& h, bool last) {
    std::deque<Row> rows;
    if (!FetchRows(db, h, "", {}, last, 1, rows)) {
        return false;
    }
    lastError.clear();
    return MoveTo(h, rows, !last);
}

bool MoveStep(Database& db, TableHandle& h, bool forward) {
    if (!h.current) {
        return MoveEnd(db, h, !forward);
    }
    if (!h.ahead.empty() && h.aheadForward == forward && h.aheadGeneration == h.obj->generation) {
        h.current = std::move(h.ahead.front());
        h.ahead.pop_front();
        return true;
    }
    std::vector<Value> params;
    for (int c : h.order) {
        params.push_back(CellValue(*h.current, *h.obj->def, c));
    }
    params.emplace_back(h.current->rid);
    std::string where = " AND " + OrderTuple(h.order) + (forward ? " > (" : " < (");
    for (std::size_t i = 0; i < params.size(); ++i) {
        where += i == 0 ? "?" : ", ?";
    }
    where += ")";
    std::deque<Row> rows;
    if (!FetchRows(db, h, where, params, !forward, kReadAhead, rows)) {
        return false;
    }
    lastError.clear();
    return MoveTo(h, rows, forward);
}

// Re-reads the current row after a write to it (its order position may have changed).
bool RereadCurrent(Database& db, TableHandle& h, std::int64_t rid) {
    std::deque<Row> rows;
    if (!FetchRows(db, h, " AND rid = ?", {rid}, false, 1, rows) || rows.empty()) {
        return false;
    }
    h.current = std::move(rows.front());
    h.ahead.clear();
    return true;
}

// --- Writing -----------------------------------------------------------------------------------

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
    for (const Assignment& pair : *pairs) {
        int column = def.ColumnOf(pair.name);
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

std::string InsertSql(const TableObject& obj) {
    std::string cols;
    std::string marks;
    for (std::size_t c = 0; c < obj.def->columns.size(); ++c) {
        cols += (c == 0 ? "" : ", ") + Col(static_cast<int>(c));
        marks += c == 0 ? "?" : ", ?";
    }
    return "INSERT INTO " + obj.Qualified() + " (" + cols + ") VALUES (" + marks + ")";
}

// Inserts values with the key given; false with *keyInUse set when that key is taken.
bool TryInsert(Database& db, const TableObject& obj, std::vector<Value>& values, std::int64_t key,
               bool* keyInUse) {
    values[0] = key;
    sqlite3_stmt* raw = Prepare(db, InsertSql(obj));
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    for (std::size_t i = 0; i < values.size(); ++i) {
        Bind(raw, static_cast<int>(i) + 1, values[i]);
    }
    if (sqlite3_step(raw) == SQLITE_DONE) {
        return true;
    }
    *keyInUse = sqlite3_extended_errcode(db.conn.get()) == SQLITE_CONSTRAINT_UNIQUE;
    return Fail(sqlite3_errmsg(db.conn.get()));
}

bool InsertRow(Database& db, TableHandle& h, std::vector<Value> values) {
    TableObject& obj = *h.obj;
    if (!BeforeWrite(db, obj)) {
        return false;
    }
    WriteScope scope(db);
    if (!scope.Begun()) {
        return false;
    }
    std::optional<std::int32_t> counter;
    std::int64_t key;
    if (obj.derived) {
        auto maxKey = QueryInt(db, "SELECT coalesce(max(c0), 0) FROM " + obj.Qualified());
        if (!maxKey) {
            return false;
        }
        key = *maxKey + 1;
    } else {
        counter = obj.counter.Read();
        if (!counter) {
            return Fail("the key counter " + obj.counter.Path().string() + " cannot be read");
        }
        key = static_cast<std::int64_t>(std::max<std::int32_t>(*counter, 0)) + 1;
    }
    bool keyInUse = false;
    if (!TryInsert(db, obj, values, key, &keyInUse)) {
        if (!keyInUse) {
            return false;
        }
        // The counter is out of step with the rows: take the next free key.
        auto free = NextFreeKey(db, obj, key);
        if (!free || !TryInsert(db, obj, values, *free, &keyInUse)) {
            return false;
        }
        key = *free;
    }
    if (key > INT32_MAX) {
        return Fail("the key counter is exhausted");
    }
    const std::int64_t rid = sqlite3_last_insert_rowid(db.conn.get());
    if (counter && !obj.counter.Write(static_cast<std::int32_t>(key))) {
        return Fail("cannot write the key counter " + obj.counter.Path().string());
    }
    if (!scope.Commit()) {
        if (counter) {
            obj.counter.Write(*counter);
        }
        return false;
    }
    ++obj.generation;
    RereadCurrent(db, h, rid);
    lastError.clear();
    return true;
}

} // namespace
} // namespace relbase

using namespace relbase;

// --- The operations --------------------------------------------------------------------------

RbDb RbOpenDatabase(std::string_view name, int) {
    if (!IsIdentifier(name)) {
        Fail("bad database name \"" + std::string(name) + "\"");
        return 0;
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(":memory:", &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection conn(raw);
    if (rc != SQLITE_OK) {
        Fail(raw != nullptr ? sqlite3_errmsg(raw) : "cannot open SQLite");
        return 0;
    }
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_create_collation_v2(raw, "RBNOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    sqlite3_create_function_v2(raw, "rb_match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               MatchFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "rb_numtext", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               NumberTextFunction, nullptr, nullptr, nullptr);
    auto db = std::make_unique<Database>();
    db->name = std::string(name);
    db->conn = std::move(conn);
    if (!Exec(*db, "PRAGMA temp_store = MEMORY")) {
        return 0;
    }
    RbDb handle = lastDbHandle;
    do {
        handle = static_cast<RbDb>(handle + 1);
    } while (handle == 0 || databases.count(handle) != 0);
    lastDbHandle = handle;
    databases.emplace(handle, std::move(db));
    return handle;
}

bool RbAttachCatalog(RbDb dbHandle, std::string_view catalog, std::string_view schemaPath) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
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
    auto existing = db->catalogs.find(Lower(catalog));
    if (existing != db->catalogs.end() && existing->second.open) {
        return Fail("catalogue " + std::string(catalog) + " is open");
    }
    db->catalogs[Lower(catalog)] = Catalog{std::move(*def), path.parent_path(), false};
    return true;
}

bool RbOpenCatalog(RbDb dbHandle, std::string_view catalogName) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
    auto it = db->catalogs.find(Lower(catalogName));
    if (it == db->catalogs.end()) {
        return Fail("catalogue " + std::string(catalogName) + " is not attached");
    }
    Catalog& catalog = it->second;
    if (!AttachWorkFile(*db, catalog.dir)) {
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
        WriteTextFile(sco, compiled); // a cache: the catalogue opens without it
    }
    catalog.open = true;
    return true;
}

RbTable RbOpenTable(RbDb dbHandle, std::string_view name) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return 0;
    }
    auto obj = FindTable(*db, name);
    if (!obj) {
        return 0;
    }
    RbTable handle = lastTableHandle;
    do {
        handle = static_cast<RbTable>(handle + 1);
    } while (handle == 0 || db->handles.count(handle) != 0);
    lastTableHandle = handle;
    TableHandle h;
    h.obj = obj;
    db->handles.emplace(handle, std::move(h));
    return handle;
}

bool RbSetOrder(RbDb dbHandle, RbTable table, std::string_view order) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    std::vector<int> columns = h->obj->def->ParseOrder(order);
    if (columns.empty()) {
        return Fail("order \"" + std::string(order) + "\" names no field of " + h->obj->def->name);
    }
    if (!EnsureIndex(*db, *h->obj, columns)) {
        return false;
    }
    h->order = std::move(columns);
    h->ahead.clear();
    return true;
}

bool RbFirst(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    return h != nullptr && MoveEnd(*db, *h, false);
}

bool RbLast(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    return h != nullptr && MoveEnd(*db, *h, true);
}

bool RbNext(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    return h != nullptr && MoveStep(*db, *h, true);
}

bool RbPrev(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    return h != nullptr && MoveStep(*db, *h, false);
}

bool RbLocate(RbDb dbHandle, RbTable table, std::string_view condition) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    std::string error;
    auto expr = ParseConditions(condition, error);
    if (!expr) {
        return Fail(error);
    }
    auto sql = TranslateConditions(*expr, *h->obj->def, error);
    if (!sql) {
        return Fail(error);
    }
    // A derived table gets its key's index when it is first searched (by key, as a rule).
    if (h->obj->derived && !EnsureIndex(*db, *h->obj, {0})) {
        return false;
    }
    std::vector<Value> params(sql->params.begin(), sql->params.end());
    std::deque<Row> rows;
    if (!FetchRows(*db, *h, " AND " + sql->sql, params, false, 1, rows)) {
        return false;
    }
    lastError.clear();
    return MoveTo(*h, rows, true);
}

std::string RbGetText(RbDb dbHandle, RbTable table, std::string_view field) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return {};
    }
    int column = h->obj->def->ColumnOf(field);
    if (column < 0) {
        Fail("unknown field \"" + std::string(field) + "\"");
        return {};
    }
    return h->current ? CellText(*h->current, *h->obj->def, column) : std::string();
}

double RbGetNumber(RbDb dbHandle, RbTable table, std::string_view field) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return 0;
    }
    int column = h->obj->def->ColumnOf(field);
    if (column < 0) {
        Fail("unknown field \"" + std::string(field) + "\"");
        return 0;
    }
    if (!h->current) {
        return 0;
    }
    switch (h->obj->def->columns[column].type) {
    case FieldType::Key:
        return static_cast<double>(h->current->cells[column].integer);
    case FieldType::Number:
        return h->current->cells[column].number;
    case FieldType::Text:
        break;
    }
    return ParseEngineNumber(h->current->Text(column)).value_or(0.0);
}

bool RbInsertRecord(RbDb dbHandle, RbTable table, std::string_view assignments) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    auto values = RowFromAssignments(*h->obj->def, assignments);
    return values && InsertRow(*db, *h, std::move(*values));
}

bool RbUpdateCurrent(RbDb dbHandle, RbTable table, std::string_view assignments) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    if (!h->current) {
        return Fail("no current record");
    }
    auto values = RowFromAssignments(*h->obj->def, assignments);
    if (!values || !BeforeWrite(*db, *h->obj)) {
        return false;
    }
    TableObject& obj = *h->obj;
    std::string sql = "UPDATE " + obj.Qualified() + " SET ";
    for (std::size_t c = 1; c < values->size(); ++c) {
        sql += (c == 1 ? "" : ", ") + Col(static_cast<int>(c)) + " = ?";
    }
    sql += " WHERE rid = ? AND del = 0";
    WriteScope scope(*db);
    sqlite3_stmt* raw = scope.Begun() ? Prepare(*db, sql) : nullptr;
    if (raw == nullptr) {
        return false;
    }
    {
        StatementUse stmt(raw);
        for (std::size_t c = 1; c < values->size(); ++c) {
            Bind(raw, static_cast<int>(c), (*values)[c]);
        }
        sqlite3_bind_int64(raw, static_cast<int>(values->size()), h->current->rid);
        if (!StepDone(*db, raw)) {
            return false;
        }
        if (sqlite3_changes(db->conn.get()) == 0) {
            return Fail("the current record was deleted");
        }
    }
    if (!scope.Commit()) {
        return false;
    }
    ++obj.generation;
    RereadCurrent(*db, *h, h->current->rid);
    lastError.clear();
    return true;
}

bool RbDeleteCurrent(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    if (!h->current) {
        return Fail("no current record");
    }
    if (!BeforeWrite(*db, *h->obj)) {
        return false;
    }
    WriteScope scope(*db);
    sqlite3_stmt* raw = scope.Begun() ? Prepare(*db, "UPDATE " + h->obj->Qualified() +
                                                         " SET del = 1 WHERE rid = ? AND del = 0")
                                      : nullptr;
    if (raw == nullptr) {
        return false;
    }
    {
        StatementUse stmt(raw);
        sqlite3_bind_int64(raw, 1, h->current->rid);
        if (!StepDone(*db, raw)) {
            return false;
        }
        if (sqlite3_changes(db->conn.get()) == 0) {
            return Fail("the current record is already deleted");
        }
    }
    if (!scope.Commit()) {
        return false;
    }
    ++h->obj->generation;
    h->ahead.clear();
    return true;
}

bool RbPackTable(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    TableObject& obj = *h->obj;
    if (obj.aliasOf) {
        return true; // it reads another table's rows and has no marked rows of its own
    }
    {
        WriteScope scope(*db);
        if (!scope.Begun() || !Exec(*db, "DELETE FROM " + obj.Qualified() + " WHERE del = 1") ||
            !scope.Commit()) {
            return false;
        }
    }
    ++obj.generation;
    for (auto& [id, other] : db->handles) {
        if (other.obj.get() == &obj) {
            other.ahead.clear();
        }
    }
    // Compacting needs a connection without an open transaction.
    if (!db->inBatch && !Exec(*db, "VACUUM " + obj.schema)) {
        return false;
    }
    return true;
}

bool RbCreateDerivedTable(RbDb dbHandle, std::string_view catalogName, std::string_view name,
                          std::string_view query) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
    const Catalog* catalog = FindOpenCatalog(*db, catalogName);
    if (catalog == nullptr) {
        return false;
    }
    if (!IsIdentifier(name)) {
        return Fail("bad table name \"" + std::string(name) + "\"");
    }
    for (auto& [key, c] : db->catalogs) {
        if (c.open && c.def.FindTable(name) != nullptr) {
            return Fail(std::string(name) + " is a catalogue table");
        }
    }
    std::string error;
    auto parsed = ParseQuery(query, error);
    if (!parsed) {
        return Fail(error);
    }
    auto source = FindTable(*db, parsed->table);
    if (!source) {
        return false;
    }
    std::optional<SqlCondition> condition;
    if (parsed->where) {
        condition = TranslateConditions(*parsed->where, *source->def, error);
        if (!condition) {
            return Fail(error);
        }
    }
    auto obj = std::make_shared<TableObject>();
    TableDef def = *source->def;
    def.name = std::string(name);
    def.orders.clear();
    obj->def = std::make_shared<const TableDef>(std::move(def));
    obj->derived = true;
    obj->base = source->base;
    obj->catalog = catalog->def.name;

    // An earlier derived table of this name, of this session or an earlier one, is replaced.
    // The new rows are taken before the old table goes, so a table may be derived from the one
    // it replaces; tables reading the old one's rows get their own copy first.
    std::shared_ptr<TableObject> old = FindDerived(*db, name);
    if (old && !BeforeWrite(*db, *old)) {
        return false;
    }
    WriteScope scope(*db);
    if (!scope.Begun()) {
        return false;
    }
    if (condition) {
        if (!CopyRows(*db, *obj, *source, condition)) {
            return false;
        }
    } else {
        // All the rows: read the source's own until either table is written.
        obj->aliasOf = source->aliasOf ? source->aliasOf : source;
        sqlite3_stmt* raw = Prepare(*db, "DELETE FROM work.rb_derived WHERE name = ?");
        if (raw == nullptr) {
            return false;
        }
        StatementUse stmt(raw);
        const std::string n(name);
        sqlite3_bind_text(raw, 1, n.c_str(), -1, SQLITE_TRANSIENT);
        if (!StepDone(*db, raw)) {
            return false;
        }
    }
    if (old && !old->aliasOf && old->schema == "work" &&
        !Exec(*db, "DROP TABLE IF EXISTS " + old->Qualified())) {
        return false;
    }
    if (!scope.Commit()) {
        return false;
    }
    if (old) {
        old->valid = false;
        if (!old->aliasOf) {
            ForgetStatements(*db, old->Qualified() + " ");
        }
    }
    db->derived[Lower(name)] = obj;
    lastError.clear();
    return true;
}

bool RbDropTable(RbDb dbHandle, std::string_view name) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
    for (auto& [key, c] : db->catalogs) {
        if (c.open && c.def.FindTable(name) != nullptr) {
            return Fail(std::string(name) + " is a catalogue table and cannot be dropped");
        }
    }
    auto obj = FindTable(*db, name);
    if (!obj || !obj->derived) {
        return Fail("no derived table " + std::string(name));
    }
    if (obj->aliasOf) {
        // Its rows were never copied: nothing to remove but the name.
        obj->valid = false;
        db->derived.erase(Lower(name));
        return true;
    }
    if (!BeforeWrite(*db, *obj)) {
        return false;
    }
    WriteScope scope(*db);
    sqlite3_stmt* raw =
        scope.Begun() ? Prepare(*db, "DELETE FROM work.rb_derived WHERE name = ?") : nullptr;
    if (raw == nullptr) {
        return false;
    }
    {
        StatementUse stmt(raw);
        const std::string n(name);
        sqlite3_bind_text(raw, 1, n.c_str(), -1, SQLITE_TRANSIENT);
        if (!StepDone(*db, raw)) {
            return false;
        }
    }
    if (!Exec(*db, "DROP TABLE IF EXISTS " + obj->Qualified()) || !scope.Commit()) {
        return false;
    }
    obj->valid = false;
    db->derived.erase(Lower(name));
    ForgetStatements(*db, obj->Qualified() + " ");
    return true;
}

bool RbCloseTable(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
    if (db->handles.erase(table) == 0) {
        return Fail("no such table handle " + std::to_string(table));
    }
    return true;
}

bool RbCloseDatabase(RbDb dbHandle) {
    auto it = databases.find(dbHandle);
    if (it == databases.end()) {
        return Fail("no such database handle " + std::to_string(dbHandle));
    }
    Database& db = *it->second;
    if (db.inBatch) {
        Exec(db, "COMMIT");
    }
    bool workEmpty = false;
    if (db.workAttached) {
        workEmpty = QueryInt(db, "SELECT count(*) FROM work.rb_derived").value_or(1) == 0;
    }
    db.handles.clear();
    db.statements.clear();
    const fs::path work = db.workPath;
    const bool closed = sqlite3_close(db.conn.get()) == SQLITE_OK;
    if (closed) {
        db.conn.release();
    }
    databases.erase(it);
    if (closed && workEmpty) {
        // No derived table left: the work file goes with the database.
        std::error_code ec;
        fs::remove(work, ec);
    }
    return closed ? true : Fail("the database could not be closed cleanly");
}

bool RbBeginBatch(RbDb dbHandle) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
    if (db->inBatch) {
        return Fail("a batch is already running");
    }
    if (!Exec(*db, "BEGIN")) {
        return false;
    }
    db->inBatch = true;
    return true;
}

bool RbEndBatch(RbDb dbHandle) {
    Database* db = FindDb(dbHandle);
    if (db == nullptr) {
        return false;
    }
    if (!db->inBatch) {
        return Fail("no batch is running");
    }
    db->inBatch = false;
    return Exec(*db, "COMMIT");
}

RbBookmark RbGetBookmark(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    return h != nullptr && h->current ? h->current->rid : 0;
}

bool RbGotoBookmark(RbDb dbHandle, RbTable table, RbBookmark bookmark) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    std::deque<Row> rows;
    if (!FetchRows(*db, *h, " AND rid = ?", {bookmark}, false, 1, rows)) {
        return false;
    }
    lastError.clear();
    return MoveTo(*h, rows, true);
}

std::vector<std::string> RbFieldNames(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    std::vector<std::string> names;
    if (h != nullptr) {
        for (const FieldDef& f : h->obj->def->columns) {
            names.push_back(f.name);
        }
    }
    return names;
}

bool RbCheckIntegrity(RbDb dbHandle, RbTable table) {
    Database* db = FindDb(dbHandle);
    TableHandle* h = db != nullptr ? FindHandle(*db, table) : nullptr;
    if (h == nullptr) {
        return false;
    }
    sqlite3_stmt* raw = Prepare(*db, "PRAGMA " + h->obj->schema + ".integrity_check");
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

const std::string& RbLastError() {
    return lastError;
}
