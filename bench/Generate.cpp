// reel_bench_generate N DIR: writes the catalogue of N generated videos for the benchmarks into
// DIR as text: the schema file Reel2.SC and videos.csv, the rows with their row id and key
// (1..N), the form sqlite3's .import reads. The values come from a fixed seed, so every
// catalogue of a size holds the same rows.
// reel_bench_generate load DIR: loads DIR/videos.csv into the catalogue in DIR through the
// engine, as one bulk load the way the import stores videos (VideoBatch: every video through
// RbInsertRecord, committed every half second, the orders' indexes built once at the end).
// reel_bench_generate single DIR COUNT: adds the COUNT videos that follow the catalogue's in the
// generated series one at a time, as the input window does (InsertVideo: each its own
// transaction), and writes DIR/wal-size.txt, the largest size of the table's write-ahead log
// seen after every 100th insert and the last.
// reel_bench_generate single-sql N COUNT FILE: writes the same COUNT videos after the first N as
// INSERT statements for sqlite3, one statement (one transaction) a video.

#include "core/FieldCatalogue.h"
#include "core/ProgramDir.h"
#include "core/RecordString.h"
#include "core/VideoDatabase.h"
#include "platform/TextEncoding.h"
#include "transfer/TextFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a reproducible series of made-up videos and hands it to four outputs: a CSV file, a bulk
// load, single inserts and SQL statements. EachVideo seeds one Random and lets MakeVideo draw from
// it video by video, so a video depends on its position in the series and on the draws made before
// it. Generate, Single and SingleSql take their videos from EachVideo, while Load reads back the
// CSV that Generate wrote and so has to run after it. Assignments turns a video into the record
// text for the two ways through the engine, and these need a Catalogue that stays alive while they
// insert. Each mode returns the exit code of the program.
constexpr std::size_t kDescriptionChars = 110;
// EachVideo starts from this seed on each call. Changing it, a list below, or the number or order
// of draws in MakeVideo changes the series, so Single would then add videos that do not continue a
// catalogue generated earlier.
constexpr std::uint64_t kSeed = 0x5EE1'FA57'2024'0001;

using namespace VideoField;

// Four of the words contain "love", so that about one title in thirteen matches "*love*".
constexpr std::string_view kTitleWords[] = {
    "Love",      "Lovers",    "Beloved",  "Glove",     "Night",     "Day",       "City",
    "River",     "Mountain",  "Shadow",   "Fire",      "Ice",       "Storm",     "Heart",
    "Dream",     "Secret",    "Last",     "First",     "Lost",      "Found",     "Dark",
    "Bright",    "Silent",    "Wild",     "Golden",    "Silver",    "Iron",      "Blue",
    "Red",       "Black",     "White",    "Green",     "Summer",    "Winter",    "Autumn",
    "Spring",    "Road",      "Journey",  "Return",    "Revenge",   "Kingdom",   "Empire",
    "Island",    "Ocean",     "Desert",   "Forest",    "Garden",    "House",     "Castle",
    "Tower",     "Bridge",    "Station",  "Train",     "Ship",      "Star",      "Moon",
    "Sun",       "Sky",       "Rain",     "Wind",      "Thunder",   "Lightning", "Angel",
    "Devil",     "Ghost",     "Stranger", "Hero",      "Outlaw",    "Sheriff",   "Detective",
    "Doctor",    "Captain",   "King",     "Queen",     "Prince",    "Princess",  "Soldier",
    "Spy",       "Thief",     "Killer",   "Hunter",    "Dancer",    "Singer",    "Witness",
    "Affair",    "Escape",    "Chase",    "Mission",   "Game",      "War",       "Peace",
    "Time",      "Zone",      "Edge",     "World",     "Planet",    "Machine",   "Code",
    "Murder",    "Mystery",   "Legend",   "Story",     "Tale",      "Song",      "Music",
    "Paris",     "London",    "Chicago",  "Texas",     "Rome",      "Tokyo",     "Berlin",
    "Broadway",  "Hollywood", "Midnight", "Morning",   "Evening",   "Forever",   "Tomorrow",
    "Yesterday", "Again",     "Alone",    "Together",  "Brothers",  "Sisters",   "Family",
    "Friends",   "Enemies",   "Rebel",    "Rider",     "Runner",    "Falcon",    "Eagle",
    "Wolf",      "Tiger",     "Dragon",   "Horse",     "Dog",       "Cat",       "Big",
    "Little",    "Great",     "Final",    "Perfect",   "Dangerous", "Beautiful", "Crazy",
    "Happy",     "Lonely",    "Strange",  "Impossible"};

