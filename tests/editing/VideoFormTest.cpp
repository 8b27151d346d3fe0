// The input window's form and record on a real catalogue in a temporary program directory:
// the empty form, reading a stored video, the record string, inserting and rewriting, the
// search-mode locate by key and the field checks.

#include "tests/reeldex/ProgramFixture.h"

#include "core/app/Program.h"
#include "core/VideoDatabase.h"
#include "editing/VideoForm.h"

#include <QTest>

#include <string>

namespace {

// The input window's record of the empty form: every pair in the window's order.
constexpr const char* EmptyRecord =
    "Title=^^,Star1=^^,Star2=^^,Star3=^^,Star4=^^,Producer=^^,Director=^^,KeyWords=^^,"
    "OscarNom=^^,OscarAward=^^,ReleasedBy=^^,Description=^^,MediaNum=^^,Year=^0^,RunTime=^0^,"
    "CounterStart=^0^,CounterStop=^0^,Content=^Movie^,Format=^VHS^,Sound=^Stereo^,"
    "Picture=^Color^,ListPrice=0,Miscellaneous=^^,RecSpeed=^^,Rating=^^,LaserFormat=^^,"
    "Category=^^,PersonalRate=^^";

std::string Stored(const std::string& key, int field) {
    const VideoDatabaseState& v = VideoData();
    if (!LocateVideoByKey(v.videoTable, key)) {
        return "(no video " + key + ")";
    }
    return RbGetText(v.videoDb, v.videoTable, FieldNames[field]);
}

// Inserts a video and returns its key.
std::string Insert(const std::string& record) {
    const VideoDatabaseState& v = VideoData();
    if (!RbInsertRecord(v.videoDb, v.videoTable, record)) {
        return {};
    }
    return RbGetText(v.videoDb, v.videoTable, KeyFieldName);
}

// The form of the stored video with the key.
VideoForm Read(const std::string& key) {
    LocateVideoByKey(VideoData().videoTable, key);
    return ReadVideoForm();
}

int VideoCount() {
    const VideoDatabaseState& v = VideoData();
    int n = 0;
    for (bool found = RbFirst(v.videoDb, v.videoTable); found;
         found = RbNext(v.videoDb, v.videoTable)) {
        ++n;
    }
    return n;
}

} // namespace

class VideoFormTest : public QObject {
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

    void theEmptyFormIsStoredAsDocumented() {
        const VideoForm empty = EmptyVideoForm();
        QCOMPARE(VideoFormRecord(empty), std::string(EmptyRecord));

        const SaveResult first = SaveVideoForm(empty, true, {});
        QVERIFY(first.saved);
        QVERIFY(!first.key.empty());
        for (int field = 1; field <= FieldCount; ++field) {
            std::string expected;
            switch (field) {
            case VideoField::Year:
            case VideoField::RunTime:
            case VideoField::CounterStart:
            case VideoField::CounterStop:
                expected = "0";
                break;
            case VideoField::ListPrice:
                QCOMPARE(RbGetNumber(VideoData().videoDb, VideoData().videoTable, "ListPrice"),
                         0.0);
                continue;
            case VideoField::Content:
                expected = "Movie";
                break;
            case VideoField::Format:
                expected = "VHS";
                break;
            case VideoField::Sound:
                expected = "Stereo";
                break;
            case VideoField::Picture:
                expected = "Color";
                break;
            default:
                break;
            }
            QCOMPARE(QString::fromStdString(Stored(first.key, field)),
                     QString::fromStdString(expected));
        }
        // Read back, the stored empty form is the empty form, the amount shown with decimals.
        VideoForm shown = empty;
        shown.texts.Set(VideoField::ListPrice, "0.00");
        QVERIFY(Read(first.key) == shown);

        const SaveResult second = SaveVideoForm(empty, true, {});
        QVERIFY(second.saved);
        QVERIFY(second.key != first.key);
        QCOMPARE(VideoCount(), 2);
    }

