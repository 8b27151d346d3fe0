#pragma once

// Backups of the collection, and restoring one. A backup is one archive file holding a consistent
// copy of every file that makes the collection in ProgramDir: the schema "Reel2.SC", the video
// table's data file (copied with SQLite's online backup while the program runs), key counter and
// index files, the settings "Reel2.CFG", the report definitions "Reel2.CFR" and the four pick
// lists; a file the collection does not have is not in the archive.
//
// The archive, our own format: the line "REELVAULT BACKUP 1"; one line "file NAME SIZE SHA256"
// for each file (its name, its size in bytes in decimal, its SHA-256 in 64 lower-case
// hexadecimal digits); the line "end SHA256" with the SHA-256 of every byte before that line;
// then the files' bytes, one after another in the order of their lines and nothing after them.
// Every line ends with a line feed.
//
// A restore checks the whole archive first, and then puts its files in place of the collection's
// in one step (FileSetReplace.h), so the collection is always the old one or the restored one.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The names of the collection's files, as spelt in ProgramDir (the video database open).
std::vector<std::string> CollectionFiles();

struct BackupOutcome {
    std::string error;              // why the archive could not be written; empty when it was
    std::vector<std::string> files; // the files it holds
};

// Writes the collection into archive, which is replaced in one step when it exists; "Reel2.CFG"
// is written from the settings in memory first, so that the archive holds them as they are.
BackupOutcome WriteBackup(const std::filesystem::path& archive);

// The files (name, bytes) as an archive of the format above, in their order.
std::string EncodeBackup(const std::vector<std::pair<std::string, std::string>>& files);

// An archive read and checked: its files (name, bytes), or what is wrong with it.
struct BackupContents {
    std::vector<std::pair<std::string, std::string>> files;
    std::string error; // "is not a Reelvault Videos backup", "the file RDEX2.DBF in it is damaged"
};

// Reads archive and checks its manifest, every file's size and SHA-256, and that it holds
// nothing but files of a collection, among them the schema and the video table's data file.
BackupContents ReadBackup(const std::filesystem::path& archive);

struct RestoreOutcome {
    enum Kind {
        Restored,
        NotSetAside, // the collection could not be backed up first: nothing has changed
        NotReplaced, // the files could not be put in place
        NotReopened, // the restored collection does not open
    } kind = Restored;
    std::string error;
};

// An archive ready to be restored: read and checked (ReadBackup), its files unpacked into the
// collection's staging directory and opened there as the collection is opened, the video table
// checked with SQLite's integrity check. Destroyed without Restore, it leaves nothing behind.
class CollectionRestore {
public:
    explicit CollectionRestore(const std::filesystem::path& archive);
    ~CollectionRestore();
    CollectionRestore(const CollectionRestore&) = delete;
    CollectionRestore& operator=(const CollectionRestore&) = delete;

    // What is wrong with the archive; empty when it can be restored.
    const std::string& Error() const { return error_; }

    // Backs the collection up into setAside first (WriteBackup; restoring that file undoes the
    // restore), then puts the archive's files in place in one step while the database is closed
    // (a file of the collection that the archive lacks is removed), opens the database again out
    // of search mode, and reads the settings, the pick lists and the report definitions again.
    RestoreOutcome Restore(const std::filesystem::path& setAside);

private:
    std::string error_;
    bool staged_ = false;
};

// Where a restore sets the collection aside: "Reel2 before restore YYYY-MM-DD HHMMSS.rvb" in
// ProgramDir, with " (2)", " (3)", ... before the suffix when that file exists.
std::filesystem::path SetAsidePath();