// Some names hold letters outside ASCII, so a name can have more bytes than characters.
constexpr std::string_view kFirstNames[] = {
    "James",   "Mary",     "John",    "Patricia", "Robert",   "Jennifer",  "Michael", "Linda",
    "William", "Barbara",  "David",   "Susan",    "Richard",  "Jessica",   "Joseph",  "Sarah",
    "Thomas",  "Karen",    "Charles", "Nancy",    "Grace",    "Audrey",    "Cary",    "Humphrey",
    "Bette",   "Marilyn",  "Gene",    "Fred",     "Ginger",   "Clark",     "Vivien",  "Orson",
    "Meryl",   "Denzel",   "Tom",     "Julia",    "Harrison", "Sigourney", "Kevin",   "Emma",
    "Renée",   "José",     "Zoë",     "Björn",    "Penélope", "François",  "Chloé",   "Antonio",
    "Sophia",  "Marcello", "Ingrid",  "Greta",    "Liv",      "Max",       "Ruth",    "Walter"};

// O'Brien carries an apostrophe, which SqlText has to double.
constexpr std::string_view kLastNames[] = {
    "Smith",    "Johnson", "Williams", "Brown",    "Jones",   "Miller",    "Davis",    "Wilson",
    "Anderson", "Taylor",  "Thomas",   "Moore",    "Martin",  "Jackson",   "Thompson", "White",
    "Harris",   "Clark",   "Lewis",    "Walker",   "Hall",    "Young",     "King",     "Wright",
    "Hill",     "Scott",   "Green",    "Baker",    "Adams",   "Nelson",    "Carter",   "Mitchell",
    "Roberts",  "Turner",  "Phillips", "Campbell", "Parker",  "Evans",     "Edwards",  "Collins",
    "Stewart",  "Morris",  "Rogers",   "Reed",     "Cook",    "Bell",      "Murphy",   "Bailey",
    "Cooper",   "Howard",  "Ward",     "Brooks",   "Hayes",   "Fischer",   "Müller",   "Núñez",
    "García",   "Dubois",  "Lefèvre",  "Rossi",    "Bergman", "Garbo",     "Olsen",    "Kowalski",
    "Novak",    "Tanaka",  "Kurosawa", "O'Brien",  "McKenna", "Fitzgerald"};

constexpr std::string_view kStudios[] = {
    "Paramount", "Universal",      "Columbia", "Warner Bros.", "MGM",     "20th Century Fox",
    "Disney",    "United Artists", "RKO",      "Orion",        "Miramax", "New Line",
    "Lionsgate", "TriStar",        "Republic", "Embassy"};

constexpr std::string_view kRatings[] = {"G", "PG", "PG-13", "R", "NC-17", "NR"};

constexpr std::string_view kCategories[] = {
    "Action",          "Adventure", "Animation", "Comedy",  "Documentary", "Drama",
    "Family",          "Fantasy",   "Horror",    "Musical", "Mystery",     "Romance",
    "Science Fiction", "Sports",    "Thriller",  "War",     "Western"};

// Pick gives each entry the same chance, so a repeated entry is a weight: Color comes up three
// times in five.
constexpr std::string_view kPictures[] = {"Color", "Color", "Color", "Black & White", "Colorized"};
constexpr std::string_view kSounds[] = {"Mono", "Stereo", "Hi-Fi Stereo", "Dolby Surround",
                                        "Dolby Digital"};
