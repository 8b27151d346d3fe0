#pragma once

// The Oscar picker: a sorted multiple-selection list of the Oscar pick list; OK writes the
// selected categories, joined by ", ", into the input window's Oscar box.

class QLineEdit;
class QWidget;

enum class OscarTarget { Nominations, Awards };

// Opens the picker for the input window, which is disabled while the picker is open. OK fills
// target (EditATitle_OscarNom or EditATitle_OscarAward); Cancel leaves it unchanged.
QWidget* OpenGetOscars(QWidget* inputWindow, QLineEdit* target, OscarTarget which);
