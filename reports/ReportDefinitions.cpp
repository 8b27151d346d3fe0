/*
 * Turns report definitions into fixed-size byte records and back, and keeps them in one file in
 * the program directory. The layout constants give the place of each value, and the encode and
 * decode pairs walk them in the same order, from definition to line to item. Reads fetch single
 * records by seeking. Saving, appending and deleting load the complete records into a string,
 * change it there and replace the whole file. Nothing is kept in memory between calls, so a
 * report's index is good only until a deletion moves the records behind it.
 */
#include "reports/ReportDefinitions.h"

#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/RecordBytes.h"
#include "platform/FileContents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>

namespace {

// Font layout.
constexpr std::size_t FontHeightOffset = 0;
constexpr std::size_t FontWidthOffset = 2;
constexpr std::size_t FontEscapementOffset = 4;
constexpr std::size_t FontOrientationOffset = 6;
constexpr std::size_t FontWeightOffset = 8;
// From here to offset 17 each value takes one byte; the five before it are 16-bit and take two.
constexpr std::size_t FontItalicOffset = 10;
constexpr std::size_t FontUnderlineOffset = 11;
constexpr std::size_t FontStrikeOutOffset = 12;
constexpr std::size_t FontCharSetOffset = 13;
constexpr std::size_t FontOutPrecisionOffset = 14;
constexpr std::size_t FontClipPrecisionOffset = 15;
constexpr std::size_t FontQualityOffset = 16;
constexpr std::size_t FontPitchAndFamilyOffset = 17;
constexpr std::size_t FontFaceOffset = 18;
// 31 bytes of name and the terminating zero: 32 bytes at offset 18, which end the font at 50.
constexpr std::size_t FontFaceSize = ReportFaceNameBytes + 1;
static_assert(FontFaceOffset + FontFaceSize == ReportFontSize);

// Item layout.
constexpr std::size_t ItemNameOffset = 0;
constexpr std::size_t ItemNameCapacity = 30;
// A text field takes one byte more than its capacity, so the name fills bytes 0 to 30 and the code
// follows at 31. The label is laid out alike, 41 bytes from offset 34 to the item's end at 75.
constexpr std::size_t ItemCodeOffset = 31;
constexpr std::size_t ItemWidthOffset = 32;
constexpr std::size_t ItemLabelOffset = 34;
constexpr std::size_t ItemLabelCapacity = 40;
static_assert(ItemLabelOffset + ItemLabelCapacity + 1 == ReportItemSize);

// Definition layout.
constexpr std::size_t NameOffset = 0;
constexpr std::size_t NameCapacity = 30;
constexpr std::size_t CharsPerLineOffset = 31;
constexpr std::size_t FontOffset = 33;
constexpr std::size_t ColumnHeadingsOffset = 83;
constexpr std::size_t PageNumbersOffset = 84;
constexpr std::size_t TotalsOffset = 85;
constexpr std::size_t LineCountOffset = 86;
constexpr std::size_t TotalsLineOffset = 88;
// 20 items of 75 bytes make 1500, so the totals line runs from 88 up to the headings at 1588.
constexpr std::size_t LineSize = ReportItemsPerLine * ReportItemSize;
constexpr std::size_t HeadingsOffset = 1588;
constexpr std::size_t HeadingCapacity = 80;
// Three headings of 81 bytes lie between 1588 and 1831; twelve lines of 1500 bytes then end at
// 19831. The asserts tie these offsets together, so a changed size that moves a later field stops
// the build instead of misreading files.
constexpr std::size_t LinesOffset = 1831;
static_assert(FontOffset + ReportFontSize == ColumnHeadingsOffset);
static_assert(TotalsLineOffset + LineSize == HeadingsOffset);
static_assert(HeadingsOffset + ReportHeadingCount * (HeadingCapacity + 1) == LinesOffset);
static_assert(LinesOffset + ReportLineCount * LineSize == ReportDefinitionSize);

// Width of the single gap that makes up a blank line; InitBlankReport gives it to item 1.
constexpr std::int16_t BlankLineWidth = 120;
// No item is wider than the widest report line.
constexpr std::int16_t MaxItemWidth = 120;

// Anything but the two reserved names counts as a field, so totals captions and even an empty name
// do too, and keep their code.
bool IsFieldItem(std::string_view name) {
    return name != FillerItemName && name != LabelItemName;
}

// Item j starts j * 75 bytes into out, so out must hold a full LineSize; the last item takes bytes
// 1425 to 1499.
void EncodeLine(const ReportLine& line, RecordOut out) {
    for (std::size_t j = 0; j < line.size(); ++j) {
        EncodeReportItem(line[j], out.subspan(j * ReportItemSize).first<ReportItemSize>());
    }
}

// Reads back what EncodeLine lays out, all 20 items, including those behind the one that ends the
// line. The bytes must cover a full LineSize.
ReportLine DecodeLine(RecordIn bytes) {
    ReportLine line;
    for (std::size_t j = 0; j < line.size(); ++j) {
        line[j] = DecodeReportItem(bytes.subspan(j * ReportItemSize).first<ReportItemSize>());
    }
    return line;
}

// Items of the standard reports.
ReportItem Gap(std::int16_t width) {
    return {std::string(FillerItemName), 0, width, ""};
}

ReportItem Text(std::int16_t width, std::string_view label) {
    return {std::string(LabelItemName), 0, width, std::string(label)};
}

// The field number indexes FieldLabels and is also stored as the item's one-byte code, so it must
// be valid for both. The label is copied into the item and saved with it.
ReportItem Shown(int field, std::int16_t width) {
    return {std::string(FieldLabels[field]), static_cast<std::uint8_t>(field), width, ""};
}

// The caption becomes the item's name. It must not be one of the two reserved names, or encoding
// would store the code as 0.
ReportItem Total(std::uint8_t code, std::string_view caption, std::int16_t width) {
    return {std::string(caption), code, width, ""};
}

using Items = std::vector<ReportItem>;

// items become items 1, 2, ... of the line; the rest stay as they are.
void SetItems(ReportLine& line, const Items& items) {
    // There is no bounds check: items must not exceed the line's 20. The longest list here, the
    // play time line, has 18. On a line from InitBlankReport the items behind the copied ones have
    // width 0, so the line ends right after them.
    std::ranges::copy(items, line.begin());
}

// What sets one standard report apart from a blank one. StandardReportRecords lays these values
// over InitBlankReport's, so the font and the unused lines come from there. At most twelve lines
// may be given, since each is copied to the definition's line of the same position.
struct StandardReport {
    std::string_view name;
    std::int16_t charsPerLine;
    bool columnHeadings;
    bool pageNumbers;
    bool totals;
    std::int16_t lineCount;
    std::vector<Items> lines; // lines 1, 2, ...; lines not given stay blank
};

// Builds the table anew on each call. Item lists that several reports share are made once and
// copied into each.
std::vector<StandardReport> StandardReports() {
    using namespace VideoField;
    const Items titleLine = {Text(13, "Media Number:"), Gap(1), Shown(MediaNum, 10),
                             Text(10, "Title:"),        Gap(1), Shown(Title, 60),
                             Text(8, "Year:"),          Gap(1), Shown(Year, 4)};
    const Items starsLine = {Text(6, "Stars:"), Gap(1), Shown(Star1, 25), Gap(4),
                             Shown(Star2, 25),  Gap(4), Shown(Star3, 25), Gap(4),
                             Shown(Star4, 25)};
    // Label, gap and field fill a 120-column line exactly: 10 + 1 + 109 here, 12 + 1 + 107 for the
    // awards.
    const Items nominationsLine = {Text(10, "Oscar Nom:"), Gap(1), Shown(OscarNom, 109)};
    const Items awardsLine = {Text(12, "Oscar Award:"), Gap(1), Shown(OscarAward, 107)};
    Items starTitleLine = titleLine;
    // Only this copy gets the wider label, which moves the rest of the line three columns to the
    // right; the Oscar and complete reports keep titleLine with 13.
    starTitleLine[0] = Text(16, "Media Number:");
    // The position in this list becomes the record's index in the file. Star, Oscar and Complete
    // Report have a line count one above the lines given (3 for 2, 4 for 3, 12 for 11), so each
    // video's entry ends with a blank line.
    return {
        {"Title and Media Number Report",
         90,
         true,
         true,
         true,
         1,
         {{Shown(MediaNum, 12), Gap(2), Shown(Title, 60), Gap(2), Shown(Year, 4)}}},
        {"Ratings Report",
         90,
         true,
         true,
         true,
         1,
         {{Shown(Title, 56), Gap(2), Shown(Rating, 15), Gap(2), Shown(PersonalRate, 15)}}},
        {"Star Report", 120, false, true, true, 3, {starTitleLine, starsLine}},
        {"Oscar Report", 120, false, true, true, 4, {titleLine, nominationsLine, awardsLine}},
        {"Complete Report",
         120,
         false,
         true,
         true,
         12,
         {
             titleLine,
             starsLine,
             {Text(9, "Producer:"), Gap(1), Shown(Producer, 28), Text(11, "Director:"), Gap(1),
              Shown(Director, 28), Text(14, "Released By:"), Gap(1), Shown(ReleasedBy, 37)},
             {Text(9, "Category:"), Gap(1), Shown(Category, 20), Text(9, "Rating:"), Gap(1),
              Shown(Rating, 15), Text(18, "Personal Rating:"), Gap(1), Shown(PersonalRate, 15),
              Text(10, "Content:"), Gap(1), Shown(Content, 10)},
             {Text(10, "Play Time:"), Gap(1), Shown(RunTime, 3), Text(10, "Picture:"), Gap(1),
              Shown(Picture, 5), Text(8, "Sound:"), Gap(1), Shown(Sound, 6), Text(9, "Format:"),
              Gap(1), Shown(Format, 10), Text(16, "Record Speed:"), Gap(1), Shown(RecSpeed, 3),
              Text(15, "Laser Format:"), Gap(1), Shown(LaserFormat, 12)},
             {Text(14, "Counter Start:"), Gap(1), Shown(CounterStart, 10),
              Text(15, "Counter Stop:"), Gap(1), Shown(CounterStop, 10), Text(13, "List Price:"),
              Gap(1), Shown(ListPrice, 20)},
             {Text(10, "Key Words:"), Gap(1), Shown(KeyWords, 80)},
             {Text(14, "Miscellaneous:"), Gap(1), Shown(Miscellaneous, 80)},
             {Text(8, "Summary:"), Gap(1), Shown(Description, 110)},
             nominationsLine,
             awardsLine,
         }},
        {"Statistic/Summary Report", 90, false, true, true, 0, {}},
    };
}

// The same in every standard report.
Items StandardTotalsLine() {
    // The widths add up to 63 columns, so the line fits the 90-column reports as well as the
    // 120-column ones.
    return {Text(7, "TOTALS:"),
            Text(15, "Quantity:"),
            Gap(1),
            Total(TotalsCode::Quantity, "Quantity", 12),
            Text(15, "List Price:"),
            Gap(1),
            Total(TotalsCode::ListPrice, "List Price", 12)};
}

// Holds every item's width to 0..MaxItemWidth, so that no record, however damaged, makes lines
// of thousands of columns.
void HoldItemWidths(ReportDefinition& definition) {
    // Applied to all twelve lines, also those beyond lineCount. A width of 300 becomes 120; one of
    // -5 becomes 0, which from item 2 on ends the line in UsedItems.
    const auto hold = [](ReportLine& line) {
        for (ReportItem& item : line) {
            item.width = std::clamp<std::int16_t>(item.width, 0, MaxItemWidth);
        }
    };
    hold(definition.totalsLine);
    std::ranges::for_each(definition.lines, hold);
}

// Record 2 starts at byte 39662, as there is no header to skip.
std::streamoff RecordOffset(std::size_t index) {
    return static_cast<std::streamoff>(index * ReportDefinitionSize);
}

// The number of complete records in the file; 0 when it is not a regular file.
std::size_t RecordCount(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // On an error file_size returns a huge value, so ec has to be tested before the division. The
    // division drops an incomplete tail: 40000 bytes give 2 records.
    return ec ? 0 : static_cast<std::size_t>(size / ReportDefinitionSize);
}

// A short read sets the stream's fail bit and gives false, with bytes perhaps partly filled.
// Reading the last record to its final byte still leaves the stream good, because no byte beyond
// it is asked for.
bool ReadRecord(std::istream& in, std::size_t index, ReportDefinitionBytes& bytes) {
    in.seekg(RecordOffset(index));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return in.good();
}

// The file's content, cut after its last complete record; none when the file exists but cannot
// be read, empty when there is no file.
std::optional<std::string> CompleteRecords(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A missing file sets no error and gives an empty text, which lets AppendReportDefinition
        // create the file. A failed check gives none, so callers stop instead of replacing a file
        // they could not see.
        return ec ? std::nullopt : std::optional<std::string>(std::string());
    }
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (bytes) {
        // Dividing first rounds down to whole records: 40000 bytes are cut to 39662.
        bytes->resize(bytes->size() / ReportDefinitionSize * ReportDefinitionSize);
    }
    return bytes;
}

