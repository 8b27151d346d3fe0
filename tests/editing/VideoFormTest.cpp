// The input window's form and record on a real catalogue in a scratch program directory: the
// empty form, reading a stored video, the record string, inserting and rewriting, the search-mode
// locate by key and the field checks.

#include "editing/VideoForm.h"

#include "core/VideoDatabase.h"
#include "tests/support/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The input window's record of the empty form: every pair in the window's order.
constexpr const char* EmptyRecord =
    "Title=^^,Star1=^^,Star2=^^,Star3=^^,Star4=^^,Producer=^^,Director=^^,KeyWords=^^,"
    "OscarNom=^^,OscarAward=^^,ReleasedBy=^^,Description=^^,MediaNum=^^,Year=^0^,RunTime=^0^,"
    "CounterStart=^0^,CounterStop=^0^,Content=^Movie^,Format=^VHS^,Sound=^Stereo^,"
    "Picture=^Color^,ListPrice=0,Miscellaneous=^^,RecSpeed=^^,Rating=^^,LaserFormat=^^,"
    "Category=^^,PersonalRate=^^";

// A side effect counts here: the video table stays on the key's record, and a test may read on
// from there. A key that is not found gives a text naming it, which no test expects, so the failed
// comparison shows which video was missing. The field is the index into FieldNames, counted from 1
// as in the tests' loops.
std::string Stored(const std::string& key, int field) {
    const VideoDatabaseState& v = VideoData();
    if (!LocateVideoByKey(v.videoTable, key)) {
        return "(no video " + key + ")";
    }
    return RbGetText(v.videoDb, v.videoTable, FieldNames[field]);
}

// The form of the stored video with the key.
VideoForm Read(const std::string& key) {
    // The result of the locate is not looked at, so the key has to be of a stored video. The table
    // is left on that record, and a FindCurrentVideo right after Read finds the same video.
    LocateVideoByKey(VideoData().videoTable, key);
    return ReadVideoForm();
}

int VideoCount() {
    return CountRows(VideoData().videoDb, VideoTableName);
}

class VideoFormTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test gets a catalogue_ of its
    // own. The exact row counts below, 2 after two inserts, depend on starting without videos.
    CatalogueFixture catalogue_;
};

TEST_F(VideoFormTest, TheEmptyFormIsStoredWithItsDefaults) {
    const VideoForm empty = EmptyVideoForm();
    // The whole string is compared, so the order of the pairs and the bare ListPrice=0, the one
    // value without carets, are checked along with the defaults.
    EXPECT_EQ(VideoFormRecord(empty), std::string(EmptyRecord));

    // An insert has no earlier record to name, hence the empty third argument; a rewrite passes
    // the StoredVideo that FindCurrentVideo returned.
    const SaveResult first = SaveVideoForm(empty, true, {});
    ASSERT_TRUE(first.saved);
    ASSERT_FALSE(first.key.empty());
    // Fields without a case of their own keep the empty expected string, so a field added later is
    // expected to be stored empty until it gets a case here.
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
            // The price is compared as a number, since its text form depends on formatting.
            // RbGetNumber takes no key and reads the record the table stands on; the continue then
            // skips the text comparison below.
            EXPECT_EQ(RbGetNumber(VideoData().videoDb, VideoData().videoTable, "ListPrice"), 0.0);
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
        EXPECT_EQ(Stored(first.key, field), expected) << "field " << field;
    }
    // Read back, the stored empty form is the empty form, the amount shown with decimals.
    VideoForm shown = empty;
    // The form's own default is not the text a read gives: the stored number 0 comes back with two
    // decimals, so only this field has to be adjusted before the forms are compared.
    shown.texts.Set(VideoField::ListPrice, "0.00");
    EXPECT_TRUE(Read(first.key) == shown);

    // Saving the same form again as new must add a second video under another key; equal contents
    // do not count as the same video.
    const SaveResult second = SaveVideoForm(empty, true, {});
    ASSERT_TRUE(second.saved);
    ASSERT_NE(second.key, first.key);
    EXPECT_EQ(VideoCount(), 2);
}

TEST_F(VideoFormTest, ValuesLoseCaretsAndBlanksWhereTheyShould) {
    VideoForm form = EmptyVideoForm();
    // Carets enclose the values in the record string, so a caret typed inside a value has to go:
    // "Rick^s ^Bogart" becomes "Ricks Bogart". Outer blanks are dropped from Title, Year, KeyWords
    // and ListPrice but kept in Category and the other format, where " DVD^ " becomes " DVD ". The
    // other miscellaneous text loses its trailing blanks.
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
    // Each pair is searched for with its closing comma, which pins the end of the value:
    // ListPrice=12.505 would not pass for ListPrice=12.50.
    for (const char* pair : {"Title=^Casablanca^,", "Star1=^Ricks Bogart^,", "Year=^1942^,",
                             "KeyWords=^^,", "ListPrice=12.50,", "Format=^ DVD ^,",
                             "Miscellaneous=^Surround Sound, Dolby^,", "Category=^ Drama ^,"}) {
        EXPECT_TRUE(record.find(pair) != std::string::npos) << pair;
    }

    const SaveResult saved = SaveVideoForm(form, true, {});
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(Stored(saved.key, VideoField::Title), "Casablanca");
    EXPECT_EQ(Stored(saved.key, VideoField::Format), " DVD ");
    // No key is given here: the Stored calls just above have left the table on the saved video,
    // and this reads the price from that record.
    EXPECT_EQ(RbGetNumber(VideoData().videoDb, VideoData().videoTable, "ListPrice"), 12.5);
}

