// A set of files replaced in one step, in scratch directories: the step itself, a step cut short
// after its journal was written (completed by the next look), and one cut short before (undone).

#include "platform/FileSetReplace.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

using Contents = std::map<std::string, std::string>;

Contents FilesOf(const fs::path& dir) {
    Contents contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        contents[entry.path().filename().string()] =
            entry.is_directory() ? "<directory>" : FileBytes(entry.path());
    }
    return contents;
}

class FileSetReplaceTest : public ::testing::Test {
protected:
    FileSetReplaceTest() {
        dir_.Write("a", "old a");
        dir_.Write("b", "old b");
        dir_.Write("gone", "old gone");
        dir_.Write("other", "not in the set");
    }
    // The new a and b staged.
    void Stage() {
        std::string error;
        ASSERT_TRUE(BeginStaging(dir_.Path(), error)) << error;
        ASSERT_TRUE(WriteWholeFile(StagingDirectory(dir_.Path()) / "a", "new a"));
        ASSERT_TRUE(WriteWholeFile(StagingDirectory(dir_.Path()) / "b", "new b"));
    }

    ScratchDir dir_;
    const Contents old_ = {
        {"a", "old a"}, {"b", "old b"}, {"gone", "old gone"}, {"other", "not in the set"}};
    const Contents new_ = {{"a", "new a"}, {"b", "new b"}, {"other", "not in the set"}};
};

TEST_F(FileSetReplaceTest, StagedFilesReplaceTheirsAndTheOtherNamesGo) {
    Stage();
    std::string error;
    ASSERT_TRUE(ReplaceFilesFromStaging(dir_.Path(), {"a", "b", "gone", "never"}, error)) << error;
    EXPECT_EQ(FilesOf(dir_.Path()), new_);
    FinishReplacingFiles(dir_.Path());
    EXPECT_EQ(FilesOf(dir_.Path()), new_);
    // A name that is no plain file name is refused before anything changes.
    Stage();
    EXPECT_FALSE(ReplaceFilesFromStaging(dir_.Path(), {"a", "../a"}, error));
    EXPECT_NE(error, "");
    DiscardStaging(dir_.Path());
    EXPECT_EQ(FilesOf(dir_.Path()), new_);
}

// The journal is written: a crash at any point of the moves leaves what the next look completes.
TEST_F(FileSetReplaceTest, AStepCutShortAfterItsJournalIsCompleted) {
    const struct {
        const char* name;
        bool goneRemoved;
        bool aMoved;
    } cuts[] = {{"before any move", false, false},
                {"after the removal", true, false},
                {"after one file", true, true}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        for (const auto& [name, bytes] : old_) {
            ASSERT_TRUE(WriteWholeFile(dir_.Path() / name, bytes));
        }
        Stage();
        ASSERT_TRUE(WriteWholeFile(dir_.Path() / "REPLACE.JNL", "remove gone\nput a\nput b\n"));
        if (cut.goneRemoved) {
            fs::remove(dir_.Path() / "gone");
        }
        if (cut.aMoved) {
            fs::rename(StagingDirectory(dir_.Path()) / "a", dir_.Path() / "a");
        }
        FinishReplacingFiles(dir_.Path());
        EXPECT_EQ(FilesOf(dir_.Path()), new_);
    }
}

// Without its journal a step never happened: the staged files go, the old ones stay; a journal
// that does not read is no journal.
TEST_F(FileSetReplaceTest, AStepCutShortBeforeItsJournalIsUndone) {
    Stage();
    FinishReplacingFiles(dir_.Path());
    EXPECT_EQ(FilesOf(dir_.Path()), old_);
    Stage();
    ASSERT_TRUE(WriteWholeFile(dir_.Path() / "REPLACE.JNL", "put a\nrm -rf /\n"));
    FinishReplacingFiles(dir_.Path());
    EXPECT_EQ(FilesOf(dir_.Path()), old_);
}

} // namespace
