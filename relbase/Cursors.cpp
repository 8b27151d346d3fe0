#include "relbase/Cursors.h"

#include "relbase/SqliteCalls.h"
#include "relbase/Tables.h"
#include "relbase/TextFold.h"

#include <algorithm>
#include <variant>

namespace relbase {
namespace {

// The rows the first read of a run reads when no earlier run in its direction tells how many it
// will take, and the most one read takes: the reads of a long run double up to it.
constexpr std::size_t kReadAhead = 64;
constexpr std::size_t kLongestRead = 1024;

enum Direction { Forward = 0, Back = 1 };

// Reads up to limit rows of a query of the handle: the row id, then the columns it reads. The
// step's last result: SQLITE_DONE when every row was read, SQLITE_ROW when limit rows were.
int ReadRows(sqlite3_stmt* stmt, const TableDef& def, const MoveQueries& q, std::size_t limit,
             RowBlock& block) {
    block.slots = q.slots;
    block.width = q.columns.size();
    block.rids.reserve(limit);
    block.cells.reserve(limit * q.columns.size());
    int rc = SQLITE_ROW;
    while (block.Rows() < limit && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        block.rids.push_back(sqlite3_column_int64(stmt, 0));
        int i = 1;
        for (int c : q.columns) {
            Cell& cell = block.cells.emplace_back();
            switch (def.columns[c].type) {
            case FieldType::Key:
                cell.integer = sqlite3_column_int64(stmt, i);
                break;
            case FieldType::Number:
                cell.number = sqlite3_column_double(stmt, i);
                break;
            case FieldType::Text: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                cell.offset = static_cast<std::uint32_t>(block.texts.size());
                cell.length = static_cast<std::uint32_t>(sqlite3_column_bytes(stmt, i));
                if (text != nullptr) {
                    block.texts.append(text, cell.length);
                }
                break;
            }
            }
            ++i;
        }
    }
    return rc;
}

// A column of the current row as a value to bind.
Value CellValue(const TableHandle& h, int column) {
    switch (h.obj->def->columns[column].type) {
    case FieldType::Key:
        return h.rows->At(h.at, column).integer;
    case FieldType::Number:
        return h.rows->At(h.at, column).number;
    case FieldType::Text:
        break;
    }
    return std::string(h.rows->Text(h.at, column));
}

// The SQL of the handle's moves, made again when its table's name, its order or its columns
// changed since.
const MoveQueries& Queries(TableHandle& h) {
    MoveQueries& q = h.queries;
    const std::string table = h.obj->Qualified();
    if (q.table == table) {
        return q;
    }
    q.table = table;
    // The handle's own statements are of the queries made before.
    h.StopRunQuery();
    h.own.clear();
    q.columns.clear();
    q.slots.assign(h.wanted.size(), -1);
    std::string columns = "rid";
    for (std::size_t c = 0; c < h.wanted.size(); ++c) {
        if (h.wanted[c]) {
            q.slots[c] = static_cast<int>(q.columns.size());
            q.columns.push_back(static_cast<int>(c));
            columns += ", " + Col(static_cast<int>(c));
        }
    }
    const std::string from = "SELECT " + columns + " FROM " + table;
    q.select = from + " WHERE del = 0";
    // The columns of the order, then the row id.
    std::string ascending;
    std::string descending;
    std::string tuple = "(";
    for (int c : h.order) {
        ascending += Col(c) + ", ";
        descending += Col(c) + " DESC, ";
        tuple += Col(c) + ", ";
    }
    q.orderBy = " ORDER BY " + ascending + "rid LIMIT ?";
    descending = " ORDER BY " + descending + "rid DESC LIMIT ?";
    std::string marks;
    for (std::size_t i = 0; i <= h.order.size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    tuple += "rid)";
    q.ends[Forward] = q.select + q.orderBy;
    q.ends[Back] = q.select + descending;
    q.steps[Forward] = q.select + " AND " + tuple + " > (" + marks + ")" + q.orderBy;
    q.steps[Back] = q.select + " AND " + tuple + " < (" + marks + ")" + descending;
    for (const Direction d : {Forward, Back}) {
        const std::size_t limit = std::string_view(" LIMIT ?").size();
        q.runs[d] = q.steps[d].substr(0, q.steps[d].size() - limit);
        q.runEnds[d] = q.ends[d].substr(0, q.ends[d].size() - limit);
    }
    q.byRid = from + " WHERE rid = ? LIMIT ?";
    std::string orderColumns;
    for (int c : h.order) {
        orderColumns += Col(c) + ", ";
    }
    q.fromRid = q.select + " AND " + tuple + " >= (SELECT " + orderColumns + "rid FROM " + table +
                " WHERE rid = ? AND del = 0)" + q.orderBy;
    return q;
}

// Notes that the handle reads the columns given from now on; true when any is new.
bool Want(TableHandle& h, const std::vector<int>& columns) {
    bool added = false;
    for (int c : columns) {
        if (!h.wanted[c]) {
            h.wanted[c] = true;
            added = true;
        }
    }
    if (added) {
        h.queries.table.clear();
        h.DropAhead(); // read without them
        h.StopRunQuery();
    }
    return added;
}

// Runs the handle's query sql (made by Queries) with params and the limit bound after them:
// up to limit rows.
std::unique_ptr<RowBlock> FetchRows(Database& db, TableHandle& h, const std::string& sql,
                                    const std::vector<Value>& params, std::size_t limit) {
    sqlite3_stmt* raw = Prepare(db, sql);
    if (raw == nullptr) {
        return nullptr;
    }
    StatementUse stmt(raw);
    BindAll(raw, params);
    sqlite3_bind_int64(raw, static_cast<int>(params.size()) + 1, static_cast<std::int64_t>(limit));
    auto block = h.EmptyBlock();
    const int rc = ReadRows(raw, *h.obj->def, h.queries, limit, *block);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        Fail(sqlite3_errmsg(db.conn.get()));
        return nullptr;
    }
    return block;
}

// The next rows of the handle's run, up to limit, from the query kept going; a query that has
// given its last row is let go.
std::unique_ptr<RowBlock> ContinueRun(Database& db, TableHandle& h, std::size_t limit) {
    auto block = h.EmptyBlock();
    const int rc = ReadRows(h.runQuery, *h.obj->def, h.queries, limit, *block);
    if (rc != SQLITE_ROW) {
        h.StopRunQuery();
        if (rc != SQLITE_DONE) {
            Fail(sqlite3_errmsg(db.conn.get()));
            return nullptr;
        }
    }
    return block;
}

// Starts the handle's run on its own statement for sql (a query without a limit) with params,
// passes over its first skip rows and reads the next, up to limit.
std::unique_ptr<RowBlock> StartRun(Database& db, TableHandle& h, const std::string& sql,
                                   const std::vector<Value>& params, std::size_t limit,
                                   std::size_t skip = 0) {
    h.StopRunQuery();
    sqlite3_stmt* stmt = PrepareKept(db, h.own, sql);
    if (stmt == nullptr) {
        return nullptr;
    }
    sqlite3_clear_bindings(stmt);
    // The bound texts stay with the statement while it runs.
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&params[i])) {
            sqlite3_bind_text(stmt, static_cast<int>(i) + 1, text->data(),
                              static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            Bind(stmt, static_cast<int>(i) + 1, params[i]);
        }
    }
    h.runQuery = stmt;
    h.runQueryGeneration = h.obj->generation;
    for (std::size_t i = 0; i < skip; ++i) {
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            h.StopRunQuery();
            return std::make_unique<RowBlock>(); // the rows passed over are gone meanwhile
        }
    }
    return ContinueRun(db, h, limit);
}