TEST_F(VideoFormTest, StoredValuesComeBackAsTheFormShowsThem) {
    struct Case {
        const char* name;
        const char* record;
        int content, format, sound, picture;
        const char* otherFormat;
        const char* listPrice;
    };
    // The choices are indexes, so "Laser Disc" reads as format 2 and "B & W" as picture 0.
    // Matching is exact, case included: "stereo" is not "Stereo" and gives NoChoice. Only Format
    // has somewhere to keep an unknown text. A price of 7.5 is shown as "7.50", and a record
    // without one as "0.00".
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
        const VideoForm form = Read(AddVideo(c.record));
        EXPECT_TRUE(form.content == c.content) << c.name;
        EXPECT_TRUE(form.format == c.format) << c.name;
        EXPECT_TRUE(form.sound == c.sound) << c.name;
        EXPECT_TRUE(form.picture == c.picture) << c.name;
        EXPECT_EQ(form.otherFormat, std::string(c.otherFormat));
        EXPECT_EQ(form.texts[VideoField::ListPrice], std::string(c.listPrice));
    }
    // A Format of its own is saved back unchanged; coded values the form lacks save empty.
    const std::string key = AddVideo("Title=^Heat^,Format=^DVD^,Content=^Documentary^");
    const VideoForm form = Read(key);
    // FindCurrentVideo relies on Read having left the table on this key; a move of the table in
    // between would make the save rewrite another video.
    ASSERT_TRUE(SaveVideoForm(form, false, *FindCurrentVideo()).saved);
    EXPECT_EQ(Stored(key, VideoField::Format), "DVD");
    EXPECT_EQ(Stored(key, VideoField::Content), "");
    EXPECT_EQ(Stored(key, VideoField::Title), "Heat");
}

TEST_F(VideoFormTest, MiscellaneousRoundTrips) {
    struct Case {
        const char* name;
        std::array<bool, MiscOptionCount> options;
        bool other;
        const char* otherText;
        const char* stored;
    };
    // The stored order is not the order of the options array: index 2 is Surround Sound and index
    // 1 Close Captioned, yet Surround Sound is written first. Each chosen option is followed by a
    // comma, which stays at the end when there is no other text, as in "Noise Reduction, THX,".
    // Other text goes last and may hold commas itself, so "Dolby, 5.1" must come back as one text
    // and not be split.
    const Case cases[] = {
        {"Noise Reduction and THX", {true, false, false, true}, false, "", "Noise Reduction, THX,"},
        {"Surround Sound and Other",
         {false, false, true, false},
         true,
         "Dolby",
         "Surround Sound, Dolby"},
        {"Other text with commas",
         {false, false, true, false},
         true,
         "Dolby, 5.1",
         "Surround Sound, Dolby, 5.1"},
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
        EXPECT_TRUE(saved.saved) << c.name;
        EXPECT_EQ(Stored(saved.key, VideoField::Miscellaneous), std::string(c.stored));
        // The stored string has to be enough to rebuild the options, the Other mark and its text,
        // so the whole group is compared and not just the string.
        EXPECT_TRUE(Read(saved.key).miscellaneous == form.miscellaneous) << c.name;
    }
}

