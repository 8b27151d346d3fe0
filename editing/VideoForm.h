#pragma once

// The form of the video input window and its record: the values the window shows for one
// video, read from the current video of RDEX2, emptied, and saved as a record assignment string
// that is inserted as a new video or written over the video it was read from.

#include "core/FieldCatalogue.h"
#include "core/Miscellaneous.h"
#include "core/RecordString.h"
#include "core/VideoDatabase.h"
#include "relbase/Relbase.h"

#include <optional>
#include <string>
#include <string_view>

// A choice group's marked member, as an index into its value list (ContentValues,
// FormatValues, SoundValues, PictureValues); NoChoice when no member is marked.
inline constexpr int NoChoice = -1;
// The Format group's fourth member, "Other": the format is the Other text.
inline constexpr int OtherFormat = static_cast<int>(FormatValues.size());

struct VideoForm {
    // The entry boxes' texts and the drop-down lists' selected entries, by field number: every
    // field but Content, Format, Sound, Picture and Miscellaneous. ListPrice holds the list
    // price box's text. A list without a selection holds the empty text.
    FieldArray<std::string> texts;
    int content = NoChoice;
    int format = NoChoice;
    std::string otherFormat; // the Other text, as typed
    int sound = NoChoice;
    int picture = NoChoice;
    MiscSelection miscellaneous;

    bool operator==(const VideoForm&) const = default;
};

// The fields of VideoForm::texts whose values are the selected entries of drop-down lists.
bool IsListField(int field);

// Empty texts, "0" in Year, RunTime, CounterStart, CounterStop and ListPrice; Movie, VHS,
// Stereo and Color marked; no Miscellaneous option marked.
VideoForm EmptyVideoForm();

// The current record of RDEX2 as the form shows it: texts as stored; ListPrice with exactly
// two decimals ("0.00" for zero); each coded value marks the choice equal to it (case and
// blanks count) or none, except that a Format that is none of its three values marks Other
// and becomes the Other text; Miscellaneous decoded.
VideoForm ReadVideoForm();

// The record assignment string of the form, with its pairs in the input window's order.
// Every value loses its ^ marks; the texts of the boxes and the Miscellaneous text are trimmed,
// while the Other format and the lists' entries are saved as they stand.
std::string VideoFormRecord(const VideoForm& form);

// Inserts the form as a new video into RDEX2 (which gives it a new key), or rewrites the video
// it was read from (which keeps its key), in search mode in VidSrch as well. Nothing is written
// when that video is gone.
SaveResult SaveVideoForm(const VideoForm& form, bool newRecord, const StoredVideo& readFrom);

// The field checks of the input window, on a box's text.
// A year or a play time: not empty once trimmed, and digits only.
bool IsWholeNumberText(std::string_view text);
// A list price: a decimal number (optional sign, digits with an optional point and fraction,
// an optional exponent; blanks around it), not negative, whose two-decimal form fits the box.
// The text the box then shows: "0" for zero, else the amount with exactly two decimals
// (12.5 gives "12.50", 1E3 gives "1000.00"). Nothing when the text is refused.
std::optional<std::string> CheckedListPrice(std::string_view text);

// The list price box's character limit.
inline constexpr int ListPriceLimit = 12;
