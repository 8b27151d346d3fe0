#include "core/RecordString.h"

#include "core/Utilities.h"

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

void RecordString::AddEmpty(int field) {
    if (IsNumericField(field)) {
        AddListPrice("");
    } else {
        AddText(field, "");
    }
}
