// Reel2.CFR and a report composed from it: any record decodes, and encoded again decodes the
// same; read from the file it lists under its name with every item's width held to 0..120; the
// whole report, run over a catalogue of a few videos, is written to a text file whose every page
// ends with its "#12" line. The byte after the record chooses the sort.

#include "core/ProgramDir.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzCheck.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportEngine.h"
#include "tests/support/Files.h"

#include <algorithm>

namespace {

constexpr int SortCount = 6;

void CheckLines(const ReportDefinition& definition) {
    FuzzCheck(ItemLines(definition).size() <= ReportLineCount, "at most 12 lines of items");
    for (const ReportLine& line : ItemLines(definition)) {
        FuzzCheck(!UsedItems(line).empty(), "a line has its first item");
        for (const ReportItem& item : line) {
            FuzzCheck(item.width >= 0 && item.width <= 120, "an item read is at most 120 wide");
        }
    }
}

// The report with every text emptied.
ReportDefinition WithoutTexts(ReportDefinition definition) {
    definition.name.clear();
    definition.font.faceName.clear();
    definition.headings = {};
    const auto clearItems = [](ReportLine& line) {
        for (ReportItem& item : line) {
            item.name.clear();
            item.label.clear();
        }
    };
    clearItems(definition.totalsLine);
    for (ReportLine& line : definition.lines) {
        clearItems(line);
    }
    return definition;
}

// Encoded and decoded again a report keeps every value; its texts, which an earlier program may
// have stored in Windows-1252, are held to their sizes as UTF-8 once and are kept from then on.
void CheckEncodes(const ReportDefinition& decoded) {
    const ReportDefinition again = DecodeReportDefinition(EncodeReportDefinition(decoded));
    FuzzCheck(WithoutTexts(again) == WithoutTexts(decoded),
              "a decoded report encodes to bytes that decode the same");
    FuzzCheck(DecodeReportDefinition(EncodeReportDefinition(again)) == again,
              "an encoded report decodes to what it was encoded from");
}

std::size_t CountPageEnds(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n#12\r\n"); at != std::string::npos;
         at = text.find("\r\n#12\r\n", at + 1)) {
        ++count;
    }
    return count + (text.rfind("#12\r\n", 0) == 0 ? 1 : 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenFuzzCatalogue();
    ReportDefinitionBytes bytes{};
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
    const ReportSort sort = size > bytes.size()
                                ? static_cast<ReportSort>(data[bytes.size()] % SortCount)
                                : ReportSort::Title;

    const ReportDefinition decoded = DecodeReportDefinition(bytes);
    CheckEncodes(decoded);

    const std::string record(bytes.begin(), bytes.end());
    FuzzCheck(WriteWholeFile(ProgramFile(ReportFileName), record), "Reel2.CFR is written");
    const std::vector<std::string> names = ListReportNames();
    FuzzCheck(names.size() == 1 && names[0] == decoded.name, "the report lists under its name");
    ReportDefinition definition;
    FuzzCheck(ReadReportDefinition(0, definition), "the report reads from the file");
    CheckLines(definition);

    const std::filesystem::path out = ProgramFile("report.txt");
    ReportFileOutcome written;
    const auto failure = RunReport(0, definition, sort, [&](ReportRun& run) {
        written = SendReportToFile(run, out, ReportPages::Whole);
    });
    FuzzCheck(!failure, "the report runs over the catalogue: " + (failure ? failure->text : ""));
    FuzzCheck(written.error.empty(), "the report is written: " + written.error);
    FuzzCheck(written.pages >= 1, "the report has a page");
    const std::string text = FileBytes(out);
    FuzzCheck(text.size() >= 5 && text.ends_with("#12\r\n") &&
                  CountPageEnds(text) >= static_cast<std::size_t>(written.pages),
              "every page of the file ends with its #12 line");
    return 0;
}
