/*
 * Keeps the program's settings in one shared Configuration and stores them as a fixed record of
 * 550 bytes. ReadConfiguration loads the record, has RepairConfiguration replace impossible values
 * while they are still bytes, and only then decodes it into Config(); a file that cannot be read
 * in full gives the defaults, which are written back at once. Encoding and decoding share the
 * offsets below, so a part is moved in both by changing its offset. Later changes go through
 * StoreSettings, which alters Config(), writes it when asked and then tells the subscribers. The
 * last functions turn the chosen fields into ordered lists and grid columns.
 */
#include "core/Configuration.h"

#include "core/ProgramDir.h"
#include "core/RecordBytes.h"
#include "platform/FileContents.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace {

// The record's layout, each part after the one before: a text of capacity N takes N + 1 bytes, a
// colour 4, a field's flag 1 and a field's number 2.
constexpr std::size_t ColourSize = 4;
// Eight roles of 4 bytes each make 32 bytes per set.
constexpr std::size_t ColourSetSize = ColourRoleCount * ColourSize;
constexpr std::size_t FieldFlagsSize = FieldCount;
constexpr std::size_t FieldNumbersSize = 2 * FieldCount;
constexpr std::size_t VersionCapacity = 5;
constexpr std::size_t SeparatorCapacity = 2;

constexpr std::size_t VersionOffset = 0;
// The version's 5 characters and the byte after them put the first colour at byte 6.
constexpr std::size_t ColourSetsOffset = VersionOffset + VersionCapacity + 1;
constexpr std::size_t CustomColoursOffset = ColourSetsOffset + ColourSetCount * ColourSetSize;
// From here the offsets can be checked by hand: 230 + 28 flags = 258, + 56 bytes of order = 314, +
// 3 for the separator = 317, where the import fields begin.
constexpr std::size_t ExportUsedOffset = CustomColoursOffset + CustomColourCount * ColourSize;
constexpr std::size_t ExportOrderOffset = ExportUsedOffset + FieldFlagsSize;
constexpr std::size_t ExportSeparatorOffset = ExportOrderOffset + FieldNumbersSize;
constexpr std::size_t ImportUsedOffset = ExportSeparatorOffset + SeparatorCapacity + 1;
constexpr std::size_t ImportOrderOffset = ImportUsedOffset + FieldFlagsSize;
constexpr std::size_t ImportSeparatorOffset = ImportOrderOffset + FieldNumbersSize;
constexpr std::size_t ViewerUsedOffset = ImportSeparatorOffset + SeparatorCapacity + 1;
constexpr std::size_t ViewerOrderOffset = ViewerUsedOffset + FieldFlagsSize;
constexpr std::size_t ViewerWidthOffset = ViewerOrderOffset + FieldNumbersSize;
constexpr std::size_t RowsPerPageOffset = ViewerWidthOffset + FieldNumbersSize;
constexpr std::size_t TopMarginOffset = RowsPerPageOffset + 2;
constexpr std::size_t LeftMarginOffset = TopMarginOffset + 2;
constexpr std::size_t RecordEnd = LeftMarginOffset + 2;

// The stored files' layout: another field count, another number of colours or a longer text
// would make a record that files of this version cannot hold, so such a change stops here until
// the record gets a new version with its own layout.
static_assert(ExportUsedOffset == 230 && ImportUsedOffset == 317 && ViewerUsedOffset == 404 &&
              RowsPerPageOffset == 544);
static_assert(RecordEnd == ConfigurationSize, "the settings record is 550 bytes");

constexpr Colour White{255, 255, 255};
constexpr Colour Black{0, 0, 0};

// clang-format off
constexpr std::array<Colour, ColourRoleCount> DefaultColours = ExactArray<ColourRoleCount, Colour>({
    {192, 192, 192}, // Background
    {255, 0, 0},     // Major Titles
    Black,           // Minor Titles
    White,           // Edit Background
    Black,           // Edit Text
    Black,           // Radio & Check
    White,           // 3-D light
    {127, 127, 127}, // 3-D dark
});

