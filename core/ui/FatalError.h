#pragma once

#include <string_view>

// The end of the program after a failure it cannot go on from (a window that cannot be
// created, a window class that cannot be registered): default beep, a task-modal box with no
// owner, the message, caption "System Error", stop icon and OK; then the program ends with
// code 0. Returns only when a test's exit handler (SetExitHandler) lets it.
void FatalError(std::string_view message);
