// The schema file: ParseSchema refuses with a reason, or gives a catalogue whose every order names
// its own columns; written out again the catalogue reads back the same, and the engine attaches it
// and opens every table.

#include "fuzz/FuzzCheck.h"
#include "relbase/Relbase.h"
#include "relbase/Schema.h"
#include "tests/support/Files.h"

#include <filesystem>

namespace {

using namespace relbase;

// Turns the catalogue back into schema statements, one to a line, so that the result can go
// through ParseSchema a second time. A Key field CODE of size 8 becomes "KEY CODE 8", a Text field
// NAME of size 40 "FIELD NAME TEXT 40".
std::string SchemaText(const CatalogDef& catalog) {
    std::string text = "CATALOG " + catalog.name + "\n";
    for (const TableDef& table : catalog.tables) {
        text += "TABLE " + table.name + "\n";
        for (const FieldDef& field : table.columns) {
            if (field.type == FieldType::Key) {
                text += "KEY " + field.name + " " + std::to_string(field.size) + "\n";
            } else if (field.type == FieldType::Text) {
                text += "FIELD " + field.name + " TEXT " + std::to_string(field.size) + "\n";
            } else {
                // The size of a number is not written, yet SameFields compares it, so the parser
                // must arrive at the same size from a line that gives none.
                text += "FIELD " + field.name + " NUMBER\n";
            }
        }
        for (const OrderDef& order : table.orders) {
            // An order's columns are left out too: reading the expression again has to produce
            // them.
            text += "ORDER " + std::to_string(order.number) + " " + order.expression + "\n";
        }
        text += "END\n";
    }
    return text;
}

// Compares by position, so the same columns or orders in another sequence count as different. The
// counts are compared first because the loops index b with a's positions.
bool SameFields(const TableDef& a, const TableDef& b) {
    if (a.name != b.name || a.columns.size() != b.columns.size() ||
        a.orders.size() != b.orders.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.columns.size(); ++i) {
        const FieldDef& x = a.columns[i];
        const FieldDef& y = b.columns[i];
        if (x.name != y.name || x.type != y.type || x.size != y.size) {
            return false;
        }
    }
    for (std::size_t i = 0; i < a.orders.size(); ++i) {
        const OrderDef& x = a.orders[i];
        const OrderDef& y = b.orders[i];
        if (x.number != y.number || x.expression != y.expression || x.columns != y.columns) {
            return false;
        }
    }
    return true;
}

void CheckTables(const CatalogDef& catalog) {
    for (const TableDef& table : catalog.tables) {
        // Addresses are compared, not names: of two tables with one name the lookup could return
        // just one, and the other would fail here.
        FuzzCheck(catalog.FindTable(table.name) == &table, "a table is found by its name");
        // The count is tested first, so columns[0] is not touched in a table without columns.
        FuzzCheck(table.columns.size() >= 2 && table.columns[0].type == FieldType::Key,
                  "a table has its key first and a field");
        for (const OrderDef& order : table.orders) {
            FuzzCheck(!order.columns.empty() && table.ParseOrder(order.expression) == order.columns,
                      "an order's columns are those of its expression");
        }
    }
}

// The engine attaches the schema from a file and opens every table of it.
void CheckEngineOpens(const CatalogDef& catalog, std::string_view text) {
    const ScratchDir dir;
    // The file holds the fuzz input itself, not the text of SchemaText, so the engine has to take
    // the schema in the form it came in.
    const std::filesystem::path file = dir.Write("FUZZ.SC", text);
    const RbDb db = RbOpenDatabase("FUZZ", 0);
    FuzzCheck(db != 0, "the database opens: " + RbLastError());
    const bool attached = RbAttachCatalog(db, catalog.name, file.string());
    FuzzCheck(attached, "an accepted schema attaches: " + RbLastError());
    FuzzCheck(RbOpenCatalog(db, catalog.name), "an accepted catalogue opens: " + RbLastError());
    for (const TableDef& table : catalog.tables) {
        const RbTable handle = RbOpenTable(db, table.name);
        FuzzCheck(handle != 0, "a table of an accepted schema opens: " + RbLastError());
        FuzzCheck(RbFieldNames(db, handle).size() == table.columns.size(),
                  "an open table has the schema's fields");
    }
    // The tables are still open here, so closing has to succeed with their handles outstanding.
    FuzzCheck(RbCloseDatabase(db), "the database closes: " + RbLastError());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    std::string error;
    const auto catalog = ParseSchema(text, error);
    if (!catalog) {
        FuzzCheckReason(error, "ParseSchema");
        return 0;
    }
    CheckTables(*catalog);
    const std::string written = SchemaText(*catalog);
    const auto again = ParseSchema(written, error);
    // Equal table counts are established before the loop below, which indexes both catalogues with
    // one i.
    FuzzCheck(again && again->name == catalog->name &&
                  again->tables.size() == catalog->tables.size(),
              "a written catalogue reads back: " + error);
    for (std::size_t i = 0; i < catalog->tables.size(); ++i) {
        FuzzCheck(SameFields(catalog->tables[i], again->tables[i]),
                  "a written table reads back the same");
    }
    CheckEngineOpens(*catalog, text);
    return 0;
}
