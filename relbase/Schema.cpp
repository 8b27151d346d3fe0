/*
 * Turns schema text into a CatalogDef in one pass over its lines, and looks up tables, columns and
 * order expressions in the result. ParseSchema splits a line into words, picks a branch by the
 * first and keeps at most one table open between TABLE and END. ORDER lines are only collected
 * while the table is open; END resolves them through ParseOrder, so an order may name a field
 * declared below it. The first error ends the parse, and no partial catalogue is returned.
 */
#include "relbase/Schema.h"

#include "platform/TextEncoding.h"

#include <charconv>
#include <set>

namespace relbase {

namespace {

// The words are views into line, not copies: they live only as long as its text, and ParseSchema
// uses their addresses to find offsets in the line.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // After trailing blanks i equals start and nothing is added, so no word is empty and a
        // caller may read a word's first character.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be the number: "001" gives 1, while "12x" stops before its end and "+5" is
// not accepted by from_chars. A number out of range, such as 300 for 1 to 255, is still written to
// value, so value counts only when the result is true.
bool ParseNumber(std::string_view word, int low, int high, int& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

std::string Trimmed(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) {
        return {};
    }
    std::size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

} // namespace

// Only A to Z are folded, whatever the locale; other bytes must match exactly, so accented letters
// in UTF-8 differ by case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// "Reel2" passes and "2Reel" does not. The ':' and ';' that separate the parts of a signature
// cannot occur in a name that passes.
bool IsIdentifier(std::string_view word) {
    if (word.empty() || word.size() > 64) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

int TableDef::ColumnOf(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (EqualNoCase(columns[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The result keeps the order of the names: with the columns key, Title, Year, "Year + Title" gives
// {2, 1}. One bad part discards the whole result.
std::vector<int> TableDef::ParseOrder(std::string_view expression) const {
    std::vector<int> result;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = expression.find('+', start);
        std::string part = Trimmed(expression.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        int column = ColumnOf(part);
        if (part.empty() || column < 0) {
            return {};
        }
        result.push_back(column);
        if (plus == std::string_view::npos) {
            break;
        }
        // After a trailing '+' start equals the length, which substr allows; the next part is then
        // empty and the expression is refused.
        start = plus + 1;
    }
    return result;
}

// The digits of the key are left out, so changing them does not change the signature. The text is
// stored in the table files and read back by ParseSignature, so its format must stay readable
// there.
std::string TableDef::Signature() const {
    std::string s;
    for (const FieldDef& f : columns) {
        s += f.name;
        s += f.type == FieldType::Key ? ":K" : f.type == FieldType::Text ? ":T" : ":N";
        if (f.type == FieldType::Text) {
            s += std::to_string(f.size);
        }
        s += ';';
    }
    return s;
}

// The pointer goes into tables and is void once a table is added to the catalogue.
const TableDef* CatalogDef::FindTable(std::string_view tableName) const {
    for (const TableDef& t : tables) {
        if (EqualNoCase(t.name, tableName)) {
            return &t;
        }
    }
    return nullptr;
}

std::optional<CatalogDef> ParseSchema(std::string_view text, std::string& error) {
    CatalogDef catalog;
    TableDef* table = nullptr;
    std::vector<std::string> pendingOrders; // checked once the table's fields are known
    // Runs parallel to pendingOrders: the same index in both belongs to the same ORDER line.
    std::vector<int> pendingNumbers;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "schema line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };

    // A byte-order mark at the start, as editors write one, is no part of the schema.
    if (text.starts_with(Utf8ByteOrderMark)) {
        text.remove_prefix(Utf8ByteOrderMark.size());
    }
    std::size_t pos = 0;
    // The last line sets pos to one past the size, which ends the loop. Text ending in a newline
    // yields one more, empty line, and a missing END is reported with that line's number.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNumber;
        // SplitWords does not treat a carriage return as a blank; left in place, it would become
        // part of the last word.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        std::string_view keyword = words[0];
        if (EqualNoCase(keyword, "CATALOG")) {
            // A name already set marks that CATALOG was seen, since an identifier is never empty.
            if (!catalog.name.empty() || words.size() != 2 || !IsIdentifier(words[1])) {
                return fail("CATALOG takes one name, once");
            }
            catalog.name = words[1];
        } else if (EqualNoCase(keyword, "TABLE")) {
            if (catalog.name.empty()) {
                return fail("TABLE before CATALOG");
            }
            if (table != nullptr) {
                return fail("TABLE inside a table (END missing)");
            }
            if (words.size() != 2 || !IsIdentifier(words[1])) {
                return fail("TABLE takes one name");
            }
            if (catalog.FindTable(words[1]) != nullptr) {
                return fail("table defined twice");
            }
            catalog.tables.push_back(TableDef{std::string(words[1]), {}, {}});
            // Adding a table may move the others in memory. The pointer stays good because another
            // TABLE is refused until END has set it to null.
            table = &catalog.tables.back();
            pendingOrders.clear();
            pendingNumbers.clear();
        } else if (EqualNoCase(keyword, "KEY")) {
            int digits = 0;
            if (table == nullptr || words.size() != 3 || !IsIdentifier(words[1]) ||
                !ParseNumber(words[2], 1, 18, digits)) {
                return fail("KEY takes a name and a number of digits, inside a table");
            }
            // This puts the key in column 0, and FIELD in turn refuses to run before it; order
            // column numbers and index names count on that.
            if (!table->columns.empty()) {
                return fail("KEY must come first in a table, once");
            }
            table->columns.push_back(FieldDef{std::string(words[1]), FieldType::Key, digits});
        } else if (EqualNoCase(keyword, "FIELD")) {
            if (table == nullptr || table->columns.empty()) {
                return fail("FIELD outside a table or before its KEY");
            }
            if (words.size() < 3 || !IsIdentifier(words[1])) {
                return fail("FIELD takes a name and a type");
            }
            if (table->ColumnOf(words[1]) >= 0) {
                return fail("field defined twice");
            }
            FieldDef field{std::string(words[1]), FieldType::Text, 0};
            if (EqualNoCase(words[2], "TEXT")) {
                if (words.size() != 4 || !ParseNumber(words[3], 1, 255, field.size)) {
                    return fail("TEXT takes a size from 1 to 255");
                }
            } else if (EqualNoCase(words[2], "NUMBER")) {
                if (words.size() != 3) {
                    return fail("NUMBER takes no size");
                }
                field.type = FieldType::Number;
            } else {
                return fail("unknown field type");
            }
            table->columns.push_back(field);
        } else if (EqualNoCase(keyword, "ORDER")) {
            int number = 0;
            if (table == nullptr || words.size() < 3 || !ParseNumber(words[1], 1, 999, number)) {
                return fail("ORDER takes a number from 1 to 999 and an expression, inside a table");
            }
            // Numbers are compared by value, so "1" repeats "001".
            for (int n : pendingNumbers) {
                if (n == number) {
                    return fail("order number used twice");
                }
            }
            // The expression may hold blanks, so it is cut from the line itself. In "ORDER 001
            // Year + Title" the third word starts at offset 10, and the rest from there is kept.
            const auto exprStart = static_cast<std::size_t>(words[2].data() - line.data());
            pendingNumbers.push_back(number);
            pendingOrders.push_back(Trimmed(line.substr(exprStart)));
        } else if (EqualNoCase(keyword, "END")) {
            if (table == nullptr || words.size() != 1) {
                return fail("END without a table");
            }
            if (table->columns.size() < 2) {
                return fail("a table needs a KEY and at least one FIELD");
            }
            // Orders are compared by their columns, not their text: "Year+Title" and "year +
            // TITLE" are the same order, "Title + Year" is another. Errors found here carry the
            // line number of END, not of the ORDER line.
            std::set<std::vector<int>> seen;
            for (std::size_t i = 0; i < pendingOrders.size(); ++i) {
                std::vector<int> columns = table->ParseOrder(pendingOrders[i]);
                if (columns.empty()) {
                    return fail("order \"" + pendingOrders[i] + "\" names an unknown field");
                }
                if (!seen.insert(columns).second) {
                    return fail("order \"" + pendingOrders[i] + "\" defined twice");
                }
                table->orders.push_back(OrderDef{pendingNumbers[i], pendingOrders[i], columns});
            }
            table = nullptr;
        } else {
            return fail("unknown keyword \"" + std::string(keyword) + "\"");
        }
    }
    if (table != nullptr) {
        return fail("END missing");
    }
    if (catalog.name.empty() || catalog.tables.empty()) {
        error = "schema: no CATALOG or no TABLE";
        return std::nullopt;
    }
    return catalog;
}

} // namespace relbase
