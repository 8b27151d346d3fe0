#pragma once

#include "core/FieldCatalogue.h"
#include "platform/FileReplacement.h"
#include "relbase/Relbase.h"
#include "reports/ReportDefinitions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The report engine: runs one report definition over the videos in scope (the whole table RDEX2,
// or the search result VidSrch in search mode) and composes its pages one at a time, on demand,
// onto a target: the report browser's window or a printer page (ReportPainter.h), or a text file
// (ReportTextFile below). Pages are produced forward from the print table's cursor; to go back,
// the run remembers where every page began. Plain C++, no Qt.

// The six sort choices of the report chooser.
enum class ReportSort { Title, Year, Category, Rating, PersonalRate, MediaNum };

// The sort choice named "Title", "Year", "Category", "Rating", "PersonalRate" or "MediaNum".
std::optional<ReportSort> FindReportSort(std::string_view name);
// The print table's order: "Title", "Year + Title", ..., "MediaNum + CounterStart".
std::string_view ReportSortOrder(ReportSort sort);

inline constexpr std::string_view PrintTableName = "VidPrintTable";
// The last group before the first video: no group value is ever this, in any case, so the first
// video always starts a group.
inline constexpr std::string_view NoGroupYet = "zz123zz456zz";
inline constexpr std::string_view GrandTotalsTitle = "Grand Totals";

// A failure of a run, for the caller to show in a message box.
struct ReportMessage {
    std::string text;
    std::string caption;
    bool operator==(const ReportMessage&) const = default;
};

// One video as reports show it: the text of every field, cut to the field's capacity, by field
// number; ListPrice holds its money text cut to 20 characters, and its amount is kept as a
// number beside it.
struct ReportRecord {
    std::string key; // RDEXKey, at most 7 characters
    std::array<std::string, FieldCount + 1> fields;
    double listPrice = 0;
};

// A summary report's block: a group (or "Grand Totals") with its ListPrice sum and video count.
struct StatisticEntry {
    std::string name; // at most 20 characters
    double sum = 0;
    std::int32_t count = 0;
    bool operator==(const StatisticEntry&) const = default;
};

// --- Targets ----------------------------------------------------------------------------------

enum class CellAlignment { Left, Right };

// A piece of a report line: width character columns from column (0-based, from the start of the
// line). An empty text draws nothing (and is blanks in a file). The text belongs to the run and
// lasts while the line is composed.
struct ReportCell {
    int column = 0;
    int width = 0;
    std::string_view text;
    CellAlignment alignment = CellAlignment::Left;
};

// Where a page is composed. Rows count the page's cell rows from 0 at the top margin.
class ReportTarget {
public:
    virtual ~ReportTarget() = default;

    // A page of width characters per line begins; it is written in font.
    virtual void BeginPage(const ReportFont& font, int width) = 0;
    // One report line: a field's text is left-aligned and cut at its cell's edge, a label is cut
    // to its first width characters and right-aligned.
    virtual void Cells(int row, std::span<const ReportCell> cells) = 0;
    // The text centred in the page width.
    virtual void CentredLine(int row, std::string_view text) = 0;
    // A group's title, boxed, taking rows row and row + 1.
    virtual void GroupTitle(int row, std::string_view text) = 0;
    // A horizontal line across the page width.
    virtual void Rule(int row) = 0;
    // A row left empty (only a file writes it).
    virtual void BlankLine() = 0;
    virtual void EndPage() = 0;
};

// The text file of Send Page to File and Send Report to File: UTF-8 lines ending in CR LF, every
// line exactly as composed (no margins, a line longer than the page width in full), each page
// followed by a line "#12". A field's text is cut and padded with blanks to its width, a label
// cut and blanks put before it; a group title is three lines: a run of "-" as long as the text,
// the text and the run again, each centred; a rule is a line of "-" across the page width. The
// lines go to a temporary file beside the file (FileReplacement), which takes the file's place when
// closed: until then, and after any failure, the file is as it was.
class ReportTextFile final : public ReportTarget {
public:
    // Makes the temporary file for file (an existing file of that name is replaced on Close).
    explicit ReportTextFile(const std::filesystem::path& file);

    bool IsOpen() const { return open_; }
    // Every line so far was written.
    bool Good() const { return out_.Error().empty(); }
    // Puts the file in place; false when it could not be created, a line could not be written or
    // it could not be put in place (Error says why; the file is then as it was).
    bool Close();
    const std::string& Error() const { return out_.Error(); }

    void BeginPage(const ReportFont& font, int width) override;
    void Cells(int row, std::span<const ReportCell> cells) override;
    void CentredLine(int row, std::string_view text) override;
    void GroupTitle(int row, std::string_view text) override;
    void Rule(int row) override;
    void BlankLine() override;
    void EndPage() override;

private:
    void WriteLine(std::string_view line);

    FileReplacement out_;
    bool open_ = false;
    std::string cells_; // the line of cells being composed
    int width_ = 0;
};

// --- The run ----------------------------------------------------------------------------------

class ReportRun;

// Runs report index of "Reel2.CFR" sorted by sort: reads the definition into definition (a file
// that cannot be opened leaves it as it was, and the run uses it as it is), derives VidPrintTable
// from VidSrch in search mode or else from RDEX2, orders it by the sort choice and, when it holds
// a video, calls browse with the run on page 1 (not yet composed); summary reports have their
// statistics by then. VidPrintTable is dropped when browse returns. Returns the failure for the
// caller to show: "Print Failed" captioned "Could not create Derived Table" or "Could not Open
// Table", or "No Database elements found matching the sort criteria." captioned "Nothing to
// Print"; nullopt after browse.
std::optional<ReportMessage> RunReport(int index, ReportDefinition& definition, ReportSort sort,
                                       const std::function<void(ReportRun&)>& browse);

