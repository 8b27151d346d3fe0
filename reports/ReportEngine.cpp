/*
 * Turns the rows of a derived, sorted video table into report pages, composed one at a time onto a
 * ReportTarget. RunReport calls Open, which makes the table and gathers the statistics of a
 * summary report, and then hands the run to browse. ComposePage passes the work to ComposeDetail
 * or ComposeSummary, which advance lines_ and test it with Fits, and then stores the totals and
 * group state the following page starts from. Paging and composition share the table cursor,
 * pageCache_ and the flags cached_, exhausted_ and ended_, so a page has to be composed before the
 * cursor stands where the next one begins.
 */
#include "reports/ReportEngine.h"

#include "core/IntlSettings.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "platform/TextEncoding.h"

#include <algorithm>

namespace {

constexpr std::size_t ListPriceTextChars = 20; // a video's List Price text, not a sum
constexpr std::size_t StatisticNameChars = 20;
constexpr std::size_t LocateConditionChars = 40;

// Where a page passed over unseen is composed: nothing is drawn.
class NoTarget final : public ReportTarget {
public:
    void BeginPage(const ReportFont&, int) override {}
    void Cells(int, std::span<const ReportCell>) override {}
    void CentredLine(int, std::string_view) override {}
    void GroupTitle(int, std::string_view) override {}
    void Rule(int) override {}
    void BlankLine() override {}
    void EndPage() override {}
};

// Lines of a group title block, of a totals line and of a summary block.
constexpr int GroupTitleLines = 2;
constexpr int TotalsLines = 2;
// A skipped row, two title lines, two totals lines and a skipped row: ComposeSummary must advance
// lines_ by exactly this much per block, or its Fits test no longer matches what it prints.
constexpr int SummaryBlockLines = 6;

// For a sort with groups, order has to begin with the field named by groupField. Otherwise the
// videos of one group would not follow each other, and the engine, which compares a video only
// with the group before it, would start the same group several times.
struct SortRow {
    ReportSort sort;
    std::string_view name;
    std::string_view order;
    int groupField; // the field whose text is the group value; 0: every video in one group
};

constexpr std::array<SortRow, 6> SortTable = {{
    {ReportSort::Title, "Title", "Title", 0},
    {ReportSort::Year, "Year", "Year + Title", VideoField::Year},
    {ReportSort::Category, "Category", "Category + Title", VideoField::Category},
    {ReportSort::Rating, "Rating", "Rating + Title", VideoField::Rating},
    {ReportSort::PersonalRate, "PersonalRate", "PersonalRate + Title", VideoField::PersonalRate},
    {ReportSort::MediaNum, "MediaNum", "MediaNum + CounterStart", 0},
}};

const SortRow& RowOf(ReportSort sort) {
    // The result of find is used without a test for the end, so a new ReportSort value needs its
    // row in SortTable.
    return *std::ranges::find(SortTable, sort, &SortRow::sort);
}

// Group values compare as the print table's order does, so that the videos of one group, which
// the order puts together, are never split; the group keeps its first video's spelling.
bool SameGroup(std::string_view a, std::string_view b) {
    return RbCompareNoCase(a, b) == 0;
}

// The cells of a line: a field item shows value(code), left-aligned; a label item its label,
// right-aligned, when labels are shown (they are not in column headings); a filler nothing.
template <typename ValueOf>
std::vector<ReportCell> LineCells(const ReportLine& line, ValueOf value, bool showLabels) {
    const std::span<const ReportItem> items = UsedItems(line);
    std::vector<ReportCell> cells;
    cells.reserve(items.size());
    int column = 0;
    for (const ReportItem& item : items) {
        // Cells lie edge to edge, and a negative width counts as 0: widths 10, -3 and 25 start at
        // columns 0, 10 and 10. The cells hold only views, so whatever value returns must outlive
        // them.
        ReportCell cell{column, std::max<int>(item.width, 0), {}, CellAlignment::Left};
        if (item.name == LabelItemName) {
            if (showLabels) {
                cell.text = item.label;
                cell.alignment = CellAlignment::Right;
            }
        } else if (item.name != FillerItemName) {
            cell.text = value(item.code);
        }
        column += cell.width;
        cells.push_back(std::move(cell));
    }
    return cells;
}

} // namespace

