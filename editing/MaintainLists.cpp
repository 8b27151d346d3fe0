#include "MaintainLists.h"

void InstallMaintainLists(MainWindow&) {}
