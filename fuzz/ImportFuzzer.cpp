// The comma-separated text of import: any file reads line by line as UTF-8; the values of every
// line, written again as a line of export and read back through a file, are the same values,
// trimmed of blanks; the import of the file accounts for every line it read (stored, refused with
// a reason, or skipped) and its message is never empty.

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

// Every line of file.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    TextFileReader reader;
    FuzzCheck(reader.Open(file), "a file opens: " + reader.Error());
    std::vector<std::string> lines;
    std::string line;
    while (reader.NextLine(line)) {
        FuzzCheck(IsValidUtf8(line), "a line reads as UTF-8");
        FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line has no line break");
        lines.push_back(line);
    }
    FuzzCheck(reader.Error().empty(), "a file reads to its end: " + reader.Error());
    return lines;
}

// The values a line of export gives them back as.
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
    const std::vector<std::string> lines = ReadLines(input);

    std::string exported;
    std::vector<std::vector<std::string>> kept;
    std::int64_t skipped = 0;
    for (const std::string& line : lines) {
        const DelimitedLine read = ReadDelimitedLine(line, FieldCount);
        FuzzCheck(read.values.size() <= FieldCount, "at most the columns asked for");
        for (const std::string& value : read.values) {
            FuzzCheck(IsValidUtf8(value), "a value reads as UTF-8");
        }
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
              "the exported lines are written: " + writer.Error());
    const std::vector<std::string> again = ReadLines(output);
    FuzzCheck(again.size() == kept.size() + (exported.empty() ? 0 : 1),
              "every exported line reads back, then the empty line after the last break");
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const DelimitedLine read = ReadDelimitedLine(again[i], FieldCount);
        const bool emptyAlone = kept[i].size() == 1 && kept[i][0].empty();
        FuzzCheck(emptyAlone ? read.skipped : !read.skipped && read.values == kept[i],
                  "an exported line reads back as its values");
    }

    const ImportOutcome outcome = RunImport(Config().importFields, input);
    FuzzCheck(outcome.kind == ImportOutcome::Complete, "the import completes: " + outcome.reason);
    FuzzCheck(outcome.records == static_cast<std::int64_t>(lines.size()),
              "the import reads every line");
    FuzzCheck(outcome.added + outcome.refused + skipped == outcome.records,
              "every line is stored, refused or skipped");
    FuzzCheck(outcome.refused == 0 || !outcome.refusal.empty(), "a refusal says why");
    FuzzCheck(!ImportMessage(outcome, input).empty(), "the import has its message");
    return 0;
}
