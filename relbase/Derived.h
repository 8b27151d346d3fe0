#pragma once

// Derived tables: the rows of a query kept in the database's work file and registered there by
// name, so that a later session finds them again.

#include "relbase/EngineTypes.h"

#include <memory>
#include <string_view>

namespace relbase {

// A derived table by name: one made in this session, or one registered in the work file by an
// earlier one.
std::shared_ptr<TableObject> FindDerived(Database& db, std::string_view name);

// A catalogue table of any open catalogue (opened on first use) or else a derived table.
std::shared_ptr<TableObject> FindTable(Database& db, std::string_view name);

// Before obj is written: a derived table that reads another's rows gets its own, and so does
// every derived table that reads obj's rows.
bool BeforeWrite(Database& db, TableObject& obj);

// Whether query would be taken: its form, its table and the fields of its conditions.
bool CheckQuery(Database& db, std::string_view query);

// Builds the table name from query, replacing an earlier derived table of that name.
bool CreateDerivedTable(Database& db, std::string_view catalogName, std::string_view name,
                        std::string_view query);
bool DropTable(Database& db, std::string_view name);

} // namespace relbase
