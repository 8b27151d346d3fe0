#pragma once

#include <functional>

// Ending the program goes through one place, so that tests can observe a fatal path without the
// test process ending. Without a handler the process exits with the code.
using ExitHandler = std::function<void(int code)>;

void SetExitHandler(ExitHandler handler);
void ExitProgram(int code);
