/*
 * Packs the collection's files into one checksummed archive, and checks, unpacks and puts back
 * such an archive. WriteBackup gathers the files in memory and writes the lines from Manifest,
 * then the bytes; ReadBackup accepts only that layout. The constructor of CollectionRestore runs
 * ReadBackup, unpacks into the staging directory and opens the result there; Restore then backs up
 * the current state before it swaps the files. Writing, checking and replacing share the names
 * from CollectionFiles, which asks the engine for the video table's files, so the video database
 * must be open when they start.
 */
#include "backup/CollectionBackup.h"

#include "core/Configuration.h"
#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"
#include "editing/PickLists.h"
#include "platform/FileContents.h"
#include "platform/FileReplacement.h"
#include "platform/FileSetReplace.h"
#include "platform/Sha256.h"
#include "relbase/Relbase.h"
#include "reports/ReportDefinitions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The line feed belongs to the match: "REELVAULT BACKUP 10" fails Magic but still matches
// MagicStart, so ReadBackup reports another version and not a foreign file.
constexpr std::string_view Magic = "REELVAULT BACKUP 1\n";
constexpr std::string_view MagicStart = "REELVAULT BACKUP ";
constexpr std::string_view FileWord = "file ";
constexpr std::string_view EndWord = "end ";
// A manifest longer than this is none of ours.
constexpr std::size_t MaxManifest = 64 * 1024;
constexpr std::size_t DigestDigits = 64;
// The database that opens an unpacked archive to check it.
constexpr const char* CheckDbName = "RESTORE";

// These reasons are clauses without a capital or full stop, because the restore command sets them
// after "cannot be restored:".
constexpr const char* NotABackup = "it is not a Reelvault Videos backup";
constexpr const char* OtherVersion = "it was made by another version of Reelvault Videos";
constexpr const char* DamagedManifest = "its list of files is damaged";

// The casts matter: std::tolower is undefined for a negative char other than EOF, which a byte
// above 127 can be.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The video table's files (RbTableFiles): the data file, its log and the log's index first.
struct TableFiles {
    // The position gives the meaning, so the order from RbTableFiles must be kept. Empty means
    // that the engine could not name the files; then neither test below matches anything.
    std::vector<std::string> names;
    bool IsData(std::string_view name) const { return !names.empty() && SameName(name, names[0]); }
    bool IsLog(std::string_view name) const {
        return names.size() >= 3 && (SameName(name, names[1]) || SameName(name, names[2]));
    }
};

TableFiles VideoTableFiles() {
    return {RbTableFiles(VideoData().videoDb, VideoData().videoTable)};
}

// The collection's name that matches name without regard to case, as spelt in ProgramDir.
std::optional<std::string> CollectionName(std::string_view name,
                                          const std::vector<std::string>& names) {
    for (const std::string& known : names) {
        if (SameName(name, known)) {
            return known;
        }
    }
    return std::nullopt;
}

