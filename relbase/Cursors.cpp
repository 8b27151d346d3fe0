#include "relbase/Cursors.h"

#include "relbase/SqliteCalls.h"
#include "relbase/Tables.h"
#include "relbase/TextFold.h"

#include <deque>
#include <optional>
#include <variant>

namespace relbase {
namespace {

constexpr std::size_t kReadAhead = 64;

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

// A column of a row as a value to bind.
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
    BindAll(raw, params);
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

// Moves to the first row in order of those meeting the SQL condition where.
bool MoveToFirst(Database& db, TableHandle& h, const std::string& where,
                 const std::vector<Value>& params) {
    std::deque<Row> rows;
    return FetchRows(db, h, where, params, false, 1, rows) && MoveTo(h, rows, true);
}

// The column of a field of the handle's table, or -1 with the error set.
int FieldColumn(const TableHandle& h, std::string_view field) {
    const int column = h.obj->def->ColumnOf(field);
    if (column < 0) {
        Fail("unknown field \"" + std::string(field) + "\"");
    }
    return column;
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
    h.order = std::move(columns);
    h.ahead.clear();
    return true;
}

bool MoveEnd(Database& db, TableHandle& h, bool last) {
    std::deque<Row> rows;
    return FetchRows(db, h, "", {}, last, 1, rows) && MoveTo(h, rows, !last);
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
    return FetchRows(db, h, where, params, !forward, kReadAhead, rows) && MoveTo(h, rows, forward);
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
    const int column = h.order.front();
    std::deque<Row> rows;
    if (!FetchRows(db, h, " AND " + Col(column) + " >= ?", {std::string(prefix)}, false, kReadAhead,
                   rows)) {
        return false;
    }
    if (rows.empty() || !StartsWithNoCase(rows.front().Text(column), prefix)) {
        return false;
    }
    return MoveTo(h, rows, true);
}

bool GotoRow(Database& db, TableHandle& h, std::int64_t rid) {
    return MoveToFirst(db, h, " AND rid = ?", {rid});
}

void RereadCurrent(Database& db, TableHandle& h, std::int64_t rid) {
    const ErrorKept keep;
    std::deque<Row> rows;
    if (FetchRows(db, h, " AND rid = ?", {rid}, false, 1, rows) && !rows.empty()) {
        h.current = std::move(rows.front());
        h.ahead.clear();
    }
}

void SetInsertedCurrent(TableHandle& h, std::int64_t rid, const std::vector<Value>& values) {
    Row row;
    row.rid = rid;
    row.cells.resize(values.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
        Cell& cell = row.cells[c];
        if (const auto* integer = std::get_if<std::int64_t>(&values[c])) {
            cell.integer = *integer;
        } else if (const auto* number = std::get_if<double>(&values[c])) {
            // SQLite stores a whole number as an integer, which leaves no negative zero.
            cell.number = *number == 0 ? 0.0 : *number;
        } else {
            const auto& text = std::get<std::string>(values[c]);
            cell.offset = static_cast<std::uint32_t>(row.texts.size());
            cell.length = static_cast<std::uint32_t>(text.size());
            row.texts += text;
        }
    }
    h.current = std::move(row);
    h.ahead.clear();
}

std::string GetText(const TableHandle& h, std::string_view field) {
    const int column = FieldColumn(h, field);
    if (column < 0 || !h.current) {
        return {};
    }
    const TableDef& def = *h.obj->def;
    switch (def.columns[column].type) {
    case FieldType::Key:
        return std::to_string(h.current->cells[column].integer);
    case FieldType::Number:
        return FormatEngineNumber(h.current->cells[column].number);
    case FieldType::Text:
        break;
    }
    return std::string(h.current->Text(column));
}

double GetNumber(const TableHandle& h, std::string_view field) {
    const int column = FieldColumn(h, field);
    if (column < 0 || !h.current) {
        return 0;
    }
    switch (h.obj->def->columns[column].type) {
    case FieldType::Key:
        return static_cast<double>(h.current->cells[column].integer);
    case FieldType::Number:
        return h.current->cells[column].number;
    case FieldType::Text:
        break;
    }
    return ParseEngineNumber(h.current->Text(column)).value_or(0.0);
}

std::vector<std::string> FieldNames(const TableHandle& h) {
    std::vector<std::string> names;
    for (const FieldDef& f : h.obj->def->columns) {
        names.push_back(f.name);
    }
    return names;
}

} // namespace relbase
