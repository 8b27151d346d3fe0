#pragma once

#include "core/FieldCatalogue.h"

#include <array>
#include <string>
#include <string_view>

// A value as AddText puts it into the string, and so as it is stored: every ^ removed, then the
// blanks at both ends.
std::string StoredText(std::string_view value);

// The record assignment string through which a video is inserted or rewritten:
// pairs joined by single commas, Title=^Casablanca^,Year=^1942^,...,ListPrice=9.95,...
// A value stands between ^ marks with every ^ removed from it (there is no escape) and, unless
// added by AddUntrimmedText, without leading and trailing blanks; ListPrice, the numeric field,
// may stand unquoted.
class RecordString {
public:
    // name=^value^. For ListPrice this is the quoted amount the import writes. A number that
    // is no field number adds nothing.
    void AddText(int field, std::string_view value);
    // ListPrice=amount, unquoted: the amount as typed (already checked to be a number) without
    // ^ marks and surrounding blanks; ListPrice=0 when it is empty.
    void AddListPrice(std::string_view amount);
    // ListPrice=amount, unquoted, in plain digits: the shortest decimal text that reads back as
    // the same number, without an exponent ("100000000000000000000", "9.999").
    void AddAmount(double amount);
    // A field given no value: name=^^, or ListPrice=0.
    void AddEmpty(int field);
    // name=^value^ with the ^ marks removed but the blanks kept: the values the input window
    // saves as they stand (its Other format text, the entries of its drop-down lists).
    void AddUntrimmedText(int field, std::string_view value);

    const std::string& Text() const { return text_; }

private:
    void AddPair(std::string_view pair);

    std::string text_;
};

// The order of the pairs written by the input window.
inline constexpr std::array<int, FieldCount> InputWindowFieldOrder = ExactArray<FieldCount, int>({
    VideoField::Title,        VideoField::Star1,         VideoField::Star2,
    VideoField::Star3,        VideoField::Star4,         VideoField::Producer,
    VideoField::Director,     VideoField::KeyWords,      VideoField::OscarNom,
    VideoField::OscarAward,   VideoField::ReleasedBy,    VideoField::Description,
    VideoField::MediaNum,     VideoField::Year,          VideoField::RunTime,
    VideoField::CounterStart, VideoField::CounterStop,   VideoField::Content,
    VideoField::Format,       VideoField::Sound,         VideoField::Picture,
    VideoField::ListPrice,    VideoField::Miscellaneous, VideoField::RecSpeed,
    VideoField::Rating,       VideoField::LaserFormat,   VideoField::Category,
    VideoField::PersonalRate,
});
static_assert(IsOrderOfEveryField(InputWindowFieldOrder));
