#pragma once

// The key counter of a catalogue table: bytes 0-3 of "<table>.DBB" in the catalogue's directory,
// a signed 32-bit little-endian integer. An insert takes counter + 1 and writes it back.

#include <cstdint>
#include <optional>

namespace relbase {

struct Database;
struct TableObject;

// Opens the counter of a catalogue table; a missing one is created holding the highest key in
// use.
bool OpenKeyCounter(Database& db, TableObject& obj);

// Writes value as the counter of a catalogue table, into its counter file as it is now in the
// catalogue's directory; fails when that file does not exist, and creates none. Later inserts
// read that file.
bool SetKeyCounter(TableObject& obj, std::int32_t value);

// The highest key in use in the table, 0 when it has no rows.
std::optional<std::int64_t> HighestKey(Database& db, const TableObject& obj);

// The first free key after candidate, which is in use (marked rows count as in use).
std::optional<std::int64_t> NextFreeKey(Database& db, const TableObject& obj,
                                        std::int64_t candidate);

} // namespace relbase