// In the table below the used fields hold the orders 1 to 14, each once, so the default viewer has
// no gaps. The last three fields have order and width 0, which is outside the range of a shown
// column; RepairConfiguration depends on their being unused by default.
struct ViewerDefault {
    bool used;
    std::int16_t order;
    std::int16_t width;
};

// By field number 1..28.
constexpr std::array<ViewerDefault, FieldCount> ViewerDefaults = ExactArray<FieldCount, ViewerDefault>({
    {true, 4, 20},   // Title
    {true, 6, 12},   // Star1
    {true, 7, 12},   // Star2
    {false, 15, 12}, // Star3
    {false, 16, 12}, // Star4
    {false, 17, 12}, // Producer
    {false, 18, 12}, // Director
    {false, 19, 9},  // ReleasedBy
    {true, 5, 4},    // Year
    {true, 8, 4},    // RunTime
    {true, 9, 5},    // Rating
    {true, 10, 8},   // Category
    {false, 20, 4},  // Picture
    {false, 21, 5},  // Sound
    {true, 14, 5},   // Format
    {true, 11, 8},   // PersonalRate
    {true, 1, 4},    // MediaNum
    {false, 22, 4},  // RecSpeed
    {true, 2, 4},    // CounterStart
    {true, 3, 4},    // CounterStop
    {true, 12, 30},  // Description
    {true, 13, 7},   // Content
    {false, 23, 3},  // Miscellaneous
    {false, 24, 3},  // KeyWords
    {false, 25, 3},  // LaserFormat
    {false, 0, 0},   // ListPrice
    {false, 0, 0},   // OscarNom
    {false, 0, 0},   // OscarAward
});
// clang-format on

void PutColour(RecordOut record, std::size_t offset, const Colour& colour) {
    record[offset] = colour.r;
    record[offset + 1] = colour.g;
    record[offset + 2] = colour.b;
    // Written as 0 for each colour, which is how RepairConfiguration recognises a damaged one.
    record[offset + 3] = 0;
}

// The fourth byte is not looked at here; it is checked before decoding.
Colour GetColour(RecordIn record, std::size_t offset) {
    return {record[offset], record[offset + 1], record[offset + 2]};
}

// Field i's flag at offset + i - 1.
void PutFlags(RecordOut record, std::size_t offset, const FieldArray<bool>& flags) {
    for (int field = 1; field <= FieldCount; ++field) {
        PutFlag(record, offset + static_cast<std::size_t>(field - 1), flags[field]);
    }
}

FieldArray<bool> GetFlags(RecordIn record, std::size_t offset) {
    FieldArray<bool> flags;
    for (int field = 1; field <= FieldCount; ++field) {
        flags.Set(field, GetFlag(record, offset + static_cast<std::size_t>(field - 1)));
    }
    return flags;
}

// Field i's integer at offset + 2 * (i - 1).
void PutNumbers(RecordOut record, std::size_t offset, const FieldArray<std::int16_t>& numbers) {
    for (int field = 1; field <= FieldCount; ++field) {
        PutInt16(record, offset + 2 * static_cast<std::size_t>(field - 1), numbers[field]);
    }
}

FieldArray<std::int16_t> GetNumbers(RecordIn record, std::size_t offset) {
    FieldArray<std::int16_t> numbers;
    for (int field = 1; field <= FieldCount; ++field) {
        numbers.Set(field, GetInt16(record, offset + 2 * static_cast<std::size_t>(field - 1)));
    }
    return numbers;
}

// Each order equals the field's own number, so a default order of the export or import fields is
// within 1 to FieldCount.
void SetAllFieldsInOrder(FieldSelection& selection) {
    for (int field = 1; field <= FieldCount; ++field) {
        selection.used.Set(field, true);
        selection.order.Set(field, static_cast<std::int16_t>(field));
    }
}

} // namespace

