#pragma once

// The database engine: tables of a catalogue described by a schema file, kept in SQLite files in
// the schema file's directory. Handles are 16-bit; 0 is never a valid handle.
//
// Texts are UTF-8. A move returns the found flag; a failed call returns false (or 0) and leaves
// its reason in RbLastError(), which every call on a handle clears first.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using RbDb = std::uint16_t;
using RbTable = std::uint16_t;

// Opens the database NAME (its work file NAME.URP holds derived tables); 0 = failure.
[[nodiscard]] RbDb RbOpenDatabase(std::string_view name, int reserved = 0);
// Reads and checks the schema file of a catalogue; false when it is missing or malformed.
[[nodiscard]] bool RbAttachCatalog(RbDb db, std::string_view catalog, std::string_view schemaPath);
// Makes an attached catalogue's tables available.
[[nodiscard]] bool RbOpenCatalog(RbDb db, std::string_view catalog);
// Opens a table of an open catalogue, or a derived table, by name (any case); 0 = failure.
// Missing table files are created empty; index files that are missing are rebuilt.
[[nodiscard]] RbTable RbOpenTable(RbDb db, std::string_view table);
// Sets the order of later moves: a field name or fields joined by "+" ("Year + Title").
// The current record stays current.
[[nodiscard]] bool RbSetOrder(RbDb db, RbTable table, std::string_view order);

[[nodiscard]] bool RbFirst(RbDb db, RbTable table);
[[nodiscard]] bool RbLast(RbDb db, RbTable table);
[[nodiscard]] bool RbNext(RbDb db, RbTable table);
[[nodiscard]] bool RbPrev(RbDb db, RbTable table);
// Makes the first record in the current order that meets the condition current.
[[nodiscard]] bool RbLocate(RbDb db, RbTable table, std::string_view condition);

// A field of the current record; empty text or 0 when there is no current record.
[[nodiscard]] std::string RbGetText(RbDb db, RbTable table, std::string_view field);
[[nodiscard]] double RbGetNumber(RbDb db, RbTable table, std::string_view field);

// Inserts a row from a record assignment string; the new row gets the next key and becomes
// current. A field not named is empty (numbers 0).
[[nodiscard]] bool RbInsertRecord(RbDb db, RbTable table, std::string_view assignments);
// Inserts a row from the texts of its fields in catalogue order (RbFieldNames without the key),
// as RbInsertRecord does from an assignment string naming each of them: the new row gets the
// next key and becomes current, a number field's text must be a number, texts are cut to the
// field's size. For bulk loads that hold the values, without composing an assignment string to
// be read again.
[[nodiscard]] bool RbInsertValues(RbDb db, RbTable table, std::span<const std::string> fields);
// Rewrites the current row from a record assignment string (a field not named becomes empty).
[[nodiscard]] bool RbUpdateCurrent(RbDb db, RbTable table, std::string_view assignments);
// Marks the current row deleted: no move, locate or derivation sees it again.
[[nodiscard]] bool RbDeleteCurrent(RbDb db, RbTable table);
// Removes the marked rows for good and compacts the table's file.
[[nodiscard]] bool RbPackTable(RbDb db, RbTable table);

// Builds the table NAME from QUERY ("T" or "T RESTRICT (conditions)"), replacing an earlier
// derived table of that name. Handles still open on the replaced table find no records.
[[nodiscard]] bool RbCreateDerivedTable(RbDb db, std::string_view catalog, std::string_view name,
                                        std::string_view query);
[[nodiscard]] bool RbDropTable(RbDb db, std::string_view name);
[[nodiscard]] bool RbCloseTable(RbDb db, RbTable table);
[[nodiscard]] bool RbCloseDatabase(RbDb db);

// --- Beyond the classic interface ---

// Puts the database's work file (NAME.URP, its derived tables) into dir instead of the directory
// of its first catalogue, so that a tool opening the catalogue of a running program derives its
// tables apart from the program's. Only before a catalogue is opened; dir must exist.
[[nodiscard]] bool RbSetWorkDirectory(RbDb db, std::string_view dir);

// Inserts between these calls share one transaction (bulk import and conversion). Each call
// still returns its own result. RbEndBatch commits every insert of the batch (since its last
// RbCommitBatch), or, when that fails, none; RbCancelBatch undoes them all. The key counters the
// inserts took reach their files right after the commit, so a batch cancelled, failed or cut off
// by a crash leaves the tables and their counters as they were before it (and one cut off after
// its commit leaves the counters behind its keys, which the next insert steps over). A database
// closed in a batch cancels it.
[[nodiscard]] bool RbBeginBatch(RbDb db);
[[nodiscard]] bool RbEndBatch(RbDb db);
[[nodiscard]] bool RbCancelBatch(RbDb db);
// Commits the running batch's inserts so far and goes on with the batch (a bulk load committed
// in parts): a cut-off or cancel later undoes only what came after. The order indexes a large
// batch dropped stay dropped until RbEndBatch builds them, once for the whole load; cancelled, it
// builds them then, and cut off by a crash, the table's next opening does. When the commit fails,
// the inserts since the last one are undone and the batch is ended.
[[nodiscard]] bool RbCommitBatch(RbDb db);

