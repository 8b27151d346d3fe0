// The pick-list files: the shipped lists, reading them into memory, writing them back.

#include "editing/PickLists.h"

#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "platform/TextEncoding.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::string>;

constexpr PickListId AllLists[] = {PickListId::Category, PickListId::PersonalRating,
                                   PickListId::Rating, PickListId::Oscar};

bool Holds(PickListId id, const std::string& entry) {
    const Entries& entries = PickLists(id).entries;
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

std::string Lines(int count, const char* prefix) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i) + "\r\n";
    }
    return text;
}

// A scratch program directory with the shipped data files, the lists loaded from it.
class PickListsTest : public ::testing::Test {
protected:
    PickListsTest() {
        dir_.CopyAllShipped();
        LoadPickLists();
    }

    ScratchProgramDir dir_;
};

// Every shipped file loads whole: CR LF line ends, within its capacity and maximum.
TEST_F(PickListsTest, ShippedListsAreWithinTheirLimits) {
    for (PickListId id : AllLists) {
        const PickList& list = PickLists(id);
        SCOPED_TRACE(list.fileName);
        const std::string bytes = FileBytes(fs::path(RV_DATA_DIR) / list.fileName);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(IsValidUtf8(bytes));
        ASSERT_TRUE(bytes.ends_with("\r\n"));
        int lines = 0;
        for (std::size_t pos = 0; pos < bytes.size(); ++lines) {
            const std::size_t end = bytes.find("\r\n", pos);
            ASSERT_NE(end, std::string::npos);
            const std::string line = bytes.substr(pos, end - pos);
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            EXPECT_FALSE(line.empty());
            EXPECT_LE(CountChars(line), static_cast<std::size_t>(list.capacity)) << line;
            pos = end + 2;
        }
        EXPECT_LE(lines, list.maximum);
        EXPECT_EQ(static_cast<int>(list.entries.size()), lines);
    }
    EXPECT_TRUE(Holds(PickListId::Category, "Science Fiction"));
    EXPECT_TRUE(Holds(PickListId::Rating, "PG-13"));
    EXPECT_TRUE(Holds(PickListId::Oscar, "Best Supporting Actress"));
}

TEST_F(PickListsTest, ReadingKeepsLinesAsTheyStand) {
    struct Case {
        const char* name;
        PickListId list;
        std::string bytes;
        Entries expected;
    };
    const Case cases[] = {
        {"long lines are cut to the capacity",
         PickListId::Category,
         "Action Adventure Comedy\r\nDrama\r\n",
         {"Action Adventure Com", "Drama"}},
        {"the Oscar capacity is 30",
         PickListId::Oscar,
         "Best Achievement in Something Very Long Indeed\r\n",
         {"Best Achievement in Something "}},
        {"the cut counts characters",
         PickListId::Category,
         "Com\xc3\xa9"
         "die dramatique extra\r\n",
         {"Com\xc3\xa9"
          "die dramatique e"}},
        {"blanks are kept", PickListId::Category, "  Drama  \r\n", {"  Drama  "}},
        {"an empty line is an empty entry",
         PickListId::Category,
         "Action\r\n\r\nWar\r\n",
         {"Action", "", "War"}},
        {"a last line without line end", PickListId::Category, "Action\r\nWar", {"Action", "War"}},
        {"line feeds alone end lines too",
         PickListId::Category,
         "Action\nWar\n",
         {"Action", "War"}},
        {"file order, duplicates kept",
         PickListId::Category,
         "War\r\nAction\r\nWar\r\n",
         {"War", "Action", "War"}},
        {"a Windows-1252 file",
         PickListId::Category,
         "Com\xe9"
         "die\r\nFilm \x96 Noir\r\n",
         {"Com\xc3\xa9"
          "die",
          "Film \xe2\x80\x93 Noir"}},
        {"an empty file", PickListId::Category, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(ProgramFile(PickLists(c.list).fileName), c.bytes));
        LoadPickLists();
        EXPECT_EQ(PickLists(c.list).entries, c.expected);
        // Loading again gives the same list.
        LoadPickLists();
        EXPECT_EQ(PickLists(c.list).entries, c.expected);
    }
}

// A missing file, or a directory in its place, gives an empty list; the others load.
TEST_F(PickListsTest, UnreadableFileGivesAnEmptyList) {
    fs::remove(ProgramFile("PERSRATE.LST"));
    fs::remove(ProgramFile("OSCAR.LST"));
    fs::create_directory(dir_.Path() / "OSCAR.LST");
    LoadPickLists();
    EXPECT_TRUE(PickLists(PickListId::PersonalRating).entries.empty());
    EXPECT_TRUE(PickLists(PickListId::Oscar).entries.empty());
    EXPECT_FALSE(PickLists(PickListId::Category).entries.empty());
    EXPECT_FALSE(PickLists(PickListId::Rating).entries.empty());
}

