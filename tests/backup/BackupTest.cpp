// Backups of a real collection in scratch directories: written, restored into a fresh directory
// and compared file by file, damaged or foreign archives refused; rvbackup run as a program.

#include "backup/CollectionBackup.h"

#include "platform/FileSetReplace.h"
#include "platform/Sha256.h"
#include "tests/backup/CollectionFiles.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

// No restore left anything behind in the program directory.
void ExpectNothingLeftOver() {
    // Both paths are built from ProgramDir() at the moment of the call, so the check concerns
    // whichever collection is current then.
    EXPECT_FALSE(fs::exists(StagingDirectory(ProgramDir())));
    EXPECT_FALSE(fs::exists(ProgramDir() / "REPLACE.JNL"));
}

// Keeps the archives in a scratch directory apart from the collection's, so that they outlive a
// change of collection. A typical test fills the open collection, backs it up, changes or replaces
// the collection, restores, and compares snapshots taken before and after.
class BackupTest : public ::testing::Test {
protected:
    fs::path Archive(const char* name) const { return archives_.Path() / name; }

    // A collection of its own in a fresh program directory, with its database open.
    void NewCollection() {
        // The old fixture is destroyed first. A plain assignment would build the new one while the
        // old one still lived, and the two would overlap on the one ProgramDir() and VideoData()
        // that the program has.
        catalogue_.reset();
        catalogue_ = std::make_unique<CatalogueFixture>();
    }

    ScratchDir archives_;
    // Held by pointer so that a test can swap the collection through NewCollection(), or end it
    // early as the rvbackup test does. Declared after archives_, so it is destroyed before it.
    std::unique_ptr<CatalogueFixture> catalogue_ = std::make_unique<CatalogueFixture>();
};

TEST_F(BackupTest, ARestoreIntoAFreshDirectoryGivesTheCollectionFileByFile) {
    FillCollection("Alpha", 40, 30);
    const CollectionSnapshot alpha = TakeSnapshot();
    const BackupOutcome written = WriteBackup(Archive("alpha.rvb"));
    ASSERT_EQ(written.error, "");
    // The order is compared as well as the names. The damaged archives in the next test rely on
    // OSCAR.LST coming last.
    EXPECT_EQ(written.files,
              std::vector<std::string>({"Reel2.SC", "RDEX2.DBF", "RDEX2.DBB", "RDEX2001.NDX",
                                        "RDEX2002.NDX", "RDEX2003.NDX", "RDEX2004.NDX",
                                        "RDEX2005.NDX", "RDEX2006.NDX", "RDEX2007.NDX",
                                        "RDEX2008.NDX", "Reel2.CFG", "Reel2.CFR", "CATEGORY.LST",
                                        "PERSRATE.LST", "RATING.LST", "OSCAR.LST"}));

    // A fresh directory holds the schema only; the restore gives it the whole collection.
    NewCollection();
    const CollectionSnapshot fresh = TakeSnapshot();
    // A snapshot leaves out files that do not exist, so a count of 0 means the fresh collection
    // has no such pick list. The undo below must bring back this state.
    EXPECT_EQ(fresh.count("CATEGORY.LST"), 0u);
    CollectionRestore restore(Archive("alpha.rvb"));
    ASSERT_EQ(restore.Error(), "");
    // Taken before the restore and kept: once the file exists, SetAsidePath() gives another name,
    // as the undo further down relies on.
    const fs::path setAside = SetAsidePath();
    const RestoreOutcome outcome = restore.Restore(setAside);
    ASSERT_EQ(outcome.kind, RestoreOutcome::Restored) << outcome.error;
    // TakeSnapshot() reads the rows through the open database, so this also shows that the restore
    // left the restored tables open and usable.
    EXPECT_EQ(TakeSnapshot(), alpha);
    EXPECT_EQ(Config().rowsPerPage, 30);
    EXPECT_EQ(PickLists(PickListId::Category).entries,
              std::vector<std::string>({"Alpha first", "Alpha second"}));
    EXPECT_FALSE(VideoData().searchMode);
    ExpectNothingLeftOver();

    // The collection that was there is kept aside; restoring it undoes the restore: the pick
    // lists it did not have are gone again.
    ASSERT_TRUE(fs::exists(setAside));
    CollectionRestore undo(setAside);
    ASSERT_EQ(undo.Error(), "");
    ASSERT_EQ(undo.Restore(SetAsidePath()).kind, RestoreOutcome::Restored);
    CollectionSnapshot undone = TakeSnapshot();
    EXPECT_EQ(undone.count("CATEGORY.LST"), 0u);
    EXPECT_EQ(undone.at("RDEX2.DBF"), fresh.at("RDEX2.DBF"));
    EXPECT_TRUE(PickLists(PickListId::Category).entries.empty());
    ExpectNothingLeftOver();
}

