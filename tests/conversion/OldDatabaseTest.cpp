// The conversion of the previous version's database into RDEX2, on old databases written
// through the engine in a scratch program directory.

#include "conversion/OldDatabase.h"

#include "tests/support/Catalogue.h"
#include "tests/support/KillAtMark.h"
#include "tests/support/OldDatabase.h"

#include "core/ProgramDir.h"
#include "core/VideoDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// The old fields in the order of the old record, each given a value of its own.
const char* const OldTextFields[] = {
    "Title",        "Star1",       "Star2",       "Star3",        "Star4",   "Producer",
    "Director",     "ReleasedBy",  "Year",        "RunTime",      "Rating",  "Category",
    "Picture",      "Sound",       "Format",      "PersonalRate", "TapeNum", "RecSpeed",
    "CounterStart", "CounterStop", "Description", "Content",
};

std::string NumberedVideo(int i) {
    return "Title=^Old video " + std::to_string(100000 + i) + "^,TapeNum=^T" + std::to_string(i) +
           "^";
}

// Every field of every video of RDEX2 in Title order, read through a handle of its own.
std::vector<std::map<std::string, std::string>> StoredVideos() {
    std::vector<std::map<std::string, std::string>> videos;
    const RbDb db = VideoData().videoDb;
    const RbTable t = RbOpenTable(db, VideoTableName);
    EXPECT_TRUE(RbSetOrder(db, t, TitleOrder));
    const std::vector<std::string> names = RbFieldNames(db, t);
    for (bool found = RbFirst(db, t); found; found = RbNext(db, t)) {
        auto& video = videos.emplace_back();
        for (const std::string& name : names) {
            video[name] = RbGetText(db, t, name);
        }
    }
    EXPECT_TRUE(RbCloseTable(db, t));
    return videos;
}

// The titles of RDEX2, read through a handle of their own.
std::vector<std::string> StoredTitles() {
    const RbDb db = VideoData().videoDb;
    const RbTable t = RbOpenTable(db, VideoTableName);
    const std::vector<std::string> titles = TitlesOf(db, t);
    EXPECT_TRUE(RbCloseTable(db, t));
    return titles;
}

class OldDatabaseTest : public ::testing::Test {
protected:
    const fs::path& Dir() const { return catalogue_.Path(); }

    bool OldFilesStay() const {
        for (const char* name : OldDatabaseFiles) {
            if (!fs::exists(Dir() / name)) {
                ADD_FAILURE() << name << " is gone";
                return false;
            }
        }
        return true;
    }
    bool OldFilesGone() const {
        for (const char* name : OldDatabaseFiles) {
            if (fs::exists(Dir() / name)) {
                ADD_FAILURE() << name << " is left";
                return false;
            }
        }
        return true;
    }

    // Converts, recording what the progress tells; a damaged table's question is answered with
    // convertReadable_.
    ConversionOutcome Convert() {
        started_ = 0;
        numbers_.clear();
        finished_.clear();
        damages_.clear();
        return ConvertOldDatabase({[this] { ++started_; },
                                   [this](int number) { numbers_.push_back(number); },
                                   [this](int count) { finished_.push_back(count); },
                                   [this](const DamagedOldDatabase& damage) {
                                       damages_.push_back(damage);
                                       return convertReadable_;
                                   }});
    }

    CatalogueFixture catalogue_;
    int started_ = 0;
    std::vector<int> numbers_;
    std::vector<int> finished_;
    std::vector<DamagedOldDatabase> damages_;
    bool convertReadable_ = false;
};

