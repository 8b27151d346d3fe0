#pragma once

// REELDEX's entry: one instance per user, the window kinds registered, start-up, the main window
// with every window library's commands, and SIGTERM and SIGINT closing it in order.

#include <functional>

class MainWindow;

// True when no other instance of the program runs for this user (the claim then lasts until
// the process ends); otherwise the "already running" message is shown.
bool ClaimSingleInstance();

// Entry of the reeldex program; installWindows connects the commands of the other windows to
// the main window once it exists.
int ReeldexMain(int argc, char** argv, const std::function<void(MainWindow&)>& installWindows);
