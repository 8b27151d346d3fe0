#pragma once

class MainWindow;

// Connects the main window's Import command, which opens the import window (or brings the one
// already open forward).
void InstallDoImport(MainWindow& main);