TEST_F(BackupTest, DamagedOrForeignArchivesAreRefusedAndNothingChanges) {
    FillCollection("Alpha", 5, 30);
    ASSERT_EQ(WriteBackup(Archive("good.rvb")).error, "");
    const std::string good = FileBytes(Archive("good.rvb"));
    const BackupContents contents = ReadBackup(Archive("good.rvb"));
    ASSERT_EQ(contents.error, "");
    Files files = contents.files;
    // Swaps the bytes of one file and encodes the whole archive anew, so that the hashes fit the
    // changed bytes. The refusal must then come from looking at the video table, not from a hash
    // that no longer matches.
    auto with = [&](const std::string& name, const std::string& bytes) {
        Files changed = files;
        for (auto& file : changed) {
            if (file.first == name) {
                file.second = bytes;
            }
        }
        return EncodeBackup(changed);
    };
    std::string flippedManifest = good;
    // In "file Reel2.CFG 5" the name starts at offset 5 and the size at offset 15, so this changes
    // the first digit of the size from 5 to 6. The hash on the manifest's end line then no longer
    // fits.
    flippedManifest[good.find("file Reel2.CFG 5") + 15] = '6';
    std::string flippedFile = good;
    // The fifth byte from the end lies in OSCAR.LST, the last file of the archive. One flipped bit
    // leaves the length and the manifest intact, so the file's own hash has to catch it.
    flippedFile[good.size() - 5] ^= 0x20;
    std::string dataFile;
    for (const auto& file : files) {
        if (file.first == "RDEX2.DBF") {
            dataFile = file.second;
        }
    }
    // The last page of the data file overwritten: SQLite's check finds it.
    std::string damagedData = dataFile;
    std::fill(damagedData.end() - 4096, damagedData.end(), '\x55');

    FillCollection("Beta", 3, 40);
    // FillCollection() adds to what is there, so this state holds 5 Alpha and 3 Beta videos. Every
    // case below must leave exactly these 8 rows and the files beside them.
    const CollectionSnapshot beta = TakeSnapshot();
    const struct {
        const char* name;
        std::optional<std::string> bytes; // nullopt: no file at all
        std::string error;
    } cases[] = {
        {"missing", std::nullopt, "it cannot be read: No such file or directory"},
        {"empty", "", "it is not a Reelvault Videos backup"},
        {"foreign", "PK\x03\x04 an archive of another kind", "it is not a Reelvault Videos backup"},
        {"later version", "REELVAULT BACKUP 2\n" + good.substr(19),
         "it was made by another version of Reelvault Videos"},
        {"manifest changed", flippedManifest, "its list of files is damaged"},
        {"no manifest end", good.substr(0, 200), "its list of files is damaged"},
        {"file changed", flippedFile, "the file OSCAR.LST in it is damaged"},
        {"cut short", good.substr(0, good.size() - 10), "it is cut short"},
        {"bytes beyond", good + "x", "it has more bytes than its files"},
        // Sizes that would add up past the largest number, to as many bytes as there are.
        {"sizes wrapping round",
         [] {
             // The first size is 2^64 - 1 and the second is 2, so a 64-bit sum wraps round to 1,
             // which is the length of the data. The hashes would fit too: an offset wrapped back
             // by one would read "\nx", the manifest's last newline and the data. Only a sum that
             // notices the overflow refuses this archive.
             const std::string one = "x";
             std::string manifest = "REELVAULT BACKUP 1\nfile Reel2.SC 18446744073709551615 " +
                                    Sha256Hex(one) + "\nfile RDEX2.DBF 2 " + Sha256Hex("\nx") +
                                    "\n";
             return manifest + "end " + Sha256Hex(manifest) + "\n" + one;
         }(),
         "it is cut short"},
        {"a name outside", EncodeBackup({{"../Reel2.CFG", "x"}}),
         "it holds \"../Reel2.CFG\", which is no file of a collection"},
        {"a file of no collection", EncodeBackup({{"run.sh", "rm -rf ~"}}),
         "it holds \"run.sh\", which is no file of a collection"},
        {"a log", EncodeBackup({{"RDEX2.DBF-wal", "x"}}),
         "it holds \"RDEX2.DBF-wal\", which is no file of a collection"},
        {"twice", EncodeBackup({{"Reel2.CFG", "a"}, {"reel2.cfg", "b"}}),
         "it holds \"reel2.cfg\" twice"},
        {"no table", EncodeBackup({{"Reel2.CFG", std::string(550, '\0')}}),
         "it holds no video table"},
        {"no database", with("RDEX2.DBF", "not a database at all"),
         "its video table cannot be opened: "},
        {"a damaged database", with("RDEX2.DBF", damagedData), "its video table "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path archive = Archive("case.rvb");
        // The same path serves all cases, so the file of the case before has to go, or "missing"
        // could find one.
        fs::remove(archive);
        if (c.bytes) {
            ASSERT_TRUE(WriteWholeFile(archive, *c.bytes));
        }
        {
            // Restore() is called even though Error() is already set, and has to answer
            // NotReplaced by itself. The inner block destroys the restore object before the
            // directory is examined, so its destructor has run by then.
            CollectionRestore restore(archive);
            // Compared as a beginning, since some expected texts stop where a detail from the
            // database follows. The full text is printed on failure.
            EXPECT_EQ(restore.Error().substr(0, c.error.size()), c.error) << restore.Error();
            const RestoreOutcome outcome = restore.Restore(SetAsidePath());
            EXPECT_EQ(outcome.kind, RestoreOutcome::NotReplaced);
        }
        EXPECT_EQ(TakeSnapshot(), beta);
        ExpectNothingLeftOver();
    }
}

TEST_F(BackupTest, ARestoreEndsTheSearchAndEveryoneHearsOfTheSettings) {
    FillCollection("Alpha", 5, 30);
    Config().colourSets[ColourSetOf::MainWindow][ColourRole::Background] = {10, 20, 30};
    // The backup holds the settings as they are in memory.
    ASSERT_EQ(WriteBackup(Archive("alpha.rvb")).error, "");
    FillCollection("Beta", 5, 70);
    Config().colourSets[ColourSetOf::MainWindow][ColourRole::Background] = {1, 2, 3};
    // A search has to be on before the restore, or the check that it has ended would prove
    // nothing.
    ASSERT_TRUE(EnterSearch("RDEX2 RESTRICT (Title ~ ^Beta*^)"));
    int rebound = 0;
    bool coloursHeard = false;
    const auto tables = SubscribeVideoTables([&](VideoTableChange change) {
        // Counts the TablesRebound notices alone; one restore must give exactly one, whatever
        // other changes are announced.
        rebound += change == VideoTableChange::TablesRebound ? 1 : 0;
    });
    // Each notice overwrites coloursHeard, so what is checked is whether the last one included the
    // colours.
    const auto settings = SubscribeSettings(
        [&](SettingsChanges changes) { coloursHeard = changes.Has(SettingsPart::Colours); });
    CollectionRestore restore(Archive("alpha.rvb"));
    ASSERT_EQ(restore.Restore(SetAsidePath()).kind, RestoreOutcome::Restored);
    EXPECT_FALSE(VideoData().searchMode);
    EXPECT_EQ(rebound, 1);
    EXPECT_TRUE(coloursHeard);
    EXPECT_EQ(Config().rowsPerPage, 30);
    EXPECT_EQ(Config().colourSets[ColourSetOf::MainWindow][ColourRole::Background],
              (Colour{10, 20, 30}));
    // The second FillCollection() added its 5 videos to the first 5, so there were 10 rows before
    // the restore. Finding 5 shows that the table was replaced and not merged.
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 5);
}

