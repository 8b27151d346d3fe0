#pragma once

// The catalogue the harnesses over the video tables share: the program's video database in a
// scratch program directory, open for the whole run, with a few videos.

#include "relbase/Schema.h"

// Opens the catalogue on the first call; later calls do nothing.
void OpenFuzzCatalogue();

// The table RDEX2 as the shipped schema defines it.
const relbase::TableDef& VideoTableDef();
