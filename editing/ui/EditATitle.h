#pragma once

class MainWindow;

// Connects the main window's commands that open this window.
void InstallEditATitle(MainWindow& main);