// VHS fills three of eight places. MakeVideo compares the result with "Laser Disc" and "DVD" to
// tell discs from tapes, so those two spellings must change in both places.
constexpr std::string_view kFormats[] = {"VHS",  "VHS", "VHS",        "S-VHS",
                                         "Beta", "8mm", "Laser Disc", "DVD"};
constexpr std::string_view kPersonalRates[] = {"Poor", "Fair", "Good", "Very Good", "Excellent"};
constexpr std::string_view kRecSpeeds[] = {"SP", "LP", "EP"};
constexpr std::string_view kLaserFormats[] = {"CAV", "CLV", "CLV Extended Play"};
constexpr std::string_view kContents[] = {"Feature", "Feature",     "Feature + Trailer", "TV Movie",
                                          "Concert", "Mini-Series", "Short Films"};
constexpr std::string_view kMiscellaneous[] = {
    "Widescreen",  "Subtitled",        "Recorded from TV", "Director's cut",
    "Letterboxed", "Closed captioned", "Commercials cut",  "Borrowed from a friend"};
constexpr std::string_view kKeyWords[] = {
    "classic",       "remake",        "sequel",  "based on a novel", "true story",
    "musical score", "cult",          "foreign", "silent",           "war",
    "crime",         "courtroom",     "space",   "robots",           "heist",
    "road movie",    "coming of age", "holiday", "sports",           "monster",
    "vampire",       "western",       "noir",    "period piece"};

// The four description lists are joined as subject, action, place, full stop, ending. The first
// three therefore carry no final punctuation, and MakeVideo adds the spaces between them.
constexpr std::string_view kDescriptionSubjects[] = {
    "A retired detective", "A reluctant hero",    "A young singer",     "A small-town sheriff",
    "A lonely scientist",  "A fearless reporter", "A gang leader",      "A ship's captain",
    "A struggling writer", "An old soldier",      "A runaway princess", "A famous dancer"};
constexpr std::string_view kDescriptionActions[] = {
    "must face the past",           "falls in love",
    "searches for a lost treasure", "fights for justice",
    "plans one last job",           "uncovers a deadly secret",
    "crosses the country",          "starts a new life",
    "races against time",           "hides from the mob",
    "returns home after the war",   "chases a dream"};
constexpr std::string_view kDescriptionPlaces[] = {
    "in 1920s Chicago",        "on a remote island",  "in the Old West",
    "aboard a luxury liner",   "in wartime London",   "on the streets of Paris",
    "in a haunted mansion",    "in deep space",       "in a sleepy seaside town",
    "behind the Iron Curtain", "in the Texas desert", "on the eve of a revolution"};
// Each ending that is not empty brings its own leading space, because MakeVideo puts it straight
// after the full stop. The two empty entries leave two descriptions in seven with a single
// sentence.
constexpr std::string_view kDescriptionEndings[] = {"",
                                                    "",
                                                    " A story of courage and friendship.",
                                                    " Based on a true story.",
                                                    " With a twist nobody sees coming.",
                                                    " Funny, moving and beautifully shot.",
                                                    " The film that made its star famous."};

// SplitMix64, spelled out so that the values do not depend on the standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // The state only moves on by a fixed step; the mixing works on the copy z and never feeds back
    // into it. The arithmetic relies on unsigned 64-bit values wrapping on overflow.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int Between(int low, int high) {
        // The remainder picks one of high - low + 1 values: Between(0, 4) takes Next() % 5, which
        // gives 0 to 4. high must not be below low, since high = low - 1 would divide by zero.
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Uses up one draw whatever the answer. Chance(20) is true for the rolls 1 to 20 out of 1 to
    // 100.
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <std::size_t N>
    std::string_view Pick(const std::string_view (&list)[N]) {
        // N comes from the type of the array, so a list can grow without a count to keep in step.
        // The view returned points at a string literal and stays valid for the whole run.
        return list[Next() % N];
    }