TEST_F(OldDatabaseTest, EveryFieldGoesToItsPlace) {
    struct Case {
        const char* noiseRed;
        const char* closeCapt;
        const char* surroundSound;
        const char* miscellaneous;
    };
    const Case cases[] = {
        {"Yes", "", "Yes", "Noise Reduction, Surround Sound"},
        {"yes", "YES", "no", ""},
        {"Yes", "Yes", "Yes", "Noise Reduction, Close Captioned, Surround Sound"},
        {" Yes", "Yes ", "", ""},
        {"", "Yes", "", "Close Captioned"},
    };
    ASSERT_TRUE(WriteOldDatabase(Dir(), std::size(cases), [&](int i) {
        std::string record;
        for (const char* field : OldTextFields) {
            // The blanks around the value go.
            record += std::string(field) + "=^  " + field + " " + std::to_string(i) + " ^,";
        }
        return record + "NoiseRed=^" + cases[i].noiseRed + "^,CloseCapt=^" + cases[i].closeCapt +
               "^,SurroundSound=^" + cases[i].surroundSound + "^";
    })) << RbLastError();
    ASSERT_TRUE(AddVideo("Title=^Already here^,ListPrice=12.5") != "");

    const ConversionOutcome outcome = Convert();
    ASSERT_EQ(outcome.kind, ConversionOutcome::Converted) << outcome.error;
    EXPECT_EQ(outcome.count, 5);
    const auto videos = StoredVideos();
    ASSERT_EQ(videos.size(), 6u);
    EXPECT_EQ(videos[0].at("Title"), "Already here");
    std::set<std::string> keys;
    for (int i = 0; i < 5; ++i) {
        const auto& video = videos[static_cast<std::size_t>(i) + 1];
        const std::string n = " " + std::to_string(i);
        for (const char* field : OldTextFields) {
            const std::string name = std::string(field) == "TapeNum" ? "MediaNum" : field;
            EXPECT_EQ(video.at(name), field + n) << name;
        }
        EXPECT_EQ(video.at("Miscellaneous"), cases[i].miscellaneous) << i;
        for (const char* empty : {"KeyWords", "LaserFormat", "OscarNom", "OscarAward"}) {
            EXPECT_EQ(video.at(empty), "") << empty;
        }
        EXPECT_EQ(video.at("ListPrice"), "0.00") << "the engine's text of 0";
        keys.insert(video.at("RDEXKey"));
    }
    EXPECT_EQ(keys, (std::set<std::string>{"2", "3", "4", "5", "6"}));
    EXPECT_EQ(ReadKeyCounter(Dir() / "RDEX2.DBB"), 6);
    EXPECT_TRUE(OldFilesGone());
}

TEST_F(OldDatabaseTest, FifteenHundredVideosCountToFifteenHundred) {
    ASSERT_TRUE(WriteOldDatabase(Dir(), 1500, NumberedVideo)) << RbLastError();
    const ConversionOutcome outcome = Convert();
    ASSERT_EQ(outcome.kind, ConversionOutcome::Converted) << outcome.error;
    EXPECT_EQ(outcome.count, 1500);
    EXPECT_EQ(started_, 1);
    EXPECT_EQ(finished_, std::vector<int>{1500}) << "the count is told once, before the commit";
    ASSERT_EQ(numbers_.size(), 1500u);
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        ASSERT_EQ(numbers_[i], static_cast<int>(i) + 1);
    }
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 1500);
    EXPECT_TRUE(HasVideos());
    EXPECT_TRUE(OldFilesGone());
}

TEST_F(OldDatabaseTest, AnEmptyOldTableIsDeletedWithoutProgress) {
    ASSERT_TRUE(WriteOldDatabase(Dir(), 0, NumberedVideo)) << RbLastError();
    ASSERT_TRUE(OldFilesStay());
    const ConversionOutcome outcome = Convert();
    EXPECT_EQ(outcome.kind, ConversionOutcome::Converted);
    EXPECT_EQ(outcome.count, 0);
    EXPECT_EQ(started_, 0);
    EXPECT_TRUE(numbers_.empty());
    EXPECT_FALSE(HasVideos());
    EXPECT_TRUE(OldFilesGone());
}

// A table file of no bytes at all is no database: its files go, and the outcome says so.
TEST_F(OldDatabaseTest, AnEmptyTableFileIsRemovedAndSaidSo) {
    ASSERT_TRUE(WriteOldDatabase(Dir(), 3, NumberedVideo)) << RbLastError();
    catalogue_.Dir().Write("RDEX.DBF", "");
    const ConversionOutcome outcome = Convert();
    EXPECT_EQ(outcome.kind, ConversionOutcome::EmptyRemoved);
    EXPECT_EQ(fs::path(outcome.file), Dir() / "RDEX.DBF");
    EXPECT_EQ(started_, 0);
    EXPECT_FALSE(HasVideos());
    EXPECT_TRUE(OldFilesGone());
    EXPECT_FALSE(FinishOldDatabaseConversion()) << "nothing is left to finish";
}