TEST_F(BackupTest, EachRestoreSetsAsideIntoAFileOfItsOwn) {
    const fs::path first = SetAsidePath();
    EXPECT_EQ(first.parent_path(), ProgramDir());
    EXPECT_TRUE(first.filename().string().starts_with("Reel2 before restore "));
    EXPECT_EQ(first.extension(), ".rvb");
    // Takes the first name, as a restore would, so that the next call has to find a free one by
    // adding " (2)" before the extension.
    ASSERT_TRUE(WriteWholeFile(first, "x"));
    const fs::path second = SetAsidePath();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.stem().string(), first.stem().string() + " (2)");
}

TEST_F(BackupTest, AnArchiveThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    const BackupOutcome outcome = WriteBackup(Archive("no/such/dir.rvb"));
    EXPECT_NE(outcome.error, "");
    EXPECT_TRUE(outcome.files.empty());
    // The missing parent directories must not be created along the way either.
    EXPECT_FALSE(fs::exists(Archive("no")));
    // Nor is a file of the collection ever written over with its backup.
    FillCollection("Alpha", 2, 30);
    const CollectionSnapshot alpha = TakeSnapshot();
    // The lower-case "rdex2.dbf" shows that names are matched without regard to case, even where
    // the file system would take it for another file.
    for (const char* name : {"Reel2.CFG", "rdex2.dbf", "OSCAR.LST"}) {
        EXPECT_EQ(WriteBackup(ProgramDir() / name).error, "it is a file of the collection itself");
    }
    EXPECT_EQ(TakeSnapshot(), alpha);
}