    void valuesLoseCaretsAndBlanksWhereTheyShould() {
        VideoForm form = EmptyVideoForm();
        form.texts.Set(VideoField::Title, "  Casablanca  ");
        form.texts.Set(VideoField::Star1, "Rick^s ^Bogart");
        form.texts.Set(VideoField::Year, " 1942 ");
        form.texts.Set(VideoField::KeyWords, "   ");
        form.texts.Set(VideoField::ListPrice, " 12.50 ");
        form.texts.Set(VideoField::Category, " Drama ");
        form.format = OtherFormat;
        form.otherFormat = " DVD^ ";
        form.miscellaneous.options[MiscOption::SurroundSound] = true;
        form.miscellaneous.other = true;
        form.miscellaneous.otherText = "Dolby^  ";
        const std::string record = VideoFormRecord(form);
        for (const char* pair : {"Title=^Casablanca^,", "Star1=^Ricks Bogart^,", "Year=^1942^,",
                                 "KeyWords=^^,", "ListPrice=12.50,", "Format=^ DVD ^,",
                                 "Miscellaneous=^Surround Sound, Dolby^,", "Category=^ Drama ^,"}) {
            QVERIFY2(record.find(pair) != std::string::npos, pair);
        }

        const SaveResult saved = SaveVideoForm(form, true, {});
        QVERIFY(saved.saved);
        QCOMPARE(Stored(saved.key, VideoField::Title), std::string("Casablanca"));
        QCOMPARE(Stored(saved.key, VideoField::Format), std::string(" DVD "));
        QCOMPARE(RbGetNumber(VideoData().videoDb, VideoData().videoTable, "ListPrice"), 12.5);
    }

    void storedValuesComeBackAsTheFormShowsThem() {
        struct Case {
            const char* name;
            const char* record;
            int content, format, sound, picture;
            const char* otherFormat;
            const char* listPrice;
        };
        const Case cases[] = {
            {"coded values",
             "Content=^Home Video^,Format=^Laser Disc^,Sound=^Hi Fi^,"
             "Picture=^B & W^,ListPrice=7.5",
             2, 2, 2, 0, "", "7.50"},
            {"unknown values mark nothing; Format goes to Other",
             "Content=^Documentary^,Format=^DVD^,Sound=^stereo^,Picture=^Colour^", NoChoice,
             OtherFormat, NoChoice, NoChoice, "DVD", "0.00"},
            {"an empty Format is an empty Other", "Content=^^,Sound=^^,Picture=^^", NoChoice,
             OtherFormat, NoChoice, NoChoice, "", "0.00"},
        };
        for (const Case& c : cases) {
            const VideoForm form = Read(Insert(c.record));
            QVERIFY2(form.content == c.content, c.name);
            QVERIFY2(form.format == c.format, c.name);
            QVERIFY2(form.sound == c.sound, c.name);
            QVERIFY2(form.picture == c.picture, c.name);
            QCOMPARE(form.otherFormat, std::string(c.otherFormat));
            QCOMPARE(form.texts[VideoField::ListPrice], std::string(c.listPrice));
        }
        // A Format of its own is saved back unchanged; coded values the form lacks save empty.
        const std::string key = Insert("Title=^Heat^,Format=^DVD^,Content=^Documentary^");
        const VideoForm form = Read(key);
        QVERIFY(SaveVideoForm(form, false, *FindCurrentVideo()).saved);
        QCOMPARE(Stored(key, VideoField::Format), std::string("DVD"));
        QCOMPARE(Stored(key, VideoField::Content), std::string());
        QCOMPARE(Stored(key, VideoField::Title), std::string("Heat"));
    }

    void miscellaneousRoundTrips() {
        struct Case {
            const char* name;
            std::array<bool, MiscOptionCount> options;
            bool other;
            const char* otherText;
            const char* stored;
        };
        const Case cases[] = {
            {"Noise Reduction and THX",
             {true, false, false, true},
             false,
             "",
             "Noise Reduction, THX,"},
            {"Surround Sound and Other",
             {false, false, true, false},
             true,
             "Dolby",
             "Surround Sound, Dolby"},
            {"all four",
             {true, true, true, true},
             false,
             "",
             "Noise Reduction, Surround Sound, Close Captioned, THX,"},
            {"nothing", {false, false, false, false}, false, "", ""},
        };
        for (const Case& c : cases) {
            VideoForm form = EmptyVideoForm();
            form.miscellaneous.options = c.options;
            form.miscellaneous.other = c.other;
            form.miscellaneous.otherText = c.otherText;
            const SaveResult saved = SaveVideoForm(form, true, {});
            QVERIFY2(saved.saved, c.name);
            QCOMPARE(Stored(saved.key, VideoField::Miscellaneous), std::string(c.stored));
            QVERIFY2(Read(saved.key).miscellaneous == form.miscellaneous, c.name);
        }
    }

