#pragma once

// SETUP's main window: the product's name, the source and destination boxes, Start
// Installation and Exit. It reads the command file when it is created and closes (ending SETUP)
// after the installation, on Exit, or when the command file stopped it.

#include <filesystem>

class QWidget;

// Opens the main window; the command file is read from the current directory, and setupDir is
// the directory of the running installer (the default source; the program-group service lies
// beside it). nullptr when the window closed at once (the reason has been shown).
QWidget* OpenSetupMainWindow(const std::filesystem::path& setupDir);