// The result points into bytes and copies nothing. A temporary array may be passed only when the
// view is used up within the same expression, as the callers here do.
std::string_view RecordBytes(const ReportDefinitionBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The records of the six standard reports, one after another.
std::string StandardReportRecords() {
    const Items totalsLine = StandardTotalsLine();
    std::string records;
    for (const StandardReport& report : StandardReports()) {
        ReportDefinition definition;
        // Has to come before the settings below, because it resets the whole definition.
        InitBlankReport(definition);
        definition.name = report.name;
        definition.charsPerLine = report.charsPerLine;
        definition.columnHeadings = report.columnHeadings;
        definition.pageNumbers = report.pageNumbers;
        definition.totals = report.totals;
        definition.lineCount = report.lineCount;
        for (std::size_t k = 0; k < report.lines.size(); ++k) {
            // Lines beyond those given keep the blank 120-column gap, which is what prints for the
            // extra line counted in lineCount.
            SetItems(definition.lines[k], report.lines[k]);
        }
        SetItems(definition.totalsLine, totalsLine);
        records.append(RecordBytes(EncodeReportDefinition(definition)));
    }
    return records;
}

} // namespace

void EncodeReportFont(const ReportFont& font, std::span<std::uint8_t, ReportFontSize> out) {
    PutInt16(out, FontHeightOffset, font.height);
    PutInt16(out, FontWidthOffset, font.width);
    PutInt16(out, FontEscapementOffset, font.escapement);
    PutInt16(out, FontOrientationOffset, font.orientation);
    PutInt16(out, FontWeightOffset, font.weight);
    out[FontItalicOffset] = font.italic;
    out[FontUnderlineOffset] = font.underline;
    out[FontStrikeOutOffset] = font.strikeOut;
    out[FontCharSetOffset] = font.charSet;
    out[FontOutPrecisionOffset] = font.outPrecision;
    out[FontClipPrecisionOffset] = font.clipPrecision;
    out[FontQualityOffset] = font.quality;
    out[FontPitchAndFamilyOffset] = font.pitchAndFamily;
    // The size passed here includes the terminating zero, whereas the capacities passed to
    // PutString leave out the field's extra byte.
    PutZeroTerminated(out, FontFaceOffset, FontFaceSize, font.faceName);
}