// Takes the whole text as a decimal number or nothing: "120" gives 120, while "", "-1", " 12",
// "12x" and a number too large for size_t give nullopt.
std::optional<std::size_t> ParseSize(std::string_view text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Capital digits are refused, since ReadBackup compares the digest with Sha256Hex as plain text.
bool IsDigest(std::string_view text) {
    return text.size() == DigestDigits && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The archive's lines: the first, one for each file, and the end with their digest.
std::string Manifest(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string manifest(Magic);
    for (const auto& [name, bytes] : files) {
        manifest += std::string(FileWord) + name + " " + std::to_string(bytes.size()) + " " +
                    Sha256Hex(bytes) + "\n";
    }
    // The digest covers the first line and all file lines but not the "end" line itself;
    // ReadBackup hashes the same range, up to the start of that line.
    return manifest + std::string(EndWord) + Sha256Hex(manifest) + "\n";
}

} // namespace

// The order here is the order of the files in an archive. The list includes the log and its index
// although no backup holds them: Restore passes it on as the files to replace, so a log of the old
// data file is removed and not left beside the restored one.
std::vector<std::string> CollectionFiles() {
    std::vector<std::string> names;
    auto add = [&](std::string_view name) {
        names.push_back(ProgramFile(name).filename().string());
    };
    add(SchemaFileName);
    for (const std::string& name : VideoTableFiles().names) {
        names.push_back(name);
    }
    add(ConfigurationFileName);
    add(ReportFileName);
    for (PickListId id : {PickListId::Category, PickListId::PersonalRating, PickListId::Rating,
                          PickListId::Oscar}) {
        add(PickLists(id).fileName);
    }
    return names;
}

BackupOutcome WriteBackup(const fs::path& archive) {
    BackupOutcome outcome;
    std::error_code ec;
    // A bare file name has an empty parent path, which stands for the current directory.
    const fs::path directory =
        archive.parent_path().empty() ? fs::path(".") : archive.parent_path();
    // Compares the directories themselves and not their spelling, so another path to ProgramDir is
    // recognised too. Without this check the finished archive would replace one of the files it
    // was made from.
    if (fs::equivalent(directory, ProgramDir().empty() ? fs::path("/") : ProgramDir(), ec) &&
        CollectionName(archive.filename().string(), CollectionFiles())) {
        outcome.error = "it is a file of the collection itself";
        return outcome;
    }
    WriteConfiguration();
    const TableFiles table = VideoTableFiles();
    // Without the names, IsData would match nothing and the archive would lack the video table,
    // which ReadBackup refuses.
    if (table.names.empty()) {
        outcome.error = "the video table's files are not known: " + RbLastError();
        return outcome;
    }
    // All contents are held in memory first, because the manifest with their sizes and digests
    // goes ahead of them. It also means that a failed copy or read returns before the archive is
    // begun.
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : CollectionFiles()) {
        if (table.IsLog(name)) {
            continue; // folded into the copy of the data file
        }
        std::string bytes;
        if (table.IsData(name)) {
            if (!RbCopyTableData(VideoData().videoDb, VideoData().videoTable, bytes)) {
                outcome.error = "the video table could not be copied: " + RbLastError();
                return outcome;
            }
        } else {
            const fs::path file = ProgramFile(name);
            if (!fs::exists(file, ec)) {
                continue;
            }
            // Cleared so that an old error is not reported; a failed read that sets no errno is
            // given as EIO.
            errno = 0;
            std::optional<std::string> read = ReadWholeFile(file);
            if (!read) {
                outcome.error =
                    name + " could not be read: " + std::strerror(errno != 0 ? errno : EIO);
                return outcome;
            }
            bytes = std::move(*read);
        }
        files.emplace_back(name, std::move(bytes));
    }
    // Written as it is made: the manifest, then each file's bytes.
    FileReplacement out;
    if (!out.Begin(archive) || !out.Write(Manifest(files))) {
        outcome.error = out.Error();
        return outcome;
    }
    for (const auto& [name, bytes] : files) {
        if (!out.Write(bytes)) {
            break;
        }
    }
    if (!out.Commit()) {
        outcome.error = out.Error();
        return outcome;
    }
    for (const auto& file : files) {
        outcome.files.push_back(file.first);
    }
    return outcome;
}

// Builds the same layout as WriteBackup, but in memory and from any names: they are not checked
// here, and ReadBackup refuses those that are not in the collection.
std::string EncodeBackup(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string whole = Manifest(files);
    for (const auto& file : files) {
        whole += file.second;
    }
    return whole;
}

