#pragma once

// The database of the previous program version: the table RDEX of the catalogue REELDEX in the
// program directory, converted once into RDEX2 and then deleted.

#include <array>
#include <functional>
#include <string>

inline constexpr const char* OldSchemaFileName = "REELDEX.SC";
inline constexpr const char* OldTableFileName = "RDEX.DBF";

// The files of the old database, deleted once every video of it is in RDEX2.
inline constexpr std::array<const char*, 10> OldDatabaseFiles = {
    "RDEX001.NDX", "RDEX002.NDX", "RDEX003.NDX", "RDEX004.NDX", "RDEX005.NDX",
    "RDEX006.NDX", "RDEX.DBF",    "RDEX.DBB",    "REELDEX.SC",  "REELDEX.SCO",
};

// What a conversion tells while it runs: started before the first video, when the old table
// holds any; converting with the number of each video (from 1) before it is read.
struct ConversionProgress {
    std::function<void()> started;
    std::function<void(int number)> converting;
};

struct ConversionOutcome {
    enum Kind {
        Unreadable, // the old catalogue or table could not be opened: nothing was touched
        Converted,  // every old video is in RDEX2 (none when the table was empty); files deleted
        Failed,     // nothing was added to RDEX2 and the old files are kept
    } kind = Unreadable;
    int count = 0;     // the videos converted, or read before the failure
    std::string file;  // Unreadable: the file that could not be read
    std::string error; // why it could not be read or converted
};

// Copies every video of the old table into RDEX2 through the video database, as one
// transaction: the old fields of the same names, TapeNum as MediaNum, the three features
// (exactly "Yes") joined into Miscellaneous, ListPrice 0 and the other new fields empty; values
// without ^ marks and surrounding blanks. The tables are rebound afterwards (not when the old
// database could not be read).
ConversionOutcome ConvertOldDatabase(const ConversionProgress& progress);