// Takes the values as they are stored, with no range check.
ReportFont DecodeReportFont(std::span<const std::uint8_t, ReportFontSize> bytes) {
    ReportFont font;
    font.height = GetInt16(bytes, FontHeightOffset);
    font.width = GetInt16(bytes, FontWidthOffset);
    font.escapement = GetInt16(bytes, FontEscapementOffset);
    font.orientation = GetInt16(bytes, FontOrientationOffset);
    font.weight = GetInt16(bytes, FontWeightOffset);
    font.italic = bytes[FontItalicOffset];
    font.underline = bytes[FontUnderlineOffset];
    font.strikeOut = bytes[FontStrikeOutOffset];
    font.charSet = bytes[FontCharSetOffset];
    font.outPrecision = bytes[FontOutPrecisionOffset];
    font.clipPrecision = bytes[FontClipPrecisionOffset];
    font.quality = bytes[FontQualityOffset];
    font.pitchAndFamily = bytes[FontPitchAndFamilyOffset];
    font.faceName = GetZeroTerminated(bytes, FontFaceOffset, FontFaceSize);
    return font;
}

void EncodeReportItem(const ReportItem& item, std::span<std::uint8_t, ReportItemSize> out) {
    PutString(out, ItemNameOffset, ItemNameCapacity, item.name);
    // A code left over in a filler or label is written as 0, so such an item can differ from the
    // original after a round trip.
    out[ItemCodeOffset] = IsFieldItem(item.name) ? item.code : 0;
    PutInt16(out, ItemWidthOffset, item.width);
    PutString(out, ItemLabelOffset, ItemLabelCapacity, item.label);
}

