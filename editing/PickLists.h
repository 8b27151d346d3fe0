#pragma once

// The four pick lists the user maintains: Category, Personal Rating, Rating and Oscar. Each is a
// text file in the program directory, one entry per line (CR LF), read into memory at start-up
// and again after the list maintenance window has saved the files.

#include <functional>
#include <map>
#include <optional>
#include <set>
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

// The pick list that feeds a field of the video form: Category, Rating, Personal Rating.
std::optional<PickListId> PickListOfField(int field);

// Values stored in a field that its list in the video form lacks.
struct ListGap {
    int field = 0;                    // Category, Rating, PersonalRate, RecSpeed or LaserFormat
    std::vector<std::string> missing; // that fit an entry
    int tooLong = 0;                  // longer than an entry of the pick list can be
    bool fixed = false;               // the form's fixed choices (Speed, Laser Format)
};

// The gaps of the form's lists for values (by field; empty values are none), compared exactly
// with the entries of the pick lists in memory and with the fixed choices of Record Speed and Laser
// Format. Fields whose values the list offers are left out; the others come in the order of
// values' fields.
std::vector<ListGap> FindListGaps(const std::map<int, std::set<std::string>>& values);

struct ListAddition {
    int added = 0;       // values added to the list
    int leftOut = 0;     // values for which the list's maximum left no room
    bool written = true; // false: the file could not be written and is unchanged
};

// The order in which the list window shows a list's items (its sorted list boxes').
using ListOrder = std::function<bool(const std::string&, const std::string&)>;

// Adds gap's missing values to its pick list's file among the entries it holds, all sorted by
// order, as many as the list's maximum lets in (the first of them in that order), and loads the
// pick lists again, as the list window's Ok does. A gap of fixed choices adds nothing.
ListAddition AddToPickList(const ListGap& gap, const ListOrder& order);
