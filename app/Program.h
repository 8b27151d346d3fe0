#pragma once

// REELDEX's start-up and shut-down: the program directory (or the temporary directory when run
// from a read-only medium), the database and the settings.

#include <filesystem>
#include <string>

struct ProgramState {
    bool tempMode = false;
    std::filesystem::path tempDir;  // temporary mode: the program's own directory in TEMP
    bool conversionPending = false; // an old-format database waits for conversion
    int reportColumns = 120;        // the report screen's extents
    int reportLines = 80;
};
ProgramState& Program();

// The program directory for a current directory: the file-system root becomes the empty text.
std::filesystem::path ProgramDirFor(const std::filesystem::path& current);

// The start sequence; false when the program must end instead of running (it then has ended
// through ExitProgram, or asked for it).
bool StartUp();
// The end sequence: database closed, configuration written, temporary copies and their
// directory removed.
// Runs once; later calls do nothing.
void ShutDown();

// The database could not be opened: an error box naming the schema file, then the program ends
// with exit code 1.
void DatabaseOpenFailed();
