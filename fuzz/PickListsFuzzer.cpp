// The pick lists: any file loads as at most the list's maximum of entries, each valid UTF-8 of
// at most the list's capacity of characters and without a line end; the entries written back as
// the list's file load again the same.

#include "editing/PickLists.h"
#include "fuzz/FuzzCheck.h"
#include "platform/TextEncoding.h"
#include "tests/support/Catalogue.h"

namespace {

constexpr PickListId Lists[] = {PickListId::Category, PickListId::PersonalRating,
                                PickListId::Rating, PickListId::Oscar};

void CheckEntries(const PickList& list) {
    FuzzCheck(static_cast<int>(list.entries.size()) <= list.maximum, "at most the maximum entries");
    for (const std::string& entry : list.entries) {
        FuzzCheck(IsValidUtf8(entry) &&
                      CountChars(entry) <= static_cast<std::size_t>(list.capacity) &&
                      entry.find('\n') == std::string::npos,
                  "an entry is one line of UTF-8 within the capacity");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchProgramDir dir;
    for (const PickListId id : Lists) {
        dir.Write(PickLists(id).fileName, FuzzText(data, size));
    }
    LoadPickLists();
    std::vector<std::vector<std::string>> loaded;
    for (const PickListId id : Lists) {
        CheckEntries(PickLists(id));
        loaded.push_back(PickLists(id).entries);
        FuzzCheck(WritePickListFile(PickLists(id), PickLists(id).entries),
                  "a list's file is written");
    }
    LoadPickLists();
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        FuzzCheck(PickLists(Lists[i]).entries == loaded[i], "written entries load the same");
    }
    return 0;
}
