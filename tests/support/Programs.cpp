/*
 * Runs a command through the shell and reads back its output, and looks up the signal masks of
 * running processes in /proc. RunProgram blocks until the command ends, and a later run with the
 * same directory overwrites the output files of the one before.
 */
#include "tests/support/Programs.h"

#include "tests/support/Files.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& dir) {
    std::string command = program;
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = FileBytes(out);
    result.err = FileBytes(err);
    return result;
}

namespace {

// Whether signal is in the mask field ("SigCgt", "SigBlk") of process pid's status.
bool InSignalMask(long long pid, const std::string& field, int signal) {
    const std::string status = FileBytes("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find(field + ":\t");
    // When the status file cannot be read, status is empty and the answer is false. The range 1 to
    // 64 keeps the shift below within the 64-bit mask.
    if (at == std::string::npos || signal < 1 || signal > 64) {
        return false;
    }
    // The mask is hexadecimal, and the 2 steps over the colon and the tab. Signal n is bit n - 1:
    // SIGTERM is 15, so it is set in a mask of 4000.
    const unsigned long long mask =
        std::strtoull(status.c_str() + at + field.size() + 2, nullptr, 16);
    return (mask & (1ull << (signal - 1))) != 0;
}

} // namespace

bool CatchesSignal(long long pid, int signal) {
    return InSignalMask(pid, "SigCgt", signal);
}

bool BlocksSignal(long long pid, int signal) {
    return InSignalMask(pid, "SigBlk", signal);
}