// Which pages SendReportToFile writes.
enum class ReportPages { Current, Whole };

// What SendReportToFile did.
struct ReportFileOutcome {
    int pages = 0;     // pages written
    std::string error; // why the file could not be created or written; empty when it was
};

// Writes the current page, or the whole report (the whole-report pass, which ends back on the
// current page), to file as a ReportTextFile. A file that cannot be created or written is
// reported with the reason, and file is left as it was.
ReportFileOutcome SendReportToFile(ReportRun& run, const std::filesystem::path& file,
                                   ReportPages pages);

// The running totals: ListPrice summed and videos counted over the current group and the report.
struct RunningTotals {
    double groupSum = 0;
    double grandSum = 0;
    std::int32_t groupCount = 0;
    std::int32_t grandCount = 0;
    bool operator==(const RunningTotals&) const = default;
};

// Where a page begins: its first video and the state of the totals and of the group before it.
struct PageStart {
    std::string key;
    RunningTotals totals;
    std::string lastGroup{NoGroupYet};
    bool groupTotalsShown = false;
};

class ReportRun {
public:
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;
    ~ReportRun();

    // Composes the current page onto target. The first composition of a page reads its videos
    // from the table and keeps them, so composing it again (a repaint, printing it, sending it
    // to a file) gives the same page without reading the table.
    void ComposePage(ReportTarget& target);
    // Advances to the next page, to be composed from the table; false (nothing changes) when the
    // report has ended. The current page is composed first (onto nothing) when it has not been
    // yet, so that pages passed over unseen are counted as they would have been shown.
    bool NextPage();
    // Goes back one page, repositioning the table on its first video; false on page 1.
    bool PreviousPage();
    // The whole-report pass: from the first page on, each page is made current and composePage
    // called to compose it onto the pass's target, until the last page or until composePage
    // returns false (a page that could not be printed). Then the run is back on the page it was
    // on before, which composes again as it did. Returns the number of pages of the pass.
    int RestartReport(const std::function<bool()>& composePage);
    // The last whole-report pass stopped at a page that could not be printed.
    bool Aborted() const { return aborted_; }
    // A page printed on its own could not be printed.
    void MarkAborted() { aborted_ = true; }

    const ReportDefinition& Definition() const { return definition_; }
    int Page() const { return page_; }
    // The current page has been composed once; composing it again reads no video.
    bool Cached() const { return cached_; }
    // The last page has been composed: there is no next page.
    bool Ended() const { return ended_; }
    // Characters per line (W): 120, or 90 for any other stored value.
    int Width() const { return width_; }
    // Lines per page (P): two thirds of the width, 80 or 60.
    int LinesPerPage() const { return linesPerPage_; }
    const std::vector<StatisticEntry>& Statistics() const { return statistics_; }

private:
    friend std::optional<ReportMessage> RunReport(int, ReportDefinition&, ReportSort,
                                                  const std::function<void(ReportRun&)>&);

    ReportRun(const ReportDefinition& definition, ReportSort sort);
    std::optional<ReportMessage> Open();

    ReportRecord FetchRecord() const;
    // A field of the print table's current video (0: the key) on one line (OneLineText), cut to
    // capacity characters.
    std::string FieldText(RbDb db, int field, std::size_t capacity) const;
    std::string GroupValue(const ReportRecord& record) const;
    void BuildStatistics();
    PageStart& PageStartOf(int page);
    std::size_t& StatisticsStartOf(int page);

    // Composition of the current page; lines_ counts the page lines used, from 1.
    void ComposeDetail(ReportTarget& target);
    void ComposeSummary(ReportTarget& target);
    bool Fits(int lines) const { return lines_ + lines + reserved_ <= linesPerPage_; }
    int Row() const { return lines_ - 1; }
    void BlankLine(ReportTarget& target);
    void SkipRow() { ++lines_; }
    void GroupTitle(ReportTarget& target, std::string_view text);
    void EntryLines(ReportTarget& target, const ReportRecord& record);
    void ColumnHeadings(ReportTarget& target);
    void TotalsLine(ReportTarget& target, double sum, std::int32_t count);
    void GrandTotals(ReportTarget& target);
    void CountVideo(const ReportRecord& record);

    ReportDefinition definition_;
    ReportSort sort_;
    int width_;        // W
    int linesPerPage_; // P
    int reserved_;     // R: the page foot's and the headings' lines
    int lineCount_;    // N: lines per video; 0 for a summary report
    RbTable printTable_ = 0;
    std::array<int, FieldCount + 1> positions_{}; // of the key (0) and the fields in the table

    int page_ = 0;
    bool cached_ = false;
    bool ended_ = false;
    bool exhausted_ = false; // every video printed; only totals remain
    bool keepExhausted_ = false;
    bool aborted_ = false;
    bool groupTotalsPending_ = false;
    std::size_t lastIndex_ = 0; // slot of the report's last video on its page
    std::string lastGroup_{NoGroupYet};
    bool groupTotalsShown_ = false;
    std::string savedGroup_;
    bool savedShown_ = false;
    RunningTotals totals_;
    int lines_ = 0;

    std::vector<PageStart> pageStarts_;        // by page number
    std::vector<ReportRecord> pageCache_;      // the current page's videos, slot j - 1 for the j-th
    std::vector<StatisticEntry> statistics_;   // summary reports
    std::vector<std::size_t> statisticStarts_; // by page: the page's first entry (0-based)
};