TEST_F(VideoFormTest, ARewriteKeepsTheKeyAndTouchesNoOtherVideo) {
    const std::string first = AddVideo("Title=^Alien^,Year=^1979^");
    const std::string second = AddVideo("Title=^Brazil^,Year=^1985^");
    LocateVideoByKey(VideoData().videoTable, second);
    // The video's identity is taken while the table still stands on it, and the form is read from
    // the same position. Both must come before the table is moved below.
    const std::optional<StoredVideo> video = FindCurrentVideo();
    ASSERT_TRUE(video.has_value());
    EXPECT_EQ(video->key, second);
    VideoForm form = ReadVideoForm();
    form.texts.Set(VideoField::Title, "Brazil (Director's Cut)");
    // The current record moving meanwhile does not matter: the video read is rewritten.
    ASSERT_TRUE(RbFirst(VideoData().videoDb, VideoData().videoTable));
    const SaveResult saved = SaveVideoForm(form, false, *video);
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.key, second);
    EXPECT_EQ(Stored(second, VideoField::Title), "Brazil (Director's Cut)");
    // The form was read in full before the title was changed, so the year goes back with the value
    // it had.
    EXPECT_EQ(Stored(second, VideoField::Year), "1985");
    EXPECT_EQ(Stored(first, VideoField::Title), "Alien");
    EXPECT_EQ(VideoCount(), 2);

    // Once the video is gone, nothing is written at all.
    LocateVideoByKey(VideoData().videoTable, second);
    // RbDeleteCurrent removes the record the table stands on, which is why the locate comes first.
    // The variable video still names the removed record, and a save with it must report an error
    // and not turn into an insert; the count of 1 below shows that.
    ASSERT_TRUE(RbDeleteCurrent(VideoData().videoDb, VideoData().videoTable));
    const SaveResult gone = SaveVideoForm(form, false, *video);
    ASSERT_FALSE(gone.saved);
    ASSERT_FALSE(gone.error.empty());
    EXPECT_EQ(Stored(first, VideoField::Title), "Alien");
    EXPECT_EQ(VideoCount(), 1);
}

TEST_F(VideoFormTest, SearchModeFindsTheVideoByItsKey) {
    const VideoDatabaseState& v = VideoData();
    const std::string alien = AddVideo("Title=^Alien^");
    const std::string brazil = AddVideo("Title=^Brazil^");
    const std::string casablanca = AddVideo("Title=^Casablanca^");
    // The condition takes titles beginning with B or C, so Brazil and Casablanca become the result
    // rows and Alien stays outside.
    ASSERT_TRUE(EnterSearch("RDEX2 RESTRICT (Title~B* .OR. Title~C*)"));

    // The two tables are put on different rows on purpose: the search table on its last result,
    // the catalogue on its first video. Getting Casablanca's key shows that in search mode the
    // result row decides which video is current.
    ASSERT_TRUE(RbLast(v.videoDb, v.searchTable));
    ASSERT_TRUE(RbFirst(v.videoDb, v.videoTable));
    std::optional<StoredVideo> video = FindCurrentVideo();
    ASSERT_TRUE(video.has_value());
    EXPECT_EQ(video->key, casablanca);
    EXPECT_EQ(ReadVideoForm().texts[VideoField::Title], "Casablanca");

    // A result row whose video was deleted from the catalogue finds nothing.
    LocateVideoByKey(v.videoTable, brazil);
    ASSERT_TRUE(RbDeleteCurrent(v.videoDb, v.videoTable));
    ASSERT_TRUE(RbFirst(v.videoDb, v.searchTable));
    // The result row keeps its own copy of the title after the catalogue record is gone, so a row
    // that can be read does not prove that its video still exists.
    EXPECT_EQ(RbGetText(v.videoDb, v.searchTable, "Title"), "Brazil");
    ASSERT_FALSE(FindCurrentVideo().has_value());
    EXPECT_EQ(Stored(alien, VideoField::Title), "Alien");
}

TEST_F(VideoFormTest, AFullRecordFitsTheAssignmentBuffer) {
    VideoForm form = EmptyVideoForm();
    for (int field = 1; field <= FieldCount; ++field) {
        // Every text is filled to its capacity to get the longest record the form can make. No
        // field check runs here, so even Year can hold letters.
        form.texts.Set(field, std::string(static_cast<std::size_t>(FieldCapacity(field)), 'x'));
    }
    form.texts.Set(VideoField::ListPrice, "999999999.99");
    // Format and Miscellaneous are built from their own members and not from texts, so each is set
    // to its longest form separately: an other format of 12 characters, and all four options with
    // 15 characters of other text.
    form.format = OtherFormat;
    form.otherFormat = std::string(12, 'x');
    form.miscellaneous = {{true, true, true, true}, true, std::string(15, 'x')};
    EXPECT_LT(VideoFormRecord(form).size(), 2000u);
}

TEST_F(VideoFormTest, TheFieldChecks) {
    struct Case {
        const char* typed;
        bool wholeNumber;
        const char* listPrice; // nullptr: refused
    };
    // A price may carry a plus sign, decimals or an exponent, while a whole number may be only
    // digits with blanks around them. A zero in any spelling gives "0" and not "0.00". The double
    // nearest to 7.005 lies just below it, so simply printing it with two decimals would give
    // 7.00; the expected 7.01 rounds the typed decimal. The longest accepted amount, 999999999.99,
    // has 12 characters, and 1000000000.00 would have 13.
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
        EXPECT_EQ(IsWholeNumberText(c.typed), c.wholeNumber) << c.typed;
        const std::optional<std::string> price = CheckedListPrice(c.typed);
        EXPECT_EQ(price.has_value(), c.listPrice != nullptr) << c.typed;
        if (price) {
            EXPECT_EQ(*price, std::string(c.listPrice));
        }
    }
}

} // namespace
