#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Starting another program goes through one place, so that tests can observe it. Without a
// handler the program is started detached.

// Whether the program could be started and, when it could not, the platform's reason (empty
// when it gives none).
struct StartResult {
    bool started = false;
    std::string reason;
};

using StartHandler = std::function<StartResult(const std::filesystem::path& program)>;

void SetStartHandler(StartHandler handler);
StartResult StartProgram(const std::filesystem::path& program);
