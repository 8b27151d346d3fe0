// The restriction commands the criteria build and the search that derives VidSrch, on a real
// catalogue in a scratch program directory.

#include "search/SearchQuery.h"

#include "core/VideoDatabase.h"
#include "tests/support/Catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Videos with just the fields the searches look at.
constexpr const char* Videos[] = {
    "Title=^Star Wars^,Year=^1977^,Category=^Comedy^,Star2=^Harrison Ford^,"
    "Star3=^Carrie Fisher^,KeyWords=^space red car^",
    "Title=^Lucky Star^,Year=^1977^,Category=^Drama^,Star1=^Harrison Ford^",
    "Title=^Starman^,Year=^1984^,Category=^Comedy^,Star1=^Jeff Bridges^",
    "Title=^The Star Chamber^,Year=^1977^,Category=^Comedy^,Star4=^Ford Prefect^",
    "Title=^Blade Runner^,Year=^1982^,Star1=^Harrison Ford^,KeyWords=^car rain^",
    "Title=^When Harry Met Sally^,Year=^1989^,Star3=^Carrie Fisher^,KeyWords=^car chase red^",
    "Title=^Hollywood Homicide^,Year=^2003^,Star1=^Harrison Ford^,Star4=^Carrie Fisher^",
    "Title=^50% \"Off\"; Sale^,Year=^1995^",
};

// The probe closes its own handle again, so asking about a table leaves nothing open. A table
// handle of zero means the open failed, which counts here as the table not existing.
bool TableExists(const char* name) {
    const VideoDatabaseState& v = VideoData();
    const RbTable table = RbOpenTable(v.videoDb, name);
    if (table != 0) {
        (void)RbCloseTable(v.videoDb, table);
    }
    return table != 0;
}

using Titles = std::vector<std::string>;

// The catalogue with the videos above.
class SearchQueryTest : public ::testing::Test {
protected:
    // The records are inserted before each test body. A failed ASSERT in SetUp makes googletest
    // skip the body, so no search is judged against half a catalogue. The ^ marks enclose the
    // values, which lets the last video carry quotes, a semicolon and a % in its title.
    void SetUp() override {
        const VideoDatabaseState& v = VideoData();
        for (const char* video : Videos) {
            ASSERT_TRUE(RbInsertRecord(v.videoDb, v.videoTable, video)) << video;
        }
    }

    // googletest builds a fresh fixture object for each test, so this member is constructed before
    // SetUp asks VideoData() for its handles and destroyed after the body has run.
    CatalogueFixture catalogue_;
};

TEST(SearchQueryTextTest, SplitFirstWord) {
    struct Case {
        const char* name;
        const char* text;
        const char* word;
        const char* rest;
    };
    // The third case shows which blanks go: the gap after the first word and the blank at the end
    // are dropped, but the double blank inside the rest stays. Splitting "car  x" again then
    // removes that gap in its turn.
    const Case cases[] = {
        {"two words", "red car", "red", "car"},
        {"one word", "red", "red", ""},
        {"blanks between and after", "red   car  x ", "red", "car  x"},
        {"empty", "", "", ""},
    };
    for (const Case& c : cases) {
        const SplitWord split = SplitFirstWord(c.text);
        EXPECT_EQ(split.word, c.word) << c.name;
        EXPECT_EQ(split.rest, c.rest) << c.name;
    }
}

TEST(SearchQueryTextTest, AppendCriterionJoinsTrimsAndQuotes) {
    CriteriaText criteria;
    // Blanks alone and a lone ^ both count as nothing typed. They must leave queryFirstFlag set,
    // or the first real criterion would be joined to an empty text with a leading .AND.
    AppendCriterion(criteria, "   ", "Title", false);
    AppendCriterion(criteria, "^", "Title", false);
    ASSERT_TRUE(criteria.queryFirstFlag);
    EXPECT_EQ(criteria.text, "");
    // The last argument picks the comparison: false gives ~ with the trimmed value between
    // asterisks, true gives = with the bare value.
    AppendCriterion(criteria, "  star ", "Title", false);
    AppendCriterion(criteria, "Comedy", "Category", true);
    // The actor is looked for in four fields, and the brackets keep those .OR. parts together as
    // one condition beside the .AND. parts before it.
    AppendActorCriterion(criteria, "Ford");
    EXPECT_EQ(criteria.text, "Title ~ ^*star*^ .AND. Category = ^Comedy^ .AND. (Star1 ~ ^*Ford*^ "
                             ".OR. Star2 ~ ^*Ford*^ .OR. Star3 ~ ^*Ford*^ .OR. Star4 ~ ^*Ford*^)");
    EXPECT_FALSE(criteria.queryFirstFlag);
}

