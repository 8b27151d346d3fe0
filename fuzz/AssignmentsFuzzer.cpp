// Record assignment strings: a refused string says why, and the engine refuses it too; an
// accepted one, written out again with every value between ^ marks, reads back as the same
// pairs; a video the engine stores from it holds every value as assigned (texts cut to their
// field's size, numbers as read) and nothing in the fields not named.

#include "core/VideoDatabase.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzCheck.h"
#include "platform/TextEncoding.h"
#include "relbase/Assignments.h"
#include "relbase/Query.h"
#include "relbase/Relbase.h"

namespace {

using namespace relbase;

std::string AssignmentText(const std::vector<Assignment>& pairs) {
    std::string text;
    for (const Assignment& pair : pairs) {
        text += (text.empty() ? "" : ",") + pair.name + "=^" + pair.value + "^";
    }
    return text;
}

bool SamePairs(const std::vector<Assignment>& a, const std::vector<Assignment>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

// The stored video, the current row of RDEX2, against the pairs it was stored from.
void CheckStored(const std::vector<Assignment>& pairs) {
    const RbDb db = VideoData().videoDb;
    const RbTable table = VideoData().videoTable;
    const TableDef& def = VideoTableDef();
    for (std::size_t column = 1; column < def.columns.size(); ++column) {
        const FieldDef& field = def.columns[column];
        const Assignment* named = nullptr;
        for (const Assignment& pair : pairs) {
            named = EqualNoCase(pair.name, field.name) ? &pair : named;
        }
        if (field.type == FieldType::Number) {
            const double expected = named ? ParseEngineNumber(named->value).value_or(-1) : 0;
            FuzzCheck(RbGetNumber(db, table, field.name) == expected,
                      field.name + " holds the number assigned");
        } else {
            const std::string expected =
                named ? CutToChars(named->value, static_cast<std::size_t>(field.size)) : "";
            FuzzCheck(RbGetText(db, table, field.name) == expected,
                      field.name + " holds the text assigned");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    OpenFuzzCatalogue();
    std::string error;
    const auto pairs = ParseAssignments(text, error);
    const SaveResult saved = InsertVideo(text);
    FuzzCheck(!saved.saved || saved.error.empty(), "a stored video has no error text");
    if (!pairs) {
        FuzzCheckReason(error, "ParseAssignments");
        FuzzCheck(!saved.saved, "the engine stores no video from a refused string");
        FuzzCheckReason(saved.error, "InsertVideo");
        return 0;
    }
    const auto again = ParseAssignments(AssignmentText(*pairs), error);
    FuzzCheck(again && SamePairs(*pairs, *again), "written pairs read back the same: " + error);
    if (!saved.saved) {
        FuzzCheckReason(saved.error, "InsertVideo");
        return 0;
    }
    FuzzCheck(!saved.key.empty(), "a stored video has its key");
    CheckStored(*pairs);
    return 0;
}
