#pragma once

// The program's connection to the database engine: the database VIDEO with the catalogue Reel2,
// the video table RDEX2 and, while a search result is browsed, the derived table VidSrch.

#include "relbase/Relbase.h"

inline constexpr const char* VideoDbName = "VIDEO";
inline constexpr const char* CatalogName = "Reel2";
inline constexpr const char* SchemaFileName = "Reel2.SC";
inline constexpr const char* VideoTableName = "RDEX2";
inline constexpr const char* SearchTableName = "VidSrch";
inline constexpr const char* KeyCounterFileName = "RDEX2.DBB";
inline constexpr const char* TitleOrder = "Title";
inline constexpr const char* KeyOrder = "RDEXKey";

struct VideoDatabaseState {
    RbDb videoDb = 0;
    RbTable videoTable = 0;
    RbTable searchTable = 0;
    bool searchMode = false;         // the grid shows VidSrch
    bool searchResultExists = false; // VidSrch was built and not yet dropped
};

// The one connection of the process.
VideoDatabaseState& VideoData();

// Opens VIDEO, attaches and opens Reel2 from ProgramDir and opens RDEX2 ordered by title.
// False when any step fails (the database is closed again).
bool OpenVideoDatabase();
// Closes RDEX2, drops VidSrch when it exists, closes the database.
void CloseVideoDatabase();

enum class ResetKeyResult { Done, NoRecords, NonNumericKey, NoCounterFile };
// Rewrites the key counter to the highest key in use; RDEX2 is ordered by title again after.
ResetKeyResult ResetKeyCounter();

// Deletes the index files RDEX2001.NDX to RDEX2007.NDX from ProgramDir (errors ignored).
void DeleteIndexFiles();

// The table the grid shows: VidSrch in search mode, else RDEX2.
RbTable BrowsedTable();

// In search mode: closes and reopens RDEX2 and VidSrch, both ordered by title. Otherwise nothing.
void ReopenTables();
