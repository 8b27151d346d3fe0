#pragma once

// The engine's inner state: databases, their tables and the handles open on them, the rows read
// from the tables, the last error and the open databases of the process.
//
// One SQLite connection per database handle. Each catalogue table keeps its rows in its own file
// "<table>.DBF", attached to the connection; derived tables live in the database's work file
// "<database>.URP". Rows carry a row id (rid), a deletion mark (del) and the columns c0 (the key)
// to cN (the fields in catalogue order).

#include "relbase/CounterFile.h"
#include "relbase/LastError.h"
#include "relbase/Query.h"
#include "relbase/Relbase.h"
#include "relbase/Schema.h"
#include "relbase/Sqlite.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace relbase {

using Value = SqlValue;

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

// An SQL identifier in double quotes, so that no name can be read as SQL.
std::string Quote(std::string_view name);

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
    std::filesystem::path
        dir;             // catalogue directory (index files, key counter) of a catalogue table
    CounterFile counter; // "<table>.DBB"
    std::uint64_t generation = 0;
    std::set<std::string> indexes;

    std::string Qualified() const {
        return aliasOf ? aliasOf->Qualified() : Quote(schema) + "." + Quote(sqlName);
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
    std::filesystem::path dir;
    bool open = false;
};

// A running batch's inserts into one catalogue table. A batch that inserts many rows drops the
// table's order indexes and builds them again before it commits (indexesDropped).
struct BatchInserts {
    std::int64_t rowsBefore = 0; // the table's rows at the batch's first insert into it
    std::int64_t inserted = 0;
    bool indexesDropped = false;
};

struct Database {
    std::string name;
    Connection conn;
    std::map<std::string, Catalog> catalogs;                     // by folded name
    std::map<std::string, std::shared_ptr<TableObject>> tables;  // catalogue tables
    std::map<std::string, std::shared_ptr<TableObject>> derived; // by folded name
    std::unordered_map<std::string, Statement> statements;       // by SQL text
    std::map<RbTable, TableHandle> handles;
    std::filesystem::path workDir; // where the work file goes; empty: the catalogue's directory
    std::filesystem::path workPath;
    bool workAttached = false;
    int attachedFiles = 0;
    int derivedSerial = 0;
    bool inBatch = false;
    // The key counters the inserts of the running batch took, by table: written into their
    // files only when the batch commits, so a batch cancelled or cut off leaves them as they were.
    std::map<std::shared_ptr<TableObject>, std::int32_t> batchCounters;
    // The rows the running batch inserted into catalogue tables, by table.
    std::map<std::shared_ptr<TableObject>, BatchInserts> batchInserts;
};

// The open databases of the process, by handle.
extern std::map<RbDb, std::unique_ptr<Database>> databases;

// Registers an open database under a handle no other open database has.
RbDb AddDatabase(std::unique_ptr<Database> db);
// Opens a handle on obj, one no other handle of db has.
RbTable AddHandle(Database& db, std::shared_ptr<TableObject> obj);

// ASCII case changes for names of catalogues, tables and files.
std::string Lower(std::string_view s);
std::string Upper(std::string_view s);

// The SQL name of a column: "c0" is the key.
std::string Col(int column);

} // namespace relbase
