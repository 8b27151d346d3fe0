#pragma once

// REELDEX's entry, start-up and shut-down: one instance per user, the registry of window kinds,
// the program directory (or the temporary directory when run from a read-only medium), the
// database and the settings.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class MainWindow;
class QWidget;

struct ProgramState {
    bool tempMode = false;
    std::filesystem::path tempDir;
    bool conversionPending = false; // an old-format database waits for conversion
    int reportColumns = 120;        // the report screen's extents
    int reportLines = 80;
};
ProgramState& Program();

// Tests make a window kind's registration or a control's creation fail by its name.
void InjectCreationFailure(std::string_view name);
void ClearCreationFailures();

// Registers the window kinds in their order; false after a registration failed (the fatal box
// has then been shown and the program ended).
bool RegisterWindowKinds();
// The window kinds in registration order.
const std::vector<std::string>& RegisteredWindowKinds();

// For a control just created: true, or the fatal box "Error creating window "NAME"" and false.
bool CreatedOrFatal(QWidget* control, const char* name);
// For a window just created: true, or the fatal box "Could not create window "NAME"" and false.
bool WindowCreatedOrFatal(QWidget* window, const char* name);

// The program directory for a current directory: the file-system root becomes the empty text.
std::filesystem::path ProgramDirFor(const std::filesystem::path& current);

// The start sequence; false when the program must end instead of running (it then has ended
// through ExitProgram, or asked for it).
bool StartUp();
// The end sequence: database closed, configuration written, temporary copies removed.
// Runs once; later calls do nothing.
void ShutDown();

// The database could not be opened: an error box naming the schema file, then the program ends
// with exit code 1.
void DatabaseOpenFailed();

// True when no other instance of the program runs for this user (the claim then lasts until
// the process ends); otherwise the "already running" message is shown.
bool ClaimSingleInstance();

// Entry of the reeldex program; installWindows connects the commands of the other windows to
// the main window once it exists.
int ReeldexMain(int argc, char** argv, const std::function<void(MainWindow&)>& installWindows);
