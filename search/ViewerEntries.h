#pragma once

// The viewer window's entries as typed, checked and stored into the viewer settings. Plain C++,
// so that the rules hold without a window.

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/FieldOrderEntries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the window's boxes hold: for each field 1..28 its check mark and the texts of its order
// and width boxes, and the text of the page size box.
struct ViewerEntries {
    FieldArray<bool> used;
    FieldArray<std::string> order;
    FieldArray<std::string> width;
    std::string pageSize;
};

// The entries the window starts with: the settings' numbers in plain decimal.
ViewerEntries EntriesFromSettings(const ViewerSettings& viewer, std::int16_t rowsPerPage);

// The box a problem sends the focus to.
enum class ViewerBox { UseCol, ColOrder, ColWidth, PageSize };

struct ViewerProblem {
    std::string text;
    std::string caption;
    ViewerBox box = ViewerBox::UseCol;
    int field = 1; // for the boxes of a row
};

// The first problem of the entries, checked in this order: at least one field checked; the
// widths of the checked fields 1..200; their orders 1..N (N checked fields); no two checked
// fields of the same order; the page size 10..1000. Unchecked fields are not checked.
std::optional<ViewerProblem> CheckViewerEntries(const ViewerEntries& entries);

// Stores entries that passed CheckViewerEntries: every field's check mark, order and width
// (unchecked fields too, so their last values are kept) and the page size. An unchecked field's
// number outside the 16-bit range keeps the value stored before.
void StoreViewerEntries(const ViewerEntries& entries, ViewerSettings& viewer,
                        std::int16_t& rowsPerPage);
