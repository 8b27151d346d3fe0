// The pick-list files: the shipped lists, reading them into memory, writing them back.

#include "tests/reeldex/ProgramFixture.h"

#include "core/app/Program.h"
#include "core/ProgramDir.h"
#include "editing/PickLists.h"
#include "platform/TextEncoding.h"

#include <QTest>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr PickListId AllLists[] = {PickListId::Category, PickListId::PersonalRating,
                                   PickListId::Rating, PickListId::Oscar};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

QStringList Entries(PickListId id) {
    QStringList entries;
    for (const std::string& entry : PickLists(id).entries) {
        entries << QString::fromStdString(entry);
    }
    return entries;
}

std::string Lines(int count, const char* prefix) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += prefix + std::to_string(i) + "\r\n";
    }
    return text;
}

} // namespace

class PickListsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture_ = std::make_unique<ProgramFixture>();
        QVERIFY(StartUp());
    }
    void cleanup() {
        ShutDown();
        fixture_.reset();
    }

    // Every shipped file loads whole: CR LF line ends, within its capacity and maximum.
    void shippedListsAreWithinTheirLimits() {
        for (PickListId id : AllLists) {
            const PickList& list = PickLists(id);
            const std::string bytes = ReadBytes(fs::path(RV_DATA_DIR) / list.fileName);
            QVERIFY2(!bytes.empty(), list.fileName);
            QVERIFY2(IsValidUtf8(bytes), list.fileName);
            QVERIFY2(bytes.ends_with("\r\n"), list.fileName);
            int lines = 0;
            for (std::size_t pos = 0; pos < bytes.size(); ++lines) {
                const std::size_t end = bytes.find("\r\n", pos);
                QVERIFY2(end != std::string::npos, list.fileName);
                const std::string line = bytes.substr(pos, end - pos);
                QVERIFY2(line.find_first_of("\r\n") == std::string::npos, list.fileName);
                QVERIFY2(!line.empty(), list.fileName);
                QVERIFY2(CountChars(line) <= static_cast<std::size_t>(list.capacity), line.c_str());
                pos = end + 2;
            }
            QVERIFY2(lines <= list.maximum, list.fileName);
            QCOMPARE(static_cast<int>(list.entries.size()), lines);
        }
        QVERIFY(Entries(PickListId::Category).contains("Science Fiction"));
        QVERIFY(Entries(PickListId::Rating).contains("PG-13"));
        QVERIFY(Entries(PickListId::Oscar).contains("Best Supporting Actress"));
    }

    void readingKeepsLinesAsTheyStand_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const auto category = static_cast<int>(PickListId::Category);
        const auto oscar = static_cast<int>(PickListId::Oscar);
        QTest::newRow("long lines are cut to the capacity")
            << category << QByteArray("Action Adventure Comedy\r\nDrama\r\n")
            << QStringList{"Action Adventure Com", "Drama"};
        QTest::newRow("the Oscar capacity is 30")
            << oscar << QByteArray("Best Achievement in Something Very Long Indeed\r\n")
            << QStringList{"Best Achievement in Something "};
        QTest::newRow("the cut counts characters")
            << category
            << QByteArray("Com\xc3\xa9"
                          "die dramatique extra\r\n")
            << QStringList{QString::fromUtf8("Com\xc3\xa9"
                                             "die dramatique e")};
        QTest::newRow("blanks are kept")
            << category << QByteArray("  Drama  \r\n") << QStringList{"  Drama  "};
        QTest::newRow("an empty line is an empty entry")
            << category << QByteArray("Action\r\n\r\nWar\r\n") << QStringList{"Action", "", "War"};
        QTest::newRow("a last line without line end")
            << category << QByteArray("Action\r\nWar") << QStringList{"Action", "War"};
        QTest::newRow("line feeds alone end lines too")
            << category << QByteArray("Action\nWar\n") << QStringList{"Action", "War"};
        QTest::newRow("file order, duplicates kept")
            << category << QByteArray("War\r\nAction\r\nWar\r\n")
            << QStringList{"War", "Action", "War"};
        QTest::newRow("a Windows-1252 file")
            << category
            << QByteArray("Com\xe9"
                          "die\r\nFilm \x96 Noir\r\n")
            << QStringList{QString::fromUtf8("Com\xc3\xa9"
                                             "die"),
                           QString::fromUtf8("Film \xe2\x80\x93 Noir")};
        QTest::newRow("an empty file") << category << QByteArray() << QStringList{};
    }
    void readingKeepsLinesAsTheyStand() {
        QFETCH(int, list);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        const auto id = static_cast<PickListId>(list);
        WriteBytes(ProgramFile(PickLists(id).fileName), bytes.toStdString());
        LoadPickLists();
        QCOMPARE(Entries(id), expected);
        // Loading again gives the same list.
        LoadPickLists();
        QCOMPARE(Entries(id), expected);
    }

    // A missing file, or a directory in its place, gives an empty list; the others load.
    void unreadableFileGivesAnEmptyList() {
        fs::remove(ProgramFile("PERSRATE.LST"));
        fs::remove(ProgramFile("OSCAR.LST"));
        fs::create_directory(fixture_->path() / "OSCAR.LST");
        LoadPickLists();
        QVERIFY(PickLists(PickListId::PersonalRating).entries.empty());
        QVERIFY(PickLists(PickListId::Oscar).entries.empty());
        QVERIFY(!PickLists(PickListId::Category).entries.empty());
        QVERIFY(!PickLists(PickListId::Rating).entries.empty());
    }

    // Surplus lines beyond the maximum are ignored; the first ones are kept.
    void linesBeyondTheMaximumAreIgnored() {
        WriteBytes(ProgramFile("CATEGORY.LST"), Lines(610, "Category "));
        WriteBytes(ProgramFile("RATING.LST"), Lines(305, "R"));
        LoadPickLists();
        const auto& categories = PickLists(PickListId::Category).entries;
        QCOMPARE(static_cast<int>(categories.size()), 600);
        QCOMPARE(categories.front(), std::string("Category 1"));
        QCOMPARE(categories.back(), std::string("Category 600"));
        const auto& ratings = PickLists(PickListId::Rating).entries;
        QCOMPARE(static_cast<int>(ratings.size()), 300);
        QCOMPARE(ratings.back(), std::string("R300"));
    }

    void writingGivesOneCrLfLinePerItem() {
        const PickList& list = PickLists(PickListId::Oscar);
        QVERIFY(WritePickListFile(list, {"Best Sound", "", "  Best Score "}));
        QCOMPARE(ReadBytes(ProgramFile("OSCAR.LST")),
                 std::string("Best Sound\r\n\r\n  Best Score \r\n"));
        QVERIFY(!fs::exists(ProgramFile("OSCAR.LST.tmp")));
        LoadPickLists();
        QCOMPARE(Entries(PickListId::Oscar), (QStringList{"Best Sound", "", "  Best Score "}));
        QVERIFY(WritePickListFile(list, {}));
        QCOMPARE(ReadBytes(ProgramFile("OSCAR.LST")), std::string());
    }

    // A file named without regard to case is the list's file, and keeps its spelling.
    void writingReplacesAFileOfAnotherSpelling() {
        fs::rename(ProgramFile("RATING.LST"), fixture_->path() / "rating.lst");
        QVERIFY(WritePickListFile(PickLists(PickListId::Rating), {"PG"}));
        QCOMPARE(ReadBytes(fixture_->path() / "rating.lst"), std::string("PG\r\n"));
        QVERIFY(!fs::exists(fixture_->path() / "RATING.LST"));
    }

    void fileThatCannotBeWrittenKeepsItsContents() {
        // In place of the file, a directory: it cannot be written.
        fs::remove(ProgramFile("CATEGORY.LST"));
        fs::create_directory(fixture_->path() / "CATEGORY.LST");
        QVERIFY(!WritePickListFile(PickLists(PickListId::Category), {"Drama"}));
        QVERIFY(fs::is_directory(fixture_->path() / "CATEGORY.LST"));
        QVERIFY(!fs::exists(fixture_->path() / "CATEGORY.LST.tmp"));
        if (::geteuid() != 0) {
            // A read-only file, and a directory the user may not write in.
            const fs::path rating = ProgramFile("RATING.LST");
            const std::string before = ReadBytes(rating);
            fs::permissions(rating, fs::perms::owner_read);
            QVERIFY(!WritePickListFile(PickLists(PickListId::Rating), {"PG"}));
            QCOMPARE(ReadBytes(rating), before);
            fs::permissions(rating, fs::perms::owner_read | fs::perms::owner_write);
            fs::permissions(fixture_->path(), fs::perms::owner_read | fs::perms::owner_exec);
            QVERIFY(!WritePickListFile(PickLists(PickListId::Rating), {"PG"}));
            fs::permissions(fixture_->path(), fs::perms::owner_all);
            QCOMPARE(ReadBytes(rating), before);
        }
    }

private:
    std::unique_ptr<ProgramFixture> fixture_;
};

QTEST_MAIN(PickListsTest)
#include "PickListsTest.moc"
