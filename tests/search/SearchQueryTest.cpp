// The restriction commands the criteria build and the search that derives VidSrch, on a real
// catalogue in a temporary program directory.

#include "tests/reeldex/ProgramFixture.h"

#include "core/app/Program.h"
#include "core/VideoDatabase.h"
#include "search/SearchQuery.h"

#include <QTest>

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

// The titles of VidSrch in its order (by title).
std::vector<std::string> ResultTitles() {
    const VideoDatabaseState& v = VideoData();
    std::vector<std::string> titles;
    for (bool found = RbFirst(v.videoDb, v.searchTable); found;
         found = RbNext(v.videoDb, v.searchTable)) {
        titles.push_back(RbGetText(v.videoDb, v.searchTable, "Title"));
    }
    return titles;
}

bool TableExists(const char* name) {
    const VideoDatabaseState& v = VideoData();
    const RbTable table = RbOpenTable(v.videoDb, name);
    if (table != 0) {
        (void)RbCloseTable(v.videoDb, table);
    }
    return table != 0;
}

} // namespace

using Titles = std::vector<std::string>;
Q_DECLARE_METATYPE(SearchCriteriaRecord)
Q_DECLARE_METATYPE(Titles)

class SearchQueryTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture_ = std::make_unique<ProgramFixture>();
        QVERIFY(StartUp());
        const VideoDatabaseState& v = VideoData();
        for (const char* video : Videos) {
            QVERIFY(RbInsertRecord(v.videoDb, v.videoTable, video));
        }
    }
    void cleanup() {
        ShutDown();
        fixture_.reset();
    }

    void splitFirstWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("rest");
        QTest::newRow("two words") << "red car"
                                   << "red"
                                   << "car";
        QTest::newRow("one word") << "red"
                                  << "red"
                                  << "";
        QTest::newRow("blanks between and after") << "red   car  x "
                                                  << "red"
                                                  << "car  x";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void splitFirstWord() {
        QFETCH(QString, text);
        const SplitWord split = SplitFirstWord(text.toStdString());
        QFETCH(QString, word);
        QFETCH(QString, rest);
        QCOMPARE(QString::fromStdString(split.word), word);
        QCOMPARE(QString::fromStdString(split.rest), rest);
    }

    void appendCriterionJoinsTrimsAndQuotes() {
        CriteriaText criteria;
        AppendCriterion(criteria, "   ", "Title", false);
        AppendCriterion(criteria, "^", "Title", false);
        QVERIFY(criteria.queryFirstFlag);
        QCOMPARE(criteria.text, std::string());
        AppendCriterion(criteria, "  star ", "Title", false);
        AppendCriterion(criteria, "Comedy", "Category", true);
        AppendActorCriterion(criteria, "Ford");
        QCOMPARE(criteria.text,
                 std::string("Title ~ ^*star*^ .AND. Category = ^Comedy^ .AND. (Star1 ~ ^*Ford*^ "
                             ".OR. Star2 ~ ^*Ford*^ .OR. Star3 ~ ^*Ford*^ .OR. Star4 ~ ^*Ford*^)"));
        QVERIFY(!criteria.queryFirstFlag);
    }

    // The criteria as the search window confirms them, and the documented command texts.
    void commandTexts_data() {
        QTest::addColumn<SearchCriteriaRecord>("criteria");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString fordGroup = "(Star1 ~ ^*Ford*^ .OR. Star2 ~ ^*Ford*^ .OR. Star3 ~ ^*Ford*^ "
                                  ".OR. Star4 ~ ^*Ford*^)";
        const QString fisherGroup = "(Star1 ~ ^*Fisher*^ .OR. Star2 ~ ^*Fisher*^ .OR. Star3 ~ "
                                    "^*Fisher*^ .OR. Star4 ~ ^*Fisher*^)";
        SearchCriteriaRecord c;
        c.title = "star";
        c.category = "Comedy";
        c.year = 77;
        c.actor1 = "Ford";
        QTest::newRow("title, category, year, actor")
            << c
            << "RDEX2 RESTRICT (Title ~ ^*star*^ .AND. Category = ^Comedy^ .AND. Year ~ ^*77*^ "
               ".AND. " +
                   fordGroup + ")"
            << "";
        c = {};
        c.keyWords = "red  car";
        QTest::newRow("two key words")
            << c << "RDEX2 RESTRICT (KeyWords ~ ^*red*^ .AND. KeyWords ~ ^*car*^)"
            << "";
        c.keyWords = "red   car";
        QTest::newRow("three blanks between key words")
            << c << "RDEX2 RESTRICT (KeyWords ~ ^*red*^ .AND. KeyWords ~ ^*car*^)"
            << "";
        c = {};
        c.actor1 = "Ford";
        c.actor2 = "Fisher";
        QTest::newRow("two actors") << c << "RDEX2 RESTRICT (" + fordGroup + ")"
                                    << "TempSrch RESTRICT (" + fisherGroup + ")";
        c = {};
        c.actor2 = "Ford";
        QTest::newRow("only the second actor") << c << "RDEX2 RESTRICT (" + fordGroup + ")"
                                               << "";
        c = {};
        c.year = YearFromText("95");
        QTest::newRow("year 95") << c << "RDEX2 RESTRICT (Year ~ ^*95*^)"
                                 << "";
        c.year = YearFromText("0095");
        QTest::newRow("year 0095") << c << "RDEX2 RESTRICT (Year ~ ^*95*^)"
                                   << "";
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
        QTest::newRow("every criterion in its order")
            << c
            << "RDEX2 RESTRICT (Title ~ ^*T*^ .AND. Description ~ ^*S*^ .AND. MediaNum ~ ^*M*^ "
               ".AND. OscarNom ~ ^*N*^ .AND. OscarAward ~ ^*A*^ .AND. KeyWords ~ ^*K*^ .AND. "
               "Producer ~ ^*P*^ .AND. Director ~ ^*D*^ .AND. ReleasedBy ~ ^*B*^ .AND. Category "
               "= ^C^ .AND. PersonalRate = ^E^ .AND. Rating = ^R^ .AND. Content = ^Movie^ .AND. "
               "Year ~ ^*1990*^)"
            << "";
        // Typed ^ marks go; nothing else a box holds can leave its quoted value.
        c = {};
        c.title = "x^) .OR. (Title ~ ^*";
        c.actor1 = "^";
        c.actor2 = "Fo^rd";
        QTest::newRow("typed ^ marks")
            << c << "RDEX2 RESTRICT (Title ~ ^*x) .OR. (Title ~ **^ .AND. " + fordGroup + ")"
            << "";
        c = {};
        c.title = "50% \"Off\"; Sale";
        QTest::newRow("quote, semicolon, %")
            << c << "RDEX2 RESTRICT (Title ~ ^*50% \"Off\"; Sale*^)"
            << "";
        c = {};
        c.keyWords = "^ ^^";
        QTest::newRow("key words of ^ marks only") << c << ""
                                                   << "";
    }
    void commandTexts() {
        QFETCH(SearchCriteriaRecord, criteria);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const SearchCommands commands = BuildSearchCommands(criteria);
        QCOMPARE(QString::fromStdString(commands.first), first);
        QCOMPARE(QString::fromStdString(commands.second), second);
    }

    void searchResults_data() {
        QTest::addColumn<SearchCriteriaRecord>("criteria");
        QTest::addColumn<Titles>("titles");
        SearchCriteriaRecord c;
        c.title = "star";
        c.category = "Comedy";
        c.year = 77;
        c.actor1 = "Ford";
        QTest::newRow("title, category, year, actor")
            << c << Titles{"Star Wars", "The Star Chamber"};
        c = {};
        c.keyWords = "red  car";
        QTest::newRow("key words in any order") << c << Titles{"Star Wars", "When Harry Met Sally"};
        c = {};
        c.actor1 = "Ford";
        c.actor2 = "Fisher";
        QTest::newRow("both actors") << c << Titles{"Hollywood Homicide", "Star Wars"};
        c.actor1 = "fisher";
        c.actor2 = "Fisher";
        QTest::newRow("the same name twice")
            << c << Titles{"Hollywood Homicide", "Star Wars", "When Harry Met Sally"};
        c = {};
        c.actor2 = "Fisher";
        QTest::newRow("only the second actor")
            << c << Titles{"Hollywood Homicide", "Star Wars", "When Harry Met Sally"};
        c = {};
        c.title = "50% \"Off\"; Sale";
        QTest::newRow("quote, semicolon, % match as typed") << c << Titles{"50% \"Off\"; Sale"};
        c.title = "%";
        QTest::newRow("% is no wildcard") << c << Titles{"50% \"Off\"; Sale"};
        c = {};
        c.title = "x^) .OR. (Title ~ ^*";
        QTest::newRow("a typed query finds nothing") << c << Titles{};
        c = {};
        c.category = "comedy";
        QTest::newRow("list entries compare exactly") << c << Titles{};
    }
    void searchResults() {
        QFETCH(SearchCriteriaRecord, criteria);
        QFETCH(Titles, titles);
        const SearchOutcome outcome = ExecuteSearch(BuildSearchCommands(criteria));
        QCOMPARE(outcome, titles.empty() ? SearchOutcome::NotFound : SearchOutcome::Found);
        QCOMPARE(ResultTitles(), titles);
        QVERIFY(VideoData().searchResultExists);
        QVERIFY2(!TableExists("TempSrch"), "TempSrch lives only during a search");
    }

    void largestCriteriaAreNeitherCutNorRefused() {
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
        while (c.keyWords.size() + 3 <= KeyWordsCriterionCapacity) {
            c.keyWords += "k ";
        }
        c.keyWords += "z";
        for (std::string* entry : {&c.category, &c.personalRate, &c.rating, &c.content}) {
            *entry = std::string(ListCriterionCapacity, 'E');
        }
        c.year = 9999;
        const SearchCommands commands = BuildSearchCommands(c);
        QVERIFY(commands.first.size() > 1500);
        QVERIFY(commands.first.ends_with("(Star1 ~ ^*" + c.actor1 + "*^ .OR. Star2 ~ ^*" +
                                         c.actor1 + "*^ .OR. Star3 ~ ^*" + c.actor1 +
                                         "*^ .OR. Star4 ~ ^*" + c.actor1 + "*^))"));
        QVERIFY(commands.first.find("KeyWords ~ ^*z*^") != std::string::npos);
        QCOMPARE(ExecuteSearch(commands), SearchOutcome::NotFound);
    }

    void noCriteriaLeavesTheDatabaseAlone() {
        SearchCriteriaRecord c;
        c.title = "   ";
        c.keyWords = "     ";
        const RbTable before = VideoData().videoTable;
        const SearchCommands commands = BuildSearchCommands(c);
        QVERIFY(commands.first.empty());
        QCOMPARE(ExecuteSearch(commands), SearchOutcome::NoCriteria);
        QCOMPARE(VideoData().videoTable, before);
        QVERIFY(!VideoData().searchResultExists);
        QVERIFY(!TableExists("VidSrch"));
    }

    void aNewSearchReplacesTheOldResult() {
        SearchCriteriaRecord c;
        c.title = "Star";
        QCOMPARE(ExecuteSearch(BuildSearchCommands(c)), SearchOutcome::Found);
        const RbTable first = VideoData().searchTable;
        c.title = "nothing like it";
        QCOMPARE(ExecuteSearch(BuildSearchCommands(c)), SearchOutcome::NotFound);
        // The old handle is closed; the new, empty VidSrch stays.
        QVERIFY(!RbFirst(VideoData().videoDb, first));
        QVERIFY(VideoData().searchResultExists);
        QVERIFY(TableExists("VidSrch"));
        QVERIFY(RbFirst(VideoData().videoDb, VideoData().videoTable));
    }

    void failuresLeaveNoDerivedTable() {
        SearchCriteriaRecord c;
        c.title = "Star";
        QCOMPARE(ExecuteSearch(BuildSearchCommands(c)), SearchOutcome::Found);
        // Commands the engine refuses, in the one step and in the second of two.
        QCOMPARE(ExecuteSearch({"RDEX2 RESTRICT (NoSuchField ~ ^*x*^)", ""}),
                 SearchOutcome::CreateFailed);
        QVERIFY(!VideoData().searchResultExists);
        QVERIFY(!TableExists("VidSrch"));
        QCOMPARE(ExecuteSearch({"RDEX2 RESTRICT (Title ~ ^*Star*^)",
                                "TempSrch RESTRICT (NoSuchField ~ ^*x*^)"}),
                 SearchOutcome::CreateFailed);
        QVERIFY(!VideoData().searchResultExists);
        QVERIFY(!TableExists("TempSrch"));
        QVERIFY(!TableExists("VidSrch"));
    }

    void resetEmptiesTheCriteria() {
        SearchCriteria().title = "star";
        SearchCriteria().year = 95;
        SearchCriteria().ratingIndex = 2;
        ResetSearchCriteria();
        QCOMPARE(SearchCriteria(), SearchCriteriaRecord{});
        QCOMPARE(SearchCriteria().year, -1);
        QCOMPARE(SearchCriteria().categoryIndex, 0);
    }

    void yearTexts() {
        QCOMPARE(YearFromText(""), -1);
        QCOMPARE(YearFromText("  "), -1);
        QCOMPARE(YearFromText(" 0095 "), 95);
        QCOMPARE(YearFromText("19a5"), 0);
        QVERIFY(IsValidYearText(" 1995 "));
        QVERIFY(IsValidYearText(""));
        QVERIFY(!IsValidYearText("19a5"));
        QVERIFY(!IsValidYearText("-5"));
        QCOMPARE(StoredCriterion("  Casablanca  ", 5), std::string("Casab"));
        QCOMPARE(StoredCriterion("  Älskar  ", 3), std::string("Äls"));
    }

private:
    std::unique_ptr<ProgramFixture> fixture_;
};

QTEST_MAIN(SearchQueryTest)
#include "SearchQueryTest.moc"
