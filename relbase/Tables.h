#pragma once

// Catalogues and their tables: schema files, the table files attached to the connection, their
// orders' indexes and index files, and the database's work file.

#include "relbase/EngineTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relbase {

// Reads and checks the schema file of a catalogue.
bool AttachCatalog(Database& db, std::string_view catalog, std::string_view schemaPath);
// Makes an attached catalogue's tables available: attaches the work file and writes the
// compiled catalogue.
bool OpenCatalog(Database& db, std::string_view catalogName);
const Catalog* FindOpenCatalog(Database& db, std::string_view name);
bool IsCatalogTable(const Database& db, std::string_view name);

// A table of any open catalogue, opened on first use; nullptr when no open catalogue has it.
std::shared_ptr<TableObject> FindCatalogTable(Database& db, std::string_view name);

// The SQL creating a table of rows laid out for def.
std::string CreateRowsSql(const std::string& qualified, const TableDef& def);
// The index of an order over the table's unmarked rows, created on first use.
bool EnsureIndex(Database& db, TableObject& obj, const std::vector<int>& columns);

// Drops the indexes of a catalogue table's orders, for a bulk insert that builds them again with
// EnsureIndex.
bool DropOrderIndexes(Database& db, TableObject& obj);
// Notes again which indexes the table's file holds (after a rollback).
bool RelistIndexes(Database& db, TableObject& obj);

// The name under which a note of the program is kept in a table file's rb_meta, apart from the
// engine's own entries (the signature).
std::string NoteKey(std::string_view name);
// The note stored under name in a catalogue table's file; empty when there is none.
std::optional<std::string> ReadNote(Database& db, const TableObject& obj, std::string_view name);

// SQLite's integrity check over the table's file.
bool CheckIntegrity(Database& db, const TableObject& obj);

// The names of a catalogue table's files in its directory, as spelt there: the data file, its
// log and the log's index (SQLite's "-wal" and "-shm", there while it is open), the key counter
// and the index files of its orders.
std::vector<std::string> TableFiles(const TableObject& obj);
// The bytes of a database file holding the catalogue table's rows as they are now, made with
// SQLite's online backup while the table stays open (its log folded in).
bool CopyTableData(Database& db, const TableObject& obj, std::string& bytes);

// Ends a batch still running and closes the connection; the work file goes when no derived
// table is left in it.
bool CloseDatabase(Database& db);

} // namespace relbase