ReportItem DecodeReportItem(std::span<const std::uint8_t, ReportItemSize> bytes) {
    ReportItem item;
    item.name = GetString(bytes, ItemNameOffset, ItemNameCapacity);
    // The name has to be decoded first, since it decides whether the code byte counts. The byte
    // itself is not checked against the known field numbers.
    item.code = IsFieldItem(item.name) ? bytes[ItemCodeOffset] : 0;
    item.width = GetInt16(bytes, ItemWidthOffset);
    item.label = GetString(bytes, ItemLabelOffset, ItemLabelCapacity);
    return item;
}

// Stores numbers as they stand: neither lineCount nor the item widths are brought into range here.
ReportDefinitionBytes EncodeReportDefinition(const ReportDefinition& definition) {
    ReportDefinitionBytes bytes{};
    const RecordOut out(bytes);
    PutString(out, NameOffset, NameCapacity, definition.name);
    PutInt16(out, CharsPerLineOffset, definition.charsPerLine);
    EncodeReportFont(definition.font, out.subspan(FontOffset).first<ReportFontSize>());
    PutFlag(out, ColumnHeadingsOffset, definition.columnHeadings);
    PutFlag(out, PageNumbersOffset, definition.pageNumbers);
    PutFlag(out, TotalsOffset, definition.totals);
    PutInt16(out, LineCountOffset, definition.lineCount);
    EncodeLine(definition.totalsLine, out.subspan(TotalsLineOffset, LineSize));
    for (std::size_t h = 0; h < definition.headings.size(); ++h) {
        // Headings start 81 bytes apart, at 1588, 1669 and 1750.
        PutString(out, HeadingsOffset + h * (HeadingCapacity + 1), HeadingCapacity,
                  definition.headings[h]);
    }
    for (std::size_t k = 0; k < definition.lines.size(); ++k) {
        // Line k starts at 1831 + k * 1500; the last, k = 11, takes bytes 18331 to 19830, the end
        // of the record.
        EncodeLine(definition.lines[k], out.subspan(LinesOffset + k * LineSize, LineSize));
    }
    return bytes;
}

