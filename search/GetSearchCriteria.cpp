/*
 * Defines an install function that does nothing with its window.
 */
#include "GetSearchCriteria.h"

void InstallGetSearchCriteria(MainWindow&) {}
