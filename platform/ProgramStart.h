#pragma once

#include <filesystem>
#include <functional>

// Starting another program goes through one place, so that tests can observe it. Without a
// handler the program is started detached; the result tells whether it could be started.
using StartHandler = std::function<bool(const std::filesystem::path& program)>;

void SetStartHandler(StartHandler handler);
bool StartProgram(const std::filesystem::path& program);
