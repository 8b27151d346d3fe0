/*
 * Keeps one shared failure reason, which each Fail call overwrites.
 */
#include "relbase/LastError.h"

namespace relbase {

std::string lastError;

bool Fail(std::string why) {
    lastError = std::move(why);
    return false;
}

} // namespace relbase
