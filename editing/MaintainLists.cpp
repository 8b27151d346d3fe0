/*
 * Installs nothing and opens no window; the callback is never called.
 */
#include "MaintainLists.h"

void InstallMaintainLists(MainWindow&) {}

QWidget* OpenMaintainLists(QWidget*, std::function<void()>) { return nullptr; }
