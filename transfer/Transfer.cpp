/*
 * Moves videos between the database and a comma-separated file, in both directions, and words the
 * result for the user. Export, import and preview share one column list, so value c of a record
 * belongs to field columns[c]. Export walks the browsed table and hands each line to a
 * FileReplacement; import pulls records from a DelimitedReader over a TextFileReader, builds a
 * RecordString from each and gives it to a VideoBatch. Each run fills an outcome as it goes, and
 * the message functions turn that outcome into text afterwards.
 */
#include "transfer/Transfer.h"

#include "core/FieldCatalogue.h"
#include "core/RecordString.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "platform/FileReplacement.h"
#include "platform/TextEncoding.h"
#include "relbase/Relbase.h"
#include "transfer/Delimited.h"
#include "transfer/TextFiles.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* ExportComplete = "Export Complete";
constexpr const char* ExportNoRecords =
    "Export Failed.  No database records were available for export.";
constexpr const char* ImportComplete = "Import Complete";

// "12,345".
std::string Thousands(std::int64_t n) {
    return TrimBlanks(FormatThousands(static_cast<double>(n), 1, 0));
}

// "1 video" or "12,345 videos".
std::string Count(std::int64_t n, const char* one, const char* many) {
    return Thousands(n) + " " + (n == 1 ? one : many);
}

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

// The most characters of an unreadable List Price the message shows.
constexpr std::size_t PriceShownChars = 20;

// ListPrice from an imported value, read as the input window reads it; an empty value is 0.
// False, with ListPrice 0 written, when the value is no such number.
bool AddImportedPrice(RecordString& record, std::string_view value) {
    // A value of blanks alone counts as empty, so it gives 0 and is not reported as unreadable.
    if (TrimBlanks(value).empty()) {
        record.AddEmpty(VideoField::ListPrice);
        return true;
    }
    const std::optional<double> amount = ReadDecimal(value);
    if (!amount) {
        record.AddEmpty(VideoField::ListPrice);
        return false;
    }
    record.AddAmount(*amount);
    return true;
}

void NoteUnreadablePrice(ImportOutcome& outcome, std::int64_t line, std::string_view value) {
    // The count goes up for each unreadable price, but only the first five are kept: at the sixth
    // call the test is 5 < 5, so that price is counted and not stored.
    if (outcome.unreadablePrices++ < static_cast<std::int64_t>(UnreadablePricesNamed)) {
        outcome.firstUnreadablePrices.push_back({line, TrimBlanks(value)});
    }
}

// line 3 "9,95", line 7 "$9.95" and 12 more: the unreadable List Prices named.
std::string UnreadablePricesNamedText(const ImportOutcome& outcome) {
    std::string text;
    for (std::size_t i = 0; i < outcome.firstUnreadablePrices.size(); ++i) {
        const UnreadablePrice& price = outcome.firstUnreadablePrices[i];
        const std::string value = OneLineText(price.value);
        std::string shown = CutToChars(value, PriceShownChars);
        // Both sizes are in bytes, and the cut text is shorter only when characters were dropped,
        // so a price of 20 characters or fewer gets no dots.
        if (shown.size() < value.size()) {
            shown += "...";
        }
        text += (i == 0 ? "line " : ", line ") + Thousands(price.line) + " \"" + shown + "\"";
    }
    // With 14 unreadable prices and 5 of them kept, this is 9, and the text ends in "and 9 more".
    const std::int64_t more =
        outcome.unreadablePrices - static_cast<std::int64_t>(outcome.firstUnreadablePrices.size());
    if (more > 0) {
        text += " and " + Thousands(more) + " more";
    }
    return text;
}

// Keeps the values of a stored video's list fields, as stored.
void NoteListValues(const std::vector<int>& columns, const std::vector<std::string>& values,
                    std::map<int, std::set<std::string>>& listValues) {
    // Runs over the values, not the columns, because a short record has fewer of them; the reader
    // returns at most one value per column, so columns[c] stays in range.
    for (std::size_t c = 0; c < values.size(); ++c) {
        if (std::ranges::find(ImportListFields, columns[c]) == std::end(ImportListFields)) {
            continue;
        }
        std::string value = StoredText(values[c]);
        if (!value.empty()) {
            listValues[columns[c]].insert(std::move(value));
        }
    }
}

} // namespace

// The one place where file order is decided, so that a file exported with a selection can be read
// back with the same selection.
std::vector<int> TransferColumns(const FieldSelection& selection) {
    return FieldsInOrder(selection.used, selection.order);
}

