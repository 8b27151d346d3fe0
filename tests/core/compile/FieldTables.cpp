// Compiled by the tests, not built: a table of one entry a field with an entry missing
// (RV_MISSING_ENTRY), or an order that gives one field twice (RV_REPEATED_FIELD), must not
// compile; without either it must.
#include "core/FieldCatalogue.h"

constexpr auto Order = ExactArray<FieldCount, int>({
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
#ifdef RV_REPEATED_FIELD
    1,
#else
    15,
#endif
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
#ifndef RV_MISSING_ENTRY
    28,
#endif
});
static_assert(IsOrderOfEveryField(Order));

int main() {
    return Order[0] - 1;
}
