/*
 * Each helper opens its own short-lived SQLite connection, and a failure to open, prepare or
 * execute is recorded as a non-fatal test failure, so the calling test goes on.
 */
#include "tests/relbase/EngineFixture.h"

#include <sqlite3.h>

namespace {

// A connection of the test's own to the file, closed at the end of the scope.
class FileConnection {
public:
    explicit FileConnection(const fs::path& file) {
        if (sqlite3_open(file.string().c_str(), &conn_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(conn_);
        }
    }
    // Runs after a failed open too, since SQLite usually hands back a handle even then; closing
    // null does nothing.
    ~FileConnection() { sqlite3_close(conn_); }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;
    sqlite3* get() const { return conn_; }

private:
    sqlite3* conn_ = nullptr;
};

} // namespace

void RunSqlOnFile(const fs::path& file, const std::string& sql) {
    const FileConnection conn(file);
    char* message = nullptr;
    // Execution stops at the first statement that fails; those before it stay in effect unless sql
    // opened a transaction around them.
    if (sqlite3_exec(conn.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << file << ": " << (message != nullptr ? message : "") << "\n" << sql;
    }
    sqlite3_free(message);
}

std::string QueryTextOnFile(const fs::path& file, const std::string& sql) {
    const FileConnection conn(file);
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(conn.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << file << ": " << sqlite3_errmsg(conn.get()) << "\n" << sql;
    } else if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr) {
        // Copied now, because finalizing the statement frees SQLite's text.
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Must precede the destructor of conn: sqlite3_close refuses while a statement is open.
    sqlite3_finalize(stmt);
    return text;
}
