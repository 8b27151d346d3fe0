/*
 * Gives report tests a catalogue in a directory of its own and videos to fill it with. A
 * ReportDirectory sets up the catalogue and the standard reports; Add then turns TestVideo values
 * into records in one batch, and Search narrows them to a result and enters search mode. Videos
 * must therefore be added before a search that is to find them. The database and the national
 * formats are reached through functions of the program, not held in the class, so a test works on
 * the program's current state.
 */
#pragma once

// Test data of the report tests: a catalogue with the standard reports, and the videos of the
// worked example and of a collection of a few dozen.

#include "core/Configuration.h"
#include "core/FieldCatalogue.h"
#include "core/IntlSettings.h"
#include "core/RecordString.h"
#include "core/VideoDatabase.h"
#include "reports/ReportDefinitions.h"
#include "tests/support/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A video to insert: field number and text pairs, and the list price as typed.
struct TestVideo {
    // A field that is not listed is not added to the record at all, unlike one listed with empty
    // text.
    std::vector<std::pair<int, std::string>> fields;
    // Kept apart from the fields because Add passes it to AddListPrice instead of AddText; "0"
    // stands in when a video names no price.
    std::string listPrice = "0";
};

// The videos of the worked example, inserted out of their report order.
inline std::vector<TestVideo> WorkedExampleVideos() {
    // Witness, a drama with T003, stands between the two comedies T001 and T002, so neither
    // category nor media number order matches insertion. The prices are easy to follow through
    // totals: Comedy 9.95 + 9.95 = 19.90, Drama 5.00, together 24.90.
    return {
        {{{VideoField::Title, "Airplane!"},
          {VideoField::Category, "Comedy"},
          {VideoField::MediaNum, "T001"},
          {VideoField::Year, "1980"}},
         "9.95"},
        {{{VideoField::Title, "Witness"},
          {VideoField::Category, "Drama"},
          {VideoField::MediaNum, "T003"},
          {VideoField::Year, "1985"}},
         "5.00"},
        {{{VideoField::Title, "Tootsie"},
          {VideoField::Category, "Comedy"},
          {VideoField::MediaNum, "T002"},
          {VideoField::Year, "1982"}},
         "9.95"},
    };
}

// The catalogue of the report tests: the standard reports in Reel2.CFR and WIN.INI looked for in
// the program directory itself.
class ReportDirectory {
public:
    // Pointing WINDIR at the catalogue's directory makes the program read the WIN.INI written
    // there instead of the machine's own.
    ReportDirectory() : windir_("WINDIR", catalogue_.Path().string()) {
        // EXPECT_TRUE, because the fatal ASSERT macros contain a return statement that a
        // constructor does not accept. A failure is recorded and construction goes on.
        EXPECT_TRUE(WriteStandardReports());
    }

    const std::filesystem::path& Path() const { return catalogue_.Path(); }

    // Writes WIN.INI and reads the national formats from it.
    void WriteWinIni(std::string_view text) const {
        catalogue_.Dir().Write("WIN.INI", text);
        // Has to follow the write: the formats are taken from the file by this call, so a changed
        // WIN.INI needs another one.
        ReadIntlSettings();
    }

    // Returns void because the ASSERT macros need it. A failed one leaves only this method, not
    // the calling test, and records the failure.
    void Add(const std::vector<TestVideo>& videos) const {
        const VideoDatabaseState& v = VideoData();
        // One batch encloses all the inserts, so a long list such as Collection() is not handled
        // record by record.
        ASSERT_TRUE(RbBeginBatch(v.videoDb));
        for (const TestVideo& video : videos) {
            RecordString record;
            for (const auto& [field, text] : video.fields) {
                record.AddText(field, text);
            }
            record.AddListPrice(video.listPrice);
            // On failure the database's last error is added to the test output, which tells which
            // rule the record broke.
            ASSERT_TRUE(RbInsertRecord(v.videoDb, v.videoTable, record.Text())) << RbLastError();
        }
        ASSERT_TRUE(RbEndBatch(v.videoDb));
    }