// The criteria as the search window confirms them, and the command texts they give.
TEST(SearchQueryTextTest, CommandTexts) {
    struct Case {
        const char* name;
        SearchCriteriaRecord criteria;
        std::string first;
        std::string second;
    };
    std::vector<Case> cases;
    const std::string fordGroup = "(Star1 ~ ^*Ford*^ .OR. Star2 ~ ^*Ford*^ .OR. Star3 ~ ^*Ford*^ "
                                  ".OR. Star4 ~ ^*Ford*^)";
    const std::string fisherGroup = "(Star1 ~ ^*Fisher*^ .OR. Star2 ~ ^*Fisher*^ .OR. Star3 ~ "
                                    "^*Fisher*^ .OR. Star4 ~ ^*Fisher*^)";
    SearchCriteriaRecord c;
    c.title = "star";
    c.category = "Comedy";
    // The year goes in as a partial match, so 77 becomes ^*77*^ and finds 1977 as well.
    c.year = 77;
    c.actor1 = "Ford";
    cases.push_back({"title, category, year, actor", c,
                     "RDEX2 RESTRICT (Title ~ ^*star*^ .AND. Category = ^Comedy^ .AND. Year ~ "
                     "^*77*^ .AND. " +
                         fordGroup + ")",
                     ""});
    c = {};
    c.keyWords = "red  car";
    // The key words are split at the blanks and become one condition per word, so their order in
    // the record does not matter and extra blanks between them add no empty condition.
    cases.push_back(
        {"two key words", c, "RDEX2 RESTRICT (KeyWords ~ ^*red*^ .AND. KeyWords ~ ^*car*^)", ""});
    c.keyWords = "red   car";
    cases.push_back({"three blanks between key words", c,
                     "RDEX2 RESTRICT (KeyWords ~ ^*red*^ .AND. KeyWords ~ ^*car*^)", ""});
    c = {};
    c.actor1 = "Ford";
    c.actor2 = "Fisher";
    // With two actors the second command restricts TempSrch, the result of the first, so a video
    // must satisfy both groups to remain.
    cases.push_back({"two actors", c, "RDEX2 RESTRICT (" + fordGroup + ")",
                     "TempSrch RESTRICT (" + fisherGroup + ")"});
    c = {};
    c.actor2 = "Ford";
    // A second actor alone moves into the first command. There is then no second step and no
    // TempSrch to read from.
    cases.push_back({"only the second actor", c, "RDEX2 RESTRICT (" + fordGroup + ")", ""});
    c = {};
    c.year = YearFromText("95");
    cases.push_back({"year 95", c, "RDEX2 RESTRICT (Year ~ ^*95*^)", ""});
    c.year = YearFromText("0095");
    // The year is held as a number, so the leading zeros of 0095 are gone and the command equals
    // the one for 95.
    cases.push_back({"year 0095", c, "RDEX2 RESTRICT (Year ~ ^*95*^)", ""});
    c = {};
    c.title = "T";
    c.summary = "S";
    c.mediaNum = "M";
    c.oscarNom = "N";
    c.oscarAward = "A";
    c.keyWords = "K";
    c.producer = "P";
    c.director = "D";
    c.releasedBy = "B";
    c.category = "C";
    c.personalRate = "E";
    c.rating = "R";
    c.content = "Movie";
    c.year = 1990;
    // Every text field has a different value, so a swapped field or a changed order shows in the
    // command. The four list fields compare with =, the other text fields and the year with ~.
    cases.push_back(
        {"every criterion in its order", c,
         "RDEX2 RESTRICT (Title ~ ^*T*^ .AND. Description ~ ^*S*^ .AND. MediaNum ~ ^*M*^ "
         ".AND. OscarNom ~ ^*N*^ .AND. OscarAward ~ ^*A*^ .AND. KeyWords ~ ^*K*^ .AND. "
         "Producer ~ ^*P*^ .AND. Director ~ ^*D*^ .AND. ReleasedBy ~ ^*B*^ .AND. Category "
         "= ^C^ .AND. PersonalRate = ^E^ .AND. Rating = ^R^ .AND. Content = ^Movie^ .AND. "
         "Year ~ ^*1990*^)",
         ""});
    // Typed ^ marks go; nothing else a box holds can leave its quoted value.
    c = {};
    // Without its two ^ marks this title is x) .OR. (Title ~ * and stays inside one quoted value;
    // the asterisks put around it give the double one at the end. The first actor becomes empty
    // once its mark is removed, so the second, now Ford, takes its place in the first command.
    c.title = "x^) .OR. (Title ~ ^*";
    c.actor1 = "^";
    c.actor2 = "Fo^rd";
    cases.push_back({"typed ^ marks", c,
                     "RDEX2 RESTRICT (Title ~ ^*x) .OR. (Title ~ **^ .AND. " + fordGroup + ")",
                     ""});
    c = {};
    c.title = "50% \"Off\"; Sale";
    cases.push_back(
        {"quote, semicolon, %", c, "RDEX2 RESTRICT (Title ~ ^*50% \"Off\"; Sale*^)", ""});
    c = {};
    c.keyWords = "^ ^^";
    // Both words are empty once their marks are removed. No condition is left, so both commands
    // stay empty instead of holding empty brackets.
    cases.push_back({"key words of ^ marks only", c, "", ""});

    for (const Case& e : cases) {
        const SearchCommands commands = BuildSearchCommands(e.criteria);
        EXPECT_EQ(commands.first, e.first) << e.name;
        EXPECT_EQ(commands.second, e.second) << e.name;
    }
}