// Gives the record's values unchecked. ReadReportDefinition then limits the widths and ItemLines
// the line count, so code that decodes directly must expect values out of range in both.
ReportDefinition DecodeReportDefinition(const ReportDefinitionBytes& bytes) {
    const RecordIn in(bytes);
    ReportDefinition definition;
    definition.name = GetString(in, NameOffset, NameCapacity);
    definition.charsPerLine = GetInt16(in, CharsPerLineOffset);
    definition.font = DecodeReportFont(in.subspan(FontOffset).first<ReportFontSize>());
    definition.columnHeadings = GetFlag(in, ColumnHeadingsOffset);
    definition.pageNumbers = GetFlag(in, PageNumbersOffset);
    definition.totals = GetFlag(in, TotalsOffset);
    definition.lineCount = GetInt16(in, LineCountOffset);
    definition.totalsLine = DecodeLine(in.subspan(TotalsLineOffset, LineSize));
    for (std::size_t h = 0; h < definition.headings.size(); ++h) {
        definition.headings[h] =
            GetString(in, HeadingsOffset + h * (HeadingCapacity + 1), HeadingCapacity);
    }
    for (std::size_t k = 0; k < definition.lines.size(); ++k) {
        definition.lines[k] = DecodeLine(in.subspan(LinesOffset + k * LineSize, LineSize));
    }
    return definition;
}

