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

// Where the files of a damaged old database are kept once its readable videos are converted: a
// folder of the program directory of this name, or of this name and a number when it is taken.
inline constexpr const char* KeptOldDatabaseFolder = "OLDRDEX";

// An old table that could not be read to its end.
struct DamagedOldDatabase {
    std::string file;  // the old table's file
    int readable = 0;  // the videos read before the damage
    std::string error; // why the rest could not be read
};

// What a conversion tells while it runs: started before the first video, when the old table
// holds any; converting with the number of each video (from 1) before it is read; finishing with
// the number converted, after the last and before they are committed. convertReadable is asked
// when the old table cannot be read to its end, once any video was read: true converts the
// videos read before the damage.
struct ConversionProgress {
    std::function<void()> started;
    std::function<void(int number)> converting;
    std::function<void(int count)> finishing;
    std::function<bool(const DamagedOldDatabase&)> convertReadable;
};

struct ConversionOutcome {
    enum Kind {
        Unreadable, // the old catalogue or table could not be opened: nothing was touched
        Converted,  // every old video is in RDEX2 (none when the table was empty); files deleted
        Failed,     // nothing was added to RDEX2 and the old files are kept
        Damaged,    // the old table could not be read to its end: nothing was added, files kept
        ConvertedReadable, // the videos read before the damage are in RDEX2; the files kept in
                           // the folder
        EmptyRemoved,      // the old table's file was empty (0 bytes): the old files were deleted
    } kind = Unreadable;
    int count = 0;      // the videos converted, or read before the failure or the damage
    std::string file;   // the file that could not be read, was damaged, or was empty
    std::string error;  // why it could not be read or converted
    std::string folder; // ConvertedReadable: where the old database's files are kept
};

// Copies every video of the old table into RDEX2 through the video database, as one
// transaction: the old fields of the same names, TapeNum as MediaNum, the three features
// (exactly "Yes") joined into Miscellaneous, ListPrice 0 and the other new fields empty; values
// without ^ marks and surrounding blanks. The same transaction records in RDEX2's file that the
// conversion is done, so that the old files are then deleted (set aside in a folder of their own
// for a damaged table whose readable videos were converted) however the program ends. The tables
// are rebound afterwards (not when the old database could not be read, or its file was empty).
ConversionOutcome ConvertOldDatabase(const ConversionProgress& progress);

// At start-up, before the old database is looked for: when RDEX2's file records a conversion
// whose old files were not all deleted or set aside (the program was killed, or the power cut,
// after the commit), finishes that instead of converting them again. True when it did.
bool FinishOldDatabaseConversion();
