#pragma once

// Reading a table through a handle: its order, moves (keyset queries on the order's index, with
// rows read ahead), locating, bookmarks and the fields of the current row. After a failed move
// the current row stays where it was. A move reads only the columns its handle reads (the key,
// the order's and those asked for so far); a column asked for the first time is read then.

#include "relbase/EngineTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relbase {

bool SetOrder(Database& db, TableHandle& h, std::string_view order);

// To the first or the last row in the handle's order.
bool MoveEnd(Database& db, TableHandle& h, bool last);
// To the next or the previous row; from no current row, to the first or the last.
bool MoveStep(Database& db, TableHandle& h, bool forward);
// To the first row in order that meets the condition.
bool Locate(Database& db, TableHandle& h, std::string_view condition);
// To the first row in order whose first order field begins with prefix (StartsWithNoCase).
bool SeekPrefix(Database& db, TableHandle& h, std::string_view prefix);
// To the row of that row id.
bool GotoRow(Database& db, TableHandle& h, std::int64_t rid);

// Re-reads the current row after a write to it (its order position may have changed); when
// that fails the row stays as it was, and that is not the call's error.
void RereadCurrent(Database& db, TableHandle& h, std::int64_t rid);
// Makes the row just inserted with these values (key first, fields in catalogue order) the
// handle's current row, as reading it back would give it.
void SetInsertedCurrent(TableHandle& h, std::int64_t rid, const std::vector<Value>& values);

// The column of a field of the handle's table (0 is the key); -1, with the error set, when the
// table has no such field.
int FieldColumn(const TableHandle& h, std::string_view field);
// A column of the current row; empty text or 0 when there is no current row or no such column.
std::string GetText(Database& db, TableHandle& h, int column);
// Several columns of the current row into texts (one for each, their strings reused); false,
// with the texts empty, when there is no current row or a column is none of the table's.
bool GetTexts(Database& db, TableHandle& h, std::span<const int> columns,
              std::span<std::string> texts);
double GetNumber(Database& db, TableHandle& h, int column);
std::vector<std::string> FieldNames(const TableHandle& h);

// Stops the queries the runs of the database's handles keep going (the handles' rows stay).
void EndRunQueries(Database& db);

} // namespace relbase
