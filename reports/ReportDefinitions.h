#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Report definitions: one fixed-size record per report in "Reel2.CFR" in the program directory,
// one after another with no header. A report is known by its position in the file (0-based),
// which is also the order the report chooser lists them in.

inline constexpr std::string_view ReportFileName = "Reel2.CFR";

// The report chooser's first entry, before the names of the file.
inline constexpr std::string_view NewReportEntry = "<NEW REPORT>";

// Item names of the two kinds of item that show no field.
inline constexpr std::string_view FillerItemName = "<FILLER>"; // a blank gap
inline constexpr std::string_view LabelItemName = "<LABEL>";   // a fixed text

// Codes of the totals line's items.
namespace TotalsCode {
enum : std::uint8_t { ListPrice = 1, Quantity = 2 };
} // namespace TotalsCode

// The platform's logical-font record (16-bit layout), 50 bytes.
struct ReportFont {
    std::int16_t height = 0; // negative: character height in pixels
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 0; // 700 bold, 400 normal
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName; // at most ReportFaceNameBytes bytes
    bool operator==(const ReportFont&) const = default;
};
// The bytes of a face name in the record, without its terminating zero.
inline constexpr std::size_t ReportFaceNameBytes = 31;

// One piece of a line: a field, a gap or a fixed text, 75 bytes.
struct ReportItem {
    // FillerItemName, LabelItemName, or the field's label (lines) or the totals caption
    // (totals line); at most 30 bytes.
    std::string name;
    // The field number 1..28 (lines) or the TotalsCode (totals line) of a field item; stored as
    // 0 for a filler or label.
    std::uint8_t code = 0;
    std::int16_t width = 0; // character columns; 0 ends the line after its first item
    std::string label;      // a label item's text, at most 40 bytes; empty otherwise
    bool operator==(const ReportItem&) const = default;
};

inline constexpr int ReportItemsPerLine = 20;
inline constexpr int ReportLineCount = 12;
inline constexpr int ReportHeadingCount = 3;

// Item j (1..20) of a line is items[j - 1].
using ReportLine = std::array<ReportItem, ReportItemsPerLine>;

// One report, 19,831 bytes.
struct ReportDefinition {
    std::string name;              // at most 30 bytes
    std::int16_t charsPerLine = 0; // 120, or 90 (any other stored value counts as 90)
    ReportFont font;
    bool columnHeadings = false; // only used when the report has exactly one line
    bool pageNumbers = false;
    bool totals = false;
    std::int16_t lineCount = 0; // lines per video, 0..12; 0 makes a summary report
    ReportLine totalsLine;
    std::array<std::string, ReportHeadingCount> headings; // page headings, at most 80 bytes each
    std::array<ReportLine, ReportLineCount> lines;        // line k (1..12) is lines[k - 1]
    bool operator==(const ReportDefinition&) const = default;
};

inline constexpr std::size_t ReportFontSize = 50;
inline constexpr std::size_t ReportItemSize = 75;
inline constexpr std::size_t ReportDefinitionSize = 19831;

using ReportDefinitionBytes = std::array<std::uint8_t, ReportDefinitionSize>;

// Every byte of out is written; the bytes beyond a text are zeros.
void EncodeReportFont(const ReportFont& font, std::span<std::uint8_t, ReportFontSize> out);
ReportFont DecodeReportFont(std::span<const std::uint8_t, ReportFontSize> bytes);
void EncodeReportItem(const ReportItem& item, std::span<std::uint8_t, ReportItemSize> out);
ReportItem DecodeReportItem(std::span<const std::uint8_t, ReportItemSize> bytes);
ReportDefinitionBytes EncodeReportDefinition(const ReportDefinition& definition);
ReportDefinition DecodeReportDefinition(const ReportDefinitionBytes& bytes);

// The items a line is made of: item 1 always, then items 2, 3, ... up to, not including, the
// first of them of width 0. Holds for the totals line too.
std::span<const ReportItem> UsedItems(const ReportLine& line);

// The lines of a video's entry: the first lineCount lines (none for a summary report; a stored
// count outside 0..12 is taken as the nearest of these).
std::span<const ReportLine> ItemLines(const ReportDefinition& definition);

// A new report: no name, 120 characters per line, column headings, page numbers and totals on,
// one line, no headings, Courier New bold of height -13; every line and the totals line one
// blank gap of 120 columns.
void InitBlankReport(ReportDefinition& definition);

// Reads record index into definition, every item's width held to 0..120. Returns false, leaving
// definition as it was, when the file cannot be opened or has no such record.
bool ReadReportDefinition(int index, ReportDefinition& definition);

// The names of the reports in file order; none when the file cannot be opened. An incomplete
// record at the end of the file is not counted, here or anywhere else.
std::vector<std::string> ListReportNames();

// Every write of the file puts its new content beside it, which then replaces it in one rename:
// an error, a full disk or a crash leaves the file as it was, never a record twice or a torn tail.

// Makes the six standard reports the whole file. False when the file cannot be written (error,
// when given, then says why).
bool WriteStandardReports(std::string* error = nullptr);

// At start-up: when there is no file, it is written with the six standard reports. A file that
// exists holds the user's own reports, however few (none included): only an incomplete last
// record (a write of an earlier version cut short) is cut. A file that cannot be read or written
// is left alone, so the user's own reports are never lost. Returns why the file could not be
// written when it had to be (a full disk), else the empty text.
std::string EnsureReportDefinitions();

// Writes definition over record index. False when there is no such record or the file cannot be
// read or written.
bool SaveReportDefinition(int index, const ReportDefinition& definition);

// Writes definition as a new last record, after the last complete one; creates the file when it
// does not exist. False when the file cannot be read or written.
bool AppendReportDefinition(const ReportDefinition& definition);

// Removes record index: every later record moves one place down and the file is cut by one
// record. False when there is no such record or the file cannot be read or written.
bool DeleteReportDefinition(int index);