ExportOutcome RunExport(const FieldSelection& selection, const std::filesystem::path& file,
                        const TransferProgress& progress) {
    ExportOutcome outcome;
    const RbDb db = VideoData().videoDb;
    // A handle of its own: the grid's current record stays where it is.
    const BrowsedTableReader reader;
    const RbTable table = reader.Table();
    // Tested before the writer begins, so an empty table leaves no file behind. RbFirst also
    // places the handle on the first record, which the loop below reads before it moves on.
    if (table == 0 || !RbFirst(db, table)) {
        outcome.kind = ExportOutcome::NoRecords;
        return outcome;
    }
    FileReplacement writer;
    if (!writer.Begin(file)) {
        outcome.kind = ExportOutcome::Failed;
        outcome.reason = "could not be created: " + writer.Error();
        return outcome;
    }
    const std::vector<int> columns = TransferColumns(selection);
    std::vector<int> positions; // of the columns' fields in the table, looked up once
    // positions runs parallel to columns, so the texts fetched into values already stand in file
    // order.
    for (int field : columns) {
        positions.push_back(RbFieldPosition(db, table, FieldNames[field]));
    }
    std::vector<std::string> values(columns.size());
    std::string line;
    do {
        // Counted before the write so that progress starts at 1; a failed export sets the count
        // back to 0 below.
        ++outcome.written;
        if (progress) {
            progress(outcome.written);
        }
        (void)RbGetTextsAt(db, table, positions, values); // the table has every field
        line.clear();
        AppendDelimitedLine(line, values);
        // Leaves the loop without a result of its own: the check after the loop depends on the
        // writer holding the reason in Error().
        if (!writer.Write(line)) {
            break;
        }
    } while (RbNext(db, table));
    // The error is tested first, so that Commit is not tried after a failed write and an
    // incomplete file cannot take the place of the old one. The reason is read after Discard,
    // which therefore has to leave Error() as it is.
    if (!writer.Error().empty() || !writer.Commit()) {
        writer.Discard();
        outcome.kind = ExportOutcome::Failed;
        outcome.reason = "could not be written: " + writer.Error();
        outcome.written = 0;
    }
    return outcome;
}

std::string ExportMessage(const ExportOutcome& outcome, const std::filesystem::path& file) {
    switch (outcome.kind) {
    case ExportOutcome::Complete:
        return ExportComplete;
    case ExportOutcome::NoRecords:
        return ExportNoRecords;
    case ExportOutcome::Failed:
        break;
    }
    // The reason carries its own verb, so the sentence reads: The file "a.txt" could not be
    // created: Permission denied. A new reason must be worded to follow the file name in the same
    // way.
    return "Export Failed.  The file " + Quoted(file) + " " + outcome.reason + ".";
}

// Takes one record at a time and stores it before reading the next. A video that is refused is
// counted and the run goes on; an error of the batch itself ends the run.
ImportOutcome RunImport(const FieldSelection& selection, const std::filesystem::path& file,
                        const TransferProgress& progress) {
    ImportOutcome outcome;
    TextFileReader reader;
    // Open reads the file through once to find its encoding, so a file that cannot be read to its
    // end then is turned down before any video is added.
    if (!reader.Open(file)) {
        outcome.kind = ImportOutcome::ReadFailed;
        outcome.reason = reader.Error();
        return outcome;
    }
    const std::vector<int> columns = TransferColumns(selection);
    VideoBatch batch;
    DelimitedReader records(reader, static_cast<int>(columns.size()));
    DelimitedLine read;
    // Next returns false both at the end of the file and on a read error; reader.Error() tells
    // them apart after the loop.
    while (records.Next(read)) {
        ++outcome.records;
        if (progress) {
            progress(outcome.records);
        }
        // A skipped record has already been counted and reported to progress, but it adds no video
        // and is not counted as refused.
        if (read.skipped) {
            continue;
        }
        outcome.longLines += read.extraValues ? 1 : 0;
        RecordString record;
        for (std::size_t c = 0; c < read.values.size(); ++c) {
            if (columns[c] != VideoField::ListPrice) {
                record.AddText(columns[c], read.values[c]);
            } else if (!AddImportedPrice(record, read.values[c])) {
                NoteUnreadablePrice(outcome, records.FirstLine(), read.values[c]);
            }
        }
        // Only fields outside the selection are filled in here: with 3 of the 28 chosen, 25 are
        // added empty. A chosen field that a short record does not reach gets no entry from either
        // loop.
        for (int field = 1; field <= FieldCount; ++field) {
            if (!selection.used[field]) {
                record.AddEmpty(field);
            }
        }
        const SaveResult saved = batch.Insert(record.Text());
        // An error in the batch means that storing itself has failed, so going on is pointless.
        // Without one, only this video was turned down, and it is dealt with below.
        if (!saved.saved && !batch.Error().empty()) {
            break;
        }
        if (saved.saved) {
            NoteListValues(columns, read.values, outcome.listValues);
        }
        // The increment is reached only for a video that was not saved, and the old value 0 picks
        // out the first of them, whose reason is the one kept.
        if (!saved.saved && outcome.refused++ == 0) {
            outcome.refusal = saved.error;
        }
    }
    // Finish runs however the loop ended, so that videos already handed over are completed even
    // after a read error. Stored() is asked only afterwards, to include what Finish adds.
    const bool stored = batch.Finish();
    outcome.added = batch.Stored();
    // A read error takes precedence: when reading and storing both fail, the user is told about
    // the file.
    if (!reader.Error().empty()) {
        outcome.kind = ImportOutcome::ReadFailed;
        outcome.reason = reader.Error();
    } else if (!stored) {
        outcome.kind = ImportOutcome::StoreFailed;
        outcome.reason = batch.Error();
    }
    return outcome;
}

