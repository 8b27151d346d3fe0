/*
 * Converts between the current RDEX2 record, a VideoForm and a record assignment string, and
 * checks the number and price texts of the input window. Coded fields are held as indexes into
 * their value lists, so reading looks up the stored text and saving turns the index back into
 * text. Reading takes whatever record the database stands on, so the caller positions it first;
 * saving works from the form and the video passed in. Nothing is remembered here between calls.
 */
#include "editing/VideoForm.h"

#include "core/Utilities.h"
#include "core/VideoDatabase.h"

#include <algorithm>
#include <array>

namespace {

constexpr int ZeroFields[] = {VideoField::Year, VideoField::RunTime, VideoField::CounterStart,
                              VideoField::CounterStop, VideoField::ListPrice};

// Membership also decides how VideoFormRecord saves a field: these go out untrimmed, because list
// entries may hold blanks and are matched exactly.
constexpr int ListFields[] = {VideoField::Category, VideoField::PersonalRate, VideoField::Rating,
                              VideoField::RecSpeed, VideoField::LaserFormat};

template <std::size_t N>
int ChoiceOf(const std::array<std::string_view, N>& values, std::string_view stored) {
    const auto found = std::ranges::find(values, stored);
    return found == values.end() ? NoChoice : static_cast<int>(found - values.begin());
}

// NoChoice and an index past the end both give an empty text.
template <std::size_t N>
std::string_view ValueOf(const std::array<std::string_view, N>& values, int choice) {
    return choice >= 0 && choice < static_cast<int>(N) ? values[static_cast<std::size_t>(choice)]
                                                       : std::string_view();
}

std::string StoredText(int field) {
    const VideoDatabaseState& v = VideoData();
    return RbGetText(v.videoDb, v.videoTable, FieldNames[field]);
}

// Unlike std::isdigit, this is defined for negative char values and ignores the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool IsListField(int field) {
    return std::ranges::find(ListFields, field) != std::end(ListFields);
}

VideoForm EmptyVideoForm() {
    VideoForm form;
    for (int field : ZeroFields) {
        form.texts.Set(field, "0");
    }
    // The defaults are looked up by text, so reordering a value list does not change which choice
    // is marked.
    form.content = ChoiceOf(ContentValues, "Movie");
    form.format = ChoiceOf(FormatValues, "VHS");
    form.sound = ChoiceOf(SoundValues, "Stereo");
    form.picture = ChoiceOf(PictureValues, "Color");
    return form;
}

VideoForm ReadVideoForm() {
    VideoForm form;
    for (int field = 1; field <= FieldCount; ++field) {
        switch (field) {
        case VideoField::Content:
            form.content = ChoiceOf(ContentValues, StoredText(field));
            break;
        case VideoField::Format: {
            const std::string format = StoredText(field);
            form.format = ChoiceOf(FormatValues, format);
            // An unmatched format keeps its exact text: a stored "VHS " with a trailing blank
            // marks Other and is saved again with that blank.
            if (form.format == NoChoice) {
                form.format = OtherFormat;
                form.otherFormat = format;
            }
            break;
        }
        case VideoField::Sound:
            form.sound = ChoiceOf(SoundValues, StoredText(field));
            break;
        case VideoField::Picture:
            form.picture = ChoiceOf(PictureValues, StoredText(field));
            break;
        case VideoField::Miscellaneous:
            form.miscellaneous = DecodeMiscellaneous(StoredText(field));
            break;
        // The price is read as a number and then formatted, so a stored zero shows "0.00" where
        // EmptyVideoForm has "0".
        case VideoField::ListPrice: {
            const VideoDatabaseState& v = VideoData();
            form.texts.Set(field, FormatNumber(RbGetNumber(v.videoDb, v.videoTable,
                                                           FieldNames[VideoField::ListPrice]),
                                               1, 2));
            break;
        }
        default:
            form.texts.Set(field, StoredText(field));
            break;
        }
    }
    return form;
}

std::string VideoFormRecord(const VideoForm& form) {
    RecordString record;
    // Only fields listed in this order reach the record.
    for (int field : InputWindowFieldOrder) {
        switch (field) {
        case VideoField::Content:
            record.AddText(field, ValueOf(ContentValues, form.content));
            break;
        case VideoField::Format:
            // OtherFormat is one past the last index of FormatValues, so ValueOf would give an
            // empty text for it.
            if (form.format == OtherFormat) {
                record.AddUntrimmedText(field, form.otherFormat);
            } else {
                record.AddText(field, ValueOf(FormatValues, form.format));
            }
            break;
        case VideoField::Sound:
            record.AddText(field, ValueOf(SoundValues, form.sound));
            break;
        case VideoField::Picture:
            record.AddText(field, ValueOf(PictureValues, form.picture));
            break;
        case VideoField::Miscellaneous:
            record.AddText(field, EncodeMiscellaneous(form.miscellaneous));
            break;
        case VideoField::ListPrice:
            record.AddListPrice(form.texts[field]);
            break;
        default:
            if (IsListField(field)) {
                record.AddUntrimmedText(field, form.texts[field]);
            } else {
                record.AddText(field, form.texts[field]);
            }
            break;
        }
    }
    return record.Text();
}

// The form is saved unchecked, so the caller runs the field checks first. For a new record
// readFrom is ignored.
SaveResult SaveVideoForm(const VideoForm& form, bool newRecord, const StoredVideo& readFrom) {
    const std::string record = VideoFormRecord(form);
    return newRecord ? InsertVideo(record) : RewriteVideo(readFrom, record);
}

bool IsWholeNumberText(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    // The empty test is needed because all_of is true for an empty range. " 1987 " passes; "-5"
    // and "19.5" do not.
    return !trimmed.empty() && std::ranges::all_of(trimmed, IsDigit);
}

std::optional<std::string> CheckedListPrice(std::string_view text) {
    const std::optional<double> amount = ReadDecimal(text);
    if (!amount || *amount < 0) {
        return std::nullopt;
    }
    if (*amount == 0) {
        return "0";
    }
    std::string shown = FormatNumber(*amount, 1, 2);
    // The limit applies to the formatted text, not the typed one: "1E9" is short but becomes
    // "1000000000.00", 13 characters against 12, and is refused.
    if (shown.size() > static_cast<std::size_t>(ListPriceLimit)) {
        return std::nullopt;
    }
    return shown;
}
