#pragma once

// The query language: "T" or "T RESTRICT (conditions)". A condition is a field name, "=" (equal)
// or "~" (pattern, "*" for any run of characters, case ignored) and a value, between ^ marks or
// unquoted; conditions join with .AND. (binding tighter) and .OR. and group with parentheses.
//
// Queries are parsed into a tree and translated into SQL with bound parameters: no text of a
// query ever becomes SQL text.

#include "relbase/Schema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace relbase {

struct Expr {
    enum class Kind { And, Or, Equal, Match };
    Kind kind = Kind::Equal;
    std::vector<Expr> children; // And, Or
    std::string field;          // Equal, Match
    std::string value;
};

struct Query {
    std::string table;
    std::optional<Expr> where;
};

std::optional<Query> ParseQuery(std::string_view text, std::string& error);
std::optional<Expr> ParseConditions(std::string_view text, std::string& error);

using SqlValue = std::variant<std::int64_t, double, std::string>;

struct SqlCondition {
    std::string sql;
    std::vector<SqlValue> params;
};

// SQL for the conditions over the columns c0..cn of a table defined by def.
std::optional<SqlCondition> TranslateConditions(const Expr& expr, const TableDef& def,
                                                std::string& error);

// A number from an engine text: optional blanks and sign, digits, an optional point and decimals.
std::optional<double> ParseEngineNumber(std::string_view text);
// The text of a number in plain digits, never with an exponent: two decimals when the number is
// a whole number of cents, however large; else the shortest decimals that read back as it.
std::string FormatEngineNumber(double value);

} // namespace relbase