TEST_F(BackupTest, RvbackupBacksUpAndRestores) {
    FillCollection("Alpha", 12, 30);
    const CollectionSnapshot alpha = TakeSnapshot();
    const fs::path alphaDir = catalogue_->Path();
    // The program opens the collection from a process of its own, so the test lets go of the
    // database first. The snapshot had to be taken before this, as it needs the database open.
    CloseVideoDatabase();
    const fs::path archive = Archive("alpha.rvb");
    ProgramResult r =
        RunProgram(RVBACKUP, {"backup", alphaDir.string(), archive.string()}, archives_.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("RDEX2.DBF\n"), std::string::npos) << r.out;

    ScratchDir fresh;
    fresh.CopyShipped(SchemaFileName);
    r = RunProgram(RVBACKUP, {"restore", fresh.Path().string(), archive.string()},
                   archives_.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Reel2 before restore "), std::string::npos) << r.out;
    // The first collection's fixture ends before the program directory is pointed at the restored
    // one, so its clean-up does not run against the wrong directory.
    catalogue_.reset();
    SetProgramDir(fresh.Path());
    ASSERT_TRUE(OpenVideoDatabase());
    EXPECT_EQ(TakeSnapshot(), alpha);
    CloseVideoDatabase();
    // The directory of fresh goes at the end of the test, while the program directory setting
    // outlives it, so the setting is cleared here.
    SetProgramDir(fs::path());

    // A damaged archive is refused with the reason; bad arguments give the usage.
    ASSERT_TRUE(WriteWholeFile(archive, "REELVAULT BACKUP 1\nnonsense\n"));
    r = RunProgram(RVBACKUP, {"restore", fresh.Path().string(), archive.string()},
                   archives_.Path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("its list of files is damaged"), std::string::npos) << r.err;
    // No arguments, a missing archive name, an unknown command and a directory that does not exist
    // all count as wrong usage with exit code 2, apart from the 1 for a refused archive.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"backup", fresh.Path().string()},
                                               {"copy", fresh.Path().string(), "x.rvb"},
                                               {"backup", (fresh.Path() / "none").string(), "x"}}) {
        r = RunProgram(RVBACKUP, arguments, archives_.Path());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("usage: rvbackup backup DIR ARCHIVE"), std::string::npos) << r.err;
    }
}

} // namespace
