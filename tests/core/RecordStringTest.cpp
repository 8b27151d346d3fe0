/*
 * Checks the text a record is built into: trimming, removal of carets, the unquoted list price,
 * the commas between pairs and the length of a full record. Pairs are added one after another and
 * read back with Text(), which keeps the order of the calls.
 */
#include "core/RecordString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string TextPair(int field, std::string_view value) {
    RecordString record;
    record.AddText(field, value);
    return record.Text();
}

TEST(RecordStringTest, TextPairsAreTrimmedAndLoseEveryCaret) {
    struct Case {
        std::string_view value;
        std::string_view pair;
    };
    // Carets go before the blanks are trimmed. In "^ Casablanca ^" the blanks are at the ends only
    // once the carets are gone; trimming first would leave them inside the pair.
    const Case cases[] = {
        {"Casablanca", "Title=^Casablanca^"},
        {"  Casablanca  ", "Title=^Casablanca^"},
        {"   ", "Title=^^"},
        {"", "Title=^^"},
        {"A^B^", "Title=^AB^"},
        {"^ Casablanca ^", "Title=^Casablanca^"},
        {"^^^", "Title=^^"},
        {"\tTab\t", "Title=^\tTab\t^"},
        {" Amélie ", "Title=^Amélie^"},
        {"Comma, inside", "Title=^Comma, inside^"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextPair(VideoField::Title, c.value), c.pair) << c.value;
    }
}

TEST(RecordStringTest, ListPriceIsUnquotedAndZeroWhenEmpty) {
    struct Case {
        std::string_view amount;
        std::string_view pair;
    };
    const Case cases[] = {
        {"12.50", "ListPrice=12.50"}, {" 7.5 ", "ListPrice=7.5"}, {"0", "ListPrice=0"},
        {"", "ListPrice=0"},          {"   ", "ListPrice=0"},     {"9^.95", "ListPrice=9.95"},
    };
    for (const Case& c : cases) {
        RecordString record;
        record.AddListPrice(c.amount);
        EXPECT_EQ(record.Text(), c.pair) << c.amount;
    }
    // The import writes an amount between carets like text.
    EXPECT_EQ(TextPair(VideoField::ListPrice, " 9.95 "), "ListPrice=^9.95^");
}

TEST(RecordStringTest, PairsAreJoinedBySingleCommas) {
    RecordString record;
    record.AddText(VideoField::Title, "Casablanca");
    // Fields are numbered from 1 to 28, so 0 and 29 lie just outside. They add neither a pair nor
    // a comma.
    record.AddText(0, "dropped");
    record.AddText(29, "dropped");
    record.AddText(VideoField::Year, " 1942 ");
    record.AddEmpty(VideoField::Star1);
    // An empty list price becomes a bare 0, where the empty text field before it becomes two
    // carets.
    record.AddEmpty(VideoField::ListPrice);
    record.AddText(VideoField::Rating, "PG");
    EXPECT_EQ(record.Text(), "Title=^Casablanca^,Year=^1942^,Star1=^^,ListPrice=0,Rating=^PG^");
}

TEST(RecordStringTest, TheInputWindowsOrderNamesEveryFieldOnce) {
    auto sorted = InputWindowFieldOrder;
    std::ranges::sort(sorted);
    // Once sorted, position i must hold field i + 1; a field given twice or left out breaks the
    // match at some position.
    for (int i = 0; i < FieldCount; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    }
    EXPECT_EQ(InputWindowFieldOrder.back(), VideoField::PersonalRate);
}

TEST(RecordStringTest, FullRecordStaysBelowTheAssignmentBuffer) {
    RecordString record;
    for (int field : InputWindowFieldOrder) {
        if (IsNumericField(field)) {
            record.AddListPrice("123456789.99"); // the list price box takes 12 characters
        } else {
            // Each text fills its field's capacity and holds nothing that trimming or caret
            // removal would shorten.
            record.AddText(field, std::string(static_cast<std::size_t>(FieldCapacity(field)), 'W'));
        }
    }
    EXPECT_LT(record.Text().size(), 2000u);
    EXPECT_EQ(record.Text().find("RDEXKey"), std::string::npos);
    // The last pair must arrive with all its 15 characters, which shows that nothing was cut from
    // the end.
    EXPECT_TRUE(record.Text().ends_with(",PersonalRate=^" + std::string(15, 'W') + "^"));
}

} // namespace