TEST_F(SearchQueryTest, SearchResults) {
    struct Case {
        const char* name;
        SearchCriteriaRecord criteria;
        Titles titles;
    };
    std::vector<Case> cases;
    SearchCriteriaRecord c;
    c.title = "star";
    c.category = "Comedy";
    c.year = 77;
    c.actor1 = "Ford";
    // Lucky Star fails on the category and Starman on the year. Star Wars matches through Star2
    // and The Star Chamber through Ford Prefect in Star4, so a name part in any of the four fields
    // is enough.
    cases.push_back({"title, category, year, actor", c, {"Star Wars", "The Star Chamber"}});
    c = {};
    c.keyWords = "red  car";
    // Blade Runner has car but not red among its key words and drops out. The other two hold both
    // words in different orders.
    cases.push_back({"key words in any order", c, {"Star Wars", "When Harry Met Sally"}});
    c = {};
    c.actor1 = "Ford";
    c.actor2 = "Fisher";
    // The expected titles stand in alphabetical order, not in the order of insertion: Star Wars
    // was inserted before Hollywood Homicide. The comparison below depends on that order.
    cases.push_back({"both actors", c, {"Hollywood Homicide", "Star Wars"}});
    c.actor1 = "fisher";
    c.actor2 = "Fisher";
    // The lower-case fisher finds the same videos as Fisher because ~ ignores case. The second
    // step then removes nothing from the first result.
    cases.push_back(
        {"the same name twice", c, {"Hollywood Homicide", "Star Wars", "When Harry Met Sally"}});
    c = {};
    c.actor2 = "Fisher";
    cases.push_back(
        {"only the second actor", c, {"Hollywood Homicide", "Star Wars", "When Harry Met Sally"}});
    c = {};
    c.title = "50% \"Off\"; Sale";
    cases.push_back({"quote, semicolon, % match as typed", c, {"50% \"Off\"; Sale"}});
    c.title = "%";
    cases.push_back({"% is no wildcard", c, {"50% \"Off\"; Sale"}});
    c = {};
    c.title = "x^) .OR. (Title ~ ^*";
    cases.push_back({"a typed query finds nothing", c, {}});
    c = {};
    c.category = "comedy";
    // Unlike ~, the = comparison respects case, so comedy does not match the stored Comedy.
    cases.push_back({"list entries compare exactly", c, {}});

    for (const Case& e : cases) {
        SCOPED_TRACE(e.name);
        const SearchOutcome outcome = ExecuteSearch(BuildSearchCommands(e.criteria));
        // An empty title list stands for an expected NotFound. Even then the result table must
        // exist, which is why searchResultExists is checked for every case below.
        EXPECT_EQ(outcome, e.titles.empty() ? SearchOutcome::NotFound : SearchOutcome::Found);
        EXPECT_EQ(SearchResultTitles(), e.titles);
        EXPECT_TRUE(VideoData().searchResultExists);
        EXPECT_FALSE(TableExists("TempSrch")) << "TempSrch lives only during a search";
    }
}

