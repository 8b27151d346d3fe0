#pragma once

// Reading a table through a handle: its order, moves (keyset queries on the order's index, with
// rows read ahead), locating, bookmarks and the fields of the current row. After a failed move
// the current row stays where it was.

#include "relbase/EngineTypes.h"

#include <cstdint>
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

// Makes the row just inserted current, from the values written, c0..cN (as reading it back
// would give).
void SetInsertedCurrent(TableHandle& h, std::int64_t rid, const std::vector<Value>& values);

std::string GetText(const TableHandle& h, std::string_view field);
double GetNumber(const TableHandle& h, std::string_view field);
std::vector<std::string> FieldNames(const TableHandle& h);

} // namespace relbase