Configuration& Config() {
    // Built with the defaults on the first call, so the settings are usable even before
    // ReadConfiguration has run. Callers get the one shared object, not a copy.
    static Configuration config = [] {
        Configuration defaults;
        SetDefaultConfiguration(defaults);
        return defaults;
    }();
    return config;
}

void SetDefaultConfiguration(Configuration& config) {
    // Clears whatever the caller's object held, so that no earlier value outlives the defaults.
    config = Configuration{};
    config.version = ConfigurationVersion;
    for (ColourSet& set : config.colourSets) {
        for (int role = 0; role < ColourRoleCount; ++role) {
            set[static_cast<ColourRole>(role)] = DefaultColours[static_cast<std::size_t>(role)];
        }
    }
    config.customColours.fill(White);
    SetAllFieldsInOrder(config.exportFields);
    config.exportSeparator = ",";
    SetAllFieldsInOrder(config.importFields);
    config.importSeparator = ",";
    for (int field = 1; field <= FieldCount; ++field) {
        const ViewerDefault& shown = ViewerDefaults[static_cast<std::size_t>(field - 1)];
        config.viewer.used.Set(field, shown.used);
        config.viewer.order.Set(field, shown.order);
        config.viewer.width.Set(field, shown.width);
    }
    config.rowsPerPage = 50;
    config.reportTopMargin = 1;
    config.reportLeftMargin = 3;
}

ConfigurationBytes EncodeConfiguration(const Configuration& config) {
    ConfigurationBytes bytes{};
    PutString(bytes, VersionOffset, VersionCapacity, config.version);
    // The offset runs on from the colour sets into the custom colours without being set again, and
    // ends at ExportUsedOffset. DecodeConfiguration walks the same way, so the two loops must keep
    // the same order.
    std::size_t offset = ColourSetsOffset;
    for (const ColourSet& set : config.colourSets) {
        for (const Colour& colour : set) {
            PutColour(bytes, offset, colour);
            offset += ColourSize;
        }
    }
    for (const Colour& colour : config.customColours) {
        PutColour(bytes, offset, colour);
        offset += ColourSize;
    }
    PutFlags(bytes, ExportUsedOffset, config.exportFields.used);
    PutNumbers(bytes, ExportOrderOffset, config.exportFields.order);
    PutString(bytes, ExportSeparatorOffset, SeparatorCapacity, config.exportSeparator);
    PutFlags(bytes, ImportUsedOffset, config.importFields.used);
    PutNumbers(bytes, ImportOrderOffset, config.importFields.order);
    PutString(bytes, ImportSeparatorOffset, SeparatorCapacity, config.importSeparator);
    PutFlags(bytes, ViewerUsedOffset, config.viewer.used);
    PutNumbers(bytes, ViewerOrderOffset, config.viewer.order);
    PutNumbers(bytes, ViewerWidthOffset, config.viewer.width);
    PutInt16(bytes, RowsPerPageOffset, config.rowsPerPage);
    PutInt16(bytes, TopMarginOffset, config.reportTopMargin);
    PutInt16(bytes, LeftMarginOffset, config.reportLeftMargin);
    return bytes;
}

// Takes the values as they stand, with no range checks: bytes from a file go through
// RepairConfiguration first.
Configuration DecodeConfiguration(const ConfigurationBytes& bytes) {
    Configuration config;
    config.version = GetString(bytes, VersionOffset, VersionCapacity);
    std::size_t offset = ColourSetsOffset;
    for (ColourSet& set : config.colourSets) {
        for (Colour& colour : set) {
            colour = GetColour(bytes, offset);
            offset += ColourSize;
        }
    }
    for (Colour& colour : config.customColours) {
        colour = GetColour(bytes, offset);
        offset += ColourSize;
    }
    config.exportFields.used = GetFlags(bytes, ExportUsedOffset);
    config.exportFields.order = GetNumbers(bytes, ExportOrderOffset);
    config.exportSeparator = GetString(bytes, ExportSeparatorOffset, SeparatorCapacity);
    config.importFields.used = GetFlags(bytes, ImportUsedOffset);
    config.importFields.order = GetNumbers(bytes, ImportOrderOffset);
    config.importSeparator = GetString(bytes, ImportSeparatorOffset, SeparatorCapacity);
    config.viewer.used = GetFlags(bytes, ViewerUsedOffset);
    config.viewer.order = GetNumbers(bytes, ViewerOrderOffset);
    config.viewer.width = GetNumbers(bytes, ViewerWidthOffset);
    config.rowsPerPage = GetInt16(bytes, RowsPerPageOffset);
    config.reportTopMargin = GetInt16(bytes, TopMarginOffset);
    config.reportLeftMargin = GetInt16(bytes, LeftMarginOffset);
    return config;
}

