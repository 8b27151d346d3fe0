/*
 * Checks the binary settings record byte by byte, and then the reading and writing of its file.
 * The expected bytes are built from literal offsets, independently of EncodeConfiguration, so a
 * shifted field cannot hide behind a decoder that is shifted the same way. The file tests share
 * the global Config(), reset before each one, and a scratch program directory: they put a record
 * there, call ReadConfiguration and compare its result, Config() and the file. A missing or short
 * file gives the defaults and is rewritten, while a record with values out of range is repaired in
 * memory only.
 */
#include "core/Configuration.h"

#include "core/ProgramDir.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The expected record, built at the record's offsets.
class Expected {
public:
    void Byte(std::size_t offset, int value) { bytes_[offset] = static_cast<std::uint8_t>(value); }
    // Stores the low byte first, and negative values in two's complement: -2 becomes FE FF, 513
    // becomes 01 02.
    void Int16(std::size_t offset, int value) {
        Byte(offset, value & 0xFF);
        Byte(offset + 1, (value >> 8) & 0xFF);
    }
    // A text is a length byte followed by its characters. Bytes after a shorter text are left
    // alone and so stay expected as 0; the caller keeps the text within the field's capacity.
    void Text(std::size_t offset, std::string_view text) {
        Byte(offset, static_cast<int>(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i) {
            Byte(offset + 1 + i, static_cast<unsigned char>(text[i]));
        }
    }
    // A colour takes four bytes in the record, but only three are set here: the fourth is expected
    // to be 0.
    void Colour(std::size_t offset, int r, int g, int b) {
        Byte(offset, r);
        Byte(offset + 1, g);
        Byte(offset + 2, b);
    }
    // Compares every byte, naming the offset of each difference.
    void Check(const ConfigurationBytes& actual) const {
        for (std::size_t offset = 0; offset < ConfigurationSize; ++offset) {
            // The bytes are widened to int because a failure would otherwise print them as
            // characters.
            EXPECT_EQ(int{actual[offset]}, int{bytes_[offset]}) << "offset " << offset;
        }
    }

private:
    // Starts as zeros, so an offset that a test never sets is still checked, as 0.
    ConfigurationBytes bytes_{};
};

// A fresh copy of the defaults, independent of whatever a test has done to Config().
Configuration Defaults() {
    Configuration config;
    SetDefaultConfiguration(config);
    return config;
}

std::string ToString(const ConfigurationBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string DefaultBytes() {
    return ToString(EncodeConfiguration(Defaults()));
}

class ConfigurationFileTest : public ::testing::Test {
protected:
    // Config() is global and outlives a test, so each one starts from the defaults.
    void SetUp() override { SetDefaultConfiguration(Config()); }

    fs::path File() const { return dir_.Path() / "Reel2.CFG"; }
    // The record as the file holds it.
    Configuration Stored() const {
        // Decodes the file directly instead of calling ReadConfiguration, which would replace
        // Config() and repair values. A file shorter than the record leaves the rest as zeros, and
        // a longer one is cut.
        const std::string bytes = FileBytes(File());
        ConfigurationBytes record{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
        return DecodeConfiguration(record);
    }
    // The directory iterator promises no order, so the result is only fit for a direct comparison
    // when a single name is expected.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    ScratchProgramDir dir_;
};

TEST(ConfigurationTest, DefaultsAtTheirOffsets) {
    Expected expected;
    expected.Text(0, "2.07");
    for (std::size_t set = 0; set < 5; ++set) {
        // Each of the five sets holds eight colours of four bytes, 32 in all: the last set starts
        // at 6 + 32 * 4 = 134 and ends just before the custom colours at 166.
        const std::size_t base = 6 + 32 * set;
        expected.Colour(base + 0, 192, 192, 192);
        expected.Colour(base + 4, 255, 0, 0);
        expected.Colour(base + 8, 0, 0, 0);
        expected.Colour(base + 12, 255, 255, 255);
        expected.Colour(base + 16, 0, 0, 0);
        expected.Colour(base + 20, 0, 0, 0);
        expected.Colour(base + 24, 255, 255, 255);
        expected.Colour(base + 28, 127, 127, 127);
    }
    for (std::size_t i = 0; i < 16; ++i) {
        expected.Colour(166 + 4 * i, 255, 255, 255);
    }
    // Fields are numbered from 1 but stored from index 0. Field 28 therefore has its export flag
    // at 230 + 27 = 257, right before the orders at 258, and its order at 258 + 54 = 312, right
    // before the separator at 314.
    for (std::size_t field = 1; field <= 28; ++field) {
        expected.Byte(230 + field - 1, 1);
        expected.Int16(258 + 2 * (field - 1), static_cast<int>(field));
        expected.Byte(317 + field - 1, 1);
        expected.Int16(345 + 2 * (field - 1), static_cast<int>(field));
    }
    expected.Text(314, ",");
    expected.Text(401, ",");
    struct Viewer {
        bool used;
        int order;
        int width;
    };
    // Entry i belongs to field i + 1, so the first one is field 1, shown in position 4 with width
    // 20. The last three fields have no default column, hence order and width 0.
    const Viewer viewer[28] = {{true, 4, 20},   {true, 6, 12},   {true, 7, 12},   {false, 15, 12},
                               {false, 16, 12}, {false, 17, 12}, {false, 18, 12}, {false, 19, 9},
                               {true, 5, 4},    {true, 8, 4},    {true, 9, 5},    {true, 10, 8},
                               {false, 20, 4},  {false, 21, 5},  {true, 14, 5},   {true, 11, 8},
                               {true, 1, 4},    {false, 22, 4},  {true, 2, 4},    {true, 3, 4},
                               {true, 12, 30},  {true, 13, 7},   {false, 23, 3},  {false, 24, 3},
                               {false, 25, 3},  {false, 0, 0},   {false, 0, 0},   {false, 0, 0}};
    for (std::size_t i = 0; i < 28; ++i) {
        expected.Byte(404 + i, viewer[i].used ? 1 : 0);
        expected.Int16(432 + 2 * i, viewer[i].order);
        expected.Int16(488 + 2 * i, viewer[i].width);
    }
    expected.Int16(544, 50);
    expected.Int16(546, 1);
    expected.Int16(548, 3);
    expected.Check(EncodeConfiguration(Defaults()));
}

// Distinct values in every field, so that no two sections can trade places unnoticed.
TEST(ConfigurationTest, EveryFieldAtItsOffsetAndBack) {
    Configuration config;
    Expected expected;
    config.version = "1.5";
    expected.Text(0, "1.5");
    for (int set = 0; set < ColourSetCount; ++set) {
        for (int role = 0; role < ColourRoleCount; ++role) {
            // Red runs from 1 to 40 without repeating. Set 1, role 2 gives r = 8 + 2 + 1 = 11 with
            // green 101 and blue 202, expected at 6 + 32 + 8 = 46.
            const int r = set * 8 + role + 1;
            config.colourSets[static_cast<ColourSetOf>(set)][static_cast<ColourRole>(role)] = {
                static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(100 + set),
                static_cast<std::uint8_t>(200 + role)};
            expected.Colour(6 + 32 * static_cast<std::size_t>(set) + 4 * role, r, 100 + set,
                            200 + role);
        }
    }
    for (int i = 0; i < CustomColourCount; ++i) {
        config.customColours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                             static_cast<std::uint8_t>(i + 50),
                                                             static_cast<std::uint8_t>(i + 150)};
        expected.Colour(166 + 4 * static_cast<std::size_t>(i), i, i + 50, i + 150);
    }
    // The three flag arrays follow different patterns, and the orders and widths lie in separate
    // ranges: 101 to 128, 301 to 328, -1 to -28 and 601 to 628. Values above 255 exercise both
    // bytes, and the negative ones the sign.
    for (int field = 1; field <= 28; ++field) {
        const auto i = static_cast<std::size_t>(field - 1);
        config.exportFields.used.Set(field, field % 2 == 0);
        config.exportFields.order.Set(field, static_cast<std::int16_t>(100 + field));
        config.importFields.used.Set(field, field % 3 == 0);
        config.importFields.order.Set(field, static_cast<std::int16_t>(300 + field));
        config.viewer.used.Set(field, field % 5 != 0);
        config.viewer.order.Set(field, static_cast<std::int16_t>(-field));
        config.viewer.width.Set(field, static_cast<std::int16_t>(600 + field));
        expected.Byte(230 + i, field % 2 == 0);
        expected.Int16(258 + 2 * i, 100 + field);
        expected.Byte(317 + i, field % 3 == 0);
        expected.Int16(345 + 2 * i, 300 + field);
        expected.Byte(404 + i, field % 5 != 0);
        expected.Int16(432 + 2 * i, -field);
        expected.Int16(488 + 2 * i, 600 + field);
    }
    config.exportSeparator = ";";
    expected.Text(314, ";");
    // Two characters fill the separator's capacity completely, up to the viewer flags at 404.
    config.importSeparator = "|!";
    expected.Text(401, "|!");
    config.rowsPerPage = 1234;
    expected.Int16(544, 1234);
    config.reportTopMargin = -2;
    expected.Int16(546, -2);
    // 513 is 0x0201, so swapped bytes would be seen: they would read as 258.
    config.reportLeftMargin = 513;
    expected.Int16(548, 513);

    const ConfigurationBytes bytes = EncodeConfiguration(config);
    // The bytes are checked before the way back, since a round trip alone would accept an offset
    // that is wrong in both directions.
    expected.Check(bytes);
    EXPECT_EQ(DecodeConfiguration(bytes), config);
}

// Encoding shortens a text at a character boundary, never inside a UTF-8 sequence, and decoding
// copes with bytes that encoding would not have produced.
TEST(ConfigurationTest, TextsKeepToTheirBytesAndOldTextsLoad) {
    Configuration config = Defaults();
    config.version = "2.07\xC3\xA9"; // "2.07é": the é does not fit in 5 bytes and is dropped whole
    config.exportSeparator = "\xE2\x82\xAC"; // "€" takes 3 bytes, more than the 2 there are
    ConfigurationBytes bytes = EncodeConfiguration(config);
    EXPECT_EQ(bytes[0], 4);
    // Cutting at the fifth byte would have left 0xC3, the first half of the é, here.
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[314], 0);
    EXPECT_EQ(DecodeConfiguration(bytes).version, "2.07");
    EXPECT_EQ(DecodeConfiguration(bytes).exportSeparator, "");

    // A Windows-1252 separator, a length beyond the capacity, a flag that is neither 0 nor 1.
    bytes[401] = 1;
    bytes[402] = 0xA7; // "§"
    // The length is held to the two bytes there are. Taken literally, 9 would run on into the
    // import flags that start at 317.
    bytes[314] = 9;
    bytes[315] = ';';
    bytes[316] = ':';
    bytes[404] = 7;
    const Configuration decoded = DecodeConfiguration(bytes);
    EXPECT_EQ(decoded.importSeparator, "\xC2\xA7");
    EXPECT_EQ(decoded.exportSeparator, ";:");
    // Decoding by itself takes a flag of 7 as set; it is ReadConfiguration that treats such a flag
    // as damage and puts the default back.
    EXPECT_TRUE(decoded.viewer.used[VideoField::Title]);
}

TEST(ConfigurationTest, DefaultGridColumns) {
    using namespace VideoField;
    // Each column is a field, a position counted from 0 and a width. The position is the stored
    // order less one: Title has order 4 and so position 3.
    const std::vector<GridColumn> expected = {
        {MediaNum, 0, 4}, {CounterStart, 1, 4}, {CounterStop, 2, 4},   {Title, 3, 20},
        {Year, 4, 4},     {Star1, 5, 12},       {Star2, 6, 12},        {RunTime, 7, 4},
        {Rating, 8, 5},   {Category, 9, 8},     {PersonalRate, 10, 8}, {Description, 11, 30},
        {Content, 12, 7}, {Format, 13, 5}};
    const Configuration config = Defaults();
    EXPECT_EQ(ViewerGridColumns(config.viewer), expected);
    EXPECT_EQ(config.rowsPerPage, 50);
}

TEST(ConfigurationTest, GridColumnsTakeTheLowestFieldOfEachPosition) {
    using namespace VideoField;
    ViewerSettings viewer;
    const auto show = [&](int field, bool used, int order, int width) {
        viewer.used.Set(field, used);
        viewer.order.Set(field, static_cast<std::int16_t>(order));
        viewer.width.Set(field, static_cast<std::int16_t>(width));
    };
    show(Year, true, 2, 4);
    show(Star4, true, 2, 12);  // same position as Year, lower number: wins
    show(Title, false, 1, 20); // not used
    show(Format, true, 1, 5);
    show(Content, true, 4, 7);   // position 3 is taken by nobody
    show(OscarNom, true, 29, 9); // beyond the last position
    // Orders count from 1, so 0 is no position and the field is left out although it is marked as
    // used.
    show(ListPrice, true, 0, 9);
    // The gap is not closed: Content has order 4 and keeps position 3 even though position 2 is
    // empty.
    const std::vector<GridColumn> expected = {{Format, 0, 5}, {Star4, 1, 12}, {Content, 3, 7}};
    EXPECT_EQ(ViewerGridColumns(viewer), expected);
}

TEST_F(ConfigurationFileTest, MissingOrShortFileGivesDefaultsWrittenBack) {
    struct Case {
        const char* what;
        bool present;
        std::string contents;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"short", true, std::string(549, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(File());
        if (c.present) {
            dir_.Write("Reel2.CFG", c.contents);
        }
        // A value that is not the default, so that the comparison below fails if ReadConfiguration
        // leaves Config() untouched.
        Config().rowsPerPage = 7;
        EXPECT_EQ(ReadConfiguration(), ConfigurationRead::Defaults);
        EXPECT_EQ(Config(), Defaults());
        EXPECT_EQ(FileBytes(File()), DefaultBytes());
    }
}

TEST_F(ConfigurationFileTest, StoredChangesAreWrittenWhenAskedAndEverySubscriberHearsThem) {
    std::vector<std::string> heard;
    // Makes a callback that notes its own name and the parts reported to it. The name is captured
    // by value because the callback outlives this call.
    const auto listener = [&heard](const char* who) {
        return [&heard, who](SettingsChanges changes) {
            heard.push_back(std::string(who) +
                            (changes.Has(SettingsPart::PageSize) ? " page" : "") +
                            (changes.Has(SettingsPart::Colours) ? " colours" : ""));
        };
    };
    const SettingsNotifier::Subscription main = SubscribeSettings(listener("main"));
    // Held in an optional so that the subscription can be ended halfway through the test while the
    // first one goes on.
    std::optional<SettingsNotifier::Subscription> other(SubscribeSettings(listener("other")));

    StoreSettings({SettingsPart::PageSize}, SettingsWrite::Now,
                  [](Configuration& config) { config.rowsPerPage = 20; });
    EXPECT_EQ(Config().rowsPerPage, 20);
    EXPECT_EQ(Stored().rowsPerPage, 20);

    other.reset();
    StoreSettings({SettingsPart::Colours}, SettingsWrite::Later, [](Configuration& config) {
        config.colourSets[ColourSetOf::MainWindow][ColourRole::Background] = {1, 2, 3};
    });
    // The colours wait for the next write of the record.
    EXPECT_EQ(Stored().colourSets[ColourSetOf::MainWindow][ColourRole::Background],
              Defaults().colourSets[ColourSetOf::MainWindow][ColourRole::Background]);
    // The order is that of subscribing. The second store is heard at once although its write is
    // put off, and no longer by the subscriber that was reset.
    EXPECT_EQ(heard, (std::vector<std::string>{"main page", "other page", "main colours"}));
}

TEST_F(ConfigurationFileTest, RecordOfAnotherVersionIsRead) {
    Configuration stored = Defaults();
    stored.version = "1.99";
    stored.rowsPerPage = 77;
    stored.colourSets[ColourSetOf::SearchWindow][ColourRole::MajorTitles] = {1, 2, 3};
    const ConfigurationBytes bytes = EncodeConfiguration(stored);
    // A longer file: its first record is the one.
    const std::string contents = std::string(bytes.begin(), bytes.end()) + "extra";
    // The name is in lower case on purpose: the file has to be found whatever its spelling.
    dir_.Write("reel2.cfg", contents);

    ReadConfiguration();
    EXPECT_EQ(Config(), stored);
    // Reading a sound record of another version does not rewrite the file, so even the extra bytes
    // are still there.
    EXPECT_EQ(FileBytes(dir_.Path() / "reel2.cfg"), contents);

    // Writing stamps the current version into Config() as well as the file. The other settings,
    // such as the 77 rows, stay, and the bytes after the record go.
    WriteConfiguration();
    EXPECT_EQ(Config().version, "2.07");
    stored.version = "2.07";
    const ConfigurationBytes written = EncodeConfiguration(stored);
    // The file kept its own spelling and no temporary file is left behind.
    EXPECT_EQ(FileBytes(dir_.Path() / "reel2.cfg"), std::string(written.begin(), written.end()));
    EXPECT_EQ(Entries(), std::vector<std::string>{"reel2.cfg"});
}

// Settings the program itself could have stored, none of them all defaults.
Configuration SoundSettings() {
    using namespace VideoField;
    // Values that are valid but differ from the defaults, such as 120 rows instead of 50 or a
    // Category width of 9 instead of 8, so that a value put back to its default can be told from
    // one that was kept.
    Configuration config = Defaults();
    config.rowsPerPage = 120;
    config.colourSets[ColourSetOf::SearchWindow][ColourRole::MajorTitles] = {1, 2, 3};
    config.customColours[5] = {9, 9, 9};
    config.exportFields.used.Set(5, false);
    config.exportFields.order.Set(3, 7);
    config.importFields.used.Set(1, false);
    config.viewer.used.Set(Star3, true);
    config.viewer.width.Set(Star3, 14);
    config.viewer.width.Set(Title, 25);
    config.viewer.width.Set(Category, 9);
    return config;
}

// Writes into an encoded record, low byte first, without a range check: that is how the damage
// cases plant values such as -50, stored as CE FF.
void PutInt16(ConfigurationBytes& bytes, std::size_t offset, int value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// One value out of its range, and the settings read instead.
struct DamageCase {
    const char* what;
    // Changes the encoded bytes, as the file will hold them.
    std::function<void(ConfigurationBytes&)> damage;
    // Makes the same settings into what ReadConfiguration must return; it starts from the
    // undamaged ones.
    std::function<void(Configuration&)> read;
};

// The offsets are a section's start plus the field number less one, doubled for two-byte values.
// For example, 488 + 2 * 11 is the width of field 12, Category, and 404 + 3 the flag of field 4,
// Star3. The limits tested are 10 to 1000 rows, 1 to 28 for an order and 1 to 200 for a width.
const DamageCase DamageCases[] = {
    {"page size below 10", [](ConfigurationBytes& b) { PutInt16(b, 544, 9); },
     [](Configuration& c) { c.rowsPerPage = 50; }},
    {"page size above 1000", [](ConfigurationBytes& b) { PutInt16(b, 544, 1001); },
     [](Configuration& c) { c.rowsPerPage = 50; }},
    {"negative page size", [](ConfigurationBytes& b) { PutInt16(b, 544, -50); },
     [](Configuration& c) { c.rowsPerPage = 50; }},
    {"export flag", [](ConfigurationBytes& b) { b[230 + 4] = 2; },
     [](Configuration& c) { c.exportFields.used.Set(5, true); }},
    {"import flag", [](ConfigurationBytes& b) { b[317] = 0xFF; },
     [](Configuration& c) { c.importFields.used.Set(1, true); }},
    {"viewer flag", [](ConfigurationBytes& b) { b[404 + 3] = 7; },
     [](Configuration& c) { c.viewer.used.Set(VideoField::Star3, false); }},
    {"column order 0", [](ConfigurationBytes& b) { PutInt16(b, 432, 0); },
     [](Configuration& c) { c.viewer.order.Set(VideoField::Title, 4); }},
    {"column order beyond the last", [](ConfigurationBytes& b) { PutInt16(b, 432, 29); },
     [](Configuration& c) { c.viewer.order.Set(VideoField::Title, 4); }},
    {"column width 0", [](ConfigurationBytes& b) { PutInt16(b, 488 + 2 * 11, 0); },
     [](Configuration& c) { c.viewer.width.Set(VideoField::Category, 8); }},
    {"column width above 200", [](ConfigurationBytes& b) { PutInt16(b, 488 + 2 * 11, 201); },
     [](Configuration& c) { c.viewer.width.Set(VideoField::Category, 8); }},
    // List Price has no default column: shown with a width of 0, it is shown no more.
    {"a column without a default place",
     [](ConfigurationBytes& b) {
         // Field 26 gets a valid order, but its width stays 0. The default width is 0 too and
         // cannot repair it, so the flag is cleared while the order 3 is kept.
         b[404 + 25] = 1;
         PutInt16(b, 432 + 2 * 25, 3);
     },
     [](Configuration& c) { c.viewer.order.Set(VideoField::ListPrice, 3); }},
    {"export order", [](ConfigurationBytes& b) { PutInt16(b, 258 + 2 * 2, 29); },
     [](Configuration& c) { c.exportFields.order.Set(3, 3); }},
    {"import order", [](ConfigurationBytes& b) { PutInt16(b, 345 + 2 * 1, 0); },
     [](Configuration& c) { c.importFields.order.Set(2, 2); }},
    {"colour of a set", [](ConfigurationBytes& b) { b[6 + 32 + 4 + 3] = 0xFF; },
     [](Configuration& c) {
         // The damaged byte is 6 + 32 + 4 + 3 = 45, the fourth byte of the second set's second
         // colour. Anything but 0 there discards the whole colour: {1, 2, 3} becomes the default
         // red.
         c.colourSets[ColourSetOf::SearchWindow][ColourRole::MajorTitles] = {255, 0, 0};
     }},
    {"custom colour", [](ConfigurationBytes& b) { b[166 + 4 * 5 + 3] = 1; },
     [](Configuration& c) {
         // Offset 166 + 4 * 5 + 3 = 189 is the fourth byte of custom colour 5, which goes back to
         // white as a whole.
         c.customColours[5] = {255, 255, 255};
     }},
};

TEST_F(ConfigurationFileTest, EachDamagedValueTakesItsDefaultAndTheOthersAreKept) {
    for (const DamageCase& c : DamageCases) {
        SCOPED_TRACE(c.what);
        // Encoded anew for each case, so that exactly one damage is present at a time.
        ConfigurationBytes bytes = EncodeConfiguration(SoundSettings());
        c.damage(bytes);
        const std::string contents(bytes.begin(), bytes.end());
        dir_.Write("Reel2.CFG", contents);
        Configuration expected = SoundSettings();
        c.read(expected);
        EXPECT_EQ(ReadConfiguration(), ConfigurationRead::Repaired);
        EXPECT_EQ(Config(), expected);
        EXPECT_EQ(FileBytes(File()), contents) << "the file is written at shut-down only";
    }
}

// The counterpart of the damage cases: values on the very edge of their ranges must not be
// reported as repaired.
TEST_F(ConfigurationFileTest, ValuesInTheirRangesAreReadAsStored) {
    const std::function<void(Configuration&)> cases[] = {
        [](Configuration&) {},
        [](Configuration& c) { c.rowsPerPage = 10; },
        [](Configuration& c) { c.rowsPerPage = 1000; },
        // Columns not shown keep whatever was typed for them.
        [](Configuration& c) {
            c.viewer.order.Set(VideoField::Producer, 500);
            c.viewer.width.Set(VideoField::Producer, -3);
            // SoundSettings turns off export field 5 and import field 1, so their orders are not
            // checked. For a field in use, 0 would be damage.
            c.exportFields.order.Set(5, 0);
            c.importFields.order.Set(1, -7);
        },
        [](Configuration& c) {
            // The highest order and the greatest width allowed; the width of 1 below is the least.
            c.viewer.order.Set(VideoField::Title, 28);
            c.viewer.width.Set(VideoField::Title, 200);
            c.viewer.width.Set(VideoField::Year, 1);
        },
    };
    for (const auto& change : cases) {
        Configuration stored = SoundSettings();
        change(stored);
        dir_.Write("Reel2.CFG", ToString(EncodeConfiguration(stored)));
        EXPECT_EQ(ReadConfiguration(), ConfigurationRead::AsStored);
        EXPECT_EQ(Config(), stored);
    }
}

TEST_F(ConfigurationFileTest, UnwritableDirectoryStoresNothing) {
    const fs::path missing = dir_.Path() / "gone";
    // The program directory does not exist, so neither the write nor the defaults written back by
    // the read have a place to go. They must fail quietly and not create it.
    SetProgramDir(missing);
    Config().rowsPerPage = 20;
    WriteConfiguration();
    ReadConfiguration();
    EXPECT_EQ(Config(), Defaults());
    EXPECT_FALSE(fs::exists(missing));

    SetProgramDir(dir_.Path());
    dir_.Write("Reel2.CFG", DefaultBytes());
    // The superuser is not held back by permission bits, so this part has to run without
    // privileges. The returned text is the reason when that could not be done, and empty
    // otherwise.
    const std::string skipped = RunUnprivileged(dir_.Path(), [&] {
        // Without write permission, no entry can be created, renamed or deleted in the directory;
        // the execute permission is still needed to reach the files in it.
        fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        Config().rowsPerPage = 20;
        WriteConfiguration();
        // Given back before the checks, since the scratch directory needs it for any later change
        // to its entries.
        fs::permissions(dir_.Path(), fs::perms::owner_all);
        EXPECT_EQ(FileBytes(File()), DefaultBytes());
        EXPECT_EQ(Entries(), std::vector<std::string>{"Reel2.CFG"});
    });
    // The missing directory has been checked by now, so a skip gives up only the part about
    // permissions.
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

} // namespace