TEST_F(SearchQueryTest, LargestCriteriaAreNeitherCutNorRefused) {
    SearchCriteriaRecord c;
    c.title = std::string(TitleCriterionCapacity, 'T');
    for (std::string* name : {&c.actor1, &c.actor2, &c.producer, &c.director, &c.releasedBy}) {
        *name = std::string(NameCriterionCapacity, 'N');
    }
    for (std::string* text : {&c.summary, &c.oscarNom, &c.oscarAward}) {
        *text = std::string(LongCriterionCapacity, 'L');
    }
    c.mediaNum = std::string(MediaNumCriterionCapacity, 'M');
    c.keyWords.clear();
    // Each pass adds two characters and needs room for a third, the closing z. With a capacity of
    // 11 the text grows to 10 and the z fills it; with 10 it stops at 8 and ends at 9.
    while (c.keyWords.size() + 3 <= KeyWordsCriterionCapacity) {
        c.keyWords += "k ";
    }
    c.keyWords += "z";
    for (std::string* entry : {&c.category, &c.personalRate, &c.rating, &c.content}) {
        *entry = std::string(ListCriterionCapacity, 'E');
    }
    c.year = 9999;
    const SearchCommands commands = BuildSearchCommands(c);
    EXPECT_GT(commands.first.size(), 1500u);
    // The first command ends with the actor group and its closing bracket. A text cut at any
    // length would lose this ending, which the size check alone would not show.
    EXPECT_TRUE(commands.first.ends_with("(Star1 ~ ^*" + c.actor1 + "*^ .OR. Star2 ~ ^*" +
                                         c.actor1 + "*^ .OR. Star3 ~ ^*" + c.actor1 +
                                         "*^ .OR. Star4 ~ ^*" + c.actor1 + "*^))"));
    // The z is the last key word, so finding it shows that the splitting went through the whole
    // box.
    EXPECT_NE(commands.first.find("KeyWords ~ ^*z*^"), std::string::npos);
    // NotFound, as opposed to CreateFailed, means the engine accepted the long text and simply had
    // no match.
    EXPECT_EQ(ExecuteSearch(commands), SearchOutcome::NotFound);
}

TEST_F(SearchQueryTest, NoCriteriaLeavesTheDatabaseAlone) {
    SearchCriteriaRecord c;
    c.title = "   ";
    c.keyWords = "     ";
    // The handle is kept to show that a search without criteria does not exchange the video
    // table's handle.
    const RbTable before = VideoData().videoTable;
    const SearchCommands commands = BuildSearchCommands(c);
    EXPECT_TRUE(commands.first.empty());
    EXPECT_EQ(ExecuteSearch(commands), SearchOutcome::NoCriteria);
    EXPECT_EQ(VideoData().videoTable, before);
    EXPECT_FALSE(VideoData().searchResultExists);
    EXPECT_FALSE(TableExists("VidSrch"));
}

