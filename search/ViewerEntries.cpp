#include "search/ViewerEntries.h"

#include "core/Utilities.h"

#include <charconv>
#include <limits>

namespace {

constexpr const char* NoItemsText = "No items have been selected for the video viewer.  At least "
                                    "one item must be selected.  Please correct.";
constexpr const char* NoItemsCaption = "No Viewer Items";
constexpr const char* WidthTooSmallText =
    "Invalid width specified.  Width must be greater than zero.  Please correct.";
constexpr const char* WidthTooLargeText =
    "Invalid width specified.  Width must be less or equal to 200.  Please correct.";
constexpr const char* WidthCaption = "Invalid Width";
constexpr const char* OrderRangeText = "Invalid order specified.  Order must be between 1 and ";
constexpr const char* OrderRangeEnd = ".  Please correct.";
constexpr const char* DuplicateText = "Duplicate order specified.  \"";
constexpr const char* DuplicateMiddle = "\" and \"";
constexpr const char* DuplicateEnd = "\" are the same.  Please correct.";
constexpr const char* OrderCaption = "Invalid Order";
constexpr const char* PageSizeText = "Invalid page size specified.  The page size must be between "
                                     "10 and 1000.  Please correct.";
constexpr const char* PageSizeCaption = "Invalid Order";

std::optional<std::int16_t> ToInt16(std::int64_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

std::int16_t StoredValue(std::string_view text, std::int16_t previous) {
    return ToInt16(ReadBoxNumber(text)).value_or(previous);
}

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

std::int64_t ReadBoxNumber(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return 0;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    return negative ? -value : value;
}

std::optional<ViewerProblem> CheckViewerEntries(const ViewerEntries& entries) {
    int checked = 0;
    for (int field = 1; field <= FieldCount; ++field) {
        checked += entries.used[field] ? 1 : 0;
    }
    if (checked == 0) {
        return ViewerProblem{NoItemsText, NoItemsCaption, ViewerBox::UseCol, 1};
    }
    for (int field = 1; field <= FieldCount; ++field) {
        if (!entries.used[field]) {
            continue;
        }
        const std::int64_t width = ReadBoxNumber(entries.width[field]);
        if (width < 1) {
            return ViewerProblem{WidthTooSmallText, WidthCaption, ViewerBox::ColWidth, field};
        }
        if (width > MaxColumnWidth) {
            return ViewerProblem{WidthTooLargeText, WidthCaption, ViewerBox::ColWidth, field};
        }
    }
    for (int field = 1; field <= FieldCount; ++field) {
        const std::int64_t order = ReadBoxNumber(entries.order[field]);
        if (entries.used[field] && (order < 1 || order > checked)) {
            return ViewerProblem{OrderRangeText + std::to_string(checked) + OrderRangeEnd,
                                 OrderCaption, ViewerBox::ColOrder, field};
        }
    }
    for (int i = 1; i < FieldCount; ++i) {
        for (int j = i + 1; j <= FieldCount; ++j) {
            if (entries.used[i] && entries.used[j] &&
                ReadBoxNumber(entries.order[i]) == ReadBoxNumber(entries.order[j])) {
                return ViewerProblem{DuplicateText + std::string(FieldLabels[i]) + DuplicateMiddle +
                                         std::string(FieldLabels[j]) + DuplicateEnd,
                                     OrderCaption, ViewerBox::ColOrder, j};
            }
        }
    }
    const std::int64_t pageSize = ReadBoxNumber(entries.pageSize);
    if (pageSize < MinPageSize || pageSize > MaxPageSize) {
        return ViewerProblem{PageSizeText, PageSizeCaption, ViewerBox::PageSize, 0};
    }
    return std::nullopt;
}

void StoreViewerEntries(const ViewerEntries& entries, ViewerSettings& viewer,
                        std::int16_t& rowsPerPage) {
    for (int field = 1; field <= FieldCount; ++field) {
        viewer.used.Set(field, entries.used[field]);
        viewer.order.Set(field, StoredValue(entries.order[field], viewer.order[field]));
        viewer.width.Set(field, StoredValue(entries.width[field], viewer.width[field]));
    }
    rowsPerPage = StoredValue(entries.pageSize, rowsPerPage);
}