std::optional<ReportSort> FindReportSort(std::string_view name) {
    for (const SortRow& row : SortTable) {
        if (row.name == name) {
            return row.sort;
        }
    }
    return std::nullopt;
}

std::string_view ReportSortOrder(ReportSort sort) {
    return RowOf(sort).order;
}

// --- The text file ----------------------------------------------------------------------------

ReportTextFile::ReportTextFile(const std::filesystem::path& file) : open_(out_.Begin(file)) {}

bool ReportTextFile::Close() {
    return open_ && Good() && out_.Commit();
}

// The width is kept because CentredLine and Rule are not given it; the font means nothing in a
// text file.
void ReportTextFile::BeginPage(const ReportFont&, int width) {
    width_ = width;
}

// Ignores row and column and writes the cells one after another, which keeps the layout because
// LineCells leaves no gaps. In a width of 8, "Comedy" gets two blanks after it as a field and two
// before it as a label.
void ReportTextFile::Cells(int, std::span<const ReportCell> cells) {
    std::string& line = cells_;
    line.clear();
    for (const ReportCell& cell : cells) {
        const auto width = static_cast<std::size_t>(cell.width);
        std::string_view text = cell.text;
        std::string cut;
        std::size_t chars = CountChars(text);
        if (chars > width) {
            cut = CutToChars(text, width);
            text = cut;
            // After a cut chars equals width, so the unsigned subtraction width - chars below
            // cannot wrap round.
            chars = width;
        }
        if (cell.alignment == CellAlignment::Right) {
            line.append(width - chars, ' ');
        }
        line += text;
        if (cell.alignment == CellAlignment::Left) {
            line.append(width - chars, ' ');
        }
    }
    WriteLine(line);
}

void ReportTextFile::CentredLine(int, std::string_view text) {
    WriteLine(CentreText(text, width_));
}

void ReportTextFile::GroupTitle(int, std::string_view text) {
    // Three lines are written where the engine counts two rows. The row that SkipRow passes over
    // before a group's title is not written at all, so the two even out there.
    const std::string run = CentreText(RepeatChar("-", static_cast<int>(CountChars(text))), width_);
    WriteLine(run);
    WriteLine(CentreText(text, width_));
    WriteLine(run);
}

void ReportTextFile::Rule(int) {
    WriteLine(RepeatChar("-", width_));
}

void ReportTextFile::BlankLine() {
    WriteLine("");
}

void ReportTextFile::EndPage() {
    WriteLine("#12");
}

void ReportTextFile::WriteLine(std::string_view line) {
    // After the first failure nothing more is written, so callers need not test each line: Good
    // stays the one place to ask, and Close refuses to commit.
    if (open_ && Good()) {
        out_.Write(line);
        out_.Write("\r\n");
    }
}

ReportFileOutcome SendReportToFile(ReportRun& run, const std::filesystem::path& file,
                                   ReportPages pages) {
    ReportFileOutcome outcome;
    ReportTextFile out(file);
    if (!out.IsOpen()) {
        outcome.error = out.Error();
        return outcome;
    }
    auto composePage = [&] {
        run.ComposePage(out);
        return out.Good();
    };
    if (pages == ReportPages::Current) {
        composePage();
        outcome.pages = 1;
    } else {
        // A file that fails (a full disk) ends the pass at once.
        outcome.pages = run.RestartReport(composePage);
    }
    if (!out.Close()) {
        outcome.error = out.Error();
        // RestartReport also counts the page on which writing failed, and the file is not put in
        // place, so no page counts as written.
        outcome.pages = 0;
    }
    return outcome;
}

// --- The run ----------------------------------------------------------------------------------

