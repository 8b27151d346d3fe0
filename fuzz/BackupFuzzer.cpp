// The backup archive: any file is either refused with a reason and gives no files, or reads as
// files of a collection (each name one of the collection's, once; the schema and the video
// table's data file among them), which written again as an archive read back the same.

#include "backup/CollectionBackup.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenFuzzCatalogue();
    static const ScratchDir dir;
    const std::filesystem::path archive = dir.Path() / "in.rvb";
    WriteWholeFile(archive, FuzzText(data, size));
    const BackupContents read = ReadBackup(archive);
    if (!read.error.empty()) {
        FuzzCheck(read.files.empty(), "a refused archive gives no files");
        return 0;
    }
    const std::vector<std::string> known = CollectionFiles();
    std::set<std::string> names;
    for (const auto& file : read.files) {
        FuzzCheck(std::ranges::find(known, file.first) != known.end(),
                  "every file is one of the collection's");
        FuzzCheck(names.insert(file.first).second, "every file is there once");
    }
    FuzzCheck(names.contains(known[0]) && names.contains(known[1]),
              "the schema and the data file are there");
    WriteWholeFile(archive, EncodeBackup(read.files));
    const BackupContents again = ReadBackup(archive);
    FuzzCheck(again.error.empty() && again.files == read.files, "written again, it reads the same");
    return 0;
}