// The checks build on each other: the manifest's own digest, then the names, then the sizes
// against the bytes present, and last each file's digest. No file's bytes are cut out before the
// sizes are known to fit.
BackupContents ReadBackup(const fs::path& archive) {
    BackupContents contents;
    // Drops files already collected, so a result with an error holds none.
    auto refuse = [&](std::string why) {
        contents.files.clear();
        contents.error = std::move(why);
        return contents;
    };
    errno = 0;
    const std::optional<std::string> read = ReadWholeFile(archive);
    if (!read) {
        return refuse(std::string("it cannot be read: ") + std::strerror(errno != 0 ? errno : EIO));
    }
    const std::string_view bytes = *read;
    if (!bytes.starts_with(Magic)) {
        return refuse(bytes.starts_with(MagicStart) ? OtherVersion : NotABackup);
    }
    // The manifest: the lines up to and with "end".
    std::size_t at = Magic.size();
    struct Entry {
        std::string name;
        std::size_t size;
        std::string digest;
    };
    std::vector<Entry> entries;
    // Zero means that the "end" line has not been found; a real value is greater, as the manifest
    // starts with Magic.
    std::size_t manifestEnd = 0;
    while (manifestEnd == 0) {
        const std::size_t lineEnd = bytes.find('\n', at);
        if (lineEnd == std::string_view::npos || lineEnd > MaxManifest) {
            return refuse(DamagedManifest);
        }
        const std::string_view line = bytes.substr(at, lineEnd - at);
        if (line.starts_with(EndWord)) {
            if (line.substr(EndWord.size()) != Sha256Hex(bytes.substr(0, at))) {
                return refuse(DamagedManifest);
            }
            manifestEnd = lineEnd + 1;
            break;
        }
        // "file NAME SIZE DIGEST"; a name holds no blank.
        const std::size_t nameEnd = line.find(' ', FileWord.size());
        // In "file Reel2.CFG 120 DIGEST" the name starts at 5, nameEnd is 14, sizeEnd is 18 and
        // the digest starts at 19. A missing blank gives npos, which is tested before the
        // positions are used.
        const std::size_t sizeEnd =
            nameEnd == std::string_view::npos ? nameEnd : line.find(' ', nameEnd + 1);
        if (!line.starts_with(FileWord) || sizeEnd == std::string_view::npos) {
            return refuse(DamagedManifest);
        }
        const std::optional<std::size_t> size =
            ParseSize(line.substr(nameEnd + 1, sizeEnd - nameEnd - 1));
        const std::string_view digest = line.substr(sizeEnd + 1);
        if (!size || !IsDigest(digest)) {
            return refuse(DamagedManifest);
        }
        entries.push_back({std::string(line.substr(FileWord.size(), nameEnd - FileWord.size())),
                           *size, std::string(digest)});
        at = lineEnd + 1;
    }
    // The names: each a file of a collection, once; the schema and the data file among them.
    const std::vector<std::string> known = CollectionFiles();
    const TableFiles table = VideoTableFiles();
    bool schema = false;
    bool data = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<std::string> name = CollectionName(entries[i].name, known);
        // A log is in known, but WriteBackup skips it, so an archive that names one is refused.
        if (!name || table.IsLog(*name)) {
            return refuse("it holds \"" + entries[i].name + "\", which is no file of a collection");
        }
        for (std::size_t k = 0; k < i; ++k) {
            if (SameName(entries[k].name, *name)) {
                return refuse("it holds \"" + entries[i].name + "\" twice");
            }
        }
        schema = schema || SameName(*name, SchemaFileName);
        data = data || table.IsData(*name);
        // From here on the entry has the spelling used in ProgramDir, whatever case the archive
        // used, so the unpacked file has the name that the replacement looks for.
        entries[i].name = *name;
    }
    if (!schema || !data) {
        return refuse("it holds no video table");
    }
    // The files' bytes: exactly as many as the manifest says, each with its digest.
    const std::size_t available = bytes.size() - manifestEnd;
    std::size_t total = 0;
    for (const Entry& entry : entries) {
        // Subtracting avoids an overflow in total + entry.size, and total never exceeds available.
        // With 100 bytes available and 60 counted, an entry of 50 is refused because only 40 are
        // left.
        if (entry.size > available - total) {
            return refuse("it is cut short");
        }
        total += entry.size;
    }
    if (total != available) {
        return refuse("it has more bytes than its files");
    }
    at = manifestEnd;
    for (const Entry& entry : entries) {
        const std::string_view file = bytes.substr(at, entry.size);
        if (Sha256Hex(file) != entry.digest) {
            return refuse("the file " + entry.name + " in it is damaged");
        }
        contents.files.emplace_back(entry.name, std::string(file));
        at += entry.size;
    }
    return contents;
}

