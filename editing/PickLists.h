#pragma once

// The four pick lists the user maintains: Category, Personal Rating, Rating and Oscar. Each is a
// text file in the program directory, one entry per line (CR LF), read into memory at start-up
// and again after the list maintenance window has saved the files.

#include <string>
#include <string_view>
#include <vector>

struct PickList {
    const char* fileName;
    int capacity;                     // characters of an entry
    int maximum;                      // entries
    const char* saveError;            // shown when the file cannot be written
    std::vector<std::string> entries; // in file order
};

enum class PickListId { Category, PersonalRating, Rating, Oscar };

PickList& PickLists(PickListId id);

// (Re)loads the four lists, in the order Category, Personal Rating, Oscar, Rating. A file that
// cannot be opened gives an empty list. Lines are kept as they stand (blanks included, cut to
// the capacity); an empty line is an empty entry; a last line without line end is read; lines
// beyond the maximum are ignored. Files that are not UTF-8 are read as Windows-1252.
void LoadPickLists();

// Writes items as the list's file, each line ended by CR LF, replacing the old file only once
// the new one is complete; LoadPickLists reads exactly items back (a first item beginning with
// U+FEFF puts a byte-order mark before it). False when it cannot be written; the old file is then
// unchanged.
bool WritePickListFile(const PickList& list, const std::vector<std::string>& items);
