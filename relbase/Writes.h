#pragma once

// Writing a table through a handle. Each write is its own transaction (a savepoint), durable when
// the call returns; a batch puts many in one transaction.

#include "relbase/EngineTypes.h"

#include <span>
#include <string>
#include <string_view>

namespace relbase {

// Inserts a row from an assignment string; the new row gets the next key and becomes current.
bool InsertRecord(Database& db, TableHandle& h, std::string_view assignments);
// Inserts a row from its fields' texts in catalogue order, as InsertRecord does.
bool InsertFields(Database& db, TableHandle& h, std::span<const std::string> fields);
// Rewrites the current row from an assignment string.
bool UpdateCurrent(Database& db, TableHandle& h, std::string_view assignments);
// Marks the current row deleted.
bool DeleteCurrent(Database& db, TableHandle& h);
// Removes the marked rows for good and compacts the table's file.
bool PackTable(Database& db, TableHandle& h);

// Stores a note in a catalogue table's file (empty: removes it): in a running batch as part of
// it, else in a transaction of its own.
bool SetNote(Database& db, TableObject& obj, std::string_view name, std::string_view value);

bool BeginBatch(Database& db);
bool CommitBatch(Database& db);
bool EndBatch(Database& db);
bool CancelBatch(Database& db);

} // namespace relbase
