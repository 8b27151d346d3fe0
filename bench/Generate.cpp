// reel_bench_generate N DIR [--single | BATCH]: writes a catalogue of N generated videos into
// DIR for the benchmarks, BATCH videos to a batch (10,000 unless given).
//
// DIR gets the schema file Reel2.SC, the table's files (filled through RbInsertRecord in batches)
// and videos.csv, the same rows with their row id and key, for the sqlite3 command-line program's
// .import. The values come from a fixed seed, so every catalogue of a size holds the same rows.
// The time spent in the engine's insert calls is printed and written to DIR/engine-insert.txt
// (seconds). With --single every video is inserted by itself, as the input window does, and
// DIR/wal-size.txt gets the largest size of the table's write-ahead log seen meanwhile (after
// every 100th insert and the last) and its size after the last insert, in bytes.

#include "core/FieldCatalogue.h"
#include "core/RecordString.h"
#include "platform/TextEncoding.h"
#include "relbase/Relbase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDefaultBatchRows = 10000;
constexpr std::size_t kDescriptionChars = 110;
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

constexpr std::string_view kFirstNames[] = {
    "James",   "Mary",     "John",    "Patricia", "Robert",   "Jennifer",  "Michael", "Linda",
    "William", "Barbara",  "David",   "Susan",    "Richard",  "Jessica",   "Joseph",  "Sarah",
    "Thomas",  "Karen",    "Charles", "Nancy",    "Grace",    "Audrey",    "Cary",    "Humphrey",
    "Bette",   "Marilyn",  "Gene",    "Fred",     "Ginger",   "Clark",     "Vivien",  "Orson",
    "Meryl",   "Denzel",   "Tom",     "Julia",    "Harrison", "Sigourney", "Kevin",   "Emma",
    "Renée",   "José",     "Zoë",     "Björn",    "Penélope", "François",  "Chloé",   "Antonio",
    "Sophia",  "Marcello", "Ingrid",  "Greta",    "Liv",      "Max",       "Ruth",    "Walter"};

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

constexpr std::string_view kPictures[] = {"Color", "Color", "Color", "Black & White", "Colorized"};
constexpr std::string_view kSounds[] = {"Mono", "Stereo", "Hi-Fi Stereo", "Dolby Surround",
                                        "Dolby Digital"};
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

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <std::size_t N>
    std::string_view Pick(const std::string_view (&list)[N]) {
        return list[Next() % N];
    }

private:
    std::uint64_t state_;
};

// A video's texts by field number (1..28).
using Video = std::array<std::string, FieldCount + 1>;

std::string PersonName(Random& random) {
    return std::string(random.Pick(kFirstNames)) + " " + std::string(random.Pick(kLastNames));
}

std::string MakeTitle(Random& random) {
    // Mostly two to four words, at most six.
    static constexpr int kWordCountWeights[] = {10, 30, 25, 18, 10, 7};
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
    if (words > 1 && random.Chance(20)) {
        title = "The";
        drawn = 1;
    }
    for (; drawn < words; ++drawn) {
        if (!title.empty()) {
            title += ' ';
        }
        title += random.Pick(kTitleWords);
    }
    return title;
}

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return text.size() < static_cast<std::size_t>(width)
               ? std::string(static_cast<std::size_t>(width) - text.size(), '0') + text
               : text;
}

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
        const int start = static_cast<int>(index % 3) * 2400 + random.Between(0, 200);
        v[RecSpeed] = random.Pick(kRecSpeeds);
        v[CounterStart] = Digits(start, 4);
        v[CounterStop] = Digits(start + minutes * 10, 4);
    } else {
        v[LaserFormat] = v[Format] == "Laser Disc" ? random.Pick(kLaserFormats) : "";
    }
    std::string description = std::string(random.Pick(kDescriptionSubjects)) + " " +
                              std::string(random.Pick(kDescriptionActions)) + " " +
                              std::string(random.Pick(kDescriptionPlaces)) + "." +
                              std::string(random.Pick(kDescriptionEndings));
    v[Description] = CutToChars(description, kDescriptionChars);
    v[Content] = random.Pick(kContents);
    v[Miscellaneous] = random.Chance(25) ? random.Pick(kMiscellaneous) : "";
    const int keyWords = random.Between(0, 4);
    for (int k = 0; k < keyWords; ++k) {
        v[KeyWords] += (k == 0 ? "" : ", ") + std::string(random.Pick(kKeyWords));
    }
    const int cents = random.Between(499, 9999);
    v[ListPrice] = std::to_string(cents / 100) + "." + Digits(cents % 100, 2);
    const bool nominated = random.Chance(8);
    v[OscarNom] = nominated ? "Yes" : "No";
    v[OscarAward] = nominated && random.Chance(35) ? "Yes" : "No";
    return v;
}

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

