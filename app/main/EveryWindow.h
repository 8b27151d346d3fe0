#pragma once

// Every window library of REELDEX connects its commands to the main window.

class MainWindow;

void InstallEveryWindow(MainWindow& main);
