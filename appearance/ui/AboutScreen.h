#pragma once

// The about window: the program's logo, its version and the ownership notices; OK closes it.

class MainWindow;
class QWidget;

// Opens the about window; the main window takes no input while it is open. nullptr when it
// could not be created (the fatal box has then been shown).
QWidget* OpenAboutScreen(MainWindow& main);

// Connects Help About to the window.
void InstallAboutScreen(MainWindow& main);
