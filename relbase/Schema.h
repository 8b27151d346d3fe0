#pragma once

// Schema files describe a catalogue: its tables, their key, fields and index orders.
//
//   CATALOG Reel2
//   TABLE RDEX2
//       KEY    RDEXKey 7
//       FIELD  Title TEXT 255
//       FIELD  ListPrice NUMBER
//       ORDER  001 Year + Title
//   END
//
// Keywords are case-insensitive; "#" starts a comment line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relbase {

enum class FieldType { Key, Text, Number };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0; // characters for texts, digits for the key
};

// An order is a list of column numbers; column 0 is the key, 1..n the fields.
struct OrderDef {
    int number = 0; // index file <table>nnn.NDX
    std::string expression;
    std::vector<int> columns;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> columns; // [0] is the key
    std::vector<OrderDef> orders;

    // Column number of a field name (any case), or -1.
    int ColumnOf(std::string_view name) const;
    // Column numbers of an order expression such as "Year + Title"; empty when malformed.
    std::vector<int> ParseOrder(std::string_view expression) const;
    // A one-line description of the columns and the texts' sizes ("RDEXKey:K;Title:T255;"),
    // stored with the rows to detect a changed schema.
    std::string Signature() const;
};

struct CatalogDef {
    std::string name;
    std::vector<TableDef> tables;

    const TableDef* FindTable(std::string_view name) const;
};

// Parses schema text; on failure returns nothing and sets error (with the line number).
std::optional<CatalogDef> ParseSchema(std::string_view text, std::string& error);

bool EqualNoCase(std::string_view a, std::string_view b);
bool IsIdentifier(std::string_view word);

} // namespace relbase
