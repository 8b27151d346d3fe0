/*
 * Pins down the catalogue of video fields, whose numbers run from 1 to 28 and index the names,
 * labels, capacities and grid headings. The numbers tie these tables together, so the tests check
 * sample rows against fixed values and then walk the whole range for rules that hold for every
 * field. Numbers outside the range must give empty or zero results instead of reaching past a
 * table. The lists of coded values are checked against the capacities of the fields that store
 * them.
 */
#include "core/FieldCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

TEST(FieldCatalogueTest, NumbersIndexNamesLabelsAndCapacities) {
    struct Case {
        int field;
        std::string_view name;
        std::string_view label;
        int capacity;
    };
    const Case cases[] = {
        {VideoField::Title, "Title", "Title", 60},
        {VideoField::Star1, "Star1", "Actor 1", 25},
        {VideoField::RunTime, "RunTime", "Run Time", 3},
        {VideoField::PersonalRate, "PersonalRate", "Personal Rating", 15},
        {VideoField::MediaNum, "MediaNum", "Media Number", 10},
        {VideoField::Description, "Description", "Description", 110},
        {VideoField::Miscellaneous, "Miscellaneous", "Miscellaneous", 80},
        {VideoField::ListPrice, "ListPrice", "List Price", 0},
        {VideoField::OscarAward, "OscarAward", "Oscar Awards", 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(FieldNames[c.field], c.name);
        EXPECT_EQ(FieldLabels[c.field], c.label);
        EXPECT_EQ(FieldCapacity(c.field), c.capacity);
        // List Price, number 26, is the one numeric field. Its capacity is 0, so a capacity of 0
        // alone does not mean that a number is outside the catalogue.
        EXPECT_EQ(IsNumericField(c.field), c.field == 26);
    }
    EXPECT_EQ(VideoField::ListPrice, 26);
    // The key has a name and capacity of its own, apart from the numbered fields.
    EXPECT_EQ(KeyFieldName, "RDEXKey");
    EXPECT_EQ(KeyFieldCapacity, 7);
}

TEST(FieldCatalogueTest, NumbersOutsideTheCatalogueReadAsNothing) {
    // 0 and 29 are the nearest numbers on either side of the valid range; -1 and 1000 lie further
    // out.
    for (int field : {-1, 0, 29, 1000}) {
        EXPECT_FALSE(IsFieldNumber(field));
        EXPECT_EQ(FieldNames[field], "");
        EXPECT_EQ(FieldLabels[field], "");
        EXPECT_EQ(GridHeading(field), "");
        EXPECT_EQ(FieldCapacity(field), 0);
    }
}

TEST(FieldCatalogueTest, EveryFieldHasItsOwnNameAndALabel) {
    std::set<std::string_view> names;
    for (int field = 1; field <= FieldCount; ++field) {
        names.insert(FieldNames[field]);
        EXPECT_FALSE(FieldLabels[field].empty());
        EXPECT_LE(FieldLabels[field].size(), 20u);
    }
    // The set drops duplicates, so 28 entries mean that no two fields share a name.
    EXPECT_EQ(names.size(), 28u);
}

// The main window tells the grid the headings of exactly these fields; the others show the name.
TEST(FieldCatalogueTest, GridHeadings) {
    const std::set<int> ownHeadings = {
        VideoField::Star1,        VideoField::Star2,       VideoField::Star3,
        VideoField::Star4,        VideoField::ReleasedBy,  VideoField::RunTime,
        VideoField::PersonalRate, VideoField::MediaNum,    VideoField::RecSpeed,
        VideoField::CounterStart, VideoField::CounterStop, VideoField::LaserFormat,
        VideoField::ListPrice,    VideoField::KeyWords,    VideoField::OscarNom,
        VideoField::OscarAward};
    for (int field = 1; field <= FieldCount; ++field) {
        SCOPED_TRACE(FieldNames[field]);
        // Comparing the two truth values catches both mistakes: a listed field that shows its
        // plain name, and an unlisted one that has a heading of its own.
        EXPECT_EQ(GridHeading(field) != FieldNames[field], ownHeadings.contains(field));
    }
    // A heading can differ from the label as well: the label of this field is "Run Time".
    EXPECT_EQ(GridHeading(VideoField::RunTime), "Play Time");
    EXPECT_EQ(GridHeading(VideoField::PersonalRate), "Pers Rating");
    EXPECT_EQ(GridHeading(VideoField::RecSpeed), "Speed");
    EXPECT_EQ(GridHeading(VideoField::CounterStop), "Stop");
    EXPECT_EQ(GridHeading(VideoField::OscarNom), "Oscar Nominations");
}

TEST(FieldCatalogueTest, CodedValuesFitTheirFields) {
    // Lengths are counted in bytes, as string_view gives them. A value longer than its field's
    // capacity fails here, so check this when adding a value or shrinking a field.
    auto fits = [](const auto& values, int field) {
        for (std::string_view value : values) {
            EXPECT_LE(static_cast<int>(value.size()), FieldCapacity(field)) << value;
        }
    };
    fits(ContentValues, VideoField::Content);
    fits(FormatValues, VideoField::Format);
    fits(SoundValues, VideoField::Sound);
    fits(PictureValues, VideoField::Picture);
    fits(RecSpeedValues, VideoField::RecSpeed);
    fits(LaserFormatValues, VideoField::LaserFormat);
    // These two lists start with an empty value, so index 0 is the blank choice; the picture list
    // starts with a real one.
    EXPECT_EQ(RecSpeedValues.front(), "");
    EXPECT_EQ(LaserFormatValues.front(), "");
    EXPECT_EQ(PictureValues[0], "B & W");
    EXPECT_EQ(MiscOptionNames[MiscOption::CloseCaptioned], "Close Captioned");
    EXPECT_EQ(MiscOptionNames[MiscOption::Thx], "THX");
}

TEST(FieldCatalogueTest, FieldArraysTakeOnlyFieldNumbers) {
    FieldArray<std::int16_t> widths;
    // Set ignores a number that is not a field: 0 and 29 leave no trace, while 28, the last field,
    // is stored.
    widths.Set(0, 5);
    widths.Set(29, 6);
    widths.Set(28, 7);
    EXPECT_EQ(widths[0], 0);
    EXPECT_EQ(widths[29], 0);
    EXPECT_EQ(widths[28], 7);
    // A field that was never set reads as zero, and the ignored write to 0 has not spilled into
    // its neighbour.
    EXPECT_EQ(widths[1], 0);
}

} // namespace
