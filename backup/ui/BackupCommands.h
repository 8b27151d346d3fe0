#pragma once

// The main window's File commands Back Up Collection and Restore Collection.

class MainWindow;

// Connects the two commands to main.
void InstallBackupCommands(MainWindow& main);