private:
    std::uint64_t state_;
};

// A video's texts by field number (1..28).
using Video = std::array<std::string, FieldCount + 1>;

// Costs two draws. Where MakeVideo leaves a name out, those draws are not made and the values
// after it come from earlier in the random sequence.
std::string PersonName(Random& random) {
    return std::string(random.Pick(kFirstNames)) + " " + std::string(random.Pick(kLastNames));
}

std::string MakeTitle(Random& random) {
    // Mostly two to four words, at most six.
    static constexpr int kWordCountWeights[] = {10, 30, 25, 18, 10, 7};
    // Walks the weights, taking each one off the roll until the rest fits. A roll of 45 becomes 35
    // after the 10 and 5 after the 30, then fits into the 25, so the title gets three words. The
    // weights add up to 100, the highest roll, so the loop always ends at the break and words
    // stays within 1 to 6; keep that sum when changing them.
    int roll = random.Between(1, 100);
    int words = 1;
    for (int weight : kWordCountWeights) {
        if (roll <= weight) {
            break;
        }
        roll -= weight;
        ++words;
    }
    std::string title;
    int drawn = 0;
    // "The" counts as one of the words, so a three-word title gets two more from the list. The
    // test for more than one word keeps "The" from standing alone, and it also skips the draw for
    // one-word titles.
    if (words > 1 && random.Chance(20)) {
        title = "The";
        drawn = 1;
    }
    for (; drawn < words; ++drawn) {
        if (!title.empty()) {
            title += ' ';
        }
        // Words are drawn independently, so one title can hold the same word twice.
        title += random.Pick(kTitleWords);
    }
    return title;
}

// Pads with zeros on the left but never shortens: Digits(7, 4) gives "0007" and Digits(12345, 4)
// gives "12345". The value must not be negative, or the zeros would land before the minus sign.
std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(static_cast<std::size_t>(width) - text.size(), '0') + text
               : text;
}

