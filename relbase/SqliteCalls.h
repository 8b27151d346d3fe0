#pragma once

// The engine's calls into SQLite: a database's connection with the engine's collation and
// functions, statements prepared once per connection, bindings, steps and write scopes. A call
// that fails sets the last error.

#include "relbase/EngineTypes.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relbase {

// A database named name over a new connection; nothing when SQLite cannot open one.
std::unique_ptr<Database> OpenConnection(std::string_view name);

// Runs one SQL statement, reading past any rows it returns; a text holding more than one
// statement is refused unrun.
bool Exec(Database& db, const std::string& sql);

// The statement for sql, prepared once for the connection and kept; nullptr when it fails.
sqlite3_stmt* Prepare(Database& db, const std::string& sql);
// The statement for sql among those kept, prepared on the connection and kept there when it is
// not; nullptr when it fails.
sqlite3_stmt* PrepareKept(Database& db, KeptStatements& kept, const std::string& sql);
// Drops the kept statements whose SQL contains the text given.
void ForgetStatements(Database& db, const std::string& containing);

void Bind(sqlite3_stmt* stmt, int index, const Value& value);
// Binds values to the parameters 1, 2, ... in turn.
void BindAll(sqlite3_stmt* stmt, const std::vector<Value>& values);
// Runs a statement that returns no rows, or only its first.
bool StepDone(Database& db, sqlite3_stmt* stmt);

// The integer in the first column of the first row; nothing when there is no row.
std::optional<std::int64_t> QueryInt(Database& db, const std::string& sql,
                                     const std::vector<Value>& params = {});
std::string ColumnText(sqlite3_stmt* stmt, int i);

// Attaches the SQLite file as schema to the connection.
bool AttachFile(Database& db, const std::filesystem::path& file, const std::string& schema);

// An operation's writes, committed when it ends well and undone otherwise; inside a batch the
// batch's transaction commits them later.
class WriteScope {
public:
    explicit WriteScope(Database& db);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    bool Begun() const { return begun_; }
    bool Commit();

private:
    // One of the three statements, prepared once for the connection.
    bool Run(const std::string& sql);

    Database& db_;
    bool begun_ = false;
    bool done_ = false;
};

} // namespace relbase
