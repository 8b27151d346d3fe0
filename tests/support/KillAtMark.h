#pragma once

// A process killed at a moment it chooses itself, or at one the test chooses, for the tests of
// what a kill leaves behind.

#include <chrono>
#include <functional>

// Runs work in a forked child. The child calls mark() when it has come to where it is to be
// killed (mark() does not return); the parent then kills it with SIGKILL. The child's exit code
// when work returns or cannot start: 2. Returns -1 when the child was killed at its mark, else
// its exit code (it ended, or failed, before the mark).
int KillAtMark(const std::function<void(const std::function<void()>& mark)>& work);

// Runs work in a forked child and kills it with SIGKILL once delay has passed. Returns -1 when the
// child was killed, else its exit code (2 when work returned first or the child could not start).
int KillAfter(std::chrono::microseconds delay, const std::function<void()>& work);