// Fills a video from the next draws; index decides only the tape number and the place on the tape.
// How many draws a video takes varies with its optional fields, so the video at a given index
// cannot be reached without making those before it. Fields left unset stay empty strings.
Video MakeVideo(Random& random, std::size_t index) {
    Video v;
    v[Title] = MakeTitle(random);
    v[Star1] = PersonName(random);
    v[Star2] = random.Chance(90) ? PersonName(random) : "";
    v[Star3] = random.Chance(60) ? PersonName(random) : "";
    v[Star4] = random.Chance(35) ? PersonName(random) : "";
    v[Producer] = random.Chance(80) ? PersonName(random) : "";
    v[Director] = PersonName(random);
    v[ReleasedBy] = random.Pick(kStudios);
    v[Year] = std::to_string(random.Between(1930, 2024));
    const int minutes = random.Between(70, 210);
    v[RunTime] = std::to_string(minutes);
    v[Rating] = random.Pick(kRatings);
    v[Category] = random.Pick(kCategories);
    v[Picture] = random.Pick(kPictures);
    v[Sound] = random.Pick(kSounds);
    v[Format] = random.Pick(kFormats);
    v[PersonalRate] = random.Pick(kPersonalRates);
    // Three recordings to a tape, one after the other.
    v[MediaNum] = "T" + Digits(static_cast<int>(index / 3 + 1), 6);
    const bool tape = v[Format] != "Laser Disc" && v[Format] != "DVD";
    if (tape) {
        // Each of the three places on a tape gets 2400 counter units. A recording starts at most
        // 200 into its place and runs at most 210 * 10 = 2100, so it ends by 2300, before the next
        // place begins. The highest stop is 4800 + 2300 = 7100, which still fits four digits.
        const int start = static_cast<int>(index % 3) * 2400 + random.Between(0, 200);
        v[RecSpeed] = random.Pick(kRecSpeeds);
        v[CounterStart] = Digits(start, 4);
        v[CounterStop] = Digits(start + minutes * 10, 4);
    } else {
        // Only a laser disc draws a format here; a DVD leaves the field empty and takes no draw.
        v[LaserFormat] = v[Format] == "Laser Disc" ? random.Pick(kLaserFormats) : "";
    }
    std::string description = std::string(random.Pick(kDescriptionSubjects)) + " " +
                              std::string(random.Pick(kDescriptionActions)) + " " +
                              std::string(random.Pick(kDescriptionPlaces)) + "." +
                              std::string(random.Pick(kDescriptionEndings));
    // The limit matters only for the longest combinations: the longest subject, action, place and
    // ending come to 20 + 1 + 28 + 1 + 26 + 1 + 36 = 113 characters, against a limit of 110.
    v[Description] = CutToChars(description, kDescriptionChars);
    v[Content] = random.Pick(kContents);
    v[Miscellaneous] = random.Chance(25) ? random.Pick(kMiscellaneous) : "";
    const int keyWords = random.Between(0, 4);
    for (int k = 0; k < keyWords; ++k) {
        // The same key word can be drawn twice. From two key words on the field holds a comma, so
        // it is quoted in videos.csv.
        v[KeyWords] += (k == 0 ? "" : ", ") + std::string(random.Pick(kKeyWords));
    }
    // Working in whole cents avoids rounding, and the padding keeps two decimals: 504 cents become
    // "5.04". Prices run from 4.99 to 99.99.
    const int cents = random.Between(499, 9999);
    v[ListPrice] = std::to_string(cents / 100) + "." + Digits(cents % 100, 2);
    const bool nominated = random.Chance(8);
    v[OscarNom] = nominated ? "Yes" : "No";
    // An award needs a nomination, and its chance is drawn only for nominated videos, so about 35%
    // of 8%, or 2.8%, of the videos have one.
    v[OscarAward] = nominated && random.Chance(35) ? "Yes" : "No";
    return v;
}

// Load and Single both build their records here, so a video reaches the engine in the same form
// either way. The record holds the fields 1 to FieldCount and no key; the list price goes through
// a call of its own.
std::string Assignments(const Video& v) {
    RecordString record;
    for (int f = 1; f <= FieldCount; ++f) {
        if (f == ListPrice) {
            record.AddListPrice(v[f]);
        } else {
            record.AddText(f, v[f]);
        }
    }
    return record.Text();
}

void AppendCsvField(std::string& line, std::string_view value) {
    // Quotes are added only where the value would otherwise break the line apart: a"b is written
    // as "a""b", while plain text goes out unchanged. CsvValues undoes this.
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += value;
        return;
    }
    line += '"';
    for (char c : value) {
        line += c;
        if (c == '"') {
            line += '"';
        }
    }
    line += '"';
}

