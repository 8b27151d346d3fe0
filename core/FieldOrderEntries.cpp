/*
 * Turns the texts typed into order boxes into numbers and finds the first thing wrong with them.
 * The range test and the duplicate test both read a box through ReadBoxNumber, so they agree on
 * what a text means. Passing both leaves N checked fields with N different numbers from 1 to N, so
 * each number is taken exactly once.
 */
#include "core/FieldOrderEntries.h"

#include "core/Utilities.h"

#include <charconv>
#include <limits>

namespace {

constexpr const char* OrderRangeText = "Invalid order specified.  Order must be between 1 and ";
constexpr const char* OrderRangeEnd = ".  Please correct.";
constexpr const char* DuplicateText = "Duplicate order specified.  \"";
constexpr const char* DuplicateMiddle = "\" and \"";
constexpr const char* DuplicateEnd = "\" are the same.  Please correct.";

} // namespace

std::int64_t ReadBoxNumber(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    bool negative = false;
    // std::from_chars takes a minus but no plus, so either sign is taken off here. A second sign,
    // as in "--5", then fails the digit test and reads as 0.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return 0;
    }
    // std::from_chars would stop at the first other character and read "12a" as 12.
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    return negative ? -value : value;
}

// Text that is no number reads as 0, which fits and is returned; "40000" does not fit and gives
// previous.
std::int16_t StoredBoxNumber(std::string_view text, std::int16_t previous) {
    const std::int64_t value = ReadBoxNumber(text);
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return previous;
    }
    return static_cast<std::int16_t>(value);
}

int CheckedFieldCount(const FieldArray<bool>& used) {
    int checked = 0;
    for (int field = 1; field <= FieldCount; ++field) {
        checked += used[field] ? 1 : 0;
    }
    return checked;
}

std::optional<FieldOrderProblem> CheckFieldOrders(const FieldArray<bool>& used,
                                                  const FieldArray<std::string>& order) {
    const int checked = CheckedFieldCount(used);
    for (int field = 1; field <= FieldCount; ++field) {
        const std::int64_t number = ReadBoxNumber(order[field]);
        if (used[field] && (number < 1 || number > checked)) {
            return FieldOrderProblem{OrderRangeText + std::to_string(checked) + OrderRangeEnd,
                                     field};
        }
    }
    for (int i = 1; i < FieldCount; ++i) {
        for (int j = i + 1; j <= FieldCount; ++j) {
            // Numbers are compared, not texts, so "2" and "02" are duplicates. If fields 2 and 6
            // both hold 2, the message names "Actor 1" and "Producer" and field 6 is returned.
            if (used[i] && used[j] && ReadBoxNumber(order[i]) == ReadBoxNumber(order[j])) {
                return FieldOrderProblem{DuplicateText + std::string(FieldLabels[i]) +
                                             DuplicateMiddle + std::string(FieldLabels[j]) +
                                             DuplicateEnd,
                                         j};
            }
        }
    }
    return std::nullopt;
}