// Reports failure through error_ and does not throw, so callers must look at Error() before they
// offer the restore.
CollectionRestore::CollectionRestore(const fs::path& archive) {
    const BackupContents contents = ReadBackup(archive);
    if (!contents.error.empty()) {
        error_ = contents.error;
        return;
    }
    const fs::path staging = StagingDirectory(ProgramDir());
    std::string why;
    if (!BeginStaging(ProgramDir(), why)) {
        error_ = "its files cannot be unpacked beside the collection: " + why;
        return;
    }
    // Set before the first file is unpacked, so the destructor also clears a staging directory
    // that was only partly filled.
    staged_ = true;
    for (const auto& [name, bytes] : contents.files) {
        FileReplacement out;
        if (!out.Begin(staging / name) || !out.Write(bytes) || !out.Commit()) {
            error_ =
                "its files cannot be unpacked beside the collection: " + name + ": " + out.Error();
            return;
        }
    }
    // Opened as the collection is opened, so a collection that would not open is refused.
    const RbDb db = RbOpenDatabase(CheckDbName, 0);
    RbTable table = 0;
    // Attaches the schema in staging under a database name of its own, so the check reads the
    // unpacked files and not the collection in use. The chain stops at the first failure, and
    // RbLastError then tells of that step.
    if (db == 0 || !RbAttachCatalog(db, CatalogName, (staging / SchemaFileName).string()) ||
        !RbOpenCatalog(db, CatalogName) || (table = RbOpenTable(db, VideoTableName)) == 0) {
        error_ = "its video table cannot be opened: " + RbLastError();
    } else if (!RbCheckIntegrity(db, table)) {
        error_ = "its video table is damaged: " + RbLastError();
    }
    // Closed after a failed check too, and before Restore can move the files it had open.
    if (db != 0) {
        (void)RbCloseDatabase(db); // only read: nothing of it is lost
    }
}

CollectionRestore::~CollectionRestore() {
    if (staged_) {
        DiscardStaging(ProgramDir());
    }
}

RestoreOutcome CollectionRestore::Restore(const fs::path& setAside) {
    RestoreOutcome outcome;
    if (!error_.empty()) {
        outcome.kind = RestoreOutcome::NotReplaced;
        outcome.error = error_;
        return outcome;
    }
    const BackupOutcome aside = WriteBackup(setAside);
    if (!aside.error.empty()) {
        outcome.kind = RestoreOutcome::NotSetAside;
        outcome.error = aside.error;
        return outcome;
    }
    // Fetched now because CollectionFiles needs the open database, and the function passed below
    // runs while it is closed.
    const std::vector<std::string> names = CollectionFiles();
    std::string why;
    bool replaced = false;
    // The settings and lists are read again even when the replacement failed; WriteBackup has just
    // written the settings in memory to disk, so that reads the same ones back.
    const bool reopened = ReopenVideoDatabase([&] {
        replaced = ReplaceFilesFromStaging(ProgramDir(), names, why);
        ReadConfiguration();
        LoadPickLists();
        EnsureReportDefinitions();
    });
    // After a failed replacement the staging directory is still the destructor's to discard.
    staged_ = !replaced;
    if (!replaced) {
        outcome.kind = RestoreOutcome::NotReplaced;
        outcome.error = why;
    } else if (!reopened) {
        outcome.kind = RestoreOutcome::NotReopened;
        outcome.error = RbLastError();
    }
    // Every window follows the settings read again.
    StoreSettings({SettingsPart::GridColumns, SettingsPart::PageSize, SettingsPart::Colours,
                   SettingsPart::ExportColumns, SettingsPart::ImportColumns},
                  SettingsWrite::Later, [](Configuration&) {});
    return outcome;
}

// Only chooses a free name and does not create the file, so the name is free just at the time of
// the call.
fs::path SetAsidePath() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", &local);
    const std::string base = std::string("Reel2 before restore ") + stamp;
    fs::path path = ProgramFile(base + ".rvb");
    std::error_code ec;
    for (int n = 2; fs::exists(path, ec); ++n) {
        path = ProgramFile(base + " (" + std::to_string(n) + ").rvb");
    }
    return path;
}
