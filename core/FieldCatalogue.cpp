/*
 * Answers questions about a field from one constant table whose index is the field number. The
 * text and capacity lookups go through Row, which sends a number outside 1..28 to the blank row 0,
 * so their callers need not check it first. The table never changes, so the lookups may come in
 * any order.
 */
#include "core/FieldCatalogue.h"

namespace {

// A row's place in the list is its field number; the numbers in the comments beside the rows are
// not checked. ExactArray catches a missing or extra row, but two swapped rows still compile and
// would exchange the two fields' texts and capacities.
struct FieldRow {
    std::string_view name;
    std::string_view label;
    std::string_view heading; // the grid's own heading; empty: the grid shows the name
    int capacity;             // characters; 0 for the numeric ListPrice
};

// clang-format off
constexpr std::array<FieldRow, FieldCount + 1> Catalogue = ExactArray<FieldCount + 1, FieldRow>({
    /*  0 */ {"",             "",                  "",                    0}, // no field 0
    // No.     name            label                own grid heading   capacity
    /*  1 */ {"Title",        "Title",             "",                   60},
    /*  2 */ {"Star1",        "Actor 1",           "Actor 1",            25},
    /*  3 */ {"Star2",        "Actor 2",           "Actor 2",            25},
    /*  4 */ {"Star3",        "Actor 3",           "Actor 3",            25},
    /*  5 */ {"Star4",        "Actor 4",           "Actor 4",            25},
    /*  6 */ {"Producer",     "Producer",          "",                   28},
    /*  7 */ {"Director",     "Director",          "",                   28},
    /*  8 */ {"ReleasedBy",   "Released By",       "Released By",        28},
    /*  9 */ {"Year",         "Year",              "",                    4},
    /* 10 */ {"RunTime",      "Run Time",          "Play Time",           3},
    /* 11 */ {"Rating",       "Rating",            "",                   15},
    /* 12 */ {"Category",     "Category",          "",                   20},
    /* 13 */ {"Picture",      "Picture",           "",                    5},
    /* 14 */ {"Sound",        "Sound",             "",                    6},
    /* 15 */ {"Format",       "Format",            "",                   10},
    /* 16 */ {"PersonalRate", "Personal Rating",   "Pers Rating",        15},
    /* 17 */ {"MediaNum",     "Media Number",      "Media Num",          10},
    /* 18 */ {"RecSpeed",     "Rec Speed",         "Speed",               3},
    /* 19 */ {"CounterStart", "Counter Start",     "Start",               8},
    /* 20 */ {"CounterStop",  "Counter Stop",      "Stop",                8},
    /* 21 */ {"Description",  "Description",       "",                  110},
    /* 22 */ {"Content",      "Content",           "",                   10},
    /* 23 */ {"Miscellaneous","Miscellaneous",     "",                   80},
    /* 24 */ {"KeyWords",     "Key Words",         "Key Words",          80},
    /* 25 */ {"LaserFormat",  "Laser Format",      "Laser Format",       12},
    /* 26 */ {"ListPrice",    "List Price",        "List Price",          0},
    /* 27 */ {"OscarNom",     "Oscar Nominations", "Oscar Nominations", 110},
    /* 28 */ {"OscarAward",   "Oscar Awards",      "Oscar Awards",      110},
});
// clang-format on

const FieldRow& Row(int field) {
    return Catalogue[IsFieldNumber(field) ? static_cast<std::size_t>(field) : 0];
}

} // namespace

std::string_view FieldColumn::operator[](int field) const {
    const FieldRow& row = Row(field);
    return column_ == Column::Name ? row.name : row.label;
}

// Field 10 has a heading of its own and gives "Play Time", though its label is "Run Time"; field 1
// has none and gives its name, "Title".
std::string_view GridHeading(int field) {
    const FieldRow& row = Row(field);
    return row.heading.empty() ? row.name : row.heading;
}

// A number outside 1..28 also gives 0, so 0 alone does not mean ListPrice.
int FieldCapacity(int field) {
    return Row(field).capacity;
}

// Compares with the enumeration and not with the table, so row 26 has to stay ListPrice's.
bool IsNumericField(int field) {
    return field == VideoField::ListPrice;
}
