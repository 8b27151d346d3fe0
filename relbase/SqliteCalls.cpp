/*
 * Opens in-memory SQLite connections fitted with the engine's collation and functions, and runs
 * SQL on them. Table files join a connection later, as schemas added by AttachFile. Reused
 * statements come from the cache through PrepareKept, are bound and stepped, and are reset by a
 * StatementUse before the next caller gets them; Exec prepares and discards its own. WriteScope
 * groups writes in a savepoint. A failure passes SQLite's message to Fail at once, before another
 * call on the connection can replace it.
 */
#include "relbase/SqliteCalls.h"

#include "relbase/TextFold.h"

namespace relbase {
namespace {

// SQLite gives lengths in bytes and text without a closing zero. Indexes on text columns are
// stored in this order, so a change in how CompareNoCase sorts would leave those in existing files
// wrongly ordered.
int CollateNoCase(void*, int lenA, const void* a, int lenB, const void* b) {
    return CompareNoCase(std::string_view(static_cast<const char*>(a), lenA),
                         std::string_view(static_cast<const char*>(b), lenB));
}

// Called as rb_match(value, pattern). The built Pattern is attached to the second argument, and
// SQLite keeps it while that argument is constant, so a scan of many rows builds it once.
void MatchFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 1));
    if (pattern == nullptr) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        pattern = new Pattern(text != nullptr ? text : "");
        sqlite3_set_auxdata(ctx, 1, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
        // SQLite owns the pattern from the call above and may delete it at once when memory is
        // short, so it is fetched again rather than used directly.
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 1));
        if (pattern == nullptr) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    const auto* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // The length must be asked for after the text, since fetching the text may convert the value.
    // For NULL the text is null and the length 0.
    const int length = sqlite3_value_bytes(argv[0]);
    sqlite3_result_int(ctx,
                       pattern->Matches(std::string_view(value != nullptr ? value : "", length)));
}

void NumberTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string text = FormatEngineNumber(sqlite3_value_double(argv[0]));
    // The local string ends with this function, so SQLite is told to copy it.
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

std::unique_ptr<Database> OpenConnection(std::string_view name) {
    // SQLite's count of the memory it holds would take a lock of the process on every
    // allocation; nothing reads it. Set before SQLite starts, so once for the process.
    static const int memoryCountOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memoryCountOff;
    sqlite3* raw = nullptr;
    // NOMUTEX drops SQLite's lock on the connection: threads must not use it at the same time.
    int rc =
        sqlite3_open_v2(":memory:", &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is checked, because a failed open can still return a handle that
    // carries the message and must be closed.
    Connection conn(raw);
    if (rc != SQLITE_OK) {
        Fail(raw != nullptr ? sqlite3_errmsg(raw) : "cannot open SQLite");
        return nullptr;
    }
    // Waits up to 5 seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_create_collation_v2(raw, "RBNOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    sqlite3_create_function_v2(raw, "rb_match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               MatchFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "rb_numtext", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               NumberTextFunction, nullptr, nullptr, nullptr);
    auto db = std::make_unique<Database>();
    db->name = std::string(name);
    db->conn = std::move(conn);
    // A table file's write-ahead log is copied back into the file once it holds 16 pages, and
    // cut back to 64 KB (journal_size_limit, set per table file) when it starts again: a single-row
    // write adds about a dozen pages, so the log stays near one write's size and a full disk is
    // met near the size of the data itself.
    if (!Exec(*db, "PRAGMA temp_store = MEMORY") || !Exec(*db, "PRAGMA wal_autocheckpoint = 16")) {
        return nullptr;
    }
    return db;
}

bool Exec(Database& db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db.conn.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) !=
        SQLITE_OK) {
        return Fail(sqlite3_errmsg(db.conn.get()));
    }
    const Statement stmt(raw);
    // The tail starts after the first statement's semicolon: "A; " passes and "A; B" is refused. A
    // blank text gives no statement at all.
    if (raw == nullptr ||
        std::string_view(tail).find_first_not_of(" \t\r\n") != std::string_view::npos) {
        return Fail("not one SQL statement: " + sql);
    }
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE || Fail(sqlite3_errmsg(db.conn.get()));
}