ImportPreview PreviewImport(const FieldSelection& selection, const std::filesystem::path& file,
                            int count) {
    ImportPreview preview;
    const std::vector<int> columns = TransferColumns(selection);
    const auto title = std::ranges::find(columns, VideoField::Title);
    const auto mediaNum = std::ranges::find(columns, VideoField::MediaNum);
    TextFileReader reader;
    // The columns are tested before Open, so a selection without Title or Media Number does not
    // touch the file.
    if (title == columns.end() || mediaNum == columns.end() || !reader.Open(file)) {
        return preview;
    }
    std::vector<TitleAndMedia> videos;
    DelimitedReader records(reader, static_cast<int>(columns.size()));
    DelimitedLine read;
    // The count is tested first, so no further record is read once enough videos are collected.
    // Skipped records do not use up the count.
    while (static_cast<int>(videos.size()) < count && records.Next(read)) {
        if (read.skipped) {
            continue;
        }
        auto value = [&](auto column) {
            const auto c = static_cast<std::size_t>(column - columns.begin());
            // A record may end before the column: with Media Number in column 5 and 3 values read,
            // c is 4 and the result is empty. StoredText gives the value the form in which it is
            // compared with the stored videos.
            return c < read.values.size() ? StoredText(read.values[c]) : std::string();
        };
        videos.push_back({value(title), value(mediaNum)});
    }
    preview.videos = static_cast<int>(videos.size());
    preview.stored = CountStoredVideos(videos);
    return preview;
}

std::string ImportMessage(const ImportOutcome& outcome, const std::filesystem::path& file) {
    std::string text;
    switch (outcome.kind) {
    case ImportOutcome::Complete:
        text = ImportComplete;
        break;
    case ImportOutcome::ReadFailed:
        text = "Import Failed.  The file " + Quoted(file) + " could not be read: " + outcome.reason;
        break;
    case ImportOutcome::StoreFailed:
        text = "Import Failed.  The videos of " + Quoted(file) +
               " could not be stored in the database: " + outcome.reason;
        break;
    }
    if (outcome.kind != ImportOutcome::Complete) {
        // Videos added before the failure stay in the database, so the user has to know their
        // number before importing the same file again.
        text += ".  " + (outcome.added == 0
                             ? std::string("No videos were added.")
                             : Count(outcome.added, "video was", "videos were") + " added.");
    }
    // The notes from here on follow a failed import as well as a complete one, since they concern
    // records handled before it stopped.
    if (outcome.longLines > 0) {
        text += "  " + Count(outcome.longLines, "line", "lines") + " had more values than the " +
                "chosen columns; the values beyond them were left out.";
    }
    if (outcome.unreadablePrices > 0) {
        const bool one = outcome.unreadablePrices == 1;
        text += "  " + Count(outcome.unreadablePrices, "List Price", "List Prices") +
                " could not be read as a number; " + (one ? "its video was" : "their videos were") +
                " stored with List Price 0: " + UnreadablePricesNamedText(outcome) + ".";
    }
    if (outcome.refused > 0) {
        // The count covers all refused records, but the reason is that of the first; later ones
        // may have been refused for another.
        text += "  " + Count(outcome.refused, "line", "lines") +
                " could not be stored: " + outcome.refusal + ".";
    }
    return text;
}