// A video the engine refuses halfway (the keys run out) adds nothing and keeps the old files;
// once the cause is gone the next conversion takes every video once.
TEST_F(OldDatabaseTest, AConversionThatFailsHalfwayAddsNothing) {
    ASSERT_TRUE(WriteOldDatabase(Dir(), 10, NumberedVideo)) << RbLastError();
    ASSERT_TRUE(AddVideo("Title=^Already here^") != "");
    const fs::path counter = Dir() / "RDEX2.DBB";
    WriteKeyCounter(counter, INT32_MAX - 5);

    ConversionOutcome outcome = Convert();
    EXPECT_EQ(outcome.kind, ConversionOutcome::Failed);
    EXPECT_EQ(outcome.error, "the key counter is exhausted");
    EXPECT_EQ(outcome.count, 5);
    EXPECT_EQ(numbers_.size(), 6u);
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 1);
    EXPECT_EQ(ReadKeyCounter(counter), INT32_MAX - 5);
    EXPECT_TRUE(OldFilesStay());

    WriteKeyCounter(counter, 1);
    outcome = Convert();
    ASSERT_EQ(outcome.kind, ConversionOutcome::Converted) << outcome.error;
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 11);
    EXPECT_EQ(ReadKeyCounter(counter), 11);
    EXPECT_TRUE(OldFilesGone());
}

TEST_F(OldDatabaseTest, AnOldDatabaseThatCannotBeReadIsLeftAlone) {
    struct Case {
        const char* name;
        const char* damaged; // the file overwritten
        const char* reported;
    };
    const Case cases[] = {
        {"malformed schema", "REELDEX.SC", "REELDEX.SC"},
        {"table file of another kind", "RDEX.DBF", "RDEX.DBF"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteOldDatabase(Dir(), 3, NumberedVideo)) << RbLastError();
        const std::string garbage(4096, 'Z');
        catalogue_.Dir().Write(c.damaged, garbage);
        const ConversionOutcome outcome = Convert();
        EXPECT_EQ(outcome.kind, ConversionOutcome::Unreadable) << c.name;
        EXPECT_EQ(fs::path(outcome.file), ProgramFile(c.reported)) << c.name;
        EXPECT_FALSE(outcome.error.empty()) << c.name;
        EXPECT_EQ(started_, 0) << c.name;
        EXPECT_TRUE(OldFilesStay()) << c.name;
        EXPECT_EQ(FileBytes(Dir() / c.damaged), garbage) << c.name;
        EXPECT_FALSE(HasVideos()) << c.name;
        for (const char* name : OldDatabaseFiles) {
            fs::remove(Dir() / name);
        }
    }
}

