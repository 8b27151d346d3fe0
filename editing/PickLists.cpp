#include "editing/PickLists.h"

#include "core/ProgramDir.h"
#include "platform/FileContents.h"
#include "platform/TextEncoding.h"

#include <optional>

namespace {

PickList lists[] = {
    {"CATEGORY.LST", 20, 600, "Unable to save Categories to disk.", {}},
    {"PERSRATE.LST", 15, 300, "Unable to save Personal Ratings to disk.", {}},
    {"RATING.LST", 15, 300, "Unable to save Ratings to disk.", {}},
    {"OSCAR.LST", 30, 300, "Unable to save Oscars to disk.", {}},
};

void Load(PickList& list) {
    list.entries.clear();
    // A file that cannot be read to its end (a directory of that name, a read error) is taken
    // as one that cannot be opened.
    const std::optional<std::string> bytes = ReadWholeFile(ProgramFile(list.fileName));
    if (!bytes) {
        return;
    }
    const std::string text = DecodeText(*bytes);
    for (std::string_view line : TextLines(text)) {
        if (static_cast<int>(list.entries.size()) >= list.maximum) {
            break;
        }
        list.entries.push_back(CutToChars(line, static_cast<std::size_t>(list.capacity)));
    }
}

} // namespace

PickList& PickLists(PickListId id) {
    return lists[static_cast<int>(id)];
}

void LoadPickLists() {
    for (PickListId id : {PickListId::Category, PickListId::PersonalRating, PickListId::Oscar,
                          PickListId::Rating}) {
        Load(PickLists(id));
    }
}

bool WritePickListFile(const PickList& list, const std::vector<std::string>& items) {
    // Reading drops one byte-order mark at the start of the file: a first entry beginning with
    // U+FEFF gets one of its own, so that the entry is read back whole. Every other file has none.
    std::string text;
    if (!items.empty() && items.front().starts_with(Utf8ByteOrderMark)) {
        text = Utf8ByteOrderMark;
    }
    for (const std::string& item : items) {
        text += item;
        text += "\r\n";
    }
    return ReplaceFileContents(ProgramFile(list.fileName), text);
}
