#pragma once

// The list maintenance window: the four pick lists side by side, each with an entry box, Add,
// the sorted list and Delete; Ok writes the four files, reloads the pick lists and closes.

#include <functional>

class MainWindow;
class QWidget;

// Connects the main window's command 105 (File, Maintenance, Edit Lists).
void InstallMaintainLists(MainWindow& main);

// Opens the window for opener (the main window or the input window), which is disabled while it
// is open. After Ok has saved and reloaded the lists, afterOk runs (the input window refreshes
// its three drop-down lists and reselects its saved texts there).
QWidget* OpenMaintainLists(QWidget* opener, std::function<void()> afterOk = {});
