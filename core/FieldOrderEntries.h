#pragma once

// The order boxes of the windows that choose fields and number them (the viewer, export,
// import): their texts read as numbers, and the checks that the checked fields' orders are
// exactly 1 to N. Plain C++, so that the rules hold without a window.

#include "core/FieldCatalogue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A box's text read as a whole number: blanks trimmed at both ends, an optional sign and decimal
// digits. Any other text reads as 0; a number too large for 64 bits reads as the largest (or
// smallest) one, so it still fails every range check.
std::int64_t ReadBoxNumber(std::string_view text);

// A box's number as stored in a 16-bit setting; previous when it does not fit.
std::int16_t StoredBoxNumber(std::string_view text, std::int16_t previous);

// How many fields are checked.
int CheckedFieldCount(const FieldArray<bool>& used);

// What is wrong with the orders, and the field whose order box gets the focus.
struct FieldOrderProblem {
    std::string text;
    int field = 1;
};
inline constexpr const char* FieldOrderCaption = "Invalid Order";

// The first problem of the checked fields' orders: in field order, an order outside 1..N (N
// checked fields); then, for the pairs i < j, two fields of the same order (the focus goes to
// j). Unchecked fields are not looked at.
std::optional<FieldOrderProblem> CheckFieldOrders(const FieldArray<bool>& used,
                                                  const FieldArray<std::string>& order);
