#pragma once

class MainWindow;

// Connects the main window's Export command, which opens the export window (or brings the one
// already open forward).
void InstallDoExport(MainWindow& main);