// Ends the run of steps: its length is what the next run in its direction reads first.
void EndRun(TableHandle& h) {
    if (h.runSteps > 0) {
        h.lastRun[h.runForward ? Forward : Back] = h.runSteps;
    }
    h.runSteps = 0;
    h.runFetched = 0;
    h.runFromEnd = false;
    h.StopRunQuery();
}

// Makes the first of the rows read current and the others the rows read ahead; false, leaving
// the current row as it was, when there are none (or the read failed).
bool MoveTo(TableHandle& h, std::unique_ptr<RowBlock> rows, bool forward) {
    if (!rows) {
        return false;
    }
    if (rows->Rows() == 0) {
        h.DropAhead();
        return false;
    }
    h.aheadEnd = rows->Rows();
    h.TakeRows(std::move(rows));
    h.at = 0;
    h.aheadForward = forward;
    h.aheadGeneration = h.obj->generation;
    return true;
}

// Moves to the first row in order of those meeting the SQL condition where.
bool MoveToFirst(Database& db, TableHandle& h, const std::string& where,
                 const std::vector<Value>& params) {
    EndRun(h);
    const MoveQueries& q = Queries(h);
    return MoveTo(h, FetchRows(db, h, q.select + where + q.orderBy, params, 1), true);
}

// Reads the columns the handle reads of the current row again, by its row id, marked or not:
// after the handle came to read more of them. False when the row is gone.
bool ReadCurrentAgain(Database& db, TableHandle& h) {
    std::unique_ptr<RowBlock> rows = FetchRows(db, h, Queries(h).byRid, {h.CurrentRid()}, 1);
    if (!rows || rows->Rows() == 0) {
        return false;
    }
    h.TakeRows(std::move(rows));
    h.at = 0;
    h.aheadEnd = 1;
    return true;
}

