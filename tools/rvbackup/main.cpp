// rvbackup: backs a collection up into one archive file, or restores one, as REELDEX's File menu
// does (Back Up Collection, Restore Collection).
//
//   rvbackup backup DIR ARCHIVE
//   rvbackup restore DIR ARCHIVE
//
// DIR is the program directory of the collection (Reel2.SC, the RDEX2 files, Reel2.CFG, Reel2.CFR,
// the pick lists); no REELDEX may have it open meanwhile. A restore checks the archive first and
// refuses a damaged or foreign one; otherwise it keeps the collection as it was in a backup of its
// own in DIR (its name is printed: restoring it undoes the restore) and puts the archive's files
// in place in one step.
//
// Exit codes: 0 done; 1 the archive could not be written, was refused or could not be restored;
// 2 bad arguments or a collection that does not open.

#include "backup/CollectionBackup.h"
#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "editing/PickLists.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

int Usage(std::string_view problem) {
    std::cerr << "rvbackup: " << problem << "\n"
              << "usage: rvbackup backup DIR ARCHIVE\n"
              << "       rvbackup restore DIR ARCHIVE\n"
              << "  DIR      the program directory of the collection\n"
              << "  ARCHIVE  the backup file to write, or to restore from\n";
    return ExitUsage;
}

int BackUp(const std::filesystem::path& archive) {
    const BackupOutcome outcome = WriteBackup(archive);
    if (!outcome.error.empty()) {
        std::cerr << "rvbackup: cannot write " << archive.string() << ": " << outcome.error << '\n';
        return ExitFailed;
    }
    for (const std::string& file : outcome.files) {
        std::cout << file << '\n';
    }
    return 0;
}

int Restore(const std::filesystem::path& archive) {
    CollectionRestore restore(archive);
    if (!restore.Error().empty()) {
        std::cerr << "rvbackup: " << archive.string() << " cannot be restored: " << restore.Error()
                  << '\n';
        return ExitFailed;
    }
    const std::filesystem::path setAside = SetAsidePath();
    const RestoreOutcome outcome = restore.Restore(setAside);
    switch (outcome.kind) {
    case RestoreOutcome::Restored:
        std::cout << setAside.string() << '\n';
        return 0;
    case RestoreOutcome::NotSetAside:
        std::cerr << "rvbackup: nothing was restored: the collection could not be kept in "
                  << setAside.string() << ": " << outcome.error << '\n';
        break;
    case RestoreOutcome::NotReplaced:
    case RestoreOutcome::NotReopened:
        std::cerr << "rvbackup: the collection could not be restored: " << outcome.error << '\n';
        break;
    }
    return ExitFailed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Usage("wrong number of arguments");
    }
    const std::string_view command = argv[1];
    if (command != "backup" && command != "restore") {
        return Usage(std::string("not a command: ") + argv[1]);
    }
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(argv[2], ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        return Usage(std::string("not a directory: ") + argv[2]);
    }
    const std::filesystem::path archive = std::filesystem::absolute(argv[3], ec);
    if (ec || archive.filename().empty()) {
        return Usage(std::string("not a file name: ") + argv[3]);
    }
    SetProgramDir(dir);
    if (!OpenVideoDatabase()) {
        std::cerr << "rvbackup: cannot open the collection in " << dir.string() << ": "
                  << RbLastError() << '\n';
        return ExitUsage;
    }
    ReadConfiguration();
    LoadPickLists();
    const int code = command == "backup" ? BackUp(archive) : Restore(archive);
    CloseVideoDatabase();
    return code;
}