std::optional<ReportMessage> RunReport(int index, ReportDefinition& definition, ReportSort sort,
                                       const std::function<void(ReportRun&)>& browse) {
    ReadReportDefinition(index, definition);
    ReportRun run(definition, sort);
    if (auto failure = run.Open()) {
        return failure;
    }
    // The run lives only in this function and its destructor drops the table, so browse must not
    // keep a reference to it.
    browse(run);
    return std::nullopt;
}

ReportRun::ReportRun(const ReportDefinition& definition, ReportSort sort)
    : definition_(definition), sort_(sort), width_(definition.charsPerLine == 120 ? 120 : 90),
      linesPerPage_(2 * width_ / 3), lineCount_(static_cast<int>(ItemLines(definition).size())) {
    const auto headings = std::ranges::count_if(definition_.headings,
                                                [](const std::string& h) { return !h.empty(); });
    // Two lines for the page number, one per non-empty heading and one more if there is any
    // heading. With page numbers and two headings this is 2 + 2 + 1 = 5, which Fits then holds
    // back from the 60 or 80 lines.
    reserved_ =
        (definition_.pageNumbers ? 2 : 0) + static_cast<int>(headings) + (headings > 0 ? 1 : 0);
    PageStartOf(1) = PageStart{};
    StatisticsStartOf(1) = 0;
}

ReportRun::~ReportRun() {
    // This also covers a run that found no videos: Open has set printTable_ by then, so the empty
    // table is closed and dropped too.
    if (printTable_ != 0) {
        // Both fail only when the table is gone already.
        const RbDb db = VideoData().videoDb;
        (void)RbCloseTable(db, printTable_);
        (void)RbDropTable(db, PrintTableName);
    }
}

std::optional<ReportMessage> ReportRun::Open() {
    ReopenVideoTable();
    const VideoDatabaseState& v = VideoData();
    const char* source = v.searchMode ? SearchTableName : VideoTableName;
    if (!RbCreateDerivedTable(v.videoDb, CatalogName, PrintTableName, source)) {
        return ReportMessage{"Print Failed", "Could not create Derived Table"};
    }
    const RbTable table = RbOpenTable(v.videoDb, PrintTableName);
    if (table == 0) {
        return ReportMessage{"Print Failed", "Could not Open Table"};
    }
    printTable_ = table;
    // The positions are looked up once here, so that reading a video needs no search by field
    // name.
    positions_[0] = RbFieldPosition(v.videoDb, printTable_, KeyFieldName);
    for (int field = 1; field <= FieldCount; ++field) {
        positions_[field] = RbFieldPosition(v.videoDb, printTable_, FieldNames[field]);
    }
    // Every sort choice is an order of the schema, which a derived table has too.
    (void)RbSetOrder(v.videoDb, printTable_, ReportSortOrder(sort_));
    if (!RbFirst(v.videoDb, printTable_)) {
        return ReportMessage{"No Database elements found matching the sort criteria.",
                             "Nothing to Print"};
    }
    page_ = 1;
    // The statistics pass starts at the first video, where RbFirst has just put the cursor, and
    // runs to the end of the table. The cursor may stay there, since a summary page is composed
    // from statistics_ alone.
    if (lineCount_ == 0) {
        BuildStatistics();
    }
    return std::nullopt;
}

ReportRecord ReportRun::FetchRecord() const {
    const RbDb db = VideoData().videoDb;
    ReportRecord record;
    // Every field in one read, the key at 0.
    (void)RbGetTextsAt(db, printTable_, positions_, record.fields); // a current video is there
    record.key = CutToChars(record.fields[0], KeyFieldCapacity);
    record.fields[0].clear();
    for (int field = 1; field <= FieldCount; ++field) {
        std::string& text = record.fields[static_cast<std::size_t>(field)];
        if (IsNumericField(field)) {
            // The amount is read as a number of its own because the totals add it up; the
            // formatted text may be cut and serves for display only.
            record.listPrice = RbGetNumberAt(db, printTable_, positions_[field]);
            text = CutToChars(FormatCurrency(record.listPrice), ListPriceTextChars);
        } else {
            // Cells are one line: a line break or a tab in a value prints as a blank.
            if (std::ranges::any_of(text,
                                    [](char c) { return static_cast<unsigned char>(c) < ' '; })) {
                text = OneLineText(text);
            }
            // size counts bytes and the capacity characters. A text has at least as many bytes as
            // characters, so one that passes this test needs no cut; a longer one may still have
            // few enough characters, which CutToChars settles.
            if (text.size() > static_cast<std::size_t>(FieldCapacity(field))) {
                text = CutToChars(text, static_cast<std::size_t>(FieldCapacity(field)));
            }
        }
    }
    return record;
}