// The current row holds the column, read now when the handle did not read it so far.
bool HasColumn(Database& db, TableHandle& h, int column) {
    if (column < 0 || column >= static_cast<int>(h.wanted.size()) || !h.HasCurrent()) {
        return false;
    }
    if (h.rows->Has(column)) {
        return true;
    }
    const ErrorKept keep; // a row gone meanwhile has no value to give
    Want(h, {column});
    return ReadCurrentAgain(db, h) && h.rows->Has(column);
}

} // namespace

bool SetOrder(Database& db, TableHandle& h, std::string_view order) {
    std::vector<int> columns = h.obj->def->ParseOrder(order);
    if (columns.empty()) {
        return Fail("order \"" + std::string(order) + "\" names no field of " + h.obj->def->name);
    }
    if (!EnsureIndex(db, *h.obj, columns)) {
        return false;
    }
    // The order's columns are read with every row: the next step starts from them.
    if (Want(h, columns) && h.HasCurrent()) {
        const ErrorKept keep;
        ReadCurrentAgain(db, h);
    }
    h.order = std::move(columns);
    h.queries.table.clear();
    h.DropAhead();
    EndRun(h);
    return true;
}

bool MoveEnd(Database& db, TableHandle& h, bool last) {
    EndRun(h);
    // The rows the steps from here take, as far as the last run this way tells, are read with it.
    const bool forward = !last;
    const std::size_t limit =
        1 + std::min(static_cast<std::size_t>(h.lastRun[forward ? Forward : Back]), kLongestRead);
    if (!MoveTo(h, StartRun(db, h, Queries(h).runEnds[forward ? Forward : Back], {}, limit),
                forward)) {
        return false;
    }
    h.runForward = forward;
    h.runFetched = limit;
    h.runFromEnd = true;
    return true;
}