// Surplus lines beyond the maximum are ignored; the first ones are kept.
TEST_F(PickListsTest, LinesBeyondTheMaximumAreIgnored) {
    ASSERT_TRUE(WriteWholeFile(ProgramFile("CATEGORY.LST"), Lines(610, "Category ")));
    ASSERT_TRUE(WriteWholeFile(ProgramFile("RATING.LST"), Lines(305, "R")));
    LoadPickLists();
    const Entries& categories = PickLists(PickListId::Category).entries;
    ASSERT_EQ(categories.size(), 600u);
    EXPECT_EQ(categories.front(), "Category 1");
    EXPECT_EQ(categories.back(), "Category 600");
    const Entries& ratings = PickLists(PickListId::Rating).entries;
    ASSERT_EQ(ratings.size(), 300u);
    EXPECT_EQ(ratings.back(), "R300");
}

TEST_F(PickListsTest, WritingGivesOneCrLfLinePerItem) {
    const PickList& list = PickLists(PickListId::Oscar);
    ASSERT_TRUE(WritePickListFile(list, {"Best Sound", "", "  Best Score "}));
    EXPECT_EQ(FileBytes(ProgramFile("OSCAR.LST")), "Best Sound\r\n\r\n  Best Score \r\n");
    EXPECT_TRUE(TemporaryFilesIn(ProgramDir()).empty());
    LoadPickLists();
    EXPECT_EQ(PickLists(PickListId::Oscar).entries, (Entries{"Best Sound", "", "  Best Score "}));
    ASSERT_TRUE(WritePickListFile(list, {}));
    EXPECT_EQ(FileBytes(ProgramFile("OSCAR.LST")), "");
}

// What is written is read back exactly, a first entry that begins with U+FEFF included (the
// file then starts with a byte-order mark of its own, which reading drops).
TEST_F(PickListsTest, WrittenListsReadBackExactly) {
    const std::string feff = "\xEF\xBB\xBF";
    const std::vector<Entries> cases = {
        {feff + "Best Picture", "Best Director"},
        {feff},
        {feff + feff + "Twice", feff + "Second"},
        {"Best Sound", feff + "Not first"},
        {"", "Best Score"},
        {""},
        {},
    };
    for (const Entries& entries : cases) {
        SCOPED_TRACE(::testing::PrintToString(entries));
        ASSERT_TRUE(WritePickListFile(PickLists(PickListId::Oscar), entries));
        LoadPickLists();
        EXPECT_EQ(PickLists(PickListId::Oscar).entries, entries);
    }
    // Every other file is as before: no mark.
    ASSERT_TRUE(WritePickListFile(PickLists(PickListId::Oscar), {"Best Sound"}));
    EXPECT_EQ(FileBytes(ProgramFile("OSCAR.LST")), "Best Sound\r\n");
}

// A file named without regard to case is the list's file, and keeps its spelling.
TEST_F(PickListsTest, WritingReplacesAFileOfAnotherSpelling) {
    fs::rename(ProgramFile("RATING.LST"), dir_.Path() / "rating.lst");
    ASSERT_TRUE(WritePickListFile(PickLists(PickListId::Rating), {"PG"}));
    EXPECT_EQ(FileBytes(dir_.Path() / "rating.lst"), "PG\r\n");
    EXPECT_FALSE(fs::exists(dir_.Path() / "RATING.LST"));
}

TEST_F(PickListsTest, FileThatCannotBeWrittenKeepsItsContents) {
    // In place of the file, a directory: it cannot be written.
    fs::remove(ProgramFile("CATEGORY.LST"));
    fs::create_directory(dir_.Path() / "CATEGORY.LST");
    EXPECT_FALSE(WritePickListFile(PickLists(PickListId::Category), {"Drama"}));
    EXPECT_TRUE(fs::is_directory(dir_.Path() / "CATEGORY.LST"));
    EXPECT_TRUE(TemporaryFilesIn(dir_.Path()).empty());

    // A read-only file, and a directory the user may not write in.
    const std::string skipped = RunUnprivileged(dir_.Path(), [&] {
        const fs::path rating = ProgramFile("RATING.LST");
        const std::string before = FileBytes(rating);
        fs::permissions(rating, fs::perms::owner_read);
        EXPECT_FALSE(WritePickListFile(PickLists(PickListId::Rating), {"PG"}));
        EXPECT_EQ(FileBytes(rating), before);
        fs::permissions(rating, fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WritePickListFile(PickLists(PickListId::Rating), {"PG"}));
        fs::permissions(dir_.Path(), fs::perms::owner_all);
        EXPECT_EQ(FileBytes(rating), before);
    });
    if (!skipped.empty()) {
        GTEST_SKIP() << skipped;
    }
}

} // namespace