// Pages overwritten in the middle of the old table's file: the videos before them can be read.
// Asked, the user may leave the old database as it is (nothing converted), or convert what can
// be read: the old files are then kept in a folder of their own and not found again.
TEST_F(OldDatabaseTest, ADamagedOldTableConvertsWhatCanBeReadWhenTheUserAgrees) {
    constexpr int Videos = 3000;
    ASSERT_TRUE(WriteOldDatabase(Dir(), Videos, [](int i) {
        return NumberedVideo(i) + ",Description=^" + std::string(150, 'd') + "^";
    })) << RbLastError();
    std::string bytes = FileBytes(Dir() / "RDEX.DBF");
    constexpr std::size_t Page = 4096;
    ASSERT_GT(bytes.size(), 120 * Page);
    bytes.replace(100 * Page, 5 * Page, std::string(5 * Page, '\x5a'));
    ASSERT_TRUE(WriteWholeFile(Dir() / "RDEX.DBF", bytes));

    convertReadable_ = false;
    ConversionOutcome outcome = Convert();
    EXPECT_EQ(outcome.kind, ConversionOutcome::Damaged);
    EXPECT_EQ(fs::path(outcome.file), Dir() / "RDEX.DBF");
    EXPECT_FALSE(outcome.error.empty());
    ASSERT_EQ(damages_.size(), 1u);
    const int readable = damages_[0].readable;
    EXPECT_GT(readable, 0);
    EXPECT_LT(readable, Videos);
    EXPECT_EQ(damages_[0].file, outcome.file);
    EXPECT_EQ(damages_[0].error, outcome.error);
    EXPECT_TRUE(finished_.empty());
    EXPECT_FALSE(HasVideos());
    EXPECT_TRUE(OldFilesStay());

    convertReadable_ = true;
    outcome = Convert();
    ASSERT_EQ(outcome.kind, ConversionOutcome::ConvertedReadable) << outcome.error;
    EXPECT_EQ(outcome.count, readable);
    EXPECT_EQ(finished_, std::vector<int>{readable});
    const fs::path kept = Dir() / KeptOldDatabaseFolder;
    EXPECT_EQ(fs::path(outcome.folder), kept);
    const auto videos = StoredVideos();
    ASSERT_EQ(videos.size(), static_cast<std::size_t>(readable));
    std::set<std::string> titles;
    for (const auto& video : videos) {
        titles.insert(video.at("Title"));
    }
    EXPECT_EQ(titles.size(), videos.size());
    EXPECT_TRUE(OldFilesGone());
    for (const char* name : OldDatabaseFiles) {
        EXPECT_TRUE(fs::exists(kept / name)) << name << " is kept";
    }
    EXPECT_EQ(FileBytes(kept / "RDEX.DBF").size(), bytes.size());
    EXPECT_FALSE(FinishOldDatabaseConversion()) << "the record went with the files";

    // Another damaged old database later is kept in a folder of its own.
    ASSERT_TRUE(WriteOldDatabase(Dir(), Videos, [](int i) {
        return NumberedVideo(i) + ",Description=^" + std::string(150, 'd') + "^";
    })) << RbLastError();
    ASSERT_TRUE(WriteWholeFile(Dir() / "RDEX.DBF", bytes));
    outcome = Convert();
    ASSERT_EQ(outcome.kind, ConversionOutcome::ConvertedReadable) << outcome.error;
    EXPECT_EQ(fs::path(outcome.folder), Dir() / (std::string(KeptOldDatabaseFolder) + "2"));
    EXPECT_TRUE(fs::exists(kept / "RDEX.DBF"));
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 2 * readable);
}

// A conversion killed right after its commit, before the old files were deleted: the next start
// deletes them and converts nothing again.
TEST_F(OldDatabaseTest, AConversionKilledAfterItsCommitIsFinishedNotRepeated) {
    ASSERT_TRUE(WriteOldDatabase(Dir(), 500, NumberedVideo)) << RbLastError();
    CloseVideoDatabase();
    const int ended = KillAtMark([](const std::function<void()>& mark) {
        if (OpenVideoDatabase()) {
            // The tables are rebound once the videos are committed.
            const auto rebound = SubscribeVideoTables([&](VideoTableChange change) {
                if (change == VideoTableChange::TablesRebound) {
                    mark();
                }
            });
            ConvertOldDatabase({});
        }
    });
    ASSERT_EQ(ended, -1) << "the conversion was not killed after its commit";
    EXPECT_TRUE(OldFilesStay());

    ASSERT_TRUE(OpenVideoDatabase()) << RbLastError();
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 500);
    EXPECT_TRUE(FinishOldDatabaseConversion());
    EXPECT_TRUE(OldFilesGone());
    EXPECT_FALSE(FinishOldDatabaseConversion());
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 500);
}

// A conversion killed in the middle leaves RDEX2 and its key counter as they were and the old
// files in place; the next start converts every video once.
TEST_F(OldDatabaseTest, AKilledConversionLeavesRdex2AsItWas) {
    ASSERT_TRUE(WriteOldDatabase(Dir(), 5000, NumberedVideo)) << RbLastError();
    ASSERT_TRUE(AddVideo("Title=^Already here^") != "");
    CloseVideoDatabase();
    const std::string before = FileBytes(Dir() / "RDEX2.DBB");

    const int ended = KillAtMark([](const std::function<void()>& mark) {
        if (OpenVideoDatabase()) {
            // Far into the batch.
            ConvertOldDatabase({{},
                                [&](int number) {
                                    if (number == 3000) {
                                        mark();
                                    }
                                },
                                {},
                                {}});
        }
    });
    ASSERT_EQ(ended, -1) << "the conversion was not killed halfway";

    ASSERT_TRUE(OpenVideoDatabase()) << RbLastError();
    EXPECT_TRUE(RbCheckIntegrity(VideoData().videoDb, VideoData().videoTable)) << RbLastError();
    EXPECT_EQ(CountRows(VideoData().videoDb, VideoTableName), 1);
    EXPECT_EQ(FileBytes(Dir() / "RDEX2.DBB"), before);
    EXPECT_TRUE(OldFilesStay());

    const ConversionOutcome outcome = Convert();
    ASSERT_EQ(outcome.kind, ConversionOutcome::Converted) << outcome.error;
    const auto videos = StoredVideos();
    ASSERT_EQ(videos.size(), 5001u);
    std::set<std::string> titles, keys;
    for (const auto& video : videos) {
        titles.insert(video.at("Title"));
        keys.insert(video.at("RDEXKey"));
    }
    EXPECT_EQ(titles.size(), 5001u);
    EXPECT_EQ(keys.size(), 5001u);
    EXPECT_EQ(ReadKeyCounter(Dir() / "RDEX2.DBB"), 5001);
    EXPECT_TRUE(OldFilesGone());
}

} // namespace

