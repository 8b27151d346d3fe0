/*
 * Reports a failed check on stderr, then aborts the process.
 */
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void FuzzCheck(bool ok, std::string_view what) {
    if (!ok) {
        // A string_view need not end in a null, so its length bounds the print.
        std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()),
                     what.data());
        std::abort();
    }
}

void FuzzCheckReason(const std::string& error, std::string_view reader) {
    FuzzCheck(!error.empty(), std::string(reader) + " refused its input without a reason");
}
