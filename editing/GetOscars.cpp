/*
 * Opens no window: callers get nullptr and must allow for it.
 */
#include "GetOscars.h"

QWidget* OpenGetOscars(QWidget*, QLineEdit*, OscarTarget) { return nullptr; }
