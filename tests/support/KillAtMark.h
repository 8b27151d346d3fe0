#pragma once

// A process killed at a moment it chooses itself, for the tests of what a kill leaves behind.

#include <functional>

// Runs work in a forked child. The child calls mark() when it has come to where it is to be
// killed (mark() does not return); the parent then kills it with SIGKILL. The child's exit code
// when work returns or cannot start: 2. Returns -1 when the child was killed at its mark, else
// its exit code (it ended, or failed, before the mark).
int KillAtMark(const std::function<void(const std::function<void()>& mark)>& work);
