// The comma-separated text of import: any file reads line by line as UTF-8 and record by record
// (a value may go on over line breaks); the values of every record, written again as a record of
// export and read back through a file, are the same values, trimmed of blanks; the import of the
// file accounts for every record it read (stored, refused with a reason, or skipped) and its
// message is never empty.

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/Utilities.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzCheck.h"
#include "platform/FileReplacement.h"
#include "platform/TextEncoding.h"
#include "tests/support/Files.h"
#include "transfer/Delimited.h"
#include "transfer/TextFiles.h"
#include "transfer/Transfer.h"

namespace {

// Every record of file, each line of it checked on the way.
std::vector<DelimitedLine> ReadRecords(const std::filesystem::path& file) {
    TextFileReader lines;
    FuzzCheck(lines.Open(file), "a file opens: " + lines.Error());
    std::string line;
    while (lines.NextLine(line)) {
        FuzzCheck(IsValidUtf8(line), "a line reads as UTF-8");
        FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line has no line break");
    }
    FuzzCheck(lines.Error().empty(), "a file reads to its end: " + lines.Error());

    TextFileReader recordLines;
    FuzzCheck(recordLines.Open(file), "a file opens again: " + recordLines.Error());
    DelimitedReader reader(recordLines, FieldCount);
    std::vector<DelimitedLine> records;
    DelimitedLine read;
    std::int64_t lastLine = 0;
    while (reader.Next(read)) {
        FuzzCheck(read.values.size() <= FieldCount, "at most the columns asked for");
        for (const std::string& value : read.values) {
            FuzzCheck(IsValidUtf8(value), "a value reads as UTF-8");
        }
        FuzzCheck(reader.FirstLine() > lastLine, "a record begins after the one before");
        lastLine = reader.FirstLine();
        records.push_back(read);
    }
    FuzzCheck(recordLines.Error().empty(),
              "the records read to the file's end: " + recordLines.Error());
    return records;
}

// The values a record of export gives them back as.
std::vector<std::string> Exported(const std::vector<std::string>& values) {
    std::vector<std::string> trimmed;
    for (const std::string& value : values) {
        trimmed.push_back(TrimBlanks(value));
    }
    return trimmed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenFuzzCatalogue();
    const std::filesystem::path input = ProgramFile("import.csv");
    FuzzCheck(WriteWholeFile(input, FuzzText(data, size)), "the file to import is written");
    const std::vector<DelimitedLine> records = ReadRecords(input);

    std::string exported;
    std::vector<std::vector<std::string>> kept;
    std::int64_t skipped = 0;
    for (const DelimitedLine& read : records) {
        if (read.skipped) {
            ++skipped;
            continue;
        }
        kept.push_back(Exported(read.values));
        AppendDelimitedLine(exported, read.values);
    }
    const std::filesystem::path output = ProgramFile("export.csv");
    FileReplacement writer;
    FuzzCheck(writer.Begin(output) && writer.Write(exported) && writer.Commit(),
              "the exported records are written: " + writer.Error());
    const std::vector<DelimitedLine> again = ReadRecords(output);
    FuzzCheck(again.size() == kept.size() + (exported.empty() ? 0 : 1),
              "every exported record reads back, then the empty line after the last break");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const bool emptyAlone = kept[i].size() == 1 && kept[i][0].empty();
        FuzzCheck(emptyAlone ? again[i].skipped : !again[i].skipped && again[i].values == kept[i],
                  "an exported record reads back as its values");
    }

    const ImportOutcome outcome = RunImport(Config().importFields, input);
    FuzzCheck(outcome.kind == ImportOutcome::Complete, "the import completes: " + outcome.reason);
    FuzzCheck(outcome.records == static_cast<std::int64_t>(records.size()),
              "the import reads every record");
    FuzzCheck(outcome.added + outcome.refused + skipped == outcome.records,
              "every record is stored, refused or skipped");
    FuzzCheck(outcome.refused == 0 || !outcome.refusal.empty(), "a refusal says why");
    FuzzCheck(outcome.unreadablePrices <= outcome.added, "a price not read still stores its video");
    FuzzCheck(!ImportMessage(outcome, input).empty(), "the import has its message");
    return 0;
}