std::string ReportRun::FieldText(RbDb db, int field, std::size_t capacity) const {
    // Cells are one line: a line break or a tab in a value prints as a blank.
    return CutToChars(OneLineText(RbGetTextAt(db, printTable_, positions_[field])), capacity);
}

std::string ReportRun::GroupValue(const ReportRecord& record) const {
    const int field = RowOf(sort_).groupField;
    // With no group field every video has the same empty group. The first one still differs from
    // NoGroupYet, so it takes the new-group path in ComposeDetail, which prints the column
    // headings but no title.
    return field == 0 ? std::string() : record.fields[field];
}

void ReportRun::BuildStatistics() {
    const RbDb db = VideoData().videoDb;
    const int field = RowOf(sort_).groupField;
    // The group value at the cursor, cut as the record's field is, so that the blocks are the
    // groups a detail report of the same sort shows.
    auto groupValue = [&] {
        return field == 0 ? std::string()
                          : FieldText(db, field, static_cast<std::size_t>(FieldCapacity(field)));
    };
    totals_ = RunningTotals{};
    statistics_.clear();
    lastGroup_ = groupValue();
    do {
        const double price = RbGetNumberAt(db, printTable_, positions_[VideoField::ListPrice]);
        totals_.groupSum += price;
        totals_.grandSum += price;
        ++totals_.groupCount;
        ++totals_.grandCount;
        const std::string value = groupValue();
        // The video at the cursor is already added in when the change of group is noticed, so it
        // is taken off the old group and starts the new one. With prices 10 and 20 in one group
        // and 5 in the next, the sum stands at 35 for 3 videos; the block gets 30 for 2, and the
        // new group starts with 5 for 1.
        if (!SameGroup(value, lastGroup_) && definition_.totals) {
            statistics_.push_back({CutToChars(lastGroup_, StatisticNameChars),
                                   totals_.groupSum - price, totals_.groupCount - 1});
            totals_.groupSum = price;
            totals_.groupCount = 1;
            lastGroup_ = value;
        }
    } while (RbNext(db, printTable_));
    // The loop stores a group only when another follows it, so the last one is added here.
    if (field != 0) {
        statistics_.push_back(
            {CutToChars(lastGroup_, StatisticNameChars), totals_.groupSum, totals_.groupCount});
    }
    statistics_.push_back({std::string(GrandTotalsTitle), totals_.grandSum, totals_.grandCount});
}

// Grows the list as needed, so the reference it returns is good only until a call for a higher
// page resizes the vector.
PageStart& ReportRun::PageStartOf(int page) {
    const auto slot = static_cast<std::size_t>(std::max(page, 0));
    if (pageStarts_.size() <= slot) {
        pageStarts_.resize(slot + 1);
    }
    return pageStarts_[slot];
}

std::size_t& ReportRun::StatisticsStartOf(int page) {
    const auto slot = static_cast<std::size_t>(std::max(page, 0));
    if (statisticStarts_.size() <= slot) {
        statisticStarts_.resize(slot + 1, 0);
    }
    return statisticStarts_[slot];
}

// --- Composition ------------------------------------------------------------------------------

void ReportRun::BlankLine(ReportTarget& target) {
    target.BlankLine();
    ++lines_;
}

void ReportRun::GroupTitle(ReportTarget& target, std::string_view text) {
    target.GroupTitle(Row(), text);
    lines_ += GroupTitleLines;
}

