/*
 * Turns the viewer settings into editable texts, checks the texts and writes them back as numbers.
 * The three steps share no state: the caller holds the ViewerEntries between them and has to pass
 * the check before storing, because storing reports no problem of its own.
 */
#include "search/ViewerEntries.h"

namespace {

constexpr const char* NoItemsText = "No items have been selected for the video viewer.  At least "
                                    "one item must be selected.  Please correct.";
constexpr const char* NoItemsCaption = "No Viewer Items";
constexpr const char* WidthTooSmallText =
    "Invalid width specified.  Width must be greater than zero.  Please correct.";
constexpr const char* WidthTooLargeText =
    "Invalid width specified.  Width must be less or equal to 200.  Please correct.";
constexpr const char* WidthCaption = "Invalid Width";
constexpr const char* PageSizeText = "Invalid page size specified.  The page size must be between "
                                     "10 and 1000.  Please correct.";
constexpr const char* PageSizeCaption = "Invalid Order";

} // namespace

ViewerEntries EntriesFromSettings(const ViewerSettings& viewer, std::int16_t rowsPerPage) {
    ViewerEntries entries;
    for (int field = 1; field <= FieldCount; ++field) {
        entries.used.Set(field, viewer.used[field]);
        entries.order.Set(field, std::to_string(viewer.order[field]));
        entries.width.Set(field, std::to_string(viewer.width[field]));
    }
    entries.pageSize = std::to_string(rowsPerPage);
    return entries;
}

std::optional<ViewerProblem> CheckViewerEntries(const ViewerEntries& entries) {
    // The width loop below skips unchecked fields, so it would let an empty selection through.
    if (CheckedFieldCount(entries.used) == 0) {
        return ViewerProblem{NoItemsText, NoItemsCaption, ViewerBox::UseCol, 1};
    }
    // Widths are all checked before any order: a bad width in field 28 is reported ahead of a bad
    // order in field 1.
    for (int field = 1; field <= FieldCount; ++field) {
        if (!entries.used[field]) {
            continue;
        }
        // Kept in 64 bits: narrowed to 16 bits, 65636 would become 100 and pass both limits.
        const std::int64_t width = ReadBoxNumber(entries.width[field]);
        if (width < 1) {
            return ViewerProblem{WidthTooSmallText, WidthCaption, ViewerBox::ColWidth, field};
        }
        if (width > MaxColumnWidth) {
            return ViewerProblem{WidthTooLargeText, WidthCaption, ViewerBox::ColWidth, field};
        }
    }
    if (const std::optional<FieldOrderProblem> problem =
            CheckFieldOrders(entries.used, entries.order)) {
        return ViewerProblem{problem->text, FieldOrderCaption, ViewerBox::ColOrder, problem->field};
    }
    const std::int64_t pageSize = ReadBoxNumber(entries.pageSize);
    if (pageSize < MinPageSize || pageSize > MaxPageSize) {
        // The page size box belongs to no row, hence field 0.
        return ViewerProblem{PageSizeText, PageSizeCaption, ViewerBox::PageSize, 0};
    }
    return std::nullopt;
}

void StoreViewerEntries(const ViewerEntries& entries, ViewerSettings& viewer,
                        std::int16_t& rowsPerPage) {
    for (int field = 1; field <= FieldCount; ++field) {
        viewer.used.Set(field, entries.used[field]);
        // The setting's present value is read as the fallback before Set replaces it.
        viewer.order.Set(field, StoredBoxNumber(entries.order[field], viewer.order[field]));
        viewer.width.Set(field, StoredBoxNumber(entries.width[field], viewer.width[field]));
    }
    rowsPerPage = StoredBoxNumber(entries.pageSize, rowsPerPage);
}
