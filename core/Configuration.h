#pragma once

#include "core/FieldCatalogue.h"
#include "core/Notifier.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The program's lasting settings: one 550-byte record, the only record of "Reel2.CFG" in the
// program directory, held in memory for the whole run (Config()).

// An array indexed only by its own enumeration.
template <typename Index, typename T, int Count>
class EnumArray {
public:
    T& operator[](Index index) { return values_[static_cast<std::size_t>(index)]; }
    const T& operator[](Index index) const { return values_[static_cast<std::size_t>(index)]; }
    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }
    bool operator==(const EnumArray&) const = default;

private:
    std::array<T, Count> values_{};
};

// Stored as red, green, blue and a zero byte.
struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};

// The eight roles of a colour set, in their stored order.
enum class ColourRole {
    Background,
    MajorTitles,
    MinorTitles,
    EditBackground,
    EditText,
    RadioAndCheck,
    Light3D,
    Dark3D,
};
inline constexpr int ColourRoleCount = 8;
using ColourSet = EnumArray<ColourRole, Colour, ColourRoleCount>;

// The five colour sets, one for each kind of window, in their stored order.
enum class ColourSetOf {
    MainWindow,
    SearchWindow,
    EditWindow,
    ReportWindow,
    MaintenanceWindow,
};
inline constexpr int ColourSetCount = 5;

inline constexpr int CustomColourCount = 16;

// Which fields export or import take, and in which order.
struct FieldSelection {
    FieldArray<bool> used;
    FieldArray<std::int16_t> order;
    bool operator==(const FieldSelection&) const = default;
};

// The ranges of the grid's settings: a column's width, the rows of a page.
inline constexpr int MaxColumnWidth = 200;
inline constexpr int MinPageSize = 10;
inline constexpr int MaxPageSize = 1000;

// The grid's columns: which fields, at which column position (1..28), how many characters wide
// (1..MaxColumnWidth); the numbers of a field not shown are kept as they were typed.
struct ViewerSettings {
    FieldArray<bool> used;
    FieldArray<std::int16_t> order;
    FieldArray<std::int16_t> width;
    bool operator==(const ViewerSettings&) const = default;
};

struct Configuration {
    std::string version; // at most 5 bytes
    EnumArray<ColourSetOf, ColourSet, ColourSetCount> colourSets;
    std::array<Colour, CustomColourCount> customColours{};
    FieldSelection exportFields;
    std::string exportSeparator; // at most 2 bytes; kept, not used
    FieldSelection importFields;
    std::string importSeparator; // at most 2 bytes; kept, not used
    ViewerSettings viewer;
    std::int16_t rowsPerPage = 0;      // MinPageSize..MaxPageSize
    std::int16_t reportTopMargin = 0;  // lines
    std::int16_t reportLeftMargin = 0; // characters
    bool operator==(const Configuration&) const = default;
};

inline constexpr std::size_t ConfigurationSize = 550;
using ConfigurationBytes = std::array<std::uint8_t, ConfigurationSize>;

inline constexpr std::string_view ConfigurationFileName = "Reel2.CFG";
inline constexpr std::string_view ConfigurationVersion = "2.07";

// The one record of the process. It holds the defaults until ReadConfiguration.
Configuration& Config();

// Version "2.07"; every colour set light grey background, red major and black minor titles,
// white edit background, black edit text and radio & check, white and dark grey 3-D edges;
// 16 white custom colours; export and import of every field in field order, separator ",";
// the grid's 14 default columns; 50 rows per page; report margins of 1 line and 3 characters.
void SetDefaultConfiguration(Configuration& config);

ConfigurationBytes EncodeConfiguration(const Configuration& config);
// The record as stored, whatever its values.
Configuration DecodeConfiguration(const ConfigurationBytes& bytes);

// Gives every value of a stored record that is outside its range the default's bytes:
// a colour whose fourth byte is not 0, a flag other than 0 or 1, a page size outside
// MinPageSize..MaxPageSize, the position (1..28) of a field that export or import takes, the
// position (1..28) or width (1..MaxColumnWidth) of a shown grid column; a shown column that has
// no default place (position or width 0) is then not shown. The numbers of fields not taken or
// shown are kept. True when any value was replaced.
bool RepairConfiguration(ConfigurationBytes& bytes);

// How ReadConfiguration found "Reel2.CFG".
enum class ConfigurationRead {
    AsStored,
    Repaired, // some values were out of their ranges and took their defaults
    Defaults, // missing, unreadable or short: the defaults, written back at once
};

// Reads "Reel2.CFG" into Config(), repaired (RepairConfiguration); a repaired record reaches the
// file at the next write. The version read is not looked at.
ConfigurationRead ReadConfiguration();

// Sets the version to "2.07" and stores Config() as the only record of "Reel2.CFG". The record
// goes to a temporary file in the same directory that then replaces the old file, so a crash
// never leaves half a record behind. When it cannot be written nothing is stored and nothing is
// said; the settings still apply for the run.
void WriteConfiguration();

// What a change of the settings touched.
enum class SettingsPart : unsigned {
    GridColumns = 1,   // the grid's fields, their positions and widths
    PageSize = 2,      // the rows of a grid page
    Colours = 4,       // the colour sets
    ExportColumns = 8, // the fields of an export and their order
    ImportColumns = 16,
};
class SettingsChanges {
public:
    constexpr SettingsChanges(std::initializer_list<SettingsPart> parts) {
        for (const SettingsPart part : parts) {
            bits_ |= static_cast<unsigned>(part);
        }
    }
    constexpr bool Has(SettingsPart part) const {
        return (bits_ & static_cast<unsigned>(part)) != 0;
    }

private:
    unsigned bits_ = 0;
};
using SettingsNotifier = Notifier<SettingsChanges>;

// Every subscriber hears every change stored with StoreSettings until its subscription is
// destroyed; the main window (and any open window) follows the settings this way.
SettingsNotifier::Subscription SubscribeSettings(std::function<void(SettingsChanges)> listener);

// When a stored change reaches "Reel2.CFG": at once, or with the next write of the record (the
// colour sets wait for the shut-down).
enum class SettingsWrite { Now, Later };

// The one way a window changes the settings while the program runs: change edits Config(), the
// record is written when write says Now (WriteConfiguration), and then every subscriber hears
// what changed.
void StoreSettings(SettingsChanges changed, SettingsWrite write,
                   const std::function<void(Configuration&)>& change);

// The fields of a selection in position order: for each position p = 1..28 the lowest-numbered
// used field whose order is p; positions that no used field takes are skipped.
std::vector<int> FieldsInOrder(const FieldArray<bool>& used, const FieldArray<std::int16_t>& order);

// One column of the grid: the field, its column index (0-based) and its width in characters.
struct GridColumn {
    int field = 0;
    int column = 0;
    int width = 0;
    bool operator==(const GridColumn&) const = default;
};

// The grid's columns in position order: for each position p = 1..28 the lowest-numbered used
// field whose order is p (FieldsInOrder), at column order - 1.
std::vector<GridColumn> ViewerGridColumns(const ViewerSettings& viewer);
