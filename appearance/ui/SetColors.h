#pragma once

// The colour window: one colour set (or all five) edited colour by colour, or from a predefined
// scheme and a 3-D pair, previewed on sample controls before Ok stores it.

#include "appearance/ColourSchemes.h"

class MainWindow;
class QWidget;

// Opens the window on a copy of the target's stored set (Main for All) with the target's
// caption; the main window takes no input while it is open. Ok stores the set (All: into all
// five) and repaints the main window at once when its set changed; Cancel or closing stores
// nothing. nullptr when it could not be created (the fatal box has then been shown).
QWidget* OpenSetColors(MainWindow& main, ColourTarget target);

// Connects the six Colors commands to the window.
void InstallSetColors(MainWindow& main);
