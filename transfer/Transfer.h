#pragma once

// Export and import of the collection as comma-separated text (Delimited.h): the column list of
// a field selection, the runs over the video tables with a progress report, and what the user is
// told afterwards.

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Called with the number of the record being processed, from 1, once for every record.
using TransferProgress = std::function<void(std::int64_t record)>;

// The columns of a selection in file order: the field of each position 1..28 (FieldsInOrder).
std::vector<int> TransferColumns(const FieldSelection& selection);

struct ExportOutcome {
    enum Kind { Complete, NoRecords, Failed } kind = Complete;
    std::int64_t written = 0; // videos written
    std::string reason;       // why the file could not be created or written
};

// Writes the videos of the browsed table (VidSrch in search mode, else RDEX2) in its order, by
// title, to file: one line of the columns of selection for each video. No file is made when the
// table is empty. The lines go to a temporary file beside file, which takes file's place once
// every line is written (FileReplacement): an export that fails or is killed part way leaves
// file as it was, an earlier export of that name included.
ExportOutcome RunExport(const FieldSelection& selection, const std::filesystem::path& file,
                        const TransferProgress& progress = {});

// "Export Complete", "Export Failed.  No database records were available for export." or the
// failure naming the file and the reason.
std::string ExportMessage(const ExportOutcome& outcome, const std::filesystem::path& file);
inline constexpr const char* ExportCaption = "Export Status";

// A List Price the import could not read, and the line of the file it stood on (from 1).
struct UnreadablePrice {
    std::int64_t line = 0;
    std::string value;

    bool operator==(const UnreadablePrice&) const = default;
};

// The fields whose values the video form offers from lists: the pick lists of Category, Rating
// and Personal Rating, the fixed choices of Record Speed and Laser Format.
inline constexpr int ImportListFields[] = {VideoField::Category, VideoField::Rating,
                                           VideoField::PersonalRate, VideoField::RecSpeed,
                                           VideoField::LaserFormat};

struct ImportOutcome {
    // Complete: the whole file was read and stored; else where the import stopped.
    enum Kind { Complete, ReadFailed, StoreFailed } kind = Complete;
    std::int64_t records = 0;   // records read (a line each, or more for values of several)
    std::int64_t added = 0;     // videos stored
    std::int64_t longLines = 0; // records with more values than the columns
    std::int64_t refused = 0;   // records whose video the engine refused
    std::string refusal;        // why the first of them was refused
    std::string reason;         // why the import stopped
    // Videos stored with List Price 0 because their List Price could not be read: how many, and
    // the first few (at most UnreadablePricesNamed).
    std::int64_t unreadablePrices = 0;
    std::vector<UnreadablePrice> firstUnreadablePrices;
    // The values stored in each field of ImportListFields, as stored, empty ones left out.
    std::map<int, std::set<std::string>> listValues;
};
inline constexpr std::size_t UnreadablePricesNamed = 5;

// Adds a video to RDEX2 for every record of file (DelimitedReader: a line, or several for a value
// holding line breaks): the values go to the fields of selection's columns in file order; a
// record that ends after an empty first value adds nothing; a record shorter than the columns
// leaves the missing fields empty; values beyond the columns are left out. The fields not
// selected are empty (ListPrice 0). A List Price is read as the input window reads one
// (ReadDecimal: "9.95", "1E2"); an empty one is 0, and a video whose List Price cannot be read
// ("9,95", "$9.95") is stored with its other values and List Price 0. Videos are stored in
// batches (VideoBatch); when reading or storing fails, the videos stored so far stay.
ImportOutcome RunImport(const FieldSelection& selection, const std::filesystem::path& file,
                        const TransferProgress& progress = {});

// The first videos of an import file, read as the import reads them (up to count lines that add a
// video), and how many of them RDEX2 holds already with the same Title and Media Number. Nothing
// is read when the columns lack Title or Media Number, or when the file cannot be read.
struct ImportPreview {
    int videos = 0;
    int stored = 0;
};
inline constexpr int ImportPreviewLines = 10;
ImportPreview PreviewImport(const FieldSelection& selection, const std::filesystem::path& file,
                            int count = ImportPreviewLines);

// "Import Complete", with a sentence for lines that had more values than the columns, for List
// Prices that could not be read (their number, and the first few with their lines) and for lines
// that could not be stored, or the failure naming the file and the reason and saying how many
// videos were added.
std::string ImportMessage(const ImportOutcome& outcome, const std::filesystem::path& file);
inline constexpr const char* ImportCaption = "Import Status";