std::span<const ReportItem> UsedItems(const ReportLine& line) {
    // The search starts at the second item, so item 1 counts even with width 0. Widths 13, 1, 10,
    // 0, 5 give three items. Only an exact 0 ends the line, not a negative width. The span points
    // into line, which must outlive it.
    const auto end = std::find_if(line.begin() + 1, line.end(),
                                  [](const ReportItem& item) { return item.width == 0; });
    return {line.begin(), end};
}

std::span<const ReportLine> ItemLines(const ReportDefinition& definition) {
    // A stored -1 gives no lines and 15 gives twelve; lineCount itself stays unchanged. The span
    // points into definition and is good only as long as that lives.
    const int count = std::clamp<int>(definition.lineCount, 0, ReportLineCount);
    return std::span(definition.lines).first(static_cast<std::size_t>(count));
}

void InitBlankReport(ReportDefinition& definition) {
    // Clears everything first, so no name, heading or item of an earlier report survives.
    definition = ReportDefinition{};
    definition.charsPerLine = 120;
    definition.columnHeadings = true;
    definition.pageNumbers = true;
    definition.totals = true;
    definition.lineCount = 1;
    definition.font.height = -13;
    definition.font.weight = 700;
    definition.font.outPrecision = 3;
    definition.font.clipPrecision = 2;
    definition.font.quality = 1;
    definition.font.pitchAndFamily = 49; // fixed pitch, modern family
    definition.font.faceName = "Courier New";
    const ReportItem gap = Gap(0);
    definition.totalsLine.fill(gap);
    // Must follow the fill, which would set the width back to 0. With 120 on item 1 and 0 on the
    // other 19, UsedItems finds exactly one gap.
    definition.totalsLine[0].width = BlankLineWidth;
    for (ReportLine& line : definition.lines) {
        line.fill(gap);
        line[0].width = BlankLineWidth;
    }
}

bool ReadReportDefinition(int index, ReportDefinition& definition) {
    const std::filesystem::path file = ProgramFile(ReportFileName);
    std::ifstream in(file, std::ios::binary);
    if (!in || index < 0 || static_cast<std::size_t>(index) >= RecordCount(file)) {
        return false;
    }
    ReportDefinitionBytes bytes;
    if (!ReadRecord(in, static_cast<std::size_t>(index), bytes)) {
        return false;
    }
    // The first change to definition, made once the whole record has been read; each failure above
    // returns before it.
    definition = DecodeReportDefinition(bytes);
    // A definition that is read and saved again therefore carries the limited widths into the
    // file.
    HoldItemWidths(definition);
    return true;
}

