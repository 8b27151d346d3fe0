/*
 * The install call does nothing and leaves the main window untouched.
 */
#include "EditATitle.h"

void InstallEditATitle(MainWindow&) {}