bool MoveStep(Database& db, TableHandle& h, bool forward) {
    if (!h.HasCurrent()) {
        return MoveEnd(db, h, !forward);
    }
    if (h.runForward != forward) {
        EndRun(h); // the other way is a run of its own
    }
    h.runForward = forward;
    if (h.at + 1 < h.aheadEnd && h.aheadForward == forward &&
        h.aheadGeneration == h.obj->generation) {
        ++h.at;
        ++h.runSteps;
        return true;
    }
    // The run's first read takes as many rows as the last run this way took; a run that goes on
    // reads twice as many each time.
    const int last = h.lastRun[forward ? Forward : Back];
    const std::size_t limit =
        h.runFetched == 0
            ? (last > 0 ? std::min(static_cast<std::size_t>(last), kLongestRead) : kReadAhead)
            : std::min(std::max(h.runFetched * 2, kReadAhead), kLongestRead);
    std::vector<Value> params;
    for (int c : h.order) {
        // A row whose order columns cannot be read (gone since the order was set) has no place
        // to step from.
        if (!HasColumn(db, h, c)) {
            return Fail("the current record is gone");
        }
        params.push_back(CellValue(h, c));
    }
    params.emplace_back(h.CurrentRid());
    // A run that goes on beyond its first read keeps its query going: each later read takes the
    // next rows without seeking again from the row it stands on. Any write of the table (or any
    // other operation of the database) ends it.
    const MoveQueries& q = Queries(h);
    std::unique_ptr<RowBlock> rows;
    const bool unchanged = h.runQueryGeneration == h.obj->generation;
    if (h.runQuery != nullptr && unchanged) {
        rows = ContinueRun(db, h, limit);
    } else if (h.runFromEnd && unchanged && static_cast<std::size_t>(h.runSteps) < kReadAhead) {
        // A run from the first or the last row whose query stopped early (its handle came to
        // read more fields) starts it again past the rows it took, unchecked as before.
        rows = StartRun(db, h, q.runEnds[forward ? Forward : Back], {}, limit,
                        static_cast<std::size_t>(h.runSteps) + 1);
    } else if (h.runFetched > 0) {
        rows = StartRun(db, h, q.runs[forward ? Forward : Back], params, limit);
    } else {
        rows = FetchRows(db, h, q.steps[forward ? Forward : Back], params, limit);
    }
    if (!MoveTo(h, std::move(rows), forward)) {
        h.StopRunQuery();
        return false;
    }
    h.runFetched = limit;
    ++h.runSteps;
    return true;
}

bool Locate(Database& db, TableHandle& h, std::string_view condition) {
    std::string error;
    auto expr = ParseConditions(condition, error);
    if (!expr) {
        return Fail(error);
    }
    auto sql = TranslateConditions(*expr, *h.obj->def, error);
    if (!sql) {
        return Fail(error);
    }
    // A derived table gets its key's index when it is first searched (by key, as a rule).
    if (h.obj->derived && !EnsureIndex(db, *h.obj, {0})) {
        return false;
    }
    return MoveToFirst(db, h, " AND " + sql->sql, sql->params);
}

bool SeekPrefix(Database& db, TableHandle& h, std::string_view prefix) {
    if (h.order.empty() || h.obj->def->columns[h.order.front()].type != FieldType::Text) {
        return Fail("the order of " + h.obj->def->name + " does not begin with a text field");
    }
    if (prefix.empty()) {
        return Fail("no text to seek");
    }
    // Every text that begins with prefix sorts at or after it, and before any text that does
    // not: the first row from prefix on is the one, when any is.
    EndRun(h);
    const int column = h.order.front();
    const MoveQueries& q = Queries(h);
    std::unique_ptr<RowBlock> rows =
        FetchRows(db, h, q.select + " AND " + Col(column) + " >= ?" + q.orderBy,
                  {std::string(prefix)}, kReadAhead);
    if (!rows || rows->Rows() == 0 || !StartsWithNoCase(rows->Text(0, column), prefix)) {
        return false;
    }
    return MoveTo(h, std::move(rows), true);
}

bool GotoRow(Database& db, TableHandle& h, std::int64_t rid) {
    EndRun(h);
    // The rows the steps forward from there take, as far as the last run forward tells, are read
    // with it in the same query.
    const auto ahead = std::min(static_cast<std::size_t>(h.lastRun[Forward]), kLongestRead);
    if (ahead == 0) {
        return MoveToFirst(db, h, " AND rid = ?", {rid});
    }
    if (!MoveTo(h, FetchRows(db, h, Queries(h).fromRid, {rid}, 1 + ahead), true)) {
        return false;
    }
    h.runForward = true;
    h.runFetched = 1 + ahead;
    return true;
}

void RereadCurrent(Database& db, TableHandle& h, std::int64_t rid) {
    const ErrorKept keep;
    const MoveQueries& q = Queries(h);
    std::unique_ptr<RowBlock> rows =
        FetchRows(db, h, q.select + " AND rid = ?" + q.orderBy, {rid}, 1);
    if (rows && rows->Rows() > 0) {
        h.TakeRows(std::move(rows));
        h.at = 0;
        h.aheadEnd = 1;
    }
}