sqlite3_stmt* Prepare(Database& db, const std::string& sql) {
    return PrepareKept(db, db.statements, sql);
}

// The cache owns the statement, so the pointer is good until its entry is erased. The key is the
// exact SQL text; values belong in parameters, or each one adds an entry.
sqlite3_stmt* PrepareKept(Database& db, KeptStatements& kept, const std::string& sql) {
    if (auto it = kept.find(sql); it != kept.end()) {
        return it->second.get();
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db.conn.get(), sql.c_str(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        Fail(sqlite3_errmsg(db.conn.get()));
        sqlite3_finalize(raw);
        return nullptr;
    }
    kept.emplace(sql, Statement(raw));
    return raw;
}

// Erasing finalizes the statement, so none that matches may be in use. A match too many costs only
// a new prepare.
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
        // The text is not copied: the value must outlive the steps of the statement, up to its
        // reset or next binding. A temporary must not be passed.
        sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
}

void BindAll(sqlite3_stmt* stmt, const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        Bind(stmt, static_cast<int>(i) + 1, values[i]);
    }
}

bool StepDone(Database& db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        return Fail(sqlite3_errmsg(db.conn.get()));
    }
    return true;
}

// Both no row and a failure give nothing, but only a failure sets the last error. A NULL in the
// column reads as 0.
std::optional<std::int64_t> QueryInt(Database& db, const std::string& sql,
                                     const std::vector<Value>& params) {
    sqlite3_stmt* raw = Prepare(db, sql);
    if (raw == nullptr) {
        return std::nullopt;
    }
    StatementUse stmt(raw);
    BindAll(raw, params);
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        return sqlite3_column_int64(raw, 0);
    }
    if (rc != SQLITE_DONE) {
        Fail(sqlite3_errmsg(db.conn.get()));
    }
    return std::nullopt;
}

// SQLite's text is void after the next step or reset, hence the copy; NULL becomes an empty
// string.
std::string ColumnText(sqlite3_stmt* stmt, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return text != nullptr ? text : "";
}

bool AttachFile(Database& db, const std::filesystem::path& file, const std::string& schema) {
    // Attaching runs once per file: the statement is not kept.
    const std::string sql = "ATTACH DATABASE ? AS " + Quote(schema);
    sqlite3_stmt* raw = Prepare(db, sql);
    if (raw == nullptr) {
        return false;
    }
    bool attached;
    {
        StatementUse stmt(raw);
        const std::string path = file.string();
        // Copied, because path is destroyed before the StatementUse clears the binding.
        sqlite3_bind_text(raw, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        attached = StepDone(db, raw);
        if (!attached) {
            lastError = path + ": " + lastError; // "file is not a database" names the file
        }
    }
    // Erased only after the block has ended: the StatementUse must reset the statement before it
    // is finalized here.
    db.statements.erase(sql);
    return attached;
}

// Scopes may nest under one name, since SQLite takes the latest savepoint so named. Outside a
// transaction the savepoint starts one, and its release commits.
WriteScope::WriteScope(Database& db) : db_(db) {
    begun_ = Run("SAVEPOINT rbop");
}

WriteScope::~WriteScope() {
    if (begun_ && !done_) {
        const ErrorKept keep;
        // Rolling back undoes the writes but leaves the savepoint open; the release after it
        // removes it and ends a transaction it started.
        Run("ROLLBACK TO rbop");
        Run("RELEASE rbop");
    }
}

bool WriteScope::Commit() {
    // When the release fails, done_ stays false and the destructor undoes the writes.
    done_ = Run("RELEASE rbop");
    return done_;
}

bool WriteScope::Run(const std::string& sql) {
    sqlite3_stmt* raw = Prepare(db_, sql);
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    return StepDone(db_, raw);
}

} // namespace relbase