void ReportRun::EntryLines(ReportTarget& target, const ReportRecord& record) {
    for (const ReportLine& line : ItemLines(definition_)) {
        target.Cells(Row(), LineCells(
                                line,
                                [&](int code) {
                                    return IsFieldNumber(code)
                                               ? std::string_view(
                                                     record.fields[static_cast<std::size_t>(code)])
                                               : std::string_view();
                                },
                                true));
        ++lines_;
    }
}

void ReportRun::ColumnHeadings(ReportTarget& target) {
    target.Cells(Row(),
                 LineCells(
                     definition_.lines[0], [](int code) { return FieldLabels[code]; }, false));
    ++lines_;
    target.Rule(Row());
    ++lines_;
}

void ReportRun::TotalsLine(ReportTarget& target, double sum, std::int32_t count) {
    target.Rule(Row());
    ++lines_;
    // The cells only view these strings, so both must live until target.Cells returns.
    const std::string money = FormatCurrency(sum);
    const std::string quantity = FormatLocalNumber(count, 1, 0);
    target.Cells(Row(), LineCells(
                            definition_.totalsLine,
                            [&](int code) {
                                switch (code) {
                                case TotalsCode::ListPrice:
                                    return std::string_view(money);
                                case TotalsCode::Quantity:
                                    return std::string_view(quantity);
                                default:
                                    return std::string_view();
                                }
                            },
                            true));
    ++lines_;
}

void ReportRun::GrandTotals(ReportTarget& target) {
    GroupTitle(target, GrandTotalsTitle);
    TotalsLine(target, totals_.grandSum, totals_.grandCount);
}

// Called only once a video's lines are printed. A video that did not fit is thus left out of the
// totals stored for the next page and is counted there.
void ReportRun::CountVideo(const ReportRecord& record) {
    ++totals_.groupCount;
    ++totals_.grandCount;
    totals_.groupSum += record.listPrice;
    totals_.grandSum += record.listPrice;
}

void ReportRun::ComposePage(ReportTarget& target) {
    target.BeginPage(definition_.font, width_);
    lines_ = 1;
    bool anyHeading = false;
    for (const std::string& heading : definition_.headings) {
        if (!heading.empty()) {
            target.CentredLine(Row(), heading);
            BlankLine(target);
            anyHeading = true;
        }
    }
    if (anyHeading) {
        BlankLine(target);
    }
    if (lineCount_ > 0) {
        ComposeDetail(target);
    } else {
        ComposeSummary(target);
    }
    if (definition_.pageNumbers) {
        // Pads the page so that the number lands on the same row however full the page is. On a
        // 60-line page without headings reserved_ is 2, so lines_ is filled up to 59 and the
        // number goes on row 58.
        while (lines_ + reserved_ - 1 < linesPerPage_) {
            BlankLine(target);
        }
        target.CentredLine(Row(), "Page " + std::to_string(page_));
    }
    // Written on every composition, with the same values when a page is repeated. NextPage leaves
    // these values in the run as they are; PreviousPage and the first video of a page read them
    // back from here.
    PageStart& next = PageStartOf(page_ + 1);
    next.totals = totals_;
    next.lastGroup = lastGroup_;
    next.groupTotalsShown = groupTotalsShown_;
    cached_ = true;
    target.EndPage();
}

