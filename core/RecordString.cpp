#include "core/RecordString.h"

#include "core/Utilities.h"

#include <array>
#include <charconv>
#include <string>

namespace {

std::string WithoutQuoteMarks(std::string_view value) {
    std::string text(value);
    std::erase(text, '^');
    return text;
}

} // namespace

// The ^ marks go first, so that the stored value never keeps blanks that stood next to one.
std::string StoredText(std::string_view value) {
    return TrimBlanks(WithoutQuoteMarks(value));
}

void RecordString::AddPair(std::string_view pair) {
    if (!text_.empty()) {
        text_ += ',';
    }
    text_ += pair;
}

void RecordString::AddText(int field, std::string_view value) {
    if (IsFieldNumber(field)) {
        AddPair(std::string(FieldNames[field]) + "=^" + StoredText(value) + "^");
    }
}

void RecordString::AddUntrimmedText(int field, std::string_view value) {
    if (IsFieldNumber(field)) {
        AddPair(std::string(FieldNames[field]) + "=^" + WithoutQuoteMarks(value) + "^");
    }
}

void RecordString::AddListPrice(std::string_view amount) {
    const std::string text = StoredText(amount);
    AddPair(std::string(FieldNames[VideoField::ListPrice]) + "=" + (text.empty() ? "0" : text));
}

void RecordString::AddAmount(double amount) {
    // Room for the shortest fixed form of any double: 309 integer digits, or 324 decimals.
    std::array<char, 400> digits{};
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), amount,
                                         std::chars_format::fixed);
    AddListPrice(ec == std::errc() ? std::string_view(digits.data(), end) : "0");
}

void RecordString::AddEmpty(int field) {
    if (IsNumericField(field)) {
        AddListPrice("");
    } else {
        AddText(field, "");
    }
}
