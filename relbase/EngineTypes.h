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

// One column of a row read from a table: a key, a number, or a text kept in the block's buffer.
struct Cell {
    std::int64_t integer = 0;
    double number = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// Rows read by one query, in the order read: each row's row id and the cells of the columns its
// handle reads (a row's cells side by side, a column at its slot), the texts in one buffer.
struct RowBlock {
    std::vector<int> slots; // by column: its cell's place in a row; -1 when not read
    std::size_t width = 0;  // cells a row
    std::vector<std::int64_t> rids;
    std::vector<Cell> cells;
    std::string texts;

    std::size_t Rows() const { return rids.size(); }
    bool Has(int column) const { return slots[column] >= 0; }
    const Cell& At(std::size_t row, int column) const {
        return cells[row * width + static_cast<std::size_t>(slots[column])];
    }
    std::string_view Text(std::size_t row, int column) const {
        const Cell& c = At(row, column);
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
    std::string insertSql; // the INSERT of a whole row, made for the qualified name insertFor
    std::string insertFor;

    std::string Qualified() const {
        return aliasOf ? aliasOf->Qualified() : Quote(schema) + "." + Quote(sqlName);
    }
};

// The SQL of a handle's moves, made for its table's name, its order and the columns it reads,
// and made again when any of them changes.
struct MoveQueries {
    std::string table;        // the qualified name of the table they read; empty: not made
    std::string select;       // "SELECT rid, <columns> FROM <table> WHERE del = 0"
    std::string orderBy;      // " ORDER BY <order>, rid LIMIT ?"
    std::string ends[2];      // to the first row, to the last
    std::string steps[2];     // to the next rows, to the previous
    std::string runs[2];      // the same without a limit, for a run's query kept going
    std::string runEnds[2];   // from the first row, from the last, without a limit
    std::string byRid;        // one row by its row id, marked or not
    std::string fromRid;      // the rows from one by its row id on, in order
    std::vector<int> columns; // the columns read, in the order they are selected after the rid
    std::vector<int> slots;   // by column: its place among columns, -1 when not read
};

struct TableHandle {
    std::shared_ptr<TableObject> obj;
    std::vector<int> order;
    // The columns a move reads: the order's and every one asked for since the handle was opened,
    // so that a row is read with the fields its reader takes and no others.
    std::vector<bool> wanted;
    MoveQueries queries;
    // The rows the last read gave; the one at "at" is current (none without rows), those after it
    // up to "aheadEnd" are read ahead in the direction of that read.
    std::unique_ptr<RowBlock> rows;
    // The block of the rows read before these, kept with its storage for the next read.
    std::unique_ptr<RowBlock> spare;
    std::size_t at = 0;
    std::size_t aheadEnd = 0;
    bool aheadForward = true;
    std::uint64_t aheadGeneration = 0;

    bool HasCurrent() const { return rows != nullptr; }
    // An empty block for a read, made from the spare one when there is one.
    std::unique_ptr<RowBlock> EmptyBlock() {
        if (!spare) {
            return std::make_unique<RowBlock>();
        }
        std::unique_ptr<RowBlock> block = std::move(spare);
        block->rids.clear();
        block->cells.clear();
        block->texts.clear();
        return block;
    }
    // Makes block the rows of the handle; the ones it held become the spare block.
    void TakeRows(std::unique_ptr<RowBlock> block) {
        spare = std::move(rows);
        rows = std::move(block);
    }
    std::int64_t CurrentRid() const { return rows->rids[at]; }
    // Drops the rows read ahead; the current row stays.
    void DropAhead() { aheadEnd = rows ? at + 1 : 0; }
    void DropCurrent() {
        rows.reset();
        at = aheadEnd = 0;
    }
    // The steps taken in one direction since the last move elsewhere (a run), how many rows the
    // run's last read took, and the length of the last run each way (forward, back): a run is
    // read ahead by as many rows as the last run in its direction took, so that a reader of pages
    // reads no rows beyond its page.
    int runSteps = 0;
    bool runForward = true;
    std::size_t runFetched = 0;
    int lastRun[2] = {0, 0};
    // A run's query, kept going from one read to the next, so that a read does not seek again
    // and check every row against the place it starts from: a run from the first or the last
    // row reads the whole order without such a check. The statements are the handle's own (two
    // handles may run the same SQL); the query stops with the run, and before any operation of
    // the database but a read (one that could write).
    KeptStatements own;
    sqlite3_stmt* runQuery = nullptr;
    std::uint64_t runQueryGeneration = 0;
    bool runFromEnd = false; // the run began at the first or the last row
    // Lets the run's query go; the rows read stay.
    void StopRunQuery() {
        if (runQuery != nullptr) {
            sqlite3_reset(runQuery);
            runQuery = nullptr;
        }
    }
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
    KeptStatements statements;                                   // the connection's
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