    // The search result of conditions as VidSrch, in search mode.
    void Search(const std::string& conditions) const {
        // The conditions are put in parentheses so that RESTRICT applies to the whole of them,
        // also when they consist of several parts.
        const SearchOutcome outcome =
            DeriveSearchResult(std::string(VideoTableName) + " RESTRICT (" + conditions + ")");
        // NotFound is accepted so that a test can report on an empty result. Other outcomes return
        // here, before search mode is entered.
        ASSERT_TRUE(outcome == SearchOutcome::Found || outcome == SearchOutcome::NotFound)
            << RbLastError();
        EnterSearchMode();
    }

private:
    // Must stay declared before windir_: members are initialised in declaration order, and windir_
    // takes its value from this object's path.
    CatalogueFixture catalogue_;
    ScopedEnv windir_;
};

// Positions of the standard reports in Reel2.CFR.
namespace StandardReport {
// The values run from 0 to 5 and must keep the order of the reports in the file. The plain
// enumeration converts to int, so a name can be used directly as an index.
enum : int { TitleAndMediaNumber, Ratings, Star, Oscar, Complete, Summary };
} // namespace StandardReport

// A collection of 36 made-up videos with every field filled. It holds a title longer than its
// field and longer than the Ratings Report's cell, accented letters, an ampersand and empty
// Oscar fields.
inline std::vector<TestVideo> Collection() {
    // The rows below are filled by position, so a member moved here needs its column moved too.
    // Year and counter must be numeric text, since std::stoi throws on other text. Two
    // neighbouring rows share a media number, the first with counter "0000": 36 videos on T001 to
    // T018.
    struct Row {
        const char* title;
        const char* year;
        const char* category;
        const char* rating;
        const char* personal;
        const char* media;
        const char* counter;
        const char* star1;
        const char* star2;
        const char* director;
        const char* price;
    };
    // clang-format off
    static const Row rows[] = {
        {"The Lighthouse Keeper's Daughter", "1948", "Drama", "G", "Excellent", "T001", "0000", "Ada Marsh", "Leo Brandt", "Hal Corwin", "19.95"},
        {"Midnight at the Crossroads", "1951", "Drama", "PG", "Good", "T001", "1850", "Vera Lind", "Otto Kane", "Hal Corwin", "14.95"},
        {"A Very Long Title About a Journey Across the Northern Mountains in Winter", "1962", "Drama", "PG", "Excellent", "T002", "0000", "Nora Vale", "Jim Calder", "Ruth Amsel", "24.50"},
        {"Harbour Lights", "1955", "Drama", "G", "Good", "T002", "2210", "Ada Marsh", "Sam Ortega", "Ruth Amsel", "9.95"},
        {"The Quiet Orchard", "1971", "Drama", "PG", "Fair", "T003", "0000", "Irene Fox", "Paul Wendt", "Max Ibarra", "12.00"},
        {"Letters from Lisbon", "1983", "Drama", "PG-13", "Very Good", "T003", "1420", "Clara Dunn", "Ivo Salas", "Max Ibarra", "29.99"},
        {"Café Étoile", "1987", "Comedy", "PG", "Excellent", "T004", "0000", "Amélie Roux", "Jean Morel", "Luc Béranger", "17.50"},
        {"Two Left Feet", "1952", "Comedy", "G", "Good", "T004", "1975", "Buddy Hale", "Dot Pruitt", "Sid Kramer", "8.95"},
        {"The Accidental Mayor", "1964", "Comedy", "G", "Very Good", "T005", "0000", "Walt Brisco", "June Haley", "Sid Kramer", "11.95"},
        {"Pots & Pans", "1978", "Comedy", "PG", "Fair", "T005", "1630", "Gus Arnold", "Mae Sutter", "Ron Tully", "6.99"},
        {"Honeymoon Hotel", "1985", "Comedy", "PG-13", "Good", "T006", "0000", "Kit Lowe", "Ray Barnes", "Ron Tully", "13.49"},
        {"Uncle Barnaby's Will", "1990", "Comedy", "PG", "Poor", "T006", "2105", "Walt Brisco", "Kit Lowe", "Ann Pardo", "4.99"},
        {"Dust on the Trail", "1949", "Western", "G", "Very Good", "T007", "0000", "Clay Rourke", "Bess Tanner", "Wade Hollis", "9.95"},
        {"Ride to Red Mesa", "1953", "Western", "G", "Good", "T007", "1790", "Clay Rourke", "Lou Pike", "Wade Hollis", "9.95"},
        {"The Last Stagecoach", "1959", "Western", "PG", "Excellent", "T008", "0000", "Hank Doyle", "Rita Vance", "Wade Hollis", "15.95"},
        {"Silver Spur", "1966", "Western", "PG", "Fair", "T008", "2040", "Hank Doyle", "Lou Pike", "Curt Sayer", "7.95"},
        {"Canyon of Echoes", "1972", "Western", "R", "Good", "T009", "0000", "Jed Marlow", "Faye Dorn", "Curt Sayer", "10.95"},
        {"Beyond the Ninth Moon", "1957", "Science Fiction", "G", "Good", "T009", "1880", "Roy Kessler", "Ilse Brun", "Dale Vint", "12.95"},
        {"The Glass Planet", "1968", "Science Fiction", "PG", "Excellent", "T010", "0000", "Tess Orwin", "Karl Mott", "Dale Vint", "21.00"},
        {"Signal from Andromeda", "1976", "Science Fiction", "PG", "Very Good", "T010", "1955", "Tess Orwin", "Ned Rusk", "Ivy Calloway", "16.95"},
        {"Circuit Breakers", "1984", "Science Fiction", "PG-13", "Fair", "T011", "0000", "Max Fenner", "Gail Ross", "Ivy Calloway", "9.99"},
        {"Orbit Zero", "1991", "Science Fiction", "PG-13", "Good", "T011", "2230", "Max Fenner", "Lena Hart", "Bo Strand", "19.99"},
        {"Tides of the Atlantic", "1974", "Documentary", "G", "Very Good", "T012", "0000", "", "", "Ines Varga", "22.95"},
        {"Bridges of Iron", "1980", "Documentary", "G", "Good", "T012", "1540", "", "", "Ines Varga", "18.00"},
        {"The Honey Makers", "1986", "Documentary", "G", "Excellent", "T013", "0000", "", "", "Tom Ashby", "14.50"},
        {"Voices of the Desert", "1992", "Documentary", "PG", "Fair", "T013", "1710", "", "", "Tom Ashby", "12.75"},
        {"Moonlight Serenade", "1941", "Musical", "G", "Excellent", "T014", "0000", "Lola Grant", "Tony Ricci", "Ben Fairlie", "16.95"},
        {"Step Lively", "1946", "Musical", "G", "Good", "T014", "1905", "Lola Grant", "Ed Farrow", "Ben Fairlie", "11.95"},
        {"Broadway Bound", "1950", "Musical", "G", "Very Good", "T015", "0000", "Peggy Shaw", "Ed Farrow", "Ben Fairlie", "13.95"},
        {"Sing Out, Sister", "1958", "Musical", "G", "Fair", "T015", "2015", "Peggy Shaw", "Ray Dalton", "Nils Aaberg", "8.50"},
        {"Rhythm of the Rain", "1963", "Musical", "PG", "Good", "T016", "0000", "Joy Castell", "Ray Dalton", "Nils Aaberg", "10.00"},
        {"Neon Boulevard", "1989", "Drama", "R", "Good", "T016", "1665", "Dean Ruiz", "Sara Nolte", "Ruth Amsel", "15.00"},
        {"The Cellist", "1979", "Drama", "PG", "Excellent", "T017", "0000", "Mira Kovac", "Emil Strauss", "Max Ibarra", "18.95"},
        {"Gridiron Glory", "1975", "Drama", "PG", "Poor", "T017", "2120", "Chet Rowan", "Lyle Banks", "Hal Corwin", "5.95"},
        {"Frontier Justice", "1961", "Western", "PG", "Good", "T018", "0000", "Jed Marlow", "Bess Tanner", "Curt Sayer", "8.95"},
        {"Starship Meridian", "1988", "Science Fiction", "PG-13", "Very Good", "T018", "1800", "Roy Kessler", "Gail Ross", "Bo Strand", "24.95"},
    };
    // clang-format on
    std::vector<TestVideo> videos;
    // The row index drives the fields that the table does not hold, so a row inserted in the
    // middle changes these values for the rows after it.
    int i = 0;
    for (const Row& r : rows) {
        // True for rows 4, 9 and so on up to 34: 7 laser discs against 29 VHS tapes. Format,
        // recording speed and laser format all follow this flag and so agree with each other.
        const bool laser = i % 5 == 4;
        TestVideo v;
        // The different periods mix filled and empty fields but keep them consistent: a fourth
        // star (every 6th row) comes only with a third (every 3rd), and an award (every 8th) only
        // with a nomination (every 4th). Run time stays within 85 to 144: row 9 has 85 + 63 % 60 =
        // 88. Counter stop in row 1 is 1850 + 1500 + 10 = 3360. A film of 1953 is "B & W", one of
        // 1955 already "Color".
        v.fields = {
            {VideoField::Title, r.title},
            {VideoField::Star1, r.star1},
            {VideoField::Star2, r.star2},
            {VideoField::Star3, i % 3 == 0 ? "Gordon Pell" : ""},
            {VideoField::Star4, i % 6 == 0 ? "Wilma Strand" : ""},
            {VideoField::Producer, i % 2 == 0 ? "Meridian Pictures Ltd." : "Harbour Films"},
            {VideoField::Director, r.director},
            {VideoField::ReleasedBy, i % 2 == 0 ? "Northstar Home Video" : "Crescent Releasing"},
            {VideoField::Year, r.year},
            {VideoField::RunTime, std::to_string(85 + (i * 7) % 60)},
            {VideoField::Rating, r.rating},
            {VideoField::Category, r.category},
            {VideoField::Picture, std::stoi(r.year) < 1955 ? "B & W" : "Color"},
            {VideoField::Sound, i % 3 == 0 ? "Mono" : (i % 3 == 1 ? "Stereo" : "Hi Fi")},
            {VideoField::Format, laser ? "Laser Disc" : "VHS"},
            {VideoField::PersonalRate, r.personal},
            {VideoField::MediaNum, r.media},
            {VideoField::RecSpeed, laser ? "CLV" : (i % 2 == 0 ? "SP" : "LP")},
            {VideoField::CounterStart, r.counter},
            {VideoField::CounterStop, std::to_string(std::stoi(r.counter) + 1500 + i * 10)},
            {VideoField::Description, std::string("A made-up ") + r.category + " picture of " +
                                          r.year + " directed by " + r.director + "."},
            {VideoField::Content, i % 4 == 3 ? "Television" : "Movie"},
            {VideoField::Miscellaneous, i % 3 == 0 ? "Noise Reduction, Close Captioned," : ""},
            {VideoField::KeyWords, std::string(r.category) + ", " + r.star1},
            {VideoField::LaserFormat, laser ? "Letter-boxed" : ""},
            {VideoField::OscarNom, i % 4 == 0 ? "Best Picture, Best Director" : ""},
            {VideoField::OscarAward, i % 8 == 0 ? "Best Director" : ""},
        };
        // The price remains text, as in the table, and is interpreted only when Add builds the
        // record.
        v.listPrice = r.price;
        videos.push_back(std::move(v));
        ++i;
    }
    return videos;
}
