// Reel2.CFG: any 550 bytes decode, and encoded again decode the same; the repair leaves every
// value in its range, so a second repair changes nothing; ReadConfiguration takes a record as
// repaired, and any shorter file as the defaults, written back at once.

#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/Catalogue.h"

#include <algorithm>

namespace {

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

void CheckRanges(const Configuration& config) {
    FuzzCheck(InRange(config.rowsPerPage, MinPageSize, MaxPageSize), "the page size is in range");
    for (const FieldSelection* selection : {&config.exportFields, &config.importFields}) {
        for (int field = 1; field <= FieldCount; ++field) {
            FuzzCheck(!selection->used[field] || InRange(selection->order[field], 1, FieldCount),
                      "a field taken has its position");
        }
    }
    for (int field = 1; field <= FieldCount; ++field) {
        FuzzCheck(!config.viewer.used[field] ||
                      (InRange(config.viewer.order[field], 1, FieldCount) &&
                       InRange(config.viewer.width[field], 1, MaxColumnWidth)),
                  "a shown column has its position and width");
    }
    for (const GridColumn& column : ViewerGridColumns(config.viewer)) {
        FuzzCheck(InRange(column.field, 1, FieldCount) &&
                      InRange(column.column, 0, FieldCount - 1) &&
                      InRange(column.width, 1, MaxColumnWidth),
                  "a grid column is in range");
    }
}

// Encoded and decoded again a record keeps every value; its texts, which an earlier program may
// have stored in Windows-1252, are held to their sizes as UTF-8 once and are kept from then on.
void CheckEncodes(const Configuration& decoded) {
    const Configuration again = DecodeConfiguration(EncodeConfiguration(decoded));
    Configuration texts = decoded;
    texts.version = again.version;
    texts.exportSeparator = again.exportSeparator;
    texts.importSeparator = again.importSeparator;
    FuzzCheck(again == texts, "a decoded record encodes to bytes that decode the same");
    FuzzCheck(DecodeConfiguration(EncodeConfiguration(again)) == again,
              "an encoded record decodes to what it was encoded from");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigurationBytes bytes{};
    std::copy_n(data, std::min(size, bytes.size()), bytes.begin());

    const Configuration decoded = DecodeConfiguration(bytes);
    CheckEncodes(decoded);

    ConfigurationBytes repaired = bytes;
    const bool changed = RepairConfiguration(repaired);
    FuzzCheck(changed == (repaired != bytes), "the repair says whether it changed the record");
    ConfigurationBytes twice = repaired;
    FuzzCheck(!RepairConfiguration(twice) && twice == repaired,
              "a repaired record needs no repair");
    CheckRanges(DecodeConfiguration(repaired));

    static const ScratchProgramDir dir;
    dir.Write(std::string(ConfigurationFileName), FuzzText(data, size));
    const ConfigurationRead read = ReadConfiguration();
    if (size < ConfigurationSize) {
        Configuration defaults;
        SetDefaultConfiguration(defaults);
        FuzzCheck(read == ConfigurationRead::Defaults && Config() == defaults,
                  "a short file gives the defaults");
        const ConfigurationBytes written = EncodeConfiguration(defaults);
        FuzzCheck(FileBytes(ProgramFile(ConfigurationFileName)) ==
                      std::string(written.begin(), written.end()),
                  "the defaults are written back");
    } else {
        FuzzCheck(read == (changed ? ConfigurationRead::Repaired : ConfigurationRead::AsStored),
                  "a whole record reads as stored or repaired");
        FuzzCheck(Config() == DecodeConfiguration(repaired), "the record read is the repaired one");
    }
    return 0;
}
