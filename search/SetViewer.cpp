/*
 * Defines InstallSetViewer with an empty body: it connects no command.
 */
#include "SetViewer.h"

void InstallSetViewer(MainWindow&) {}