std::vector<std::string> ListReportNames() {
    const std::filesystem::path file = ProgramFile(ReportFileName);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> names;
    if (!in) {
        return names;
    }
    const std::size_t count = RecordCount(file);
    // Only the name's 31 bytes are read from each record, not all 19831.
    std::array<std::uint8_t, NameCapacity + 1> name;
    for (std::size_t index = 0; index < count; ++index) {
        in.seekg(RecordOffset(index) + static_cast<std::streamoff>(NameOffset));
        if (!in.read(reinterpret_cast<char*>(name.data()), name.size())) {
            // Stops instead of skipping, so that a name's position in the list stays its record's
            // index. The names read so far are still returned.
            break;
        }
        names.push_back(GetString(name, 0, NameCapacity));
    }
    return names;
}

bool WriteStandardReports(std::string* error) {
    return ReplaceFileContents(ProgramFile(ReportFileName), StandardReportRecords(), std::nullopt,
                               error);
}

// Acts on what can be told of the file: surely missing, it is written; of a size that is no
// multiple of a record, it is cut; otherwise it is not touched.
std::string EnsureReportDefinitions() {
    const std::filesystem::path file = ProgramFile(ReportFileName);
    std::string error;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // With ec set it is unknown whether the file exists, so nothing is written and the
        // returned text is empty.
        if (!ec) {
            WriteStandardReports(&error);
        }
        return error;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // An empty file has remainder 0 and stays empty, so a user who deleted every report does not
    // get the standard ones back.
    if (ec || size % ReportDefinitionSize == 0) {
        return error;
    }
    // With 40000 bytes the last 338 are dropped; a file shorter than one record becomes empty.
    // When the file cannot be read, it is left alone and error stays empty.
    if (const std::optional<std::string> bytes = CompleteRecords(file)) {
        ReplaceFileContents(file, *bytes, std::nullopt, &error);
    }
    return error;
}

bool SaveReportDefinition(int index, const ReportDefinition& definition) {
    const std::filesystem::path file = ProgramFile(ReportFileName);
    std::optional<std::string> bytes = CompleteRecords(file);
    // The test of bytes must come first, as its size is used after it. A missing file counts as
    // having no records, so each index fails.
    if (!bytes || index < 0 ||
        static_cast<std::size_t>(index) >= bytes->size() / ReportDefinitionSize) {
        return false;
    }
    // Old and new record have the same length, so the other records keep their places. The file is
    // still written out whole, without an incomplete tail.
    bytes->replace(static_cast<std::size_t>(index) * ReportDefinitionSize, ReportDefinitionSize,
                   RecordBytes(EncodeReportDefinition(definition)));
    return ReplaceFileContents(file, *bytes);
}

// The new report's index is the number of complete records before the call.
bool AppendReportDefinition(const ReportDefinition& definition) {
    const std::filesystem::path file = ProgramFile(ReportFileName);
    std::optional<std::string> bytes = CompleteRecords(file);
    if (!bytes) {
        return false;
    }
    // Over an incomplete last record, which is dropped.
    bytes->append(RecordBytes(EncodeReportDefinition(definition)));
    return ReplaceFileContents(file, *bytes);
}

// Indexes of later reports drop by one, so names listed before the call no longer match their
// records. Deleting the last remaining report leaves an empty file, not a missing one, and
// EnsureReportDefinitions keeps it so.
bool DeleteReportDefinition(int index) {
    const std::filesystem::path file = ProgramFile(ReportFileName);
    std::optional<std::string> bytes = CompleteRecords(file);
    if (!bytes || index < 0 ||
        static_cast<std::size_t>(index) >= bytes->size() / ReportDefinitionSize) {
        return false;
    }
    bytes->erase(static_cast<std::size_t>(index) * ReportDefinitionSize, ReportDefinitionSize);
    return ReplaceFileContents(file, *bytes);
}
