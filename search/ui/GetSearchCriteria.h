#pragma once

class MainWindow;
class QWidget;

// Connects the main window's Search button to the search window.
void InstallGetSearchCriteria(MainWindow& main);

// Opens the search window "GetSearchCriteria" over main, which stays disabled until it closes.
// There is at most one: while it is open, it is brought forward and returned.
QWidget* OpenGetSearchCriteria(MainWindow& main);