// Works on the bytes rather than on a Configuration because some damage, such as a flag byte of 7,
// can no longer be seen once it is decoded to a bool. Each bad part is replaced by the same bytes
// of an encoded default record, leaving its neighbours alone. Flags are mended before orders and
// widths, since those are checked only for fields in use.
bool RepairConfiguration(ConfigurationBytes& bytes) {
    const ConfigurationBytes defaults = [] {
        Configuration config;
        SetDefaultConfiguration(config);
        return EncodeConfiguration(config);
    }();
    bool repaired = false;
    // Sets repaired as well, so any restored part makes the function return true.
    const auto restore = [&](std::size_t offset, std::size_t size) {
        std::copy_n(defaults.begin() + static_cast<std::ptrdiff_t>(offset), size,
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        repaired = true;
    };
    const auto inRange = [&](std::size_t offset, int low, int high) {
        const int value = GetInt16(bytes, offset);
        return value >= low && value <= high;
    };
    // The place of a field's entry in a part whose entries take size bytes: the viewer width of
    // field 3 is at 488 + 2 * 2 = 492.
    const auto fieldOffset = [](std::size_t offset, int field, std::size_t size) {
        return offset + size * static_cast<std::size_t>(field - 1);
    };

    // Covers the colour sets and the custom colours in one run, bytes 6 to 229. A fourth byte
    // other than 0 condemns the whole colour, as the other three may then be wrong too.
    for (std::size_t offset = ColourSetsOffset; offset < ExportUsedOffset; offset += ColourSize) {
        if (bytes[offset + ColourSize - 1] != 0) {
            restore(offset, ColourSize);
        }
    }
    for (const std::size_t flags : {ExportUsedOffset, ImportUsedOffset, ViewerUsedOffset}) {
        for (int field = 1; field <= FieldCount; ++field) {
            // A flag is stored as 0 or 1; a larger byte is neither.
            if (bytes[fieldOffset(flags, field, 1)] > 1) {
                restore(fieldOffset(flags, field, 1), 1);
            }
        }
    }
    for (const auto& [flags, orders] : {std::pair{ExportUsedOffset, ExportOrderOffset},
                                        std::pair{ImportUsedOffset, ImportOrderOffset}}) {
        for (int field = 1; field <= FieldCount; ++field) {
            const std::size_t order = fieldOffset(orders, field, 2);
            // The order of an unused field has no effect on the list, so it is left as stored. The
            // default put in its place is the field's number, which is in range, so one restore is
            // enough here.
            if (GetFlag(bytes, fieldOffset(flags, field, 1)) && !inRange(order, 1, FieldCount)) {
                restore(order, 2);
            }
        }
    }
    for (int field = 1; field <= FieldCount; ++field) {
        const std::size_t used = fieldOffset(ViewerUsedOffset, field, 1);
        const std::size_t order = fieldOffset(ViewerOrderOffset, field, 2);
        const std::size_t width = fieldOffset(ViewerWidthOffset, field, 2);
        if (!GetFlag(bytes, used)) {
            // A hidden column's order and width are not checked.
            continue;
        }
        if (!inRange(order, 1, FieldCount)) {
            restore(order, 2);
        }
        if (!inRange(width, 1, MaxColumnWidth)) {
            restore(width, 2);
        }
        // Checked again because a default can itself be out of range. If ListPrice is marked as
        // shown with width 0, restoring gives 0 once more, so its flag goes back to the default,
        // false, and the column is hidden.
        if (!inRange(order, 1, FieldCount) || !inRange(width, 1, MaxColumnWidth)) {
            restore(used, 1);
        }
    }
    if (!inRange(RowsPerPageOffset, MinPageSize, MaxPageSize)) {
        restore(RowsPerPageOffset, 2);
    }
    return repaired;
}

ConfigurationRead ReadConfiguration() {
    ConfigurationBytes bytes{};
    bool read = false;
    {
        std::ifstream in(ProgramFile(ConfigurationFileName), std::ios::binary);
        // A file shorter than the record fails the read and counts as unreadable; bytes after the
        // record are ignored.
        read = in.read(reinterpret_cast<char*>(bytes.data()), bytes.size()).good();
    } // closed before the defaults are written over it
    // A part of the record may already be in bytes at this point, so it is dropped and the
    // defaults are taken whole.
    if (!read) {
        SetDefaultConfiguration(Config());
        WriteConfiguration();
        return ConfigurationRead::Defaults;
    }
    // Must come before decoding. The repaired values are used from here on, but the file keeps its
    // old bytes until the next WriteConfiguration.
    const bool repaired = RepairConfiguration(bytes);
    Config() = DecodeConfiguration(bytes);
    return repaired ? ConfigurationRead::Repaired : ConfigurationRead::AsStored;
}

void WriteConfiguration() {
    // Stamps the shared settings too, so a version read from the file is replaced as soon as they
    // are written.
    Config().version = ConfigurationVersion;
    const ConfigurationBytes bytes = EncodeConfiguration(Config());
    ReplaceFileContents(
        ProgramFile(ConfigurationFileName),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

namespace {

SettingsNotifier& SettingsChangesNotifier() {
    // Created on first use, so it exists whenever the first subscriber comes.
    static SettingsNotifier notifier;
    return notifier;
}

} // namespace

SettingsNotifier::Subscription SubscribeSettings(std::function<void(SettingsChanges)> listener) {
    return SettingsChangesNotifier().Subscribe(std::move(listener));
}

// The order matters: the change is made first, then written if asked, then announced, so a
// listener reading Config() finds the new values. The announcement is made even when nothing is
// written. change must hold a function, as calling an empty std::function throws.
void StoreSettings(SettingsChanges changed, SettingsWrite write,
                   const std::function<void(Configuration&)>& change) {
    change(Config());
    if (write == SettingsWrite::Now) {
        WriteConfiguration();
    }
    SettingsChangesNotifier().Announce(changed);
}

// Lists the used fields by their order, from 1 up. With field 2 at order 3 and field 5 at order 1
// the result is 5, 2: the gap at 2 is passed over. A field whose order is outside 1 to FieldCount
// does not appear.
std::vector<int> FieldsInOrder(const FieldArray<bool>& used,
                               const FieldArray<std::int16_t>& order) {
    std::vector<int> fields;
    for (int position = 1; position <= FieldCount; ++position) {
        for (int field = 1; field <= FieldCount; ++field) {
            if (used[field] && order[field] == position) {
                fields.push_back(field);
                // One field per position: if two used fields share an order, the one with the
                // lower number is listed.
                break;
            }
        }
    }
    return fields;
}

std::vector<GridColumn> ViewerGridColumns(const ViewerSettings& viewer) {
    std::vector<GridColumn> columns;
    for (int field : FieldsInOrder(viewer.used, viewer.order)) {
        // Orders count from 1, the column's position from 0: by default Title (field 1, order 4,
        // width 20) gives {1, 3, 20}. Gaps stay, so orders 1 and 3 become positions 0 and 2.
        columns.push_back({field, viewer.order[field] - 1, viewer.width[field]});
    }
    return columns;
}
