#pragma once

// SETUP's progress window: it runs the installation one copy entry per event, with the progress
// bar, its percentage and the status lines, and closes both windows at the end.

#include "setup/InstallCommands.h"

#include <QRect>

#include <cstddef>
#include <filesystem>

class QWidget;

// Where status line index (from 0) of count lines is drawn: the last 32 lines are shown in two
// columns of 16; an empty rectangle for a line scrolled out of sight.
QRect StatusLinePlace(std::size_t index, std::size_t count);

// Opens the progress window over mainWindow, which is disabled while it is open; settings holds
// the checked source and destination. setupDir: where the program-group service lies.
QWidget* OpenDoInstall(QWidget* mainWindow, const InstallSettings& settings,
                       const std::filesystem::path& setupDir);

// True while a progress window is open: an installation runs.
bool InstallationRunning();