// A position that can be returned to: the current row's identity, 0 when there is none.
using RbBookmark = std::int64_t;
[[nodiscard]] RbBookmark RbGetBookmark(RbDb db, RbTable table);
// Makes the bookmarked row current again; false when it is gone.
[[nodiscard]] bool RbGotoBookmark(RbDb db, RbTable table, RbBookmark bookmark);

// The key field's name followed by the data fields in catalogue order.
[[nodiscard]] std::vector<std::string> RbFieldNames(RbDb db, RbTable table);
// A field's position in RbFieldNames (0 is the key), -1 when the table has no such field: looked
// up once, it reads the field of every row by position, without finding its name each time.
[[nodiscard]] int RbFieldPosition(RbDb db, RbTable table, std::string_view field);
// RbGetText and RbGetNumber of the field at a position (empty text or 0 for a position the table
// does not have).
[[nodiscard]] std::string RbGetTextAt(RbDb db, RbTable table, int position);
// The texts of the fields at positions into texts, one for each (their strings are reused), in
// one call: a row's fields for a grid's row or a report's video. False, with the texts empty,
// when there is no current record or a position is none of the table's.
[[nodiscard]] bool RbGetTextsAt(RbDb db, RbTable table, std::span<const int> positions,
                                std::span<std::string> texts);
[[nodiscard]] double RbGetNumberAt(RbDb db, RbTable table, int position);

// Writes value as the table's key counter: the signed 32-bit little-endian integer in bytes 0-3
// of "<table>.DBB" in the catalogue's directory. Later inserts count on from it. Fails when that
// file does not exist, and creates none; a derived table has no counter.
[[nodiscard]] bool RbSetKeyCounter(RbDb db, RbTable table, std::int32_t value);

// A note kept in a catalogue table's file beside its rows, such as the record of a step of work
// done with them: the value stored under name, empty when there is none (or on a failure, which
// RbLastError then gives).
[[nodiscard]] std::string RbGetNote(RbDb db, RbTable table, std::string_view name);
// Stores value under name, or removes the note when value is empty. In a batch the note is part
// of it, committed or undone with its inserts; otherwise it is durable when the call returns. A
// derived table keeps no notes.
[[nodiscard]] bool RbSetNote(RbDb db, RbTable table, std::string_view name, std::string_view value);

// Runs SQLite's integrity check over the table's file; true when it reports no problem.
[[nodiscard]] bool RbCheckIntegrity(RbDb db, RbTable table);

// The names of a catalogue table's files in its catalogue's directory, as spelt there: its data
// file (an SQLite database) first, then the data file's log and the log's index (SQLite's "-wal"
// and "-shm", there only while the table is open or after a crash), its key counter and the index
// files of its orders. Empty for a derived table.
[[nodiscard]] std::vector<std::string> RbTableFiles(RbDb db, RbTable table);
// A consistent copy of a catalogue table's data file, made with SQLite's online backup while the
// table stays open: into bytes, the whole of a database file of its own with the log folded in.
// Not in a batch, and not for a derived table.
[[nodiscard]] bool RbCopyTableData(RbDb db, RbTable table, std::string& bytes);

// Checks QUERY as RbCreateDerivedTable takes it before deriving anything: its form, its table and
// the fields of its conditions. False, with the reason, when the query would be refused; what a
// derivation writes is not tried.
[[nodiscard]] bool RbCheckQuery(RbDb db, std::string_view query);

// Makes current the first record, in the table's order, whose first order field begins with
// prefix, compared as the order compares texts (RBNOCASE): one seek on the order's index. False
// when no record does (the current record then stays, and that is no error) and when the order
// does not begin with a text field or prefix is empty.
[[nodiscard]] bool RbSeekPrefix(RbDb db, RbTable table, std::string_view prefix);

// <0, 0, >0 comparing two texts as the orders compare them (the collation RBNOCASE: case folded
// for ASCII, accented Latin, Greek and Cyrillic). Touches no handle and leaves RbLastError() as
// it is.
[[nodiscard]] int RbCompareNoCase(std::string_view a, std::string_view b);

// Why the last failed call failed.
[[nodiscard]] const std::string& RbLastError();

// For a program that must end while the thread that uses the engine does not answer: called from
// another thread, waits until no operation is under way (at most until deadline), then closes
// every open database as RbCloseDatabase does and keeps every later operation waiting, since the
// process ends next. False when an operation was still under way at the deadline (nothing is
// closed). The engine's operations may otherwise be used from one thread only.
[[nodiscard]] bool RbCloseForExit(std::chrono::steady_clock::time_point deadline);
