#pragma once

// The programs of the tree run as the tests' subjects: a command with its output captured.

#include <filesystem>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1; // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs program with the arguments (each quoted for the shell); its standard output and error go
// through files in dir, which are left there.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& dir);

// The process pid has a handler of its own for signal (its status's mask of caught signals): a
// program that catches SIGTERM to shut down in order is far enough in its start to be sent it.
bool CatchesSignal(long long pid, int signal);

// The main thread of process pid holds signal blocked (its status's mask of blocked signals).
bool BlocksSignal(long long pid, int signal);