void SetInsertedCurrent(TableHandle& h, std::int64_t rid, const std::vector<Value>& values) {
    auto row = std::make_unique<RowBlock>();
    row->rids.push_back(rid);
    row->width = values.size();
    for (std::size_t c = 0; c < values.size(); ++c) {
        row->slots.push_back(static_cast<int>(c));
        Cell& cell = row->cells.emplace_back();
        if (const auto* integer = std::get_if<std::int64_t>(&values[c])) {
            cell.integer = *integer;
        } else if (const auto* number = std::get_if<double>(&values[c])) {
            // SQLite stores a whole number as an integer, which leaves no negative zero.
            cell.number = *number == 0 ? 0.0 : *number;
        } else {
            const auto& text = std::get<std::string>(values[c]);
            cell.offset = static_cast<std::uint32_t>(row->texts.size());
            cell.length = static_cast<std::uint32_t>(text.size());
            row->texts += text;
        }
    }
    EndRun(h);
    h.TakeRows(std::move(row));
    h.at = 0;
    h.aheadEnd = 1;
}

int FieldColumn(const TableHandle& h, std::string_view field) {
    const int column = h.obj->def->ColumnOf(field);
    if (column < 0) {
        Fail("unknown field \"" + std::string(field) + "\"");
    }
    return column;
}

namespace {

// A column of row at of rows, which hold it, as text in out.
void AssignText(const TableDef& def, const RowBlock& rows, std::size_t at, int column,
                std::string& out) {
    switch (def.columns[column].type) {
    case FieldType::Key:
        out = std::to_string(rows.At(at, column).integer);
        return;
    case FieldType::Number:
        out = FormatEngineNumber(rows.At(at, column).number);
        return;
    case FieldType::Text:
        break;
    }
    out.assign(rows.Text(at, column));
}

} // namespace

std::string GetText(Database& db, TableHandle& h, int column) {
    std::string text;
    if (HasColumn(db, h, column)) {
        AssignText(*h.obj->def, *h.rows, h.at, column, text);
    }
    return text;
}

bool GetTexts(Database& db, TableHandle& h, std::span<const int> columns,
              std::span<std::string> texts) {
    const auto failed = [&](std::string why) {
        for (std::string& text : texts) {
            text.clear();
        }
        return Fail(std::move(why));
    };
    if (columns.size() != texts.size()) {
        return failed("as many texts as fields are needed");
    }
    if (!h.HasCurrent()) {
        return failed("no current record");
    }
    std::vector<int> unread;
    for (int c : columns) {
        if (c < 0 || c >= static_cast<int>(h.wanted.size())) {
            return failed("no field at position " + std::to_string(c));
        }
        if (!h.rows->Has(c)) {
            unread.push_back(c);
        }
    }
    // The fields not read so far are read at once, for this row and every later read.
    if (!unread.empty()) {
        Want(h, unread);
        if (!ReadCurrentAgain(db, h)) {
            return failed("the current record is gone");
        }
    }
    const TableDef& def = *h.obj->def;
    const RowBlock& rows = *h.rows;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        AssignText(def, rows, h.at, columns[i], texts[i]);
    }
    return true;
}

double GetNumber(Database& db, TableHandle& h, int column) {
    if (!HasColumn(db, h, column)) {
        return 0;
    }
    switch (h.obj->def->columns[column].type) {
    case FieldType::Key:
        return static_cast<double>(h.rows->At(h.at, column).integer);
    case FieldType::Number:
        return h.rows->At(h.at, column).number;
    case FieldType::Text:
        break;
    }
    return ParseEngineNumber(h.rows->Text(h.at, column)).value_or(0.0);
}

void EndRunQueries(Database& db) {
    for (auto& [id, h] : db.handles) {
        h.StopRunQuery();
    }
}

std::vector<std::string> FieldNames(const TableHandle& h) {
    std::vector<std::string> names;
    for (const FieldDef& f : h.obj->def->columns) {
        names.push_back(f.name);
    }
    return names;
}

} // namespace relbase