void ReportRun::ComposeDetail(ReportTarget& target) {
    // Composing changes the group state, so a repeat must start from what it was before the first
    // time. Without this the first video would be compared with the group that ended the page, and
    // titles and totals would come out differently.
    if (cached_) {
        lastGroup_ = savedGroup_;
        groupTotalsShown_ = savedShown_;
    } else {
        savedGroup_ = lastGroup_;
        savedShown_ = groupTotalsShown_;
    }
    const bool totalsOn = definition_.totals;
    // exhausted_ is set on the page where the videos ran out, and that page, when repeated, is
    // cached but not ended, so it goes on to the loop below. This branch is for the page after it:
    // not cached the first time, ended when repeated.
    if (exhausted_ && (ended_ || !cached_)) {
        // Only the totals that did not fit on the page where the videos ended.
        if (groupTotalsPending_) {
            TotalsLine(target, totals_.groupSum, totals_.groupCount);
            SkipRow();
        }
        GrandTotals(target);
        ended_ = true;
        return;
    }
    const bool headingsUnderTitles = definition_.columnHeadings && lineCount_ == 1;
    const bool groupTitles = RowOf(sort_).groupField != 0;
    const RbDb db = VideoData().videoDb;
    for (std::size_t j = 1;; ++j) {
        if (j == 1) {
            totals_ = PageStartOf(page_).totals;
        }
        if (!cached_) {
            // The slots are reused and never given up, so a short page leaves records of an
            // earlier one behind its own. A repeat does not reach them: it stops at the video that
            // again does not fit, which was stored too, or at lastIndex_.
            if (pageCache_.size() < j) {
                pageCache_.resize(j);
            }
            pageCache_[j - 1] = FetchRecord();
            if (j == 1) {
                // PreviousPage looks this key up to put the cursor back on the page's first video.
                PageStartOf(page_).key = pageCache_[0].key;
            }
        } else if (pageCache_.size() < j) {
            break;
        }
        const ReportRecord& record = pageCache_[j - 1];
        const std::string group = GroupValue(record);
        if (j == 1 && headingsUnderTitles && SameGroup(group, lastGroup_)) {
            ColumnHeadings(target); // the page continues a group
        }
        bool full = false;
        if (!SameGroup(group, lastGroup_)) {
            // The totals of the group just finished come before the new title. A grandCount of 0
            // means the report's first video, with no group before it. If the totals fit but the
            // title does not, groupTotalsShown_ goes to the next page with its start, so they are
            // not printed twice.
            if (totalsOn && !groupTotalsShown_ && totals_.grandCount > 0) {
                if (Fits(TotalsLines)) {
                    TotalsLine(target, totals_.groupSum, totals_.groupCount);
                    groupTotalsShown_ = true;
                } else {
                    full = true;
                }
            }
            if (!full) {
                // One skipped row and two title lines, plus two for the column headings when they
                // stand under each title.
                if (Fits(headingsUnderTitles ? 5 : 3)) {
                    groupTotalsShown_ = false;
                    if (groupTitles) {
                        SkipRow();
                        GroupTitle(target, group);
                    }
                    // Set before the video itself is printed: if only the title still fits, the
                    // next page sees the same group and continues it instead of printing the title
                    // again.
                    lastGroup_ = group;
                    totals_.groupCount = 0;
                    totals_.groupSum = 0;
                    if (headingsUnderTitles) {
                        ColumnHeadings(target);
                    }
                } else {
                    full = true;
                }
            }
        }
        if (full || !Fits(lineCount_)) {
            break; // the video opens the next page; the cursor stays on it
        }
        EntryLines(target, record);
        if (!cached_) {
            // The cursor moves on only after the video is printed, so at the page's end it stands
            // on the first video of the next page. The record is a stored copy and can still be
            // counted after the move.
            if (RbNext(db, printTable_)) {
                CountVideo(record);
                continue;
            }
            lastIndex_ = j;
            CountVideo(record);
            if (!totalsOn) {
                ended_ = true;
            } else {
                groupTotalsPending_ = false;
                // Decides where the closing totals go. On a 60-line page with reserved_ 2, both
                // fit if lines_ is at most 50 here; from 51 to 56 the group totals stay and the
                // grand totals move to the next page; above that both move, which
                // groupTotalsPending_ records.
                if (Fits(TotalsLines)) {
                    TotalsLine(target, totals_.groupSum, totals_.groupCount);
                    SkipRow();
                    if (Fits(5)) {
                        GrandTotals(target);
                        ended_ = true;
                    } else {
                        exhausted_ = true;
                    }
                } else {
                    exhausted_ = true;
                    groupTotalsPending_ = true;
                }
            }
            break;
        }
        CountVideo(record);
        // A repeat does not ask the table for its end, so lastIndex_ marks the last video. The
        // same Fits tests then print the totals that were on this page the first time and leave
        // out those that went to the next.
        if ((ended_ || exhausted_) && j == lastIndex_) {
            if (totalsOn && Fits(TotalsLines)) {
                TotalsLine(target, totals_.groupSum, totals_.groupCount);
                SkipRow();
                if (Fits(5)) {
                    GrandTotals(target);
                }
            }
            break;
        }
    }
}