TEST_F(SearchQueryTest, ANewSearchReplacesTheOldResult) {
    SearchCriteriaRecord c;
    c.title = "Star";
    ASSERT_EQ(ExecuteSearch(BuildSearchCommands(c)), SearchOutcome::Found);
    // This copy of the handle outlives the second search, which puts a new one into VideoData().
    const RbTable first = VideoData().searchTable;
    c.title = "nothing like it";
    ASSERT_EQ(ExecuteSearch(BuildSearchCommands(c)), SearchOutcome::NotFound);
    // The old handle is closed; the new, empty VidSrch stays.
    EXPECT_FALSE(RbFirst(VideoData().videoDb, first));
    EXPECT_TRUE(VideoData().searchResultExists);
    EXPECT_TRUE(TableExists("VidSrch"));
    // Replacing the result must not disturb the video table, so its own handle has to go on
    // working.
    EXPECT_TRUE(RbFirst(VideoData().videoDb, VideoData().videoTable));
}

TEST_F(SearchQueryTest, FailuresLeaveNoDerivedTable) {
    SearchCriteriaRecord c;
    c.title = "Star";
    // A successful search comes first, so there is an old VidSrch that the failing one has to
    // clear away. Otherwise the checks below would pass without proving anything.
    ASSERT_EQ(ExecuteSearch(BuildSearchCommands(c)), SearchOutcome::Found);
    // Commands the engine refuses, in the one step and in the second of two.
    EXPECT_EQ(ExecuteSearch({"RDEX2 RESTRICT (NoSuchField ~ ^*x*^)", ""}),
              SearchOutcome::CreateFailed);
    EXPECT_FALSE(VideoData().searchResultExists);
    EXPECT_FALSE(TableExists("VidSrch"));
    // Here the first step succeeds and the second fails, so the first result already exists when
    // the search gives up. Neither table may remain after that.
    EXPECT_EQ(ExecuteSearch(
                  {"RDEX2 RESTRICT (Title ~ ^*Star*^)", "TempSrch RESTRICT (NoSuchField ~ ^*x*^)"}),
              SearchOutcome::CreateFailed);
    EXPECT_FALSE(VideoData().searchResultExists);
    EXPECT_FALSE(TableExists("TempSrch"));
    EXPECT_FALSE(TableExists("VidSrch"));
}

TEST(SearchQueryTextTest, ResetEmptiesTheCriteria) {
    // SearchCriteria() gives access to one shared record, so values set through one call are seen
    // by the next, and by later tests unless they are reset.
    SearchCriteria().title = "star";
    SearchCriteria().year = 95;
    SearchCriteria().ratingIndex = 2;
    ResetSearchCriteria();
    EXPECT_TRUE(SearchCriteria() == SearchCriteriaRecord{});
    // The comparison above holds for whatever defaults the record has; these lines pin two of
    // them. A year of -1 means that none was given.
    EXPECT_EQ(SearchCriteria().year, -1);
    EXPECT_EQ(SearchCriteria().categoryIndex, 0);
}

TEST(SearchQueryTextTest, YearTexts) {
    EXPECT_EQ(YearFromText(""), -1);
    EXPECT_EQ(YearFromText("  "), -1);
    EXPECT_EQ(YearFromText(" 0095 "), 95);
    // Unreadable text gives 0, which keeps it apart from the -1 of an empty box.
    EXPECT_EQ(YearFromText("19a5"), 0);
    EXPECT_TRUE(IsValidYearText(" 1995 "));
    // An empty box is valid because the year is optional; a letter or a minus sign is not.
    EXPECT_TRUE(IsValidYearText(""));
    EXPECT_FALSE(IsValidYearText("19a5"));
    EXPECT_FALSE(IsValidYearText("-5"));
    // The blanks are trimmed before the cut. Cutting to five first would leave just Cas after the
    // two leading blanks.
    EXPECT_EQ(StoredCriterion("  Casablanca  ", 5), "Casab");
    // The limit counts characters, not bytes: Äls has three letters but takes four bytes in UTF-8.
    EXPECT_EQ(StoredCriterion("  Älskar  ", 3), "Äls");
}

} // namespace