// The values of a line of videos.csv (every value on one line, quoted when it holds a comma or
// a quote, quotes doubled).
std::vector<std::string> CsvValues(std::string_view line) {
    // Starting with one empty value makes a line with n separating commas give n + 1 values,
    // including empty ones at either end.
    std::vector<std::string> values(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The doubled quote has to be tested before the single one, which would end the quoted
        // part. It counts only inside quotes, so an empty quoted value "" opens and closes and
        // adds nothing.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            values.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    return values;
}

// A whole number above 0, or 0.
std::size_t Positive(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, so "12x", "-3", an empty text and a number too large for the
    // type all give 0, which the callers use as the sign of an unusable count.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Returns the exit code for a failure, so that a caller can report and leave in one statement.
int Failed(std::string_view what) {
    std::cerr << "reel_bench_generate: " << what << "\n";
    return 1;
}

// The videos of the series from first (0-based) on, count of them, given to each in turn.
void EachVideo(std::size_t first, std::size_t count,
               const std::function<bool(std::size_t index, const Video&)>& each) {
    // Starts again from the seed and makes the first videos only to discard them, which brings the
    // random state to where the series continues. With first = 1000 and count = 3 the callback
    // sees the indexes 1000, 1001 and 1002, the same videos that a run from 0 gives there. The
    // time grows with first as well as with count. A callback that returns false ends the run.
    Random random(kSeed);
    for (std::size_t i = 0; i < first + count; ++i) {
        const Video video = MakeVideo(random, i);
        if (i >= first && !each(i, video)) {
            return;
        }
    }
}

int Generate(std::size_t count, const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        return Failed("cannot create " + dir.string() + ": " + ec.message());
    }
    fs::copy_file(RV_SCHEMA_FILE, dir / "Reel2.SC", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return Failed("cannot copy the schema file: " + ec.message());
    }
    std::ofstream csv(dir / "videos.csv", std::ios::binary | std::ios::trunc);
    // Two leading columns come before the fields; Load skips them by position, so a change here
    // must be made there too.
    std::string line = "rid,RDEXKey";
    for (int f = 1; f <= FieldCount; ++f) {
        line += ',';
        line += FieldNames[f];
    }
    csv << line << '\n';
    EachVideo(0, count, [&](std::size_t i, const Video& video) {
        line = std::to_string(i + 1) + ',' + std::to_string(i + 1);
        for (int f = 1; f <= FieldCount; ++f) {
            line += ',';
            AppendCsvField(line, video[f]);
        }
        csv << line << '\n';
        return true;
    });
    // Closing first writes out what is still buffered, so the test of the stream below also
    // catches a failure in that last write.
    csv.close();
    return csv ? 0 : Failed("cannot write " + (dir / "videos.csv").string());
}

// The catalogue in dir opened as the program's video database for the object's lifetime.
class Catalogue {
public:
    explicit Catalogue(const fs::path& dir) {
        SetProgramDir(dir);
        // The optional delays the construction of VideoDatabaseOpen until the program directory is
        // set; a plain member would be constructed before the body of the constructor runs.
        open_.emplace();
    }
    bool IsOpen() const { return open_->IsOpen(); }

private:
    std::optional<VideoDatabaseOpen> open_;
};

int Load(const fs::path& dir) {
    // Declared before the batch, so the database is still open when the batch is destroyed, also
    // on the early returns.
    const Catalogue catalogue(dir);
    if (!catalogue.IsOpen()) {
        return Failed("cannot open the catalogue in " + dir.string());
    }
    TextFileReader csv;
    if (!csv.Open(dir / "videos.csv")) {
        return Failed("cannot read videos.csv: " + csv.Error());
    }
    std::string line;
    csv.NextLine(line); // the names of the columns
    VideoBatch batch;
    std::size_t loaded = 0;
    // Reading stops at the end of the file, at an error or at the first empty line; the error is
    // told apart after the loop.
    while (csv.NextLine(line) && !line.empty()) {
        const std::vector<std::string> values = CsvValues(line);
        if (values.size() != FieldCount + 2) {
            return Failed("videos.csv line " + std::to_string(loaded + 2) + " is not a video");
        }
        Video video;
        // Skips the row id and the key and begins at element 1, since fields are numbered from 1
        // and element 0 stays unused.
        std::copy(values.begin() + 2, values.end(), video.begin() + 1);
        const SaveResult saved = batch.Insert(Assignments(video));
        if (!saved.saved) {
            return Failed("cannot insert video " + std::to_string(loaded + 1) + ": " + saved.error);
        }
        ++loaded;
    }
    // A read error is tested first, so Finish is not called after an incomplete read. The message
    // joins both error texts, whichever step failed.
    if (!csv.Error().empty() || !batch.Finish()) {
        return Failed("cannot load videos.csv: " + csv.Error() + batch.Error());
    }
    std::cout << "loaded " << loaded << " videos\n";
    return 0;
}

// The size of the file, 0 when there is none.
std::uintmax_t SizeOf(const fs::path& file) {
    // With an error code file_size reports a missing file instead of throwing, so a log that does
    // not exist counts as 0.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

int Single(const fs::path& dir, std::size_t count) {
    const Catalogue catalogue(dir);
    if (!catalogue.IsOpen()) {
        return Failed("cannot open the catalogue in " + dir.string());
    }
    // The generated catalogues number their videos 1..N: the last key is the number of videos.
    const VideoDatabaseState& v = VideoData();
    std::size_t first = 0;
    // The key order must be set before RbLast, so that the last record is the one with the highest
    // key. If either call fails, first stays 0 and the series starts from its beginning.
    if (RbSetOrder(v.videoDb, v.videoTable, KeyOrder) && RbLast(v.videoDb, v.videoTable)) {
        first = Positive(RbGetText(v.videoDb, v.videoTable, KeyFieldName));
    }
    const fs::path wal = dir / "RDEX2.DBF-wal";
    std::uintmax_t largestWal = 0;
    std::string error;
    EachVideo(first, count, [&](std::size_t i, const Video& video) {
        const SaveResult saved = InsertVideo(Assignments(video));
        if (!saved.saved) {
            // The callback can only return false to stop, so the reason travels out through the
            // captured error text.
            error = "cannot insert video " + std::to_string(i + 1) + ": " + saved.error;
            return false;
        }
        // Counts from the first added video, not from the start of the series: with first = 1000
        // and count = 250 the log is measured after the inserts 100, 200 and 250.
        if ((i + 1 - first) % 100 == 0 || i + 1 == first + count) {
            largestWal = std::max(largestWal, SizeOf(wal));
        }
        return true;
    });
    if (!error.empty()) {
        return Failed(error);
    }
    std::ofstream sizes(dir / "wal-size.txt", std::ios::trunc);
    sizes << largestWal << '\n';
    sizes.close();
    return sizes ? 0 : Failed("cannot write " + (dir / "wal-size.txt").string());
}

// A text as an SQL literal.
std::string SqlText(std::string_view text) {
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        // Doubling an apostrophe keeps it from ending the literal: O'Brien becomes 'O''Brien'.
        if (c == '\'') {
            literal += '\'';
        }
    }
    return literal + "'";
}

int SingleSql(std::size_t first, std::size_t count, const fs::path& file) {
    std::ofstream sql(file, std::ios::binary | std::ios::trunc);
    EachVideo(first, count, [&](std::size_t i, const Video& video) {
        // The position is written twice, as row id and as key, in the same column order as
        // videos.csv.
        sql << "INSERT INTO videos VALUES (" << i + 1 << ", " << i + 1;
        for (int f = 1; f <= FieldCount; ++f) {
            // The list price goes out without quotes, as a number such as 5.04; MakeVideo always
            // sets it, so the place is never empty. The other fields are written as text literals,
            // with '' for an empty one.
            sql << ", " << (f == ListPrice ? std::string(video[f]) : SqlText(video[f]));
        }
        sql << ");\n";
        return true;
    });
    sql.close();
    return sql ? 0 : Failed("cannot write " + file.string());
}

} // namespace

int main(int argc, char** argv) {
    // Leaves out the program name, so args[0] is the mode or, for Generate, the number of videos.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "load") {
        return Load(args[1]);
    }
    // A COUNT that Positive turns into 0 matches no mode and ends at the usage text with exit code
    // 2, while a mode that fails returns 1.
    if (args.size() == 3 && args[0] == "single" && Positive(args[2]) > 0) {
        return Single(args[1], Positive(args[2]));
    }
    if (args.size() == 4 && args[0] == "single-sql" && Positive(args[2]) > 0) {
        return SingleSql(Positive(args[1]), Positive(args[2]), args[3]);
    }
    if (args.size() == 2 && Positive(args[0]) > 0) {
        return Generate(Positive(args[0]), args[1]);
    }
    std::cerr << "usage: reel_bench_generate N DIR | load DIR | single DIR COUNT | single-sql N "
                 "COUNT FILE\n";
    return 2;
}
