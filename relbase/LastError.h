#pragma once

// The engine's last error: why the last failed call failed (RbLastError), set by every step that
// fails.

#include <string>
#include <utility>

namespace relbase {

// Why the last failed call failed (RbLastError).
extern std::string lastError;

// Sets the last error; false, for returning it.
bool Fail(std::string why);

// Keeps the last error as it was when made: what fails during a cleanup or a tolerated step
// within its scope is not the call's error.
class ErrorKept {
public:
    ErrorKept() : kept_(lastError) {}
    ~ErrorKept() { lastError = std::move(kept_); }
    ErrorKept(const ErrorKept&) = delete;
    ErrorKept& operator=(const ErrorKept&) = delete;

private:
    std::string kept_;
};

} // namespace relbase