    void aRewriteKeepsTheKeyAndTouchesNoOtherVideo() {
        const std::string first = Insert("Title=^Alien^,Year=^1979^");
        const std::string second = Insert("Title=^Brazil^,Year=^1985^");
        LocateVideoByKey(VideoData().videoTable, second);
        const std::optional<StoredVideo> video = FindCurrentVideo();
        QVERIFY(video.has_value());
        QCOMPARE(video->key, second);
        VideoForm form = ReadVideoForm();
        form.texts.Set(VideoField::Title, "Brazil (Director's Cut)");
        // The current record moving meanwhile does not matter: the video read is rewritten.
        QVERIFY(RbFirst(VideoData().videoDb, VideoData().videoTable));
        const SaveResult saved = SaveVideoForm(form, false, *video);
        QVERIFY(saved.saved);
        QCOMPARE(saved.key, second);
        QCOMPARE(Stored(second, VideoField::Title), std::string("Brazil (Director's Cut)"));
        QCOMPARE(Stored(second, VideoField::Year), std::string("1985"));
        QCOMPARE(Stored(first, VideoField::Title), std::string("Alien"));
        QCOMPARE(VideoCount(), 2);

        // Once the video is gone, nothing is written at all.
        LocateVideoByKey(VideoData().videoTable, second);
        QVERIFY(RbDeleteCurrent(VideoData().videoDb, VideoData().videoTable));
        const SaveResult gone = SaveVideoForm(form, false, *video);
        QVERIFY(!gone.saved);
        QVERIFY(!gone.error.empty());
        QCOMPARE(Stored(first, VideoField::Title), std::string("Alien"));
        QCOMPARE(VideoCount(), 1);
    }

    void searchModeFindsTheVideoByItsKey() {
        const VideoDatabaseState& v = VideoData();
        const std::string alien = Insert("Title=^Alien^");
        const std::string brazil = Insert("Title=^Brazil^");
        const std::string casablanca = Insert("Title=^Casablanca^");
        QVERIFY(EnterSearch("RDEX2 RESTRICT (Title~B* .OR. Title~C*)"));

        QVERIFY(RbLast(v.videoDb, v.searchTable));
        QVERIFY(RbFirst(v.videoDb, v.videoTable));
        std::optional<StoredVideo> video = FindCurrentVideo();
        QVERIFY(video.has_value());
        QCOMPARE(video->key, casablanca);
        QCOMPARE(ReadVideoForm().texts[VideoField::Title], std::string("Casablanca"));

        // A result row whose video was deleted from the catalogue finds nothing.
        LocateVideoByKey(v.videoTable, brazil);
        QVERIFY(RbDeleteCurrent(v.videoDb, v.videoTable));
        QVERIFY(RbFirst(v.videoDb, v.searchTable));
        QCOMPARE(RbGetText(v.videoDb, v.searchTable, "Title"), std::string("Brazil"));
        QVERIFY(!FindCurrentVideo().has_value());
        QCOMPARE(Stored(alien, VideoField::Title), std::string("Alien"));
    }

    void aFullRecordFitsTheAssignmentBuffer() {
        VideoForm form = EmptyVideoForm();
        for (int field = 1; field <= FieldCount; ++field) {
            form.texts.Set(field, std::string(static_cast<std::size_t>(FieldCapacity(field)), 'x'));
        }
        form.texts.Set(VideoField::ListPrice, "999999999.99");
        form.format = OtherFormat;
        form.otherFormat = std::string(12, 'x');
        form.miscellaneous = {{true, true, true, true}, true, std::string(15, 'x')};
        QVERIFY(VideoFormRecord(form).size() < 2000);
    }

    void theFieldChecks() {
        struct Case {
            const char* typed;
            bool wholeNumber;
            const char* listPrice; // nullptr: refused
        };
        const Case cases[] = {
            {"", false, nullptr},
            {"   ", false, nullptr},
            {"1942", true, "1942.00"},
            {" 1942 ", true, "1942.00"},
            {"19a2", false, nullptr},
            {"-1", false, nullptr},
            {"+2", false, "2.00"},
            {"12.5", false, "12.50"},
            {"0", true, "0"},
            {"0.00", false, "0"},
            {"-0", false, "0"},
            {"1E3", false, "1000.00"},
            {"2.5e-1", false, "0.25"},
            {".5", false, "0.50"},
            {"5.", false, "5.00"},
            {"7.005", false, "7.01"},
            {"1,000", false, nullptr},
            {"12.5.1", false, nullptr},
            {"1E", false, nullptr},
            {"e3", false, nullptr},
            {".", false, nullptr},
            {"12 5", false, nullptr},
            {"inf", false, nullptr},
            {"nan", false, nullptr},
            {"999999999.99", false, "999999999.99"},
            {"1E9", false, nullptr}, // 1000000000.00 does not fit the box
        };
        for (const Case& c : cases) {
            QVERIFY2(IsWholeNumberText(c.typed) == c.wholeNumber, c.typed);
            const std::optional<std::string> price = CheckedListPrice(c.typed);
            QVERIFY2(price.has_value() == (c.listPrice != nullptr), c.typed);
            if (price) {
                QCOMPARE(*price, std::string(c.listPrice));
            }
        }
    }

private:
    std::unique_ptr<ProgramFixture> fixture_;
};

QTEST_MAIN(VideoFormTest)
#include "VideoFormTest.moc"
