#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The video record: 28 data fields numbered 1..28 plus the key RDEXKey. The field number is the
// index of every field selection of the program (viewer, export, import, report field codes), so
// every table here is indexed by it directly: FieldNames[1] is "Title", FieldNames[28] is
// "OscarAward". A number outside 1..28 reads as an empty text (capacity 0), never out of bounds.

inline constexpr int FieldCount = 28;

constexpr bool IsFieldNumber(int field) {
    return field >= 1 && field <= FieldCount;
}

// An array of exactly Count entries, made from a braced list: a list with an entry missing or one
// too many fails to compile (an std::array would fill a missing one with zeros), so a table of
// one entry a field cannot fall out of step with FieldCount.
template <std::size_t Count, typename T, std::size_t N>
constexpr std::array<T, Count> ExactArray(T (&&entries)[N]) {
    static_assert(N == Count, "the table needs exactly one entry for each place");
    std::array<T, Count> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = entries[i];
    }
    return values;
}

// True when order holds every field number 1..28 exactly once.
template <std::size_t N>
constexpr bool IsOrderOfEveryField(const std::array<int, N>& order) {
    if (N != static_cast<std::size_t>(FieldCount)) {
        return false;
    }
    for (int field = 1; field <= FieldCount; ++field) {
        int seen = 0;
        for (const int entry : order) {
            seen += entry == field ? 1 : 0;
        }
        if (seen != 1) {
            return false;
        }
    }
    return true;
}

// A value for each field number 1..28. Only field numbers reach it: any other number reads as
// T{} and is ignored when set, so a 0-based index cannot slip past either end.
template <typename T>
class FieldArray {
public:
    T operator[](int field) const { return IsFieldNumber(field) ? values_[Slot(field)] : T{}; }
    void Set(int field, T value) {
        if (IsFieldNumber(field)) {
            values_[Slot(field)] = value;
        }
    }
    bool operator==(const FieldArray&) const = default;

private:
    static std::size_t Slot(int field) { return static_cast<std::size_t>(field - 1); }

    std::array<T, FieldCount> values_{};
};

// Field numbers by name, for code that means one particular field: FieldNames[VideoField::Year].
namespace VideoField {
enum : int {
    Title = 1,
    Star1,
    Star2,
    Star3,
    Star4,
    Producer,
    Director,
    ReleasedBy,
    Year,
    RunTime,
    Rating,
    Category,
    Picture,
    Sound,
    Format,
    PersonalRate,
    MediaNum,
    RecSpeed,
    CounterStart,
    CounterStop,
    Description,
    Content,
    Miscellaneous,
    KeyWords,
    LaserFormat,
    ListPrice,
    OscarNom,
    OscarAward,
};
} // namespace VideoField

static_assert(VideoField::OscarAward == FieldCount);

// One column of the catalogue, read by field number 1..28.
class FieldColumn {
public:
    enum class Column { Name, Label };

    constexpr explicit FieldColumn(Column column) : column_(column) {}
    std::string_view operator[](int field) const;

private:
    Column column_;
};

// Database names ("Title", "Star1", ... "OscarAward").
inline constexpr FieldColumn FieldNames{FieldColumn::Column::Name};
// Labels of report definitions and captions ("Title", "Actor 1", ... "Oscar Awards").
inline constexpr FieldColumn FieldLabels{FieldColumn::Column::Label};

// The heading the grid shows over the field's column: its own heading where it has one
// ("Actor 1", "Play Time", ...), else the database name.
std::string_view GridHeading(int field);

// Length in characters of the field's text; 0 for the numeric ListPrice.
int FieldCapacity(int field);
// ListPrice is the only numeric field: read with RbGetNumber, written unquoted.
bool IsNumericField(int field);

// The key field, assigned by the engine and never written by the program.
inline constexpr std::string_view KeyFieldName = "RDEXKey";
inline constexpr int KeyFieldCapacity = 7;

// Coded values, in the order the input window offers them.
inline constexpr std::array<std::string_view, 3> ContentValues = {"Movie", "Television",
                                                                  "Home Video"};
// Any other text is kept as an "Other" format.
inline constexpr std::array<std::string_view, 3> FormatValues = {"VHS", "Beta", "Laser Disc"};
inline constexpr std::array<std::string_view, 3> SoundValues = {"Mono", "Stereo", "Hi Fi"};
inline constexpr std::array<std::string_view, 2> PictureValues = {"B & W", "Color"};
inline constexpr std::array<std::string_view, 6> RecSpeedValues = {"",   "SLP", "LP",
                                                                   "SP", "CLV", "CAV"};
inline constexpr std::array<std::string_view, 6> LaserFormatValues = {
    "", "Letter-boxed", "Matted", "Panned", "Scanned", "Wide-screen"};

// The Miscellaneous options; MiscOptionNames[MiscOption::Thx] is "THX".
namespace MiscOption {
enum : int { NoiseReduction, CloseCaptioned, SurroundSound, Thx };
} // namespace MiscOption

inline constexpr int MiscOptionCount = 4;
inline constexpr std::array<std::string_view, MiscOptionCount> MiscOptionNames = {
    "Noise Reduction", "Close Captioned", "Surround Sound", "THX"};