namespace {

using Values = std::map<int, std::set<std::string>>;

} // namespace

// What an import stored is compared exactly with the lists: another case or blanks make a value
// of its own; empty values are none; the fixed lists of Speed and Laser Format are gaps that
// nothing can be added to.
TEST_F(PickListsTest, GapsAreTheStoredValuesTheListsLack) {
    ASSERT_TRUE(WritePickListFile(PickLists(PickListId::Category), {"Drama", "Comedy"}));
    ASSERT_TRUE(WritePickListFile(PickLists(PickListId::Rating), {"PG", "R"}));
    ASSERT_TRUE(WritePickListFile(PickLists(PickListId::PersonalRating), {"Good"}));
    LoadPickLists();
    const Values values = {
        {VideoField::Category,
         {"Drama", "drama", "Thriller/Suspense", "", "Romantic Comedy", "Édition spéciale",
          "A category too long for a list entry"}},
        {VideoField::Rating, {"PG", "R"}},
        {VideoField::PersonalRate, {"Good", "Superb"}},
        {VideoField::RecSpeed, {"SP", "sp", "EP"}},
        {VideoField::LaserFormat, {"Matted"}},
        {VideoField::Title, {"Casablanca"}},
    };
    const std::vector<ListGap> gaps = FindListGaps(values);
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0].field, VideoField::Category);
    EXPECT_EQ(gaps[0].missing,
              Entries({"Romantic Comedy", "Thriller/Suspense", "drama", "Édition spéciale"}));
    EXPECT_EQ(gaps[0].tooLong, 1);
    EXPECT_FALSE(gaps[0].fixed);
    EXPECT_EQ(gaps[1].field, VideoField::PersonalRate);
    EXPECT_EQ(gaps[1].missing, Entries({"Superb"}));
    EXPECT_EQ(gaps[2].field, VideoField::RecSpeed);
    EXPECT_EQ(gaps[2].missing, Entries({"EP", "sp"}));
    EXPECT_TRUE(gaps[2].fixed);
    EXPECT_EQ(AddToPickList(gaps[2], std::less<>()).added, 0);
}

// Added values join the list's entries in the order given, in the file and in memory, as many
// as the maximum lets in.
TEST_F(PickListsTest, AddingWritesTheSortedListAndLoadsItAgain) {
    const PickList& categories = PickLists(PickListId::Category);
    ASSERT_TRUE(WritePickListFile(categories, {"Western", "Drama", "Comedy"}));
    LoadPickLists();
    ListGap gap;
    gap.field = VideoField::Category;
    gap.missing = {"Zombie", "Action", "action"};
    const ListAddition addition = AddToPickList(gap, std::less<>());
    EXPECT_TRUE(addition.written);
    EXPECT_EQ(addition.added, 3);
    EXPECT_EQ(addition.leftOut, 0);
    const Entries expected = {"Action", "Comedy", "Drama", "Western", "Zombie", "action"};
    EXPECT_EQ(categories.entries, expected);
    EXPECT_EQ(FileBytes(ProgramFile(categories.fileName)),
              "Action\r\nComedy\r\nDrama\r\nWestern\r\nZombie\r\naction\r\n");

    // At the maximum, the first values in that order are taken.
    const std::string full = Lines(298, "R");
    WriteWholeFile(ProgramFile(PickLists(PickListId::Rating).fileName), full);
    LoadPickLists();
    gap.field = VideoField::Rating;
    gap.missing = {"C3", "A1", "B2"};
    const ListAddition limited = AddToPickList(gap, std::less<>());
    EXPECT_EQ(limited.added, 2);
    EXPECT_EQ(limited.leftOut, 1);
    EXPECT_EQ(PickLists(PickListId::Rating).entries.size(), 300u);
    EXPECT_TRUE(Holds(PickListId::Rating, "A1"));
    EXPECT_TRUE(Holds(PickListId::Rating, "B2"));
    EXPECT_FALSE(Holds(PickListId::Rating, "C3"));
}