namespace {

// The files of a directory copied into another, so that every run starts from the same ones.
void CopyFiles(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        fs::copy_file(entry.path(), to / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

// A conversion of 30,000 old videos killed at random moments, before, during and after its
// commit and while the old files go: every next start (finishing what the record says, then
// converting what it finds) ends with each old video in RDEX2 exactly once and the old files gone.
TEST(OldDatabaseKillTest, EveryNextStartEndsWithEachOldVideoOnce) {
    constexpr int Videos = 30000;
    constexpr int Kills = 12;
    ScratchDir original;
    original.CopyShipped(SchemaFileName);
    ASSERT_TRUE(WriteOldDatabase(original.Path(), Videos, NumberedVideo)) << RbLastError();

    // How long a whole conversion takes here from the start of the process's work, and when it
    // comes to its commit.
    using std::chrono::microseconds;
    microseconds whole{};
    microseconds committing{};
    {
        ScratchProgramDir dir;
        CopyFiles(original.Path(), dir.Path());
        const auto start = std::chrono::steady_clock::now();
        const auto since = [&] {
            return std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() -
                                                            start);
        };
        ASSERT_TRUE(OpenVideoDatabase()) << RbLastError();
        ConversionProgress progress;
        progress.finishing = [&](int) { committing = since(); };
        ASSERT_EQ(ConvertOldDatabase(progress).kind, ConversionOutcome::Converted);
        CloseVideoDatabase();
        whole = since();
    }

    // Half the kills anywhere in the run, half from its commit to its end, where the commit and
    // the removal of the old files are.
    std::mt19937 random(20240612);
    std::uniform_int_distribution<long> anywhere(0, whole.count() * 11 / 10);
    std::uniform_int_distribution<long> late(committing.count(), whole.count() * 11 / 10);
    int finishedAtStart = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ScratchProgramDir dir;
        CopyFiles(original.Path(), dir.Path());
        KillAfter(microseconds(kill % 2 == 0 ? anywhere(random) : late(random)), [] {
            if (OpenVideoDatabase()) {
                ConvertOldDatabase({});
            }
        });

        // The next start.
        ASSERT_TRUE(OpenVideoDatabase()) << RbLastError();
        if (FinishOldDatabaseConversion()) {
            ++finishedAtStart;
        } else if (fs::exists(ProgramFile(OldTableFileName))) {
            ASSERT_EQ(ConvertOldDatabase({}).kind, ConversionOutcome::Converted);
        }
        EXPECT_TRUE(RbCheckIntegrity(VideoData().videoDb, VideoData().videoTable)) << RbLastError();
        const std::vector<std::string> titles = StoredTitles();
        EXPECT_EQ(titles.size(), static_cast<std::size_t>(Videos));
        EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(),
                  static_cast<std::size_t>(Videos));
        for (const char* name : OldDatabaseFiles) {
            EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
        }
        EXPECT_FALSE(FinishOldDatabaseConversion()) << "nothing is left to finish";
        CloseVideoDatabase();
    }
    std::cout << "a conversion of " << whole.count() / 1000 << " ms, committing from "
              << committing.count() / 1000 << " ms: " << finishedAtStart << " of " << Kills
              << " kills came after the commit; the next start finished them\n";
}

} // namespace
