#pragma once

// Checks of file permissions, which root would pass through: run as an unprivileged user.

#include <filesystem>
#include <functional>
#include <string>

// Runs check (a piece of a GoogleTest test) with the rights of an ordinary user. When the test
// does not run as root, in this process. As root, in a child process that has become the user
// "nobody" (no supplementary groups, its group, its user), with dir and everything in it handed to
// that user for the time of the check and handed back after; the child's failures are printed as
// they happen and fail the test. Returns the reason when no unprivileged user could be had and
// check did not run (the test then skips), else the empty text.
std::string RunUnprivileged(const std::filesystem::path& dir, const std::function<void()>& check);
