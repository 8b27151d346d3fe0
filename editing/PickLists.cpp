/*
 * Keeps the pick lists in memory, fills them from their text files and writes them back. It also
 * compares stored field values with what the lists offer: the gaps found that way can be passed on
 * to be added, which writes the file and then reloads the lists. Until the first load the lists
 * are empty, so a comparison made earlier reports every non-empty value of a list field as a gap.
 */
#include "editing/PickLists.h"

#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "platform/FileContents.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <optional>

namespace {

// The order must follow the numeric values of PickListId, which serve as the index.
PickList lists[] = {
    {"CATEGORY.LST", 20, 600, "Unable to save Categories to disk.", {}},
    {"PERSRATE.LST", 15, 300, "Unable to save Personal Ratings to disk.", {}},
    {"RATING.LST", 15, 300, "Unable to save Ratings to disk.", {}},
    {"OSCAR.LST", 30, 300, "Unable to save Oscars to disk.", {}},
};

// Clearing first means that an unreadable file leaves the list empty rather than with its old
// entries. Lines beyond the maximum are dropped, and longer lines are cut to the capacity.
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

// Hands out the shared list itself, so a change made through the reference is seen by all users.
// The id is not range-checked.
PickList& PickLists(PickListId id) {
    return lists[static_cast<int>(id)];
}

void LoadPickLists() {
    for (PickListId id : {PickListId::Category, PickListId::PersonalRating, PickListId::Oscar,
                          PickListId::Rating}) {
        Load(PickLists(id));
    }
}

// Writes items, not the entries of list, which stay as they are until the next load. Every line
// ends in CR LF, the last one too; no items give an empty file.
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

// No field leads to the Oscar list, so gaps never concern it.
std::optional<PickListId> PickListOfField(int field) {
    switch (field) {
    case VideoField::Category:
        return PickListId::Category;
    case VideoField::Rating:
        return PickListId::Rating;
    case VideoField::PersonalRate:
        return PickListId::PersonalRating;
    default:
        return std::nullopt;
    }
}

std::vector<ListGap> FindListGaps(const std::map<int, std::set<std::string>>& values) {
    std::vector<ListGap> gaps;
    for (const auto& [field, stored] : values) {
        ListGap gap;
        gap.field = field;
        const std::optional<PickListId> id = PickListOfField(field);
        // Views into the list's own strings, valid because the entries do not change during the
        // loop. The comparison is exact, so a difference in case makes a gap.
        std::set<std::string_view> offered;
        std::size_t capacity = 0;
        if (id) {
            const PickList& list = PickLists(*id);
            offered.insert(list.entries.begin(), list.entries.end());
            capacity = static_cast<std::size_t>(list.capacity);
        } else if (field == VideoField::RecSpeed || field == VideoField::LaserFormat) {
            const auto& choices =
                field == VideoField::RecSpeed ? RecSpeedValues : LaserFormatValues;
            offered.insert(choices.begin(), choices.end());
            gap.fixed = true;
        } else {
            continue;
        }
        for (const std::string& value : stored) {
            if (value.empty() || offered.contains(value)) {
                continue;
            }
            // A value over the capacity is only counted, since reading the file back would cut it
            // and leave the gap: with a capacity of 15, a value of 16 characters goes here. Fixed
            // lists have no capacity set and skip the test.
            if (!gap.fixed && CountChars(value) > capacity) {
                ++gap.tooLong;
            } else {
                gap.missing.push_back(value);
            }
        }
        if (gap.missing.empty() && gap.tooLong == 0) {
            continue;
        }
        gaps.push_back(std::move(gap));
    }
    return gaps;
}

ListAddition AddToPickList(const ListGap& gap, const ListOrder& order) {
    ListAddition addition;
    const std::optional<PickListId> id = PickListOfField(gap.field);
    if (gap.fixed || !id || gap.missing.empty()) {
        return addition;
    }
    const PickList& list = PickLists(*id);
    std::vector<std::string> missing = gap.missing;
    // Sorted before the cut, so that the values first in order get the places when room is short.
    std::ranges::stable_sort(missing, order);
    std::vector<std::string> items = list.entries;
    // With a maximum of 300, 298 entries and 5 missing values, 2 are taken and 3 left out. The
    // subtraction is signed and held at 0, as an overfull list would otherwise wrap to a huge
    // room.
    const auto room =
        static_cast<std::size_t>(std::max(0, list.maximum - static_cast<int>(items.size())));
    const std::size_t taken = std::min(room, missing.size());
    items.insert(items.end(), missing.begin(),
                 missing.begin() + static_cast<std::ptrdiff_t>(taken));
    std::ranges::stable_sort(items, order);
    // Only the copy has changed so far, so a failed write leaves the list in memory as it was.
    if (!WritePickListFile(list, items)) {
        addition.written = false;
        return addition;
    }
    addition.added = static_cast<int>(taken);
    addition.leftOut = static_cast<int>(missing.size() - taken);
    // Reloads every list from disk, so references to single entries taken earlier are no longer
    // valid.
    LoadPickLists();
    return addition;
}