// Closes the database however the generation ends.
class Session {
public:
    explicit Session(RbDb db) : db_(db) {}
    ~Session() {
        if (db_ != 0) {
            (void)RbCloseDatabase(db_); // the work is done or failed already
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    RbDb db_;
};

int Failed(std::string_view what) {
    std::cerr << "reel_bench_generate: " << what;
    if (!RbLastError().empty()) {
        std::cerr << ": " << RbLastError();
    }
    std::cerr << "\n";
    return 1;
}

// The size of the file, 0 when there is none.
std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// batchRows 0: every video inserted by itself.
int Generate(std::size_t count, const fs::path& dir, std::size_t batchRows) {
    const bool single = batchRows == 0;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        return Failed("cannot create " + dir.string() + ": " + ec.message());
    }
    if (fs::exists(dir / "RDEX2.DBF", ec)) {
        return Failed(dir.string() + " already holds a catalogue");
    }
    const fs::path schema = dir / "Reel2.SC";
    fs::copy_file(RV_SCHEMA_FILE, schema, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return Failed("cannot copy the schema file: " + ec.message());
    }
    std::ofstream csv(dir / "videos.csv", std::ios::binary | std::ios::trunc);
    if (!csv) {
        return Failed("cannot write " + (dir / "videos.csv").string());
    }
    std::string line = "rid,RDEXKey";
    for (int f = 1; f <= FieldCount; ++f) {
        line += ',';
        line += FieldNames[f];
    }
    csv << line << '\n';

    const RbDb db = RbOpenDatabase("VIDEO");
    if (db == 0) {
        return Failed("cannot open the database");
    }
    Session session(db);
    if (!RbAttachCatalog(db, "Reel2", schema.string()) || !RbOpenCatalog(db, "Reel2")) {
        return Failed("cannot open the catalogue in " + dir.string());
    }
    const RbTable table = RbOpenTable(db, "RDEX2");
    if (table == 0) {
        return Failed("cannot open RDEX2");
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration inEngine{};
    Random random(kSeed);
    const fs::path wal = dir / "RDEX2.DBF-wal";
    std::uintmax_t largestWal = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Video video = MakeVideo(random, i);
        const std::string assignments = Assignments(video);
        const auto start = Clock::now();
        const bool batched = !single;
        bool ok = (!batched || i % batchRows != 0 || RbBeginBatch(db)) &&
                  RbInsertRecord(db, table, assignments);
        if (ok && batched && ((i + 1) % batchRows == 0 || i + 1 == count)) {
            ok = RbEndBatch(db);
        }
        inEngine += Clock::now() - start;
        if (!ok) {
            return Failed("cannot insert video " + std::to_string(i + 1));
        }
        if (single && ((i + 1) % 100 == 0 || i + 1 == count)) {
            largestWal = std::max(largestWal, SizeOf(wal));
        }
        line = std::to_string(RbGetBookmark(db, table));
        line += ',';
        line += RbGetText(db, table, "RDEXKey");
        for (int f = 1; f <= FieldCount; ++f) {
            line += ',';
            AppendCsvField(line, video[f]);
        }
        csv << line << '\n';
    }
    csv.close();
    if (!csv) {
        return Failed("cannot write " + (dir / "videos.csv").string());
    }
    const double seconds = std::chrono::duration<double>(inEngine).count();
    std::ofstream report(dir / "engine-insert.txt", std::ios::trunc);
    report << seconds << '\n';
    report.close();
    if (!report) {
        return Failed("cannot write " + (dir / "engine-insert.txt").string());
    }
    if (single) {
        std::ofstream sizes(dir / "wal-size.txt", std::ios::trunc);
        sizes << largestWal << ' ' << SizeOf(wal) << '\n';
        sizes.close();
        if (!sizes) {
            return Failed("cannot write " + (dir / "wal-size.txt").string());
        }
    }
    std::cout << "inserted " << count << " videos in " << seconds << " s\n";
    return 0;
}

} // namespace

// A whole number above 0, or 0.
std::size_t Positive(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

int main(int argc, char** argv) {
    const bool single = argc == 4 && std::string_view(argv[3]) == "--single";
    const std::size_t count = argc == 3 || argc == 4 ? Positive(argv[1]) : 0;
    const std::size_t batchRows = single ? 0 : argc == 4 ? Positive(argv[3]) : kDefaultBatchRows;
    if (count == 0 || (!single && batchRows == 0)) {
        std::cerr << "usage: reel_bench_generate N DIR [--single | BATCH] (N videos, BATCH to a "
                     "batch)\n";
        return 2;
    }
    return Generate(count, argv[2], batchRows);
}
