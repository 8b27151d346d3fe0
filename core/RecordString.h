#pragma once

#include "core/FieldCatalogue.h"

#include <array>
#include <string>
#include <string_view>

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
inline constexpr std::array<int, FieldCount> InputWindowFieldOrder = {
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
};

// The order of the pairs written by the conversion of the old database.
inline constexpr std::array<int, FieldCount> ConversionFieldOrder = {
    VideoField::Title,        VideoField::Star1,       VideoField::Star2,
    VideoField::Star3,        VideoField::Star4,       VideoField::Producer,
    VideoField::Director,     VideoField::ReleasedBy,  VideoField::Year,
    VideoField::RunTime,      VideoField::Rating,      VideoField::Category,
    VideoField::Picture,      VideoField::Sound,       VideoField::Format,
    VideoField::PersonalRate, VideoField::MediaNum,    VideoField::RecSpeed,
    VideoField::CounterStart, VideoField::CounterStop, VideoField::Description,
    VideoField::Content,      VideoField::KeyWords,    VideoField::LaserFormat,
    VideoField::ListPrice,    VideoField::OscarNom,    VideoField::Miscellaneous,
    VideoField::OscarAward,
};

// The Miscellaneous field as the input window shows it: four options and an Other text.
struct MiscSelection {
    std::array<bool, MiscOptionCount> options{}; // indexed like MiscOptionNames
    bool other = false;
    std::string otherText;

    bool operator==(const MiscSelection&) const = default;
};

// The stored text as the input window saves it: the marked options in the order Noise
// Reduction, Surround Sound, Close Captioned, THX, each followed by ", ", then the Other text as
// typed when Other is marked; blanks trimmed from the whole, so it may end in ",".
std::string EncodeMiscellaneous(const MiscSelection& selection);

// The form's reading of a stored text (at most 80 characters of it are looked at). Each piece
// before a comma that is an option name marks that option; any other piece marks Other and
// sets the Other text to that piece and the rest of the text, so a later piece that is no
// option name replaces it.
MiscSelection DecodeMiscellaneous(std::string_view stored);

// The text the conversion gives an old video from its three feature fields, each counting
// only when it is exactly "Yes": the features in the order Noise Reduction, Close Captioned,
// Surround Sound, joined by ", ".
std::string JoinOldFeatures(std::string_view noiseRed, std::string_view closeCapt,
                            std::string_view surroundSound);