void ReportRun::ComposeSummary(ReportTarget& target) {
    std::size_t j = StatisticsStartOf(page_);
    if (!definition_.totals || j >= statistics_.size()) {
        ended_ = true;
    } else {
        // On a 60-line page with no headings and reserved_ 2, a block may start while lines_ is at
        // most 52: at 1, 7 and so on up to 49, which makes nine. Twenty entries thus give pages
        // starting at entries 0, 9 and 18.
        while (Fits(SummaryBlockLines)) {
            const StatisticEntry& entry = statistics_[j];
            SkipRow();
            GroupTitle(target, entry.name);
            TotalsLine(target, entry.sum, entry.count);
            SkipRow();
            ++j;
            // Tested right after the block, so a last entry that exactly fills the page ends the
            // report without an empty page after it.
            if (j >= statistics_.size()) {
                ended_ = true;
                break;
            }
        }
    }
    StatisticsStartOf(page_ + 1) = j;
}

// --- Paging -----------------------------------------------------------------------------------

bool ReportRun::NextPage() {
    // A page asked past before it was shown (Next twice before a repaint) is composed on the
    // way: its videos and totals are read, so the next page starts where it ends, and the last
    // page is known as the last.
    if (!cached_) {
        NoTarget nowhere;
        ComposePage(nowhere);
    }
    // This can only be asked after composing, since ended_ is set while a page is composed.
    if (ended_) {
        return false;
    }
    cached_ = false;
    ++page_;
    return true;
}

bool ReportRun::PreviousPage() {
    if (page_ <= 1) {
        return false;
    }
    // The page before normally has videos to read, so exhausted_ is cleared. RestartReport sets
    // keepExhausted_ for one call, when it may return to a page that holds totals only and has no
    // first video to look up.
    if (!keepExhausted_) {
        exhausted_ = false;
    }
    keepExhausted_ = false;
    ended_ = false;
    cached_ = false;
    --page_;
    if (lineCount_ == 0) {
        return true;
    }
    const RbDb db = VideoData().videoDb;
    if (page_ == 1) {
        groupTotalsShown_ = false;
        lastGroup_ = NoGroupYet;
        (void)RbFirst(db, printTable_); // Open found a first video; the table is a snapshot
    } else if (!exhausted_) {
        // The group state as it was when the page was first composed, so that the page comes
        // out as it did then.
        const PageStart& start = PageStartOf(page_);
        lastGroup_ = start.lastGroup;
        groupTotalsShown_ = start.groupTotalsShown;
        // The page's first video was read from this snapshot, so it is found again.
        (void)RbLocate(db, printTable_,
                       CutToChars("RDEXKEY = ^" + start.key + "^", LocateConditionChars));
    }
    return true;
}

int ReportRun::RestartReport(const std::function<bool()>& composePage) {
    const int savedPage = page_;
    // Both flags together mean that the current page holds only totals. exhausted_ alone is also
    // set on the page where the videos ran out, and that one has to be read from the table again.
    const bool savedExhausted = ended_ && exhausted_;
    groupTotalsShown_ = false;
    lastGroup_ = NoGroupYet;
    (void)RbFirst(VideoData().videoDb, printTable_); // as on the first page
    exhausted_ = false;
    ended_ = false;
    aborted_ = false;
    page_ = 0;
    do {
        cached_ = false;
        ++page_;
        // composePage must really compose the page: ended_ is set nowhere else, and without it the
        // loop would go on until composePage returned false.
        aborted_ = !composePage();
    } while (!ended_ && !aborted_);
    const int pages = page_;
    keepExhausted_ = true;
    exhausted_ = savedExhausted;
    // Starting one page further on lets PreviousPage do the repositioning, even for page 1: it is
    // called with page_ 2 and goes back to 1, where a direct call would return false and leave the
    // cursor alone.
    page_ = savedPage + 1;
    PreviousPage();
    return pages;
}
