#include "relbase/Derived.h"

#include "relbase/SqliteCalls.h"
#include "relbase/Tables.h"

#include <optional>
#include <string>

namespace relbase {
namespace {

std::string ColumnList(const TableDef& def) {
    std::string cols;
    for (std::size_t c = 0; c < def.columns.size(); ++c) {
        cols += (c == 0 ? "" : ", ") + Col(static_cast<int>(c));
    }
    return cols;
}

// Whether the work file holds a table of rows by the SQL name given, which must be of the form the
// engine gives derived tables ("d" and digits); the register of a damaged or foreign work file
// may name anything.
bool IsWorkTable(Database& db, const std::string& sqlName) {
    if (sqlName.size() < 2 || sqlName.size() > 10 || sqlName[0] != 'd' ||
        sqlName.find_first_not_of("0123456789", 1) != std::string::npos) {
        return false;
    }
    return QueryInt(db, "SELECT count(*) FROM work.sqlite_schema WHERE type = 'table' AND name = ?",
                    {sqlName})
               .value_or(0) == 1;
}

// Removes a derived table's name from the work file's register.
bool Unregister(Database& db, std::string_view name) {
    sqlite3_stmt* raw = Prepare(db, "DELETE FROM work.rb_derived WHERE name = ?");
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    const std::string n(name);
    sqlite3_bind_text(raw, 1, n.c_str(), -1, SQLITE_TRANSIENT);
    return StepDone(db, raw);
}

// Makes obj a table of the work file holding the unmarked rows of source that meet condition,
// with their row ids and keys, and registers it by name. Runs inside the caller's write scope.
bool CopyRows(Database& db, TableObject& obj, const TableObject& source,
              const std::optional<SqlCondition>& condition) {
    obj.schema = "work";
    obj.sqlName = "d" + std::to_string(db.derivedSerial + 1);
    const std::string cols = ColumnList(*obj.def);
    if (!Exec(db, CreateRowsSql(obj.Qualified(), *obj.def))) {
        return false;
    }
    std::string sql = "INSERT INTO " + obj.Qualified() + " (rid, " + cols + ") SELECT rid, " +
                      cols + " FROM " + source.Qualified() + " WHERE del = 0";
    if (condition) {
        sql += " AND " + condition->sql;
    }
    {
        sqlite3_stmt* raw = Prepare(db, sql);
        if (raw == nullptr) {
            return false;
        }
        StatementUse stmt(raw);
        if (condition) {
            BindAll(raw, condition->params);
        }
        if (!StepDone(db, raw)) {
            return false;
        }
    }
    db.statements.erase(sql);
    sqlite3_stmt* raw = Prepare(db, "INSERT OR REPLACE INTO work.rb_derived (name, tbl, catalog, "
                                    "base) VALUES (?, ?, ?, ?)");
    if (raw == nullptr) {
        return false;
    }
    StatementUse stmt(raw);
    sqlite3_bind_text(raw, 1, obj.def->name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, obj.sqlName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 3, obj.catalog.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 4, obj.base.c_str(), -1, SQLITE_TRANSIENT);
    if (!StepDone(db, raw)) {
        return false;
    }
    ++db.derivedSerial;
    return true;
}

// Gives a derived table that still reads another table's rows its own copy of them.
bool Materialize(Database& db, TableObject& obj) {
    std::shared_ptr<TableObject> source = obj.aliasOf;
    WriteScope scope(db);
    obj.aliasOf = nullptr;
    if (!scope.Begun() || !CopyRows(db, obj, *source, std::nullopt) || !scope.Commit()) {
        obj.aliasOf = source;
        return false;
    }
    obj.indexes.clear();
    return true;
}

// A derived table named name with the columns of def, derived in the end from the catalogue
// table base of catalog.
std::shared_ptr<TableObject> NewDerived(const TableDef& def, const std::string& base,
                                        const Catalog& catalog, std::string_view name) {
    auto obj = std::make_shared<TableObject>();
    TableDef copy = def;
    copy.name = std::string(name);
    copy.orders.clear();
    obj->def = std::make_shared<const TableDef>(std::move(copy));
    obj->derived = true;
    obj->base = base;
    obj->catalog = catalog.def.name;
    return obj;
}

// A query understood: the table it reads and the SQL of its conditions (none: all the rows).
struct CompiledQuery {
    std::shared_ptr<TableObject> source;
    std::optional<SqlCondition> condition;
};

// query parsed, its table found and its conditions translated for that table; nothing, with the
// reason, when any of these fails.
std::optional<CompiledQuery> CompileQuery(Database& db, std::string_view query) {
    std::string error;
    auto parsed = ParseQuery(query, error);
    if (!parsed) {
        Fail(error);
        return std::nullopt;
    }
    CompiledQuery compiled{FindTable(db, parsed->table), std::nullopt};
    if (!compiled.source) {
        return std::nullopt;
    }
    if (parsed->where) {
        compiled.condition = TranslateConditions(*parsed->where, *compiled.source->def, error);
        if (!compiled.condition) {
            Fail(error);
            return std::nullopt;
        }
    }
    return compiled;
}

} // namespace

bool CheckQuery(Database& db, std::string_view query) {
    return CompileQuery(db, query).has_value();
}

std::shared_ptr<TableObject> FindDerived(Database& db, std::string_view name) {
    auto it = db.derived.find(Lower(name));
    if (it != db.derived.end()) {
        return it->second;
    }
    if (!db.workAttached) {
        Fail("no table " + std::string(name));
        return nullptr;
    }
    sqlite3_stmt* raw =
        Prepare(db, "SELECT name, tbl, catalog, base FROM work.rb_derived WHERE name = ?");
    if (raw == nullptr) {
        return nullptr;
    }
    StatementUse stmt(raw);
    const std::string wanted(name);
    sqlite3_bind_text(raw, 1, wanted.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        Fail("no table " + wanted);
        return nullptr;
    }
    const Catalog* catalog = FindOpenCatalog(db, ColumnText(raw, 2));
    const TableDef* def = catalog != nullptr ? catalog->def.FindTable(ColumnText(raw, 3)) : nullptr;
    if (def == nullptr) {
        Fail("derived table " + wanted + " belongs to a catalogue that is not open");
        return nullptr;
    }
    const std::string sqlName = ColumnText(raw, 1);
    if (!IsWorkTable(db, sqlName)) {
        Fail("the work file's entry for the derived table " + wanted + " names \"" + sqlName +
             "\", which is no table of derived rows; the entry is ignored");
        return nullptr;
    }
    auto obj = NewDerived(*def, def->name, *catalog, ColumnText(raw, 0));
    obj->schema = "work";
    obj->sqlName = sqlName;
    db.derived.emplace(Lower(name), obj);
    return obj;
}

std::shared_ptr<TableObject> FindTable(Database& db, std::string_view name) {
    // A catalogue table that cannot be opened is not looked for among the derived ones: the
    // reason it failed is the error.
    return IsCatalogTable(db, name) ? FindCatalogTable(db, name) : FindDerived(db, name);
}

bool BeforeWrite(Database& db, TableObject& obj) {
    if (obj.aliasOf && !Materialize(db, obj)) {
        return false;
    }
    for (auto& [name, other] : db.derived) {
        if (other->aliasOf.get() == &obj && !Materialize(db, *other)) {
            return false;
        }
    }
    return true;
}

bool CreateDerivedTable(Database& db, std::string_view catalogName, std::string_view name,
                        std::string_view query) {
    const Catalog* catalog = FindOpenCatalog(db, catalogName);
    if (catalog == nullptr) {
        return false;
    }
    if (!IsIdentifier(name)) {
        return Fail("bad table name \"" + std::string(name) + "\"");
    }
    if (IsCatalogTable(db, name)) {
        return Fail(std::string(name) + " is a catalogue table");
    }
    std::optional<CompiledQuery> compiled = CompileQuery(db, query);
    if (!compiled) {
        return false;
    }
    const std::shared_ptr<TableObject>& source = compiled->source;
    const std::optional<SqlCondition>& condition = compiled->condition;
    auto obj = NewDerived(*source->def, source->base, *catalog, name);

    // An earlier derived table of this name, of this session or an earlier one, is replaced.
    // The new rows are taken before the old table goes, so a table may be derived from the one
    // it replaces; tables reading the old one's rows get their own copy first.
    std::shared_ptr<TableObject> old;
    {
        const ErrorKept keep; // there need not be one
        old = FindDerived(db, name);
    }
    if (old && !BeforeWrite(db, *old)) {
        return false;
    }
    WriteScope scope(db);
    if (!scope.Begun()) {
        return false;
    }
    if (condition) {
        if (!CopyRows(db, *obj, *source, condition)) {
            return false;
        }
    } else {
        // All the rows: read the source's own until either table is written.
        obj->aliasOf = source->aliasOf ? source->aliasOf : source;
        if (!Unregister(db, name)) {
            return false;
        }
    }
    if (old && !old->aliasOf && old->schema == "work" &&
        !Exec(db, "DROP TABLE IF EXISTS " + old->Qualified())) {
        return false;
    }
    if (!scope.Commit()) {
        return false;
    }
    if (old) {
        old->valid = false;
        if (!old->aliasOf) {
            ForgetStatements(db, old->Qualified() + " ");
        }
    }
    db.derived[Lower(name)] = obj;
    return true;
}

bool DropTable(Database& db, std::string_view name) {
    if (IsCatalogTable(db, name)) {
        return Fail(std::string(name) + " is a catalogue table and cannot be dropped");
    }
    auto obj = FindTable(db, name);
    if (!obj || !obj->derived) {
        return Fail("no derived table " + std::string(name));
    }
    if (obj->aliasOf) {
        // Its rows were never copied: nothing to remove but the name.
        obj->valid = false;
        db.derived.erase(Lower(name));
        return true;
    }
    if (!BeforeWrite(db, *obj)) {
        return false;
    }
    WriteScope scope(db);
    if (!scope.Begun() || !Unregister(db, name) ||
        !Exec(db, "DROP TABLE IF EXISTS " + obj->Qualified()) || !scope.Commit()) {
        return false;
    }
    obj->valid = false;
    db.derived.erase(Lower(name));
    ForgetStatements(db, obj->Qualified() + " ");
    return true;
}

} // namespace relbase
