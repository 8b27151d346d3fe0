// The engine against real SQLite files in a scratch directory.

#include "relbase/TextFold.h"
#include "tests/relbase/EngineFixture.h"
#include "tests/support/KillAtMark.h"

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixes what a fresh catalogue looks like before its first insert: the data, counter, schema and
// work files and the eight index files exist, and the table has no first row to move to. Later
// tests build on this state, for example when they take the first insert's key to be 1.
TEST_F(Engine, NewCatalogueCreatesItsFilesEmpty) {
    EXPECT_FALSE(RbFirst(db_, table_));
    for (const char* name : {"RDEX2.DBF", "RDEX2.DBB", "REEL2.SCO", "VIDEO.URP"}) {
        EXPECT_TRUE(fs::exists(dir() / name)) << name;
    }
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(fs::exists(dir() / ("RDEX200" + std::to_string(i) + ".NDX"))) << i;
    }
    // The counter file holds the last key given out, so 0 in a new table makes the first insert
    // take key 1.
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 0);
    // The 29 names are the key and 28 further fields. The key stands at position 0, which is why
    // the tests that pass values by position leave one place out.
    EXPECT_EQ(RbFieldNames(db_, table_).size(), 29u);
    EXPECT_EQ(RbFieldNames(db_, table_).front(), "RDEXKey");
}

// The data file and the schema file are renamed while the catalogue is closed, so the next opening
// has to find them by a search that ignores case. The names then differ from the usual ones only
// in their letters' case.
TEST_F(Engine, FilesAreFoundWithoutRegardToCase) {
    Insert("Title=^Kept^");
    Close();
    fs::rename(dir() / "RDEX2.DBF", dir() / "rdex2.dbf");
    fs::rename(dir() / "Reel2.SC", dir() / "REEL2.SC");
    Open();
    EXPECT_EQ(Column("Title"), Titles{"Kept"});
    // Had the engine looked for the exact name only, it would have made an empty table file beside
    // the renamed one. The check needs a file system that tells case apart, since otherwise both
    // names would reach the same file.
    EXPECT_FALSE(fs::exists(dir() / "RDEX2.DBF"));
}

// Runs without the Engine fixture, because the schema files under test have to be attached by hand
// to a database that has no catalogue yet.
TEST(EngineSchema, MalformedSchemaFilesAreRefused) {
    // A sound table part without its CATALOG line. It makes the first bad case on its own, and the
    // good files further down by putting the missing line in front, so the success there shows
    // that this text is not what the cases are refused for.
    const std::string table = "TABLE T\nKEY K 7\nFIELD A TEXT 10\nORDER 001 A\nEND\n";
    // Each text has one defect. Text sizes 0 and 256 lie just outside the range taken, and "FIELD
    // a" after "FIELD A" counts as the same field, as names ignore case. The garbage needs its
    // length of 11 given, since it begins with a zero byte at which a C string would end. The
    // byte-order marks are literals of their own because the C and A of CATALOG are hex digits and
    // would be read into the escape before them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no catalogue line", table},
        {"unknown keyword", "CATALOG C\nTABEL T\n"},
        {"END missing", "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 10\n"},
        {"field before key", "CATALOG C\nTABLE T\nFIELD A TEXT 10\nKEY K 7\nEND\n"},
        {"text size 0", "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 0\nEND\n"},
        {"text size 256", "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 256\nEND\n"},
        {"unknown type", "CATALOG C\nTABLE T\nKEY K 7\nFIELD A DATE\nEND\n"},
        {"field twice", "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 5\nFIELD a TEXT 5\nEND\n"},
        {"order of unknown field", "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 5\nORDER 1 B\nEND\n"},
        {"order with empty part",
         "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 5\nORDER 1 A +\nEND\n"},
        {"order number twice",
         "CATALOG C\nTABLE T\nKEY K 7\nFIELD A TEXT 5\nORDER 1 A\nORDER 1 K\nEND\n"},
        {"bad name", "CATALOG C\nTABLE T;x\nKEY K 7\nFIELD A TEXT 5\nEND\n"},
        {"no table", "CATALOG C\n"},
        {"binary garbage", std::string("\x00\xff\x13garbage\n", 11)},
        {"empty", ""},
        {"a second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF"
                                     "CATALOG C\n" +
                                         table},
    };
    ScratchDir tmp;
    RbDb db = RbOpenDatabase("VIDEO", 0);
    ASSERT_NE(db, 0);
    // The same path is written again for each case, so an attach has to read the file anew. A
    // refusal must also leave a reason in RbLastError, or a caller could not tell the user what is
    // wrong with the schema.
    for (const auto& [what, text] : cases) {
        tmp.Write("C.SC", text);
        EXPECT_FALSE(RbAttachCatalog(db, "C", (tmp.Path() / "C.SC").string())) << what;
        EXPECT_FALSE(RbLastError().empty()) << what;
    }
    EXPECT_FALSE(RbAttachCatalog(db, "C", (tmp.Path() / "MISSING.SC").string()));
    tmp.Write("C.SC", "CATALOG C\n" + table);
    // The file is sound, but its CATALOG line says C: the name asked for and the name in the file
    // have to agree.
    EXPECT_FALSE(RbAttachCatalog(db, "Other", (tmp.Path() / "C.SC").string()));
    // The catalogue was refused many times before under this name, and those failures leave
    // nothing behind that would stop a good attach now.
    EXPECT_TRUE(RbAttachCatalog(db, "C", (tmp.Path() / "C.SC").string())) << RbLastError();
    // A byte-order mark at the start, as an editor may write one, is dropped.
    tmp.Write("C.SC", "\xEF\xBB\xBF"
                      "CATALOG C\r\n" +
                          table);
    // Attaching C a second time is taken as well, as the catalogue has not been opened yet. This
    // file mixes a CRLF line end with plain ones, so both have to be read.
    EXPECT_TRUE(RbAttachCatalog(db, "C", (tmp.Path() / "C.SC").string())) << RbLastError();
    // The refused attach of "Other" registered nothing, so there is no catalogue of that name to
    // open.
    EXPECT_FALSE(RbOpenCatalog(db, "Other"));
    EXPECT_EQ(RbOpenTable(db, "T"), 0) << "catalogue not open yet";
    EXPECT_TRUE(RbCloseDatabase(db));
}

// Covers the assignment string both ways: an insert that names some of the fields, and a rewrite
// of the current row.
TEST_F(Engine, AssignmentStringsStoreEveryNamedValue) {
    // A value between carets may hold a comma, as "THX," does, so the string cannot be split at
    // commas alone. Star1=^^ is a proper assignment of an empty text, and a number may stand in
    // carets or bare.
    Insert("Year=^1942^,Title=^Casablanca^,ListPrice=^12.5^,Star1=^^,Miscellaneous=^THX,^");
    ASSERT_TRUE(RbFirst(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Casablanca");
    EXPECT_EQ(RbGetText(db_, table_, "year"), "1942");
    EXPECT_EQ(RbGetText(db_, table_, "Miscellaneous"), "THX,");
    EXPECT_DOUBLE_EQ(RbGetNumber(db_, table_, "ListPrice"), 12.5);
    EXPECT_EQ(RbGetText(db_, table_, "ListPrice"), "12.50");
    EXPECT_EQ(RbGetText(db_, table_, "Director"), "") << "a field not named is empty";
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "1");

    // The rewrite leaves Year out and so empties it. A caller that wants to change one field has
    // to send the others along with it. The key is the exception, as an assignment string may not
    // name it.
    ASSERT_TRUE(RbUpdateCurrent(db_, table_, "Title=^Casablanca (1942)^,ListPrice=7"));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Casablanca (1942)");
    EXPECT_EQ(RbGetText(db_, table_, "Year"), "") << "a rewrite names the whole record";
    EXPECT_DOUBLE_EQ(RbGetNumber(db_, table_, "ListPrice"), 7);
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "1") << "the key stays";
}

// A number's text is plain digits however large (the engine reads no exponent), with
// two decimals for whole cents and as many as it needs otherwise; it reads back as the number.
TEST_F(Engine, NumbersReadAsPlainDigits) {
    struct Case {
        const char* stored;
        const char* text;
    };
    // The last row shows the limit of a double: 100000000000000000000000 has no exact double, and
    // the nearest one is 99999999999999991611392, whose digits are given in full. 9.999 and 0.001
    // are no whole cents, so they keep their third decimal instead of being rounded to two.
    const Case cases[] = {
        {"0", "0.00"},
        {"12.5", "12.50"},
        {"-3", "-3.00"},
        {"9.999", "9.999"},
        {"0.001", "0.001"},
        {"12345678901.23", "12345678901.23"},
        {"1000000000000000", "1000000000000000.00"},
        {"100000000000000000000", "100000000000000000000.00"},
        {"100000000000000000000000", "99999999999999991611392.00"},
    };
    for (const Case& c : cases) {
        Insert(std::string("Title=^x^,ListPrice=") + c.stored);
        const std::string text = RbGetText(db_, table_, "ListPrice");
        EXPECT_EQ(text, c.text) << c.stored;
        // The number is compared exactly, not within a tolerance, after its own text was written
        // back. Text that dropped even the last bit would make a record drift a little with each
        // edit and save.
        const double number = RbGetNumber(db_, table_, "ListPrice");
        ASSERT_TRUE(RbUpdateCurrent(db_, table_, "Title=^x^,ListPrice=" + text)) << RbLastError();
        EXPECT_EQ(RbGetNumber(db_, table_, "ListPrice"), number) << c.stored;
    }
}

// The row an insert makes current holds what reading it back from the table gives.
TEST_F(Engine, TheInsertedRowIsCurrentAsStored) {
    const std::vector<std::string> fields = RbFieldNames(db_, table_);
    // Values whose stored form may differ from what was typed: a negative zero, a number of twenty
    // digits, a text of 300 characters that is cut to 255, a blank that is not empty, a number
    // without a leading digit, and a comma inside carets.
    const std::string records[] = {
        "Title=^Casablanca^,Year=^1942^,ListPrice=^12.5^",
        "Title=^\xc3\x89t\xc3\xa9^,Star1=^\xd0\x90\xce\xa9^,ListPrice=-0", // Été, АΩ
        "ListPrice=99999999999999999999,Description=^" + std::string(300, 'x') + "^",
        "Director=^ ^,ListPrice=^.5^,Miscellaneous=^a,b^",
    };
    for (const std::string& record : records) {
        Insert(record);
        // The fields are read before the bookmark move, while the row is still the one the insert
        // itself made current. Read afterwards, both sides of the comparison would come from the
        // table and the test would show nothing.
        std::vector<std::string> inserted;
        for (const std::string& f : fields) {
            inserted.push_back(RbGetText(db_, table_, f));
        }
        // Moving to the row's own bookmark reads it back, so any field the insert had kept in its
        // typed form would now differ.
        ASSERT_TRUE(RbGotoBookmark(db_, table_, RbGetBookmark(db_, table_)));
        for (std::size_t f = 0; f < fields.size(); ++f) {
            EXPECT_EQ(inserted[f], RbGetText(db_, table_, fields[f]))
                << record << ": " << fields[f];
        }
    }
}

// A row inserted from its fields' values, in catalogue order, is the row the assignment string
// naming each of them inserts; values of another count, or a number field's text that is no
// number, insert nothing.
TEST_F(Engine, FieldValuesInsertWhatTheirAssignmentStringInserts) {
    const std::vector<std::string> names = RbFieldNames(db_, table_);
    // The values leave out the key at position 0, so values[f - 1] belongs to the field at
    // position f. The loop below builds the value list and the assignment string from the same
    // texts, which makes the two rows comparable field by field.
    std::vector<std::string> values(names.size() - 1);
    std::string record;
    for (std::size_t f = 1; f < names.size(); ++f) {
        values[f - 1] = names[f] == "ListPrice" ? "12.5"
                        : names[f] == "Description"
                            ? std::string(300, 'x')
                            : "\xc3\x89t\xc3\xa9 " + std::to_string(f); // Été
        record += (record.empty() ? "" : ",") + names[f] + "=^" + values[f - 1] + "^";
    }
    ASSERT_TRUE(RbInsertValues(db_, table_, values)) << RbLastError();
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "1");
    // Of the 300 characters 255 remain: texts given as plain values are cut to the field's size
    // just as those of an assignment string.
    EXPECT_EQ(RbGetText(db_, table_, "Description"), std::string(255, 'x'));
    Insert(record);
    // In key order the row inserted from values (key 1) comes first and the one from the
    // assignment string (key 2) second, so First and Next reach them in a known order.
    ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
    ASSERT_TRUE(RbFirst(db_, table_));
    std::vector<std::string> first;
    for (std::size_t f = 1; f < names.size(); ++f) {
        first.push_back(RbGetText(db_, table_, names[f]));
    }
    ASSERT_TRUE(RbNext(db_, table_));
    for (std::size_t f = 1; f < names.size(); ++f) {
        EXPECT_EQ(first[f - 1], RbGetText(db_, table_, names[f])) << names[f];
    }

    values.pop_back();
    EXPECT_FALSE(RbInsertValues(db_, table_, values));
    EXPECT_EQ(RbLastError(), "27 values for the 28 fields of table RDEX2");
    // Puts the list back to 28 values, the last one empty, so that the next refusal comes from the
    // number's text and not from the count. Index 25 is the field at position 26.
    values.emplace_back();
    values[25] = "12,50"; // ListPrice
    EXPECT_FALSE(RbInsertValues(db_, table_, values));
    EXPECT_EQ(RbLastError(), "\"12,50\" is not a number for ListPrice");
    // Two rows and a counter of 2 show that the refused calls took no key. A key used up by a
    // failed insert would leave a gap in the numbering.
    EXPECT_EQ(CountRows(db_, "RDEX2"), 2);
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 2);
}

// A field read by its position is the field of that name; a row read before a field was asked
// for gives it as well, and so do the rows read ahead with it, in either direction and after the
// order changed.
TEST_F(Engine, FieldsReadByPositionOrNameAreReadWhenFirstAskedFor) {
    // Row i has the title "t" with 100 + i, the year 1900 + i, the price i.25 and the key i + 1,
    // so one number tells what every field of a row should hold. Row 59, for instance, is t159,
    // 1959, 59.25 and key 60.
    for (int i = 0; i < 100; ++i) {
        Insert("Title=^t" + std::to_string(100 + i) + "^,Year=^" + std::to_string(1900 + i) +
               "^,ListPrice=" + std::to_string(i) + ".25");
    }
    const std::vector<std::string> names = RbFieldNames(db_, table_);
    for (std::size_t p = 0; p < names.size(); ++p) {
        EXPECT_EQ(RbFieldPosition(db_, table_, names[p]), static_cast<int>(p));
    }
    EXPECT_EQ(RbFieldPosition(db_, table_, "year"), RbFieldPosition(db_, table_, "Year"));
    // An unknown name gives -1 and an error, not position 0, which is the key's and would be read
    // without complaint.
    EXPECT_EQ(RbFieldPosition(db_, table_, "Nothing"), -1);
    EXPECT_EQ(RbLastError(), "unknown field \"Nothing\"");

    // A handle of its own, on which no field but the title has been used when the rows are read
    // ahead. The year and the price asked for later were therefore not among the fields fetched at
    // first.
    const RbTable t = RbOpenTable(db_, "RDEX2");
    ASSERT_TRUE(RbSetOrder(db_, t, "Title"));
    ASSERT_TRUE(RbFirst(db_, t));
    ASSERT_TRUE(RbNext(db_, t)); // rows read ahead with the title only
    const int year = RbFieldPosition(db_, t, "Year");
    const int price = RbFieldPosition(db_, t, "ListPrice");
    // The current row is the second one, i = 1. Its year and price have to be fetched for a row
    // already read, without moving off it.
    EXPECT_EQ(RbGetTextAt(db_, t, year), "1901");
    EXPECT_DOUBLE_EQ(RbGetNumberAt(db_, t, price), 1.25);
    // The rows up to i = 59 include some that were read ahead before the year was wanted. A row
    // from that earlier read that gave an empty year, or the year of a neighbour, would show here.
    for (int i = 2; i < 60; ++i) {
        ASSERT_TRUE(RbNext(db_, t));
        ASSERT_EQ(RbGetTextAt(db_, t, year), std::to_string(1900 + i));
        ASSERT_EQ(RbGetText(db_, t, "ListPrice"), std::to_string(i) + ".25");
    }
    EXPECT_EQ(RbGetText(db_, t, "RDEXKey"), "60");
    // Several fields in one call, the strings given reused, the fields not read so far read too.
    const std::vector<int> positions = {RbFieldPosition(db_, t, "Title"), price, 0,
                                        RbFieldPosition(db_, t, "Description")};
    // The strings already hold texts of different lengths, and the call has to replace them fully,
    // also by an empty text. The positions are deliberately out of catalogue order: the results
    // follow the order of the positions given, with 0 for the key in third place.
    std::vector<std::string> texts = {"x", std::string(100, 'y'), "", "z"};
    ASSERT_TRUE(RbGetTextsAt(db_, t, positions, texts)) << RbLastError();
    EXPECT_EQ(texts, (std::vector<std::string>{"t159", "59.25", "60", ""}));
    ASSERT_TRUE(RbNext(db_, t));
    ASSERT_TRUE(RbGetTextsAt(db_, t, positions, texts));
    EXPECT_EQ(texts, (std::vector<std::string>{"t160", "60.25", "61", ""}));
    std::vector<std::string> two = {"a", "b"};
    // Position 1 exists and 99 does not. The call fails as a whole and empties both strings, so a
    // caller that overlooks the result does not take "a" and "b", or half an answer, for the row's
    // fields.
    EXPECT_FALSE(RbGetTextsAt(db_, t, std::vector<int>{1, 99}, two));
    EXPECT_EQ(RbLastError(), "no field at position 99");
    EXPECT_EQ(two, std::vector<std::string>(2));
    // Two steps back from t160 lead over t159 to t158, now against the direction of the
    // read-ahead.
    ASSERT_TRUE(RbPrev(db_, t));
    ASSERT_TRUE(RbPrev(db_, t));
    EXPECT_EQ(RbGetText(db_, t, "Title"), "t158");
    // Years and titles rise together in these rows, so both orders have the same sequence and the
    // row after t158 is that of 1959 either way. What is tested is that the fields are still given
    // after the read-ahead was begun again for another order.
    ASSERT_TRUE(RbSetOrder(db_, t, "Year + Title"));
    EXPECT_EQ(RbGetText(db_, t, "Title"), "t158") << "the current record stays";
    ASSERT_TRUE(RbNext(db_, t));
    EXPECT_EQ(RbGetText(db_, t, "Year"), "1959");
    // The count of names is one past the last position, 28, and is refused like the negative
    // position below. A text read gives "" and a number read 0, so RbLastError has to tell these
    // from real values.
    EXPECT_EQ(RbGetTextAt(db_, t, static_cast<int>(names.size())), "");
    EXPECT_EQ(RbLastError(), "no field at position 29");
    EXPECT_EQ(RbGetNumberAt(db_, t, -1), 0);
    EXPECT_TRUE(RbCloseTable(db_, t));
}

// A long run of moves keeps its query going from one read to the next; a write meanwhile, through
// another handle, is committed when its call returns (another connection sees it), and the run
// goes on over the rows as they are now, each once, in order.
TEST_F(Engine, ALongRunSeesWritesMadeMeanwhileAndHoldsNoneBack) {
    ASSERT_TRUE(RbBeginBatch(db_));
    for (int i = 0; i < 3000; ++i) {
        char title[8];
        // Four digits with leading zeros make the text order of the titles the same as their
        // insert order, so the index in seen is the number in the title. The five characters and
        // the closing zero fit the buffer of eight.
        std::snprintf(title, sizeof title, "t%04d", i);
        Insert("Title=^" + std::string(title) + "^");
    }
    ASSERT_TRUE(RbEndBatch(db_));
    const RbTable t = RbOpenTable(db_, "RDEX2");
    ASSERT_TRUE(RbSetOrder(db_, t, "Title"));
    const int title = RbFieldPosition(db_, t, "Title");
    Titles seen;
    ASSERT_TRUE(RbFirst(db_, t));
    seen.push_back(RbGetTextAt(db_, t, title));
    // The size is tested before the move, so the run halts with t1499 current and makes no step
    // whose row would go unrecorded.
    while (seen.size() < 1500 && RbNext(db_, t)) {
        seen.push_back(RbGetTextAt(db_, t, title));
    }
    // Both inserts go through table_ while t is in the middle of its run. "t2000a" sorts right
    // after "t2000" and lies ahead of the run, so it has to turn up in it.
    Insert("Title=^t2000a^");
    Insert("Title=^t0001a^"); // before the place the run stands at
    {
        // A connection of its own sees only what is committed. Finding 3002 rows here proves that
        // the read still under way on t did not keep the two inserts waiting.
        const RbDb other = OpenCatalogue(dir());
        ASSERT_NE(other, 0) << RbLastError();
        EXPECT_EQ(CountRows(other, "RDEX2"), 3002);
        EXPECT_TRUE(RbCloseDatabase(other));
    }
    for (bool found = RbNext(db_, t); found; found = RbNext(db_, t)) {
        seen.push_back(RbGetTextAt(db_, t, title));
    }
    // The 3000 rows plus t2000a make 3001; t0001a stands behind the place where the run was and is
    // not met. No row may be missing or doubled where the run took up again, which indexes 1499
    // and 1500 check, and t2000a moves to index 2001 because it follows t2000.
    ASSERT_EQ(seen.size(), 3001u);
    EXPECT_EQ(seen[1499], "t1499");
    EXPECT_EQ(seen[1500], "t1500");
    EXPECT_EQ(seen[2001], "t2000a");
    EXPECT_EQ(seen.back(), "t2999");
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Back from the end and forth again over the same rows.
    Titles back;
    // Starting from the last row there is no earlier place to keep, so this run meets t0001a as
    // well and counts 3002.
    for (bool found = RbLast(db_, t); found; found = RbPrev(db_, t)) {
        back.push_back(RbGetTextAt(db_, t, title));
    }
    EXPECT_EQ(back.size(), 3002u);
    EXPECT_EQ(back.front(), "t2999");
    EXPECT_EQ(back.back(), "t0000");
    EXPECT_TRUE(RbCloseTable(db_, t));
}

// An assignment string is taken whole or not at all. Insert and update are given the same bad
// texts, and neither may change a row or use up a key.
TEST_F(Engine, MalformedAssignmentsWriteNothing) {
    Insert("Title=^Original^");
    // Among them are a comma with nothing beside it, a caret inside a value, a field named twice,
    // the key, which callers may not set, and number texts with a comma or an exponent. The bare
    // value a^b shows that a caret is refused outside a quoted value too.
    const std::vector<std::string> bad = {
        "",
        "   ",
        "Title=^unterminated",
        "Title^x^",
        "Title=^a^b",
        "Title=^a^,",
        ",Title=^a^",
        "Title=^a^,,Year=^1^",
        "Nonsense=^x^",
        "Title=^a^,Title=^b^",
        "RDEXKey=^99^",
        "ListPrice=^12,50^",
        "ListPrice=abc",
        "ListPrice=1e5",
        "Title=a^b",
        "Ti tle=^x^",
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(RbInsertRecord(db_, table_, text)) << text;
        EXPECT_FALSE(RbLastError().empty()) << text;
        // Makes the one row current first. Without a current record the update would fail for that
        // reason, and the test would say nothing about the text.
        ASSERT_TRUE(RbFirst(db_, table_));
        EXPECT_FALSE(RbUpdateCurrent(db_, table_, text)) << text;
    }
    EXPECT_EQ(Column("Title"), Titles{"Original"});
    // Sixteen failed inserts left the counter at the key of the one good row.
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1);
}

TEST_F(Engine, TextsAreStoredWholeUpTo255Characters) {
    // 255 characters is the largest size a schema may give a text, so this title just fits and has
    // to come back uncut.
    const std::string full(255, 'x');
    std::string accented;
    for (int i = 0; i < 300; ++i) {
        accented += "\xc3\xa9"; // é
    }
    Insert("Title=^" + full + "^,Description=^" + accented + "^");
    ASSERT_TRUE(RbFirst(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), full);
    // Each é takes two bytes, so 255 characters are 510 bytes. A cut at 255 bytes would leave 127
    // letters and half of another, which is not valid UTF-8.
    EXPECT_EQ(RbGetText(db_, table_, "Description"), accented.substr(0, 510))
        << "cut at 255 characters, not bytes";
}

// The next key is one more than the counter file says, and the counter is written back after the
// insert. The test then sets the file ahead of the rows, behind them and below zero, and follows
// the key taken each time.
TEST_F(Engine, KeysComeFromTheCounterFile) {
    InsertTitles({"A", "B", "C"});
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 3);
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "3") << "the new row is current";

    // A counter set ahead (as Reset Key may leave it) is followed.
    WriteKeyCounter(dir() / "RDEX2.DBB", 10);
    Insert("Title=^D^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "11");
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 11);

    // A counter out of step with the rows: the next free key is taken, nothing is lost.
    WriteKeyCounter(dir() / "RDEX2.DBB", 1);
    Insert("Title=^E^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "4");
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 4);
    Insert("Title=^F^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "5");

    // A negative counter must not lead to negative keys or key 0. The keys 1 to 5 are in use by
    // now, so the insert ends at 6.
    WriteKeyCounter(dir() / "RDEX2.DBB", -7);
    Insert("Title=^G^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "6");

    // Compared as texts, "11" would stand between "1" and "2".
    ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
    EXPECT_EQ(Column("RDEXKey"), (Titles{"1", "2", "3", "4", "5", "6", "11"}))
        << "keys order numerically";
}

// The highest key in the rows, 2, becomes the counter's value. Beginning at 0 again would also end
// in free keys, but only after trying those in use, and the file would be wrong until then.
TEST_F(Engine, MissingCounterFileIsCreatedFromTheHighestKey) {
    InsertTitles({"A", "B"});
    Close();
    fs::remove(dir() / "RDEX2.DBB");
    Open();
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 2);
    Insert("Title=^C^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "3");
}

// The value set is the last key given out, not the next one: 41 makes the next insert take 42.
TEST_F(Engine, SetKeyCounterGivesTheNextInsertItsKey) {
    InsertTitles({"A", "B"});
    ASSERT_TRUE(RbSetKeyCounter(db_, table_, 41)) << RbLastError();
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 41);
    Insert("Title=^C^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "42");

    // A counter file put in place again since the table was opened is the one used from then on.
    fs::remove(dir() / "RDEX2.DBB");
    WriteWholeFile(dir() / "RDEX2.DBB", std::string(4, '\0'));
    ASSERT_TRUE(RbSetKeyCounter(db_, table_, 99)) << RbLastError();
    Insert("Title=^D^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "100");
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 100);
}

// Opening a table makes a missing counter file from the rows, but setting the counter does not: it
// fails, names the file, and leaves the directory as it was.
TEST_F(Engine, SetKeyCounterCreatesNoMissingCounterFile) {
    fs::remove(dir() / "RDEX2.DBB");
    EXPECT_FALSE(RbSetKeyCounter(db_, table_, 5));
    EXPECT_NE(RbLastError().find("RDEX2.DBB"), std::string::npos) << RbLastError();
    EXPECT_FALSE(fs::exists(dir() / "RDEX2.DBB"));
}

TEST_F(Engine, SetKeyCounterNeedsAHandleOfACatalogueTable) {
    // A derived table has an open handle but no counter file of its own. It stands in the list
    // below beside handles that do not exist at all, and gets the same refusal.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Result", "RDEX2")) << RbLastError();
    const RbTable derived = RbOpenTable(db_, "Result");
    ASSERT_NE(derived, 0) << RbLastError();
    const std::vector<std::pair<RbDb, RbTable>> handles = {
        {db_, 999}, {999, table_}, {db_, 0}, {db_, derived}};
    for (const auto& [db, table] : handles) {
        EXPECT_FALSE(RbSetKeyCounter(db, table, 5)) << db << " " << table;
        EXPECT_FALSE(RbLastError().empty()) << db << " " << table;
    }
    // Every attempt asked for 5, so a 0 shows that none of them reached the counter of the real
    // table.
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 0);
}

TEST_F(Engine, MovesFollowTheOrderCaseInsensitivelyWithTiesByRowId) {
    // The two spellings of cherry and of éclair are equal under the orders' comparison, so only
    // their row numbers, 1 before 4 and 5 before 6, decide between them. Years and directors
    // differ so that the later checks can tell which of two equal titles is current.
    Insert("Title=^cherry^,Year=^1990^,Director=^first^");
    Insert("Title=^Apple^,Year=^1990^");
    Insert("Title=^banana^,Year=^1980^");
    Insert("Title=^Cherry^,Year=^1970^,Director=^second^");
    Insert("Title=^\xc3\x89"
           "clair^,Year=^1980^"); // Éclair
    Insert("Title=^\xc3\xa9"
           "clair^,Year=^1970^"); // éclair
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    // The accented titles come after all the plain ones, since an accented letter is not taken for
    // its base letter and its folded form sorts behind ASCII.
    const Titles byTitle = {"Apple",
                            "banana",
                            "cherry",
                            "Cherry",
                            "\xc3\x89"
                            "clair",
                            "\xc3\xa9"
                            "clair"};
    EXPECT_EQ(Column("Title"), byTitle);
    EXPECT_EQ(ColumnBackwards(table_, "Title"), Titles(byTitle.rbegin(), byTitle.rend()));

    // Field names in an order ignore case and the blanks around the plus. The rows come as 1970,
    // 1980, 1990, and by title within each year, so Cherry of 1970 is now first and cherry of 1990
    // last.
    ASSERT_TRUE(RbSetOrder(db_, table_, "year + TITLE"));
    EXPECT_EQ(Column("Title"), (Titles{"Cherry",
                                       "\xc3\xa9"
                                       "clair",
                                       "banana",
                                       "\xc3\x89"
                                       "clair",
                                       "Apple", "cherry"}));
    // A refused order leaves the one before it in force. The moves below depend on that: under
    // "Year + Title" the last row is cherry, while under "Title" it would be éclair.
    EXPECT_FALSE(RbSetOrder(db_, table_, "Year + Nonsense"));
    EXPECT_FALSE(RbSetOrder(db_, table_, ""));

    // Flags at the ends; the current record stays on the last one found.
    ASSERT_TRUE(RbLast(db_, table_));
    EXPECT_FALSE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "cherry");
    ASSERT_TRUE(RbFirst(db_, table_));
    EXPECT_FALSE(RbPrev(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Cherry");

    // Changing the order keeps the current record; moves go on from it in the new order.
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    EXPECT_EQ(RbGetText(db_, table_, "Director"), "second");
    ASSERT_TRUE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "\xc3\x89"
                                               "clair");
}

// The comparison offered for the report groups is the one of the orders.
TEST_F(Engine, CompareNoCaseIsTheOrdersComparison) {
    // The result is zero for texts that an order treats as ties, accented capitals included, and
    // otherwise its sign tells the order. "comedy" comes before "Comédie" because the plain e
    // sorts before é, although d and i would follow.
    EXPECT_EQ(RbCompareNoCase("Comedy", "cOMEDY"), 0);
    EXPECT_EQ(RbCompareNoCase("\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89"), 0); // Été, éTÉ
    EXPECT_LT(RbCompareNoCase("comedy", "Com\xc3\xa9"
                                        "die"),
              0); // Comédie
    EXPECT_GT(RbCompareNoCase("Drama", "comedy"), 0);
    EXPECT_LT(RbCompareNoCase("Drama", "Dramas"), 0);
    EXPECT_NE(RbCompareNoCase("e", "\xc3\xa9"), 0) << "accents are not removed";

    // Three spellings of one value in order: they stand together, in row order.
    Insert("Category=^comedy^,Title=^a^");
    Insert("Category=^Drama^,Title=^b^");
    Insert("Category=^COMEDY^,Title=^c^");
    ASSERT_TRUE(RbSetOrder(db_, table_, "Category"));
    // Row 3 stands before row 2 here, since comedy and COMEDY are one value to the order. A report
    // that starts a new group when this comparison is not zero therefore gets one group for both.
    EXPECT_EQ(Column("Category"), (Titles{"comedy", "COMEDY", "Drama"}));

    // It touches no handle, so the last error stays.
    EXPECT_FALSE(RbSetOrder(db_, table_, "Nonsense"));
    // The error is kept and compared after the call, so a comparison made while handling a failure
    // does not wipe out the reason for it.
    const std::string error = RbLastError();
    EXPECT_EQ(RbCompareNoCase("a", "A"), 0);
    EXPECT_EQ(RbLastError(), error);
    EXPECT_FALSE(error.empty());
}

// The comparison passes over a common ASCII start eight bytes at a time: it orders every pair as
// the folded texts compare, wherever the first difference stands.
TEST(EngineTextFold, CompareNoCaseOrdersAsTheFoldedTexts) {
    // Texts with a zero byte inside need an explicit length, or they would end at it. Pairs such
    // as "abcdefgh" and "abcdefgi" differ in the last byte of a block of eight, others one byte
    // later, and the accented pairs end the ASCII start inside a block, at its edge or just after
    // it.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", ""},
        {"", "a"},
        {"abc", "ABC"},
        {"abc", "abd"},
        {"Abc", "abD"},
        {"abcdefgh", "ABCDEFGH"},
        {"abcdefgh", "abcdefgi"},
        {"abcdefgh", "abcdefghi"},
        {"abcdefghijklmnop", "abcdefghijklmnoP"},
        {"abcdefghijklmnop", "abcdefghijklmnoq"},
        {"Science Fiction", "science fiction"},
        {"Science Fiction", "Science Fictions"},
        {"The Dark Night", "The Dark Knight"},
        {"Star Wars^", "Star Wars"},
        {"^^^^^^^^^", "^^^^^^^^"},
        {"[bracket]", "{brace}"}, // between the cases of ASCII letters and after them
        {"ABCDEFG_", "abcdefg_"},
        {"Zz", "_z"},
        {"\xc3\x89"
         "clair au chocolat",
         "\xc3\xa9"
         "CLAIR AU CHOCOLAT"}, // Éclair, éCLAIR
        {"eclair au chocolat", "\xc3\xa9"
                               "clair au chocolat"},
        {"Caf\xc3\xa9 Society", "CAF\xc3\x89 SOCIETY"}, // Café, CAFÉ
        {"Caf\xc3\xa9s at night", "Cafe at night"},
        {"Dr. Schiwago\xc3\xa4", "Dr. Schiwago\xc3\x84"}, // ä, Ä
        {"1234567\xc3\xa9", "1234567\xc3\x89"},           // é at the eighth byte
        {"12345678\xc3\xa9", "12345678\xc3\x89z"},        // é after eight bytes
        {"1234567\xc4\xb0x", "1234567ix"},                // İ folds to i
        {"\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1",
         "\xce\xb1\xce\xb8\xce\xae\xce\xbd\xce\xb1"}, // Αθήνα
        {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
         "\xd0\xbc\xd0\x9e\xd0\xa1\xd0\x9a\xd0\x92\xd0\x90"}, // Москва
        {"abcdefg\xff", "abcdefg\xdf"},                       // bytes of no sequence
        {"abcdefgh\xc9", "abcdefgh\xe9"},
        {std::string("abc\0def", 7), "abc"},
        {std::string("abcdefgh\0", 9), "abcdefgh"},
    };
    // Only the sign is compared, because both functions promise no more than less, equal or
    // greater, and the size of the number may differ between them.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // The starts are 0, 4, 8 and 17 bytes long. Put before each pair they shift its first
    // difference to other places within a block of eight, so a mistake at a block edge cannot hide
    // behind the length of one pair's text.
    for (const std::string& start : {std::string(), std::string("The "), std::string(8, 'M'),
                                     std::string("Prefix 17 bytes: ")}) {
        for (const auto& [first, second] : pairs) {
            const std::string a = start + first;
            const std::string b = start + second;
            // The plain but slow way, folding both texts fully and comparing the results, serves
            // as the measure for the fast one.
            const int folded = sign(relbase::FoldText(a).compare(relbase::FoldText(b)));
            EXPECT_EQ(sign(RbCompareNoCase(a, b)), folded) << a << " / " << b;
            // Swapping the texts has to turn the sign round. A comparison that failed this would
            // give a sort no consistent order.
            EXPECT_EQ(sign(RbCompareNoCase(b, a)), -folded) << b << " / " << a;
            EXPECT_EQ(RbCompareNoCase(a, a), 0) << a;
        }
    }
}

TEST_F(Engine, MovesSeeWritesMadeMeanwhile) {
    for (int i = 0; i < 200; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "T%03d", i);
        Insert(std::string("Title=^") + title + "^");
    }
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    // A second handle on the same table has its own order and its own current record. The writes
    // go through it so that table_ keeps its place and the rows it has read ahead.
    RbTable other = RbOpenTable(db_, "RDEX2");
    ASSERT_TRUE(RbSetOrder(db_, other, "Title"));
    ASSERT_TRUE(RbFirst(db_, table_));
    ASSERT_TRUE(RbNext(db_, table_)); // T001, with rows read ahead
    // T002 is deleted and T003 is renamed to A003, which moves it to the very front. Both were
    // next in line for table_, perhaps already read ahead, and neither may be given there any
    // more.
    ASSERT_TRUE(RbLocate(db_, other, "Title = ^T002^"));
    ASSERT_TRUE(RbDeleteCurrent(db_, other));
    ASSERT_TRUE(RbLocate(db_, other, "Title = ^T003^"));
    ASSERT_TRUE(RbUpdateCurrent(db_, other, "Title=^A003^"));
    // The next row after T001 is now T004. An engine that used its old read-ahead would give the
    // deleted T002, or T003 with its former title.
    ASSERT_TRUE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "T004");
    ASSERT_TRUE(RbPrev(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "T001");
    // A003 sorts before T000, so a fresh start at the first row finds the renamed one, and 199
    // rows remain of the 200.
    ASSERT_TRUE(RbFirst(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "A003");
    EXPECT_EQ(Column("Title").size(), 199u);
}

TEST_F(Engine, LocateFindsTheFirstInOrderAndKeepsTheCurrentRecordWhenNothingMatches) {
    // In insert order the first row of the category War is Zulu, but in title order it is Alpha.
    // The search below has to follow the order set and not the order of the rows in the file.
    Insert("Title=^Zulu^,Category=^War^");
    Insert("Title=^Alpha^,Category=^War^");
    Insert("Title=^Mid^,Category=^Drama^");
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    ASSERT_TRUE(RbLocate(db_, table_, "Category = ^War^"));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Alpha");
    // The search only chose the place. The next move goes to Mid, which is of another category, so
    // the condition does not go on filtering.
    ASSERT_TRUE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Mid");

    for (const char* condition : {"RDEXKey=1", "RDEXKEY = ^1^", "rdexkey = 1"}) {
        ASSERT_TRUE(RbLocate(db_, table_, condition)) << condition;
        EXPECT_EQ(RbGetText(db_, table_, "Title"), "Zulu") << condition;
    }
    // "01" is not another way of writing key 1, and 99 is in no row. A search without a match
    // leaves Zulu current, so a caller can search and fail without losing its place.
    EXPECT_FALSE(RbLocate(db_, table_, "RDEXKey=01"));
    EXPECT_FALSE(RbLocate(db_, table_, "RDEXKey=99"));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Zulu");
    EXPECT_FALSE(RbLocate(db_, table_, "Category = "));
    EXPECT_FALSE(RbLastError().empty());
    // An unknown field reads as "", the same as an empty one. Only the error tells them apart.
    EXPECT_EQ(RbGetText(db_, table_, "Nonsense"), "");
    EXPECT_FALSE(RbLastError().empty());
}

TEST_F(Engine, SeekPrefixFindsTheFirstInOrderThatBeginsWithIt) {
    // In title order these rows stand as apple, Eagle, eel, Zebra, Ábel, ÉCOLE, élan, Émile, émoi:
    // first the plain letters, then the accented ones, with case ignored throughout.
    InsertTitles({"Zebra", "élan", "Eagle", "Émile", "eel", "émoi", "ÉCOLE", "Ábel", "apple"});
    Insert("Title=^Gone^");
    // The deleted title is the only one with a G, so the case with the prefix "G" below shows that
    // a marked row is not found by its beginning either.
    ASSERT_TRUE(RbLocate(db_, table_, "Title = ^Gone^"));
    ASSERT_TRUE(RbDeleteCurrent(db_, table_));
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    // Case is folded, accented letters included; an accent is a letter of its own.
    const struct {
        const char* prefix;
        const char* found; // nullptr: none
    } cases[] = {
        {"e", "Eagle"},      {"EE", "eel"},  {"é", "ÉCOLE"}, {"ÉM", "Émile"},
        {"émo", "émoi"},     {"á", "Ábel"},  {"a", "apple"}, {"z", "Zebra"},
        {"zebras", nullptr}, {"b", nullptr}, {"G", nullptr}, {"Émilee", nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from apple. After a seek that finds nothing apple has to be current
        // still, which is why the next line expects it for the cases without a match.
        ASSERT_TRUE(RbFirst(db_, table_));
        EXPECT_EQ(RbSeekPrefix(db_, table_, c.prefix), c.found != nullptr) << c.prefix;
        EXPECT_EQ(RbGetText(db_, table_, "Title"), c.found != nullptr ? c.found : "apple")
            << c.prefix;
        // Finding nothing is a normal answer and leaves no error. That tells it from the refusals
        // at the end of the test, which give false as well but with a reason.
        EXPECT_EQ(RbLastError(), "") << c.prefix;
    }
    // The moves go on from the row found.
    ASSERT_TRUE(RbSeekPrefix(db_, table_, "é"));
    ASSERT_TRUE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "élan");

    // In a derived table, only its rows.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Result", "RDEX2 RESTRICT (Title ~ ^*m*^)"));
    const RbTable result = RbOpenTable(db_, "Result");
    ASSERT_NE(result, 0) << RbLastError();
    ASSERT_TRUE(RbSetOrder(db_, result, "Title"));
    ASSERT_TRUE(RbSeekPrefix(db_, result, "É"));
    EXPECT_EQ(RbGetText(db_, result, "Title"), "Émile");
    EXPECT_FALSE(RbSeekPrefix(db_, result, "e"));
    EXPECT_TRUE(RbCloseTable(db_, result));

    // An order that does not begin with a text, and an empty prefix, are refused.
    ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
    EXPECT_FALSE(RbSeekPrefix(db_, table_, "e"));
    EXPECT_FALSE(RbLastError().empty());
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    EXPECT_FALSE(RbSeekPrefix(db_, table_, ""));
    EXPECT_FALSE(RbLastError().empty());
}

TEST_F(Engine, ACopyOfATableHoldsItsRowsAsTheyAre) {
    InsertTitles({"Alpha", "Beta", "Gamma"});
    const std::vector<std::string> files = RbTableFiles(db_, table_);
    // The places in this list matter to callers: the data file first, then its log and
    // shared-memory file, then the counter, then the eight index files. The copy below picks its
    // files by these places.
    const std::vector<std::string> expected = {"RDEX2.DBF",    "RDEX2.DBF-wal", "RDEX2.DBF-shm",
                                               "RDEX2.DBB",    "RDEX2001.NDX",  "RDEX2002.NDX",
                                               "RDEX2003.NDX", "RDEX2004.NDX",  "RDEX2005.NDX",
                                               "RDEX2006.NDX", "RDEX2007.NDX",  "RDEX2008.NDX"};
    EXPECT_EQ(files, expected);
    // The last rows may stand in the log only: the copy has them all, in a file of its own.
    ASSERT_TRUE(fs::exists(dir() / "RDEX2.DBF-wal"));
    std::string bytes;
    ASSERT_TRUE(RbCopyTableData(db_, table_, bytes)) << RbLastError();
    // Written after the copy was taken, so it must not be in it. Delta turning up among the copied
    // titles would mean that the bytes were tied to the live file.
    Insert("Title=^Delta^");

    ScratchDir copy;
    copy.CopyShipped("Reel2.SC");
    WriteWholeFile(copy.Path() / "RDEX2.DBF", bytes);
    // Begins at 3 and so leaves out the data file, its log and its shared-memory file. The copied
    // bytes are complete on their own, and the source's log beside them would belong to another
    // file. The counter was read after Delta and stands at 4, one ahead of the copy's rows, which
    // the engine accepts.
    for (std::size_t i = 3; i < files.size(); ++i) {
        fs::copy_file(dir() / files[i], copy.Path() / files[i]);
    }
    const RbDb other = OpenCatalogue(copy.Path());
    ASSERT_NE(other, 0) << RbLastError();
    const RbTable copied = RbOpenTable(other, "RDEX2");
    ASSERT_NE(copied, 0) << RbLastError();
    EXPECT_TRUE(RbCheckIntegrity(other, copied)) << RbLastError();
    ASSERT_TRUE(RbSetOrder(other, copied, "Title"));
    EXPECT_EQ(TitlesOf(other, copied), Titles({"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(RbCloseDatabase(other));

    // Not of a derived table, not in a batch.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Result", "RDEX2"));
    const RbTable result = RbOpenTable(db_, "Result");
    EXPECT_TRUE(RbTableFiles(db_, result).empty());
    EXPECT_FALSE(RbCopyTableData(db_, result, bytes));
    EXPECT_FALSE(RbLastError().empty());
    // During a batch the table holds rows that may yet be cancelled, so a copy then is refused.
    ASSERT_TRUE(RbBeginBatch(db_));
    EXPECT_FALSE(RbCopyTableData(db_, table_, bytes));
    EXPECT_FALSE(RbLastError().empty());
    ASSERT_TRUE(RbEndBatch(db_));
}

// Deleting only marks a row. The first half checks that moves both ways, a search and a derivation
// pass over marked rows, the second half that the pack takes them out of the file.
TEST_F(Engine, DeletedRowsAreInvisibleUntilPackRemovesThem) {
    InsertTitles({"Keep 1", "Gone", "Keep 2"});
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    ASSERT_TRUE(RbLocate(db_, table_, "Title = ^Gone^"));
    ASSERT_TRUE(RbDeleteCurrent(db_, table_));
    // The marked row is still the handle's current record, and deleting it again has to fail
    // instead of counting as another deletion.
    EXPECT_FALSE(RbDeleteCurrent(db_, table_)) << "already deleted";
    EXPECT_EQ(Column("Title"), (Titles{"Keep 1", "Keep 2"}));
    EXPECT_EQ(ColumnBackwards(table_, "Title"), (Titles{"Keep 2", "Keep 1"}));
    EXPECT_FALSE(RbLocate(db_, table_, "Title = ^Gone^"));
    EXPECT_EQ(Derive("RDEX2"), (Titles{"Keep 1", "Keep 2"}));

    // The marked row keeps its key until the pack.
    WriteKeyCounter(dir() / "RDEX2.DBB", 1);
    Insert("Title=^New^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "4");

    // Three hundred rows of more than 200 bytes are written and marked, enough to make the file
    // clearly larger than the three rows that remain need.
    for (int i = 0; i < 300; ++i) {
        Insert("Title=^Filler^,Description=^" + std::string(200, 'd') + "^");
        ASSERT_TRUE(RbDeleteCurrent(db_, table_));
    }
    // The size is taken with the table closed, since while it is open a part of the rows may stand
    // in the log and not yet in the file.
    Close();
    const auto before = fs::file_size(dir() / "RDEX2.DBF");
    Open();
    ASSERT_TRUE(RbPackTable(db_, table_));
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
    Close();
    EXPECT_LT(fs::file_size(dir() / "RDEX2.DBF"), before) << "pack compacts the file";
    Open();
    ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
    // The pack removes key 2 and the fillers but does not number the rows anew: 1, 3 and 4 stay as
    // they were.
    EXPECT_EQ(Column("RDEXKey"), (Titles{"1", "3", "4"}));
}

TEST_F(Engine, TheSearchExamplesDeriveTheRightRows) {
    // Each row misses or meets the queries for one reason: Stardust has the wrong category, Star
    // Trek the wrong year, Lone Star has its Ford in lower case and in the third star field, and
    // Blues has "redcar" as one word.
    Insert("Title=^Star Wars^,Category=^Comedy^,Year=^1977^,Star1=^Harrison Ford^,"
           "Star2=^Carrie Fisher^,KeyWords=^space red car^");
    Insert("Title=^Lone Star^,Category=^Comedy^,Year=^1977^,Star3=^john ford^");
    Insert("Title=^Stardust^,Category=^Drama^,Year=^1977^,Star1=^Ford^");
    Insert("Title=^Star Trek^,Category=^Comedy^,Year=^1979^,Star1=^Ford^");
    Insert("Title=^Witness^,Category=^Comedy^,Year=^1985^,Star4=^Harrison Ford^,"
           "Star2=^Kelly McGillis^,KeyWords=^car amish red^");
    Insert("Title=^Blues^,KeyWords=^redcar^,Star1=^Fisher Price^,Star2=^Ford Prefect^");

    EXPECT_EQ(Derive("RDEX2 RESTRICT (Title ~ ^*star*^ .AND. Category = ^Comedy^ .AND. Year ~ "
                     "^*77*^ .AND. (Star1 ~ ^*Ford*^ .OR. Star2 ~ ^*Ford*^ .OR. Star3 ~ ^*Ford*^ "
                     ".OR. Star4 ~ ^*Ford*^))"),
              (Titles{"Lone Star", "Star Wars"}));
    // The two patterns are tested on their own, so the words may stand in any order or run
    // together: "space red car", "car amish red" and "redcar" all pass.
    EXPECT_EQ(Derive("RDEX2 RESTRICT (KeyWords ~ ^*red*^ .AND. KeyWords ~ ^*car*^)"),
              (Titles{"Blues", "Star Wars", "Witness"}));

    // A search in two steps. All six rows have a Ford and go into TempSrch; of these only Star
    // Wars, with Carrie Fisher, and Blues, with Fisher Price, pass the second condition.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "TempSrch",
                                     "RDEX2 RESTRICT ((Star1 ~ ^*Ford*^ .OR. Star2 ~ ^*Ford*^ "
                                     ".OR. Star3 ~ ^*Ford*^ .OR. Star4 ~ ^*Ford*^))"));
    ASSERT_TRUE(
        RbCreateDerivedTable(db_, "Reel2", "VidSrch",
                             "TempSrch RESTRICT ((Star1 ~ ^*Fisher*^ .OR. Star2 ~ "
                             "^*Fisher*^ .OR. Star3 ~ ^*Fisher*^ .OR. Star4 ~ ^*Fisher*^))"));
    // The first result is dropped before the second is read, so VidSrch must hold its own rows and
    // not look them up through TempSrch.
    ASSERT_TRUE(RbDropTable(db_, "TempSrch"));
    RbTable result = RbOpenTable(db_, "VidSrch");
    ASSERT_TRUE(RbSetOrder(db_, result, "Title"));
    EXPECT_EQ(Column(result, "Title"), (Titles{"Blues", "Star Wars"}));
    EXPECT_EQ(Column(result, "RDEXKey"), (Titles{"6", "1"})) << "derived rows keep their keys";
}

// Pins down how conditions are read: the equals sign compares exactly, the tilde ignores case and
// takes the star for any run of characters, and .AND. binds tighter than .OR. unless parentheses
// say otherwise.
TEST_F(Engine, ConditionsFollowTheirOperatorsAndGrouping) {
    Insert("Title=^Casablanca^,Category=^Drama^,Year=^1942^,ListPrice=9.99");
    Insert("Title=^casablanca^,Category=^drama^,Year=^1943^");
    Insert("Title=^\xc3\x89T\xc3\x89 \xc3\x80 PARIS^,Category=^Drama^"); // ÉTÉ À PARIS
    Insert("Title=^Airplane!^,Category=^Comedy^,Year=^1980^");
    struct Case {
        std::string conditions;
        Titles titles;
    };
    // A pattern without a star has to fit the whole text, so ^blanca^ finds nothing and ^*blanca^
    // both films. "ete" does not find ÉTÉ, as accents count. Without parentheses the .OR. example
    // reads as Drama, or Comedy with 42 in the year, so the Paris row with its empty year passes;
    // with them the year is asked of both categories and only Casablanca is left.
    const std::vector<Case> cases = {
        {"Title = ^Casablanca^", {"Casablanca"}},
        {"TITLE = ^casablanca^", {"casablanca"}},
        {"Title = ^Casa^", {}},
        {"Title ~ ^CASABLANCA^", {"Casablanca", "casablanca"}},
        {"Title ~ ^casa*^", {"Casablanca", "casablanca"}},
        {"Title ~ ^*blanca^", {"Casablanca", "casablanca"}},
        {"Title ~ ^c*b*a^", {"Casablanca", "casablanca"}},
        {"Title ~ ^blanca^", {}},
        {"Title ~ ^*\xc3\xa9t\xc3\xa9 \xc3\xa0*^", {"\xc3\x89T\xc3\x89 \xc3\x80 PARIS"}},
        {"Title ~ ^*ete*^", {}},
        {"Title ~ ^*PARIS*^", {"\xc3\x89T\xc3\x89 \xc3\x80 PARIS"}}, // a folded text's ASCII part
        {"Title ~ ^*\xc3\xa0 p*^", {"\xc3\x89T\xc3\x89 \xc3\x80 PARIS"}},
        {"Title ~ ^*ablan*^", {"Casablanca", "casablanca"}},
        {"Category = ^Drama^ .OR. Category = ^Comedy^ .AND. Year ~ ^*42*^",
         {"Casablanca", "\xc3\x89T\xc3\x89 \xc3\x80 PARIS"}},
        {"(Category = ^Drama^ .OR. Category = ^Comedy^) .AND. Year ~ ^*4*^", {"Casablanca"}},
        {"Category=Comedy", {"Airplane!"}},
        {"ListPrice = 9.99", {"Casablanca"}},
        {"ListPrice ~ ^9.99^", {"Casablanca"}},
        {"RDEXKey ~ ^*4^", {"Airplane!"}},
        {"Title ~ ^**^",
         {"Airplane!", "Casablanca", "casablanca", "\xc3\x89T\xc3\x89 \xc3\x80 PARIS"}},
        {"Year = ^^", {"\xc3\x89T\xc3\x89 \xc3\x80 PARIS"}},
    };
    for (const Case& c : cases) {
        // Derive gives the titles in title order, so the expected lists are written in that order
        // and not as inserted.
        EXPECT_EQ(Derive("RDEX2 RESTRICT (" + c.conditions + ")"), c.titles) << c.conditions;
    }
    EXPECT_EQ(Derive("rdex2 restrict (title = ^Airplane!^)"), Titles{"Airplane!"});
}

// Values from a query are matched as texts. The titles include pieces of SQL and the wildcards of
// SQL's LIKE, and each has to find the one row that holds it.
TEST_F(Engine, QueryTextNeverBecomesSql) {
    const std::vector<std::string> hostile = {
        "x'); DROP TABLE rb_rows; --", "'",        "\"",          ";",      "%", "_", "a%b", "a_c",
        "SELECT * FROM rb_rows",       "1 OR 1=1", "' OR '1'='1", "DELETE",
    };
    // These two rows are the bait for wildcards: under LIKE, "a_c" would also match "abc", "a%b"
    // would match "ab", and "%" every title. With the signs taken as plain characters none of that
    // happens.
    Insert("Title=^abc^");
    Insert("Title=^ab^");
    for (const std::string& value : hostile) {
        Insert("Title=^" + value + "^");
    }
    for (const std::string& value : hostile) {
        EXPECT_EQ(Derive("RDEX2 RESTRICT (Title = ^" + value + "^)"), Titles{value}) << value;
        const Titles matched = Derive("RDEX2 RESTRICT (Title ~ ^" + value + "^)");
        // The same values go through the tilde, where only the star is a wildcard, so a match of
        // more than one row would mean that a percent sign or an underline had kept its meaning in
        // SQL.
        EXPECT_EQ(matched, Titles{value}) << value;
    }
    EXPECT_EQ(Derive("RDEX2 RESTRICT (Title ~ ^*%*^)"), (Titles{"%", "a%b"}));
    EXPECT_EQ(Column("Title").size(), hostile.size() + 2) << "nothing was dropped or deleted";
}

TEST_F(Engine, MalformedQueriesFailCleanly) {
    Insert("Title=^Only^");
    std::string deep = "RDEX2 RESTRICT (";
    // Five thousand open parentheses without an end. A parser that calls itself for each level
    // without a limit could run out of stack here; the query has to come back as an ordinary
    // error.
    for (int i = 0; i < 5000; ++i) {
        deep += "(";
    }
    deep += "Title = ^x^";
    const std::vector<std::string> bad = {
        "",
        "RDEX2 RESTRICT",
        "RDEX2 RESTRICT (",
        "RDEX2 RESTRICT ()",
        "RDEX2 RESTRICT (Title)",
        "RDEX2 RESTRICT (Title = )",
        "RDEX2 RESTRICT (Title = ^open)",
        "RDEX2 RESTRICT (Title == ^x^)",
        "RDEX2 RESTRICT (Title < ^x^)",
        "RDEX2 RESTRICT (Title = ^x^ .AND.)",
        "RDEX2 RESTRICT (.OR. Title = ^x^)",
        "RDEX2 RESTRICT ((Title = ^x^)",
        "RDEX2 RESTRICT (Title = ^x^))",
        "RDEX2 RESTRICT (Title = ^x^) trailing",
        "RDEX2 RESTRICT (Nonsense = ^x^)",
        "RDEX2 RESTRICT (ListPrice = ^cheap^)",
        "RDEX2 WHERE (Title = ^x^)",
        "NoSuchTable",
        "NoSuchTable RESTRICT (Title = ^x^)",
        "RDEX2; DROP TABLE rb_rows",
        deep,
    };
    for (const std::string& query : bad) {
        EXPECT_FALSE(RbCheckQuery(db_, query)) << query;
        // The reason from the check is kept before the derivation sets its own, and the two have
        // to be the same. A dialog may therefore check a query first and show the message the real
        // call would give.
        const std::string checked = RbLastError();
        EXPECT_FALSE(RbCreateDerivedTable(db_, "Reel2", "Result", query)) << query;
        EXPECT_FALSE(RbLastError().empty()) << query;
        EXPECT_EQ(checked, RbLastError()) << query;
    }
    // A query that would be taken passes the check, which derives nothing.
    for (const char* query : {"RDEX2", "rdex2 RESTRICT (title ~ ^o*^ .OR. Year = ^1999^)"}) {
        EXPECT_TRUE(RbCheckQuery(db_, query)) << query << ": " << RbLastError();
    }
    // Neither the failed derivations nor the two successful checks left a table named Result
    // behind.
    EXPECT_EQ(RbOpenTable(db_, "Result"), 0);
    // A derived table may not take the name of a catalogue table, which would hide it, nor a name
    // with a blank, and it has to belong to a catalogue that is open.
    EXPECT_FALSE(RbCreateDerivedTable(db_, "Reel2", "RDEX2", "RDEX2")) << "catalogue table name";
    EXPECT_FALSE(RbCreateDerivedTable(db_, "Reel2", "bad name", "RDEX2"));
    EXPECT_FALSE(RbCreateDerivedTable(db_, "Elsewhere", "Result", "RDEX2"));
    EXPECT_EQ(Column("Title"), Titles{"Only"});
}

TEST_F(Engine, DerivedTablesAreReplacedDroppedAndWritable) {
    InsertTitles({"One", "Two", "Three"});
    // One and Two contain an o, Three does not. The table is opened as "vidsrch" next, as derived
    // names ignore case like the others.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title ~ ^*o*^)"));
    RbTable first = RbOpenTable(db_, "vidsrch");
    ASSERT_NE(first, 0);
    ASSERT_TRUE(RbSetOrder(db_, first, "Title"));
    EXPECT_EQ(Column(first, "Title"), (Titles{"One", "Two"}));

    // A table derived from the one it replaces; the old handle reads nothing any more.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "VidSrch RESTRICT (Title ~ ^T*^)"));
    // The old handle is not led over to the new table of the same name. Its moves fail and its
    // reads give "", and a caller has to open the name again.
    EXPECT_FALSE(RbFirst(db_, first));
    EXPECT_EQ(RbGetText(db_, first, "Title"), "");
    RbTable second = RbOpenTable(db_, "VidSrch");
    EXPECT_EQ(Column(second, "Title"), Titles{"Two"});

    // Rewriting and deleting in a derived table touch only it.
    ASSERT_TRUE(RbFirst(db_, second));
    // The derived row keeps key 2 from its source when it is rewritten, so a result can still be
    // traced back to the record it came from, while the source row keeps its title.
    ASSERT_TRUE(RbUpdateCurrent(db_, second, "Title=^Two (edited)^"));
    EXPECT_EQ(RbGetText(db_, second, "RDEXKey"), "2");
    EXPECT_EQ(Column(second, "Title"), Titles{"Two (edited)"});
    ASSERT_TRUE(RbFirst(db_, second));
    ASSERT_TRUE(RbDeleteCurrent(db_, second));
    EXPECT_FALSE(RbFirst(db_, second));
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    EXPECT_EQ(Column("Title"), (Titles{"One", "Three", "Two"}));

    // RbDropTable is for derived tables only: a catalogue table is refused, and a name already
    // dropped fails the second time instead of passing unnoticed.
    EXPECT_FALSE(RbDropTable(db_, "RDEX2"));
    EXPECT_TRUE(RbDropTable(db_, "VidSrch"));
    EXPECT_FALSE(RbDropTable(db_, "VidSrch"));
    EXPECT_FALSE(RbFirst(db_, second));
    EXPECT_EQ(RbOpenTable(db_, "VidSrch"), 0);
}

TEST_F(Engine, DerivedTablesOutliveTheDatabaseHandleAndTheWorkFileGoesWhenEmpty) {
    InsertTitles({"One", "Two"});
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title = ^Two^)"));
    // A derived table lives in the work file, not in the memory of the handle, so it is there
    // again after closing and opening.
    Reopen();
    RbTable result = RbOpenTable(db_, "VidSrch");
    ASSERT_NE(result, 0) << RbLastError();
    EXPECT_EQ(Column(result, "Title"), Titles{"Two"});
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2"));
    EXPECT_EQ(Column(RbOpenTable(db_, "VidSrch"), "Title").size(), 2u);
    ASSERT_TRUE(RbDropTable(db_, "VidSrch"));
    // With the last derived table dropped, closing removes the work file. Before that it had to
    // stay, as the reopening above needed it.
    Close();
    EXPECT_FALSE(fs::exists(dir() / "VIDEO.URP"));
    Open();
}

// A second database on the same catalogue with a work directory of its own derives its tables
// apart: the first one's work file and its derived table are untouched, also when the second
// drops its own and closes. The directory must exist and be set before a catalogue opens.
TEST_F(Engine, AWorkDirectoryOfItsOwnKeepsAnotherDatabasesDerivedTables) {
    InsertTitles({"One", "Two", "Three"});
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title = ^Two^)"));
    ScratchDir work;
    const RbDb other = RbOpenDatabase("VIDEO", 0);
    // The second database is set up step by step because the work directory has to be given before
    // the catalogue opens, where the work file is made.
    ASSERT_NE(other, 0) << RbLastError();
    EXPECT_FALSE(RbSetWorkDirectory(other, (work.Path() / "missing").string()));
    EXPECT_NE(RbLastError().find("no such directory"), std::string::npos) << RbLastError();
    ASSERT_TRUE(RbSetWorkDirectory(other, work.Path().string())) << RbLastError();
    ASSERT_TRUE(RbAttachCatalog(other, "Reel2", (dir() / "Reel2.SC").string())) << RbLastError();
    ASSERT_TRUE(RbOpenCatalog(other, "Reel2")) << RbLastError();
    // Once the catalogue is open its work file is in use, so even the same directory is refused.
    EXPECT_FALSE(RbSetWorkDirectory(other, work.Path().string()));
    EXPECT_TRUE(fs::exists(work.Path() / "VIDEO.URP"));
    ASSERT_TRUE(RbCreateDerivedTable(other, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title = ^One^)"))
        << RbLastError();
    // Both databases have a table VidSrch, with One in this one and Two in the first. Reading One
    // and nothing after it shows that the names do not meet.
    const RbTable own = RbOpenTable(other, "VidSrch");
    ASSERT_TRUE(RbFirst(other, own)) << RbLastError();
    EXPECT_EQ(RbGetText(other, own, "Title"), "One");
    EXPECT_FALSE(RbNext(other, own));
    ASSERT_TRUE(RbDropTable(other, "VidSrch"));
    ASSERT_TRUE(RbCloseDatabase(other));
    EXPECT_FALSE(fs::exists(work.Path() / "VIDEO.URP"));

    // The second database dropped its table and its work file went at its close. The first one's
    // file and rows are still there, and it can go on replacing its own table.
    ASSERT_TRUE(fs::exists(dir() / "VIDEO.URP"));
    const RbTable result = RbOpenTable(db_, "VidSrch");
    ASSERT_NE(result, 0) << RbLastError();
    EXPECT_EQ(Column(result, "Title"), Titles{"Two"});
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title = ^Three^)"));
    EXPECT_EQ(Column(RbOpenTable(db_, "VidSrch"), "Title"), Titles{"Three"});
}

// A table derived from all the rows of another is a snapshot, however its rows are kept.
TEST_F(Engine, ADerivedTableOfAllRowsStaysASnapshot) {
    // The keys are 1 for b, 2 for a and 3 for c. The title order differs from the row order, so a
    // mix-up of the two would show.
    InsertTitles({"b", "a", "c"});
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidPrintTable", "RDEX2"));
    RbTable print = RbOpenTable(db_, "VidPrintTable");
    ASSERT_TRUE(RbSetOrder(db_, print, "Title"));
    ASSERT_TRUE(RbFirst(db_, print));
    const RbBookmark mark = RbGetBookmark(db_, print);

    // Writes to the source after the derivation do not reach it.
    Insert("Title=^aa^");
    ASSERT_TRUE(RbLocate(db_, table_, "Title = ^b^"));
    ASSERT_TRUE(RbUpdateCurrent(db_, table_, "Title=^bb^"));
    ASSERT_TRUE(RbLocate(db_, table_, "Title = ^c^"));
    ASSERT_TRUE(RbDeleteCurrent(db_, table_));
    ASSERT_TRUE(RbPackTable(db_, table_));
    EXPECT_EQ(RbGetText(db_, print, "Title"), "a") << "the current record stays";
    // The move happens after the source's writes: the next title is b, not aa, which the source
    // now has in between, and not bb, which b has become there.
    ASSERT_TRUE(RbNext(db_, print));
    EXPECT_EQ(RbGetText(db_, print, "Title"), "b");
    EXPECT_TRUE(RbGotoBookmark(db_, print, mark));
    EXPECT_EQ(Column(print, "Title"), (Titles{"a", "b", "c"}));
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    EXPECT_EQ(Column("Title"), (Titles{"a", "aa", "bb"}));

    // Writes to a derived table of all the rows do not reach its source.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Copy", "RDEX2"));
    RbTable copy = RbOpenTable(db_, "Copy");
    ASSERT_TRUE(RbSetOrder(db_, copy, "Title"));
    ASSERT_TRUE(RbFirst(db_, copy));
    ASSERT_TRUE(RbUpdateCurrent(db_, copy, "Title=^zz^"));
    ASSERT_TRUE(RbFirst(db_, copy));
    ASSERT_TRUE(RbDeleteCurrent(db_, copy));
    EXPECT_EQ(Column(copy, "Title"), (Titles{"bb", "zz"}));
    EXPECT_EQ(Column("Title"), (Titles{"a", "aa", "bb"}));

    // A table derived from a derived one keeps its rows when that one is replaced or dropped.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title ~ ^a*^)"));
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Second", "VidSrch"));
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title = ^bb^)"));
    RbTable second = RbOpenTable(db_, "Second");
    ASSERT_TRUE(RbSetOrder(db_, second, "Title"));
    EXPECT_EQ(Column(second, "Title"), (Titles{"a", "aa"}));
    // The same for a drop: Third outlives VidSrch, and is itself gone after one drop.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "Third", "VidSrch"));
    ASSERT_TRUE(RbDropTable(db_, "VidSrch"));
    EXPECT_EQ(Column(RbOpenTable(db_, "Third"), "Title"), Titles{"bb"});
    EXPECT_TRUE(RbDropTable(db_, "Third"));
    EXPECT_FALSE(RbDropTable(db_, "Third"));
}

// A work file found damaged is started afresh: one that is no SQLite file at all, and one whose
// register reads well but whose derived rows were written in part (as a kill left them when the
// work file kept no journal on disk).
TEST_F(Engine, ADamagedWorkFileIsStartedAfresh) {
    ASSERT_TRUE(RbBeginBatch(db_));
    // With 200 characters of description each, the 300 rows make the derived table span many
    // pages, so that the damage at the end of the work file hits derived rows and not its
    // register.
    for (int i = 0; i < 300; ++i) {
        Insert("Title=^Kept " + std::to_string(i) + "^,Description=^" + std::string(200, 'd') +
               "^");
    }
    ASSERT_TRUE(RbEndBatch(db_));
    const fs::path work = dir() / "VIDEO.URP";
    // Each damage is a function because it has to run between Close and Open, when nothing holds
    // the file. An ASSERT inside one of them leaves only that function, so the loop would still go
    // on to open the catalogue.
    const std::vector<std::pair<std::string, std::function<void()>>> damages = {
        {"no SQLite file", [&] { tmp_.Write("VIDEO.URP", std::string(8192, '\x5a')); }},
        {"derived rows in part",
         [&] {
             std::string bytes = FileBytes(work);
             // The file must be well over the 4096 bytes that are overwritten, or the damage would
             // reach its beginning and repeat the first case.
             ASSERT_GT(bytes.size(), 16384u);
             bytes.replace(bytes.size() - 4096, 4096, std::string(4096, '\x5a'));
             ASSERT_TRUE(WriteWholeFile(work, bytes));
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title ~ ^K*^)"));
        Close();
        damage();
        Open();
        // Losing a derived table is acceptable, since it can be derived again. What must not
        // happen is that the catalogue fails to open or that the table gives wrong rows, and the
        // fresh derivation of 300 rows shows that the source is whole.
        EXPECT_EQ(RbOpenTable(db_, "VidSrch"), 0) << "the derived table went with the damaged file";
        EXPECT_EQ(Derive("RDEX2 RESTRICT (Title ~ ^K*^)").size(), 300u);
    }
}

// A work file that the engine cannot use as it makes it is started afresh too: its register
// replaced by a view or a table of other columns, or a trigger or view of another's making.
TEST_F(Engine, AWorkFileOfAnotherLayoutIsStartedAfresh) {
    InsertTitles({"Kept", "Also kept"});
    const std::string registerTable = "CREATE TABLE rb_derived (name TEXT PRIMARY KEY COLLATE "
                                      "NOCASE, tbl TEXT NOT NULL, catalog TEXT NOT NULL, base "
                                      "TEXT NOT NULL);";
    // Each of these is a sound SQLite file that holds something named rb_derived, so a look at the
    // name alone would accept it. The last two even have the right columns and fail only by the
    // extra trigger or view.
    const std::pair<const char*, std::string> layouts[] = {
        {"the register a view", "CREATE VIEW rb_derived AS SELECT 'VidSrch' AS name, 'd1' AS tbl, "
                                "'Reel2' AS catalog, 'RDEX2' AS base;"},
        {"the register of other columns", "CREATE TABLE rb_derived (name TEXT, tbl TEXT);"},
        {"a trigger on the register",
         registerTable + "CREATE TRIGGER stop BEFORE INSERT ON rb_derived BEGIN SELECT "
                         "RAISE(ABORT, 'no'); END;"},
        {"a view of its own", registerTable + "CREATE VIEW d7 AS SELECT 1;"},
    };
    for (const auto& [what, sql] : layouts) {
        SCOPED_TRACE(what);
        // The file is put in place while the catalogue is closed, so the decision to keep or
        // replace it falls at the next opening.
        Close();
        fs::remove(dir() / "VIDEO.URP");
        RunSqlOnFile(dir() / "VIDEO.URP", sql);
        Open();
        // Two derivations under one name test that the register takes a new entry and then
        // replaces it; a left-over trigger would stop the first. The pattern ignores case and
        // finds both titles, the equals sign only "Kept".
        EXPECT_EQ(Derive("RDEX2 RESTRICT (Title ~ ^*Kept^)").size(), 2u) << RbLastError();
        EXPECT_EQ(Derive("RDEX2 RESTRICT (Title = ^Kept^)").size(), 1u) << RbLastError();
        Reopen();
        // The count is that of the second derivation. Had the engine thrown its own fresh file
        // away as well, Result would be gone after reopening.
        EXPECT_EQ(CountRows(db_, "Result"), 1) << "the fresh work file is used again";
    }
}

// The register of a work file names each derived table's SQL table; a name that is not of the
// engine's own making is refused, and never becomes SQL text.
TEST_F(Engine, AWorkFileRegisterNamingSqlIsRefused) {
    InsertTitles({"Kept", "Also kept"});
    Close();
    fs::remove(dir() / "VIDEO.URP");
    // This register has the layout the engine makes, so the file is kept and opened. Only the
    // entry is foreign: where a table name belongs it has a piece of SQL that would empty a table
    // of rows.
    RunSqlOnFile(dir() / "VIDEO.URP",
                 "CREATE TABLE rb_derived (name TEXT PRIMARY KEY COLLATE NOCASE, tbl TEXT NOT "
                 "NULL, catalog TEXT NOT NULL, base TEXT NOT NULL);"
                 "INSERT INTO rb_derived VALUES ('VidSrch', 'd1; DELETE FROM t1.rb_rows; --', "
                 "'Reel2', 'RDEX2')");
    Open();
    // The refusal falls on the one entry and names the derived table the caller asked for, while
    // the rest of the catalogue stays usable.
    EXPECT_EQ(RbOpenTable(db_, "VidSrch"), 0);
    EXPECT_NE(RbLastError().find("VidSrch"), std::string::npos) << RbLastError();
    // Deriving under the same name replaces the bad entry, which must not use its stored text to
    // remove an old table. The drop that follows works on the new entry, and the counts of 2 show
    // the source untouched by either.
    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2 RESTRICT (Title = ^Kept^)"))
        << RbLastError();
    EXPECT_EQ(CountRows(db_, "VidSrch"), 1);
    ASSERT_TRUE(RbDropTable(db_, "VidSrch")) << RbLastError();
    EXPECT_EQ(CountRows(db_, "RDEX2"), 2);
    Reopen();
    EXPECT_EQ(CountRows(db_, "RDEX2"), 2);
}

// A note is kept in the table's file: it lasts beyond a reopening, goes with a batch's commit or
// its cancelling, is removed by an empty value, and leaves the file's layout check alone.
TEST_F(Engine, NotesAreKeptWithTheRowsAndGoWithABatch) {
    // A note that was never set reads as "", which is also how an empty value removes one: the two
    // cannot be told apart and need not be.
    EXPECT_EQ(RbGetNote(db_, table_, "step"), "");
    ASSERT_TRUE(RbSetNote(db_, table_, "step", "one")) << RbLastError();
    ASSERT_TRUE(RbSetNote(db_, table_, "other", "x")) << RbLastError();
    Reopen();
    EXPECT_EQ(RbGetNote(db_, table_, "step"), "one");

    // The note is written together with a row. After the cancelling both are gone and the former
    // value is back, so a note can record how far a load has come and agree with the rows in the
    // file.
    ASSERT_TRUE(RbBeginBatch(db_));
    Insert("Title=^Cancelled^");
    ASSERT_TRUE(RbSetNote(db_, table_, "step", "two"));
    EXPECT_EQ(RbGetNote(db_, table_, "step"), "two") << "read back within the batch";
    ASSERT_TRUE(RbCancelBatch(db_));
    EXPECT_EQ(RbGetNote(db_, table_, "step"), "one");

    ASSERT_TRUE(RbBeginBatch(db_));
    Insert("Title=^Committed^");
    ASSERT_TRUE(RbSetNote(db_, table_, "step", "three"));
    ASSERT_TRUE(RbEndBatch(db_));
    Reopen();
    EXPECT_EQ(RbGetNote(db_, table_, "step"), "three");
    EXPECT_EQ(Column("Title"), Titles{"Committed"});

    // Removes one note and leaves the other, so an empty value touches only the name given.
    ASSERT_TRUE(RbSetNote(db_, table_, "step", ""));
    Reopen();
    EXPECT_EQ(RbGetNote(db_, table_, "step"), "");
    EXPECT_EQ(RbGetNote(db_, table_, "other"), "x");
    // The file also stores entries of the engine's own, one of them named signature. Asking for a
    // note of that name finds nothing, so callers' names cannot collide with them.
    EXPECT_EQ(RbGetNote(db_, table_, "signature"), "") << "the engine's own entries are apart";

    ASSERT_TRUE(RbCreateDerivedTable(db_, "Reel2", "VidSrch", "RDEX2"));
    // Notes belong to a catalogue table's own file, and a derived table is refused with a reason.
    const RbTable derived = RbOpenTable(db_, "VidSrch");
    ASSERT_NE(derived, 0);
    EXPECT_FALSE(RbSetNote(db_, derived, "step", "x"));
    EXPECT_FALSE(RbLastError().empty());
}

TEST_F(Engine, MissingIndexFilesAreRebuiltOnOpening) {
    InsertTitles({"b", "a", "c"});
    Close();
    for (int i = 1; i <= 7; ++i) {
        fs::remove(dir() / ("RDEX200" + std::to_string(i) + ".NDX"));
    }
    // Seven index files are missing and the eighth is there with other contents. The missing ones
    // are made again, while the one present is left byte for byte, which the check on "kept"
    // shows.
    tmp_.Write("RDEX2008.NDX", "kept");
    Open();
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(fs::exists(dir() / ("RDEX200" + std::to_string(i) + ".NDX"))) << i;
    }
    EXPECT_EQ(FileBytes(dir() / "RDEX2008.NDX"), "kept");
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    EXPECT_EQ(Column("Title"), (Titles{"a", "b", "c"}));
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
}

// In a directory others may write, a link at the name of a file the engine writes (an index
// file it makes again, the key counter) could point anywhere: it is never written through, and
// the table is not opened.
TEST_F(Engine, ALinkAtAFileTheEngineWritesIsNeverWrittenThrough) {
    Close();
    // A file outside the engine's own set, which the second link points at. Its contents are
    // compared at the end.
    const fs::path victim = tmp_.Write("victim.txt", "the user's own");
    struct Case {
        const char* name;
        fs::path target;
    };
    // The two links differ in kind: the first points at a file that does not exist, so writing
    // through it would create made.txt, the second at an existing file that would be overwritten.
    for (const Case& c : {Case{"RDEX2003.NDX", dir() / "made.txt"}, Case{"RDEX2.DBB", victim}}) {
        SCOPED_TRACE(c.name);
        // The original bytes are put back after each case, so that the next one meets a single
        // link and the table opens again at the end.
        const std::string kept = FileBytes(dir() / c.name);
        fs::remove(dir() / c.name);
        fs::create_symlink(c.target, dir() / c.name);
        const RbDb db = OpenCatalogue(dir());
        // The catalogue itself opens; the refusal comes with the table and names the file in
        // question, so the user knows which one to look at.
        ASSERT_NE(db, 0) << RbLastError();
        EXPECT_EQ(RbOpenTable(db, "RDEX2"), 0);
        EXPECT_NE(RbLastError().find(c.name), std::string::npos) << RbLastError();
        EXPECT_TRUE(RbCloseDatabase(db));
        // The engine leaves the link in place too. It neither follows it nor replaces it by a
        // file.
        EXPECT_TRUE(fs::is_symlink(dir() / c.name));
        fs::remove(dir() / c.name);
        WriteWholeFile(dir() / c.name, kept);
    }
    EXPECT_EQ(FileBytes(victim), "the user's own");
    EXPECT_FALSE(fs::exists(dir() / "made.txt"));
    Open();
}

TEST_F(Engine, ATableFileOfAnotherKindIsRefused) {
    Close();
    fs::remove(dir() / "RDEX2.DBF");
    // The bytes are no SQLite file. A damaged work file is started afresh, but a table file may
    // hold the user's records, so here the engine has to refuse and leave the bytes alone.
    tmp_.Write("RDEX2.DBF", std::string(4096, 'Z'));
    const RbDb db = OpenCatalogue(dir());
    ASSERT_NE(db, 0) << RbLastError();
    EXPECT_EQ(RbOpenTable(db, "RDEX2"), 0);
    EXPECT_FALSE(RbLastError().empty());
    EXPECT_TRUE(RbCloseDatabase(db));
    EXPECT_EQ(FileBytes(dir() / "RDEX2.DBF"), std::string(4096, 'Z')) << "left untouched";
    fs::remove(dir() / "RDEX2.DBF");
    Open();
}

// A schema file of the catalogue Reel2 with one table T whose texts A and B have the sizes given.
std::string SizedSchema(int a, int b) {
    // The number field N gives the signature an entry without a size, beside the two texts that
    // have one.
    return "CATALOG Reel2\nTABLE T\nKEY K 7\nFIELD A TEXT " + std::to_string(a) +
           "\nFIELD B TEXT " + std::to_string(b) + "\nFIELD N NUMBER\nEND\n";
}

// A catalogue of one table T (SizedSchema(20, 20)) holding one row: A "Film 00 love", B "ab".
class SizedTable : public ::testing::Test {
protected:
    // Fills the table and closes it again, so each test can put another schema file in place and
    // open the same data under it. The text in A has 12 characters and the one in B has 2; the
    // sizes in the tests are chosen around these.
    void SetUp() override {
        tmp_.Write("Reel2.SC", SizedSchema(20, 20));
        const RbDb db = OpenCatalogue(tmp_.Path());
        const RbTable t = RbOpenTable(db, "T");
        ASSERT_TRUE(RbInsertRecord(db, t, "A=^Film 00 love^,B=^ab^")) << RbLastError();
        ASSERT_TRUE(RbCloseDatabase(db));
    }

    // Whether T opens under the schema given; error gets the reason when it does not. The
    // database is closed again.
    bool OpensUnder(const std::string& schema, std::string& error) {
        tmp_.Write("Reel2.SC", schema);
        const RbDb db = OpenCatalogue(tmp_.Path());
        const RbTable t = db != 0 ? RbOpenTable(db, "T") : 0;
        // The error is taken before the database is closed, so that it speaks of opening the
        // table. When the catalogue itself does not open, t is 0 and the reason is that of
        // OpenCatalogue.
        error = RbLastError();
        if (db != 0) {
            EXPECT_TRUE(RbCloseDatabase(db));
        }
        return t != 0;
    }

    // The first row's text A under the schema given.
    std::string StoredA(const std::string& schema) {
        tmp_.Write("Reel2.SC", schema);
        const RbDb db = OpenCatalogue(tmp_.Path());
        const RbTable t = RbOpenTable(db, "T");
        // "(none)" tells a missing row from a row whose text is empty.
        const std::string a = RbFirst(db, t) ? RbGetText(db, t, "A") : "(none)";
        EXPECT_TRUE(RbCloseDatabase(db));
        return a;
    }

    // The signature stored in T's file.
    std::string Signature() const {
        // Read straight from the file with SQL, past the engine, while no database has it open.
        // The tests see what is stored and not what the engine makes of it.
        return QueryTextOnFile(Data(), "SELECT value FROM rb_meta WHERE name = 'signature'");
    }
    fs::path Data() const { return tmp_.Path() / "T.DBF"; }

    ScratchDir tmp_;
};

// A schema whose texts are shorter than texts already stored would cut them at the next write:
// it is refused, naming the field. Sizes that keep every stored text are taken and recorded.
TEST_F(SizedTable, ASchemaThatWouldCutStoredTextsIsRefused) {
    // Each field gives its name, a letter for its kind and, for a text, its size: A:T20 is the
    // text A of 20 characters.
    EXPECT_EQ(Signature(), "K:K;A:T20;B:T20;N:N;");
    struct Case {
        int a, b;
        const char* refusedField; // nullptr: the schema is taken
    };
    // The stored lengths are 12 and 2. A size of 4 or 11 for A, or 1 for B, would cut a text and
    // is refused; 12 and 2 fit exactly and are taken. The cases run on one file in turn, so 30 and
    // 40 also show that sizes may grow again after they were made smaller.
    const std::vector<Case> cases = {
        {4, 20, "A"}, {20, 1, "B"}, {11, 20, "A"}, {12, 2, nullptr}, {30, 40, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        std::string error;
        const bool opened = OpensUnder(SizedSchema(c.a, c.b), error);
        if (c.refusedField != nullptr) {
            EXPECT_FALSE(opened);
            EXPECT_NE(error.find(std::string("field ") + c.refusedField + " of table T"),
                      std::string::npos)
                << error;
        } else {
            EXPECT_TRUE(opened) << error;
            EXPECT_EQ(Signature(),
                      "K:K;A:T" + std::to_string(c.a) + ";B:T" + std::to_string(c.b) + ";N:N;");
        }
    }
    // After all the refused and accepted schemas the text is still whole, so checking the sizes
    // changed no row.
    EXPECT_EQ(StoredA(SizedSchema(20, 20)), "Film 00 love");
}

// A table file whose signature records no sizes (as files written before sizes were recorded)
// opens, is checked against its stored texts, and gets the sizes recorded.
TEST_F(SizedTable, ASignatureWithoutSizesGetsThemRecorded) {
    // Takes the sizes out of the signature by hand. With none recorded, the engine cannot compare
    // old with new sizes and has to measure the stored texts themselves.
    RunSqlOnFile(Data(), "UPDATE rb_meta SET value = 'K:K;A:T;B:T;N:N;' WHERE name = 'signature'");
    std::string error;
    // The refused schema must not leave its sizes in the signature, so the entry is read again
    // right after. Only the opening that succeeds writes T12 and T20.
    EXPECT_FALSE(OpensUnder(SizedSchema(4, 20), error));
    EXPECT_NE(error.find("field A of table T"), std::string::npos) << error;
    EXPECT_EQ(Signature(), "K:K;A:T;B:T;N:N;") << "left as it was";
    EXPECT_TRUE(OpensUnder(SizedSchema(12, 20), error)) << error;
    EXPECT_EQ(Signature(), "K:K;A:T12;B:T20;N:N;");
    EXPECT_EQ(StoredA(SizedSchema(12, 20)), "Film 00 love");
}

// Single-row writes keep the write-ahead log small, so that a full disk is met near the size of
// the data itself.
TEST_F(Engine, TheWriteAheadLogStaysSmall) {
    const fs::path wal = dir() / "RDEX2.DBF-wal";
    std::uintmax_t largest = 0;
    // Each insert outside a batch is a commit of its own. The descriptions alone come to 400,000
    // bytes, more than the limit below, so a log that kept growing through the loop would pass it.
    for (int i = 0; i < 2000; ++i) {
        Insert("Title=^Video " + std::to_string(i) + "^,Description=^" + std::string(200, 'd') +
               "^");
        // The size is asked with an error code because the log may not exist at some moment. Such
        // a round is passed over instead of ending the test with an exception.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(wal, ec);
        if (!ec) {
            largest = std::max(largest, size);
        }
    }
    EXPECT_EQ(CountRows(db_, "RDEX2"), 2000);
    EXPECT_LT(largest, 256u * 1024u);
}

TEST_F(Engine, BatchedInsertsCommitTogether) {
    ASSERT_TRUE(RbBeginBatch(db_));
    // Batches do not nest: a second begin fails and leaves the running one as it is.
    EXPECT_FALSE(RbBeginBatch(db_));
    for (int i = 0; i < 1000; ++i) {
        Insert("Title=^Batch " + std::to_string(i) + "^");
    }
    // The refused row does not end the batch or spoil its other rows, and it takes no key, so both
    // counts at the end are 1000.
    EXPECT_FALSE(RbInsertRecord(db_, table_, "Bad=^x^")) << "one bad row fails alone";
    ASSERT_TRUE(RbEndBatch(db_));
    EXPECT_FALSE(RbEndBatch(db_));
    Reopen();
    EXPECT_EQ(Column("Title").size(), 1000u);
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1000);
}

// A batch that does not commit leaves the rows and the key counter exactly as they were:
// cancelled, refused by the engine halfway and cancelled, or cut off by closing the database.
TEST_F(Engine, ABatchNotCommittedLeavesRowsAndCounterAsTheyWere) {
    // Ways to leave a batch without a commit, each followed by the same checks. They capture the
    // fixture and are run in turn on the same table, so the second also starts from what the first
    // left.
    const std::function<void()> ends[] = {
        [&] { EXPECT_TRUE(RbCancelBatch(db_)) << RbLastError(); },
        [&] {
            // Closing during a batch succeeds and drops its rows. The handle is set to 0 because
            // it is no longer valid, before Open gives db_ and table_ new ones.
            EXPECT_TRUE(RbCloseDatabase(db_)) << RbLastError();
            db_ = 0;
            Open();
        },
    };
    InsertTitles({"kept 1", "kept 2"});
    for (const auto& end : ends) {
        ASSERT_TRUE(RbBeginBatch(db_));
        for (int i = 0; i < 300; ++i) {
            Insert("Title=^Batch " + std::to_string(i) + "^");
        }
        // The inserts took the keys 3 to 302, yet the file still says 2. If it were written during
        // the batch, a cancelling would have to put it back, and a kill would leave it ahead of
        // the rows.
        EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 2) << "the file waits for the commit";
        EXPECT_EQ(RbGetText(db_, table_, "Title"), "Batch 299");
        end();
        // The batch has ended, so there is nothing left to cancel. The row that was current
        // belonged to it and is gone, and reads give "" until the next move.
        EXPECT_FALSE(RbCancelBatch(db_));
        EXPECT_EQ(RbGetText(db_, table_, "Title"), "") << "no current row of the batch";
        ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
        EXPECT_EQ(Column("Title"), (Titles{"kept 1", "kept 2"}));
        EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 2);
        EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
    }
    Insert("Title=^after^");
    // 3 follows the two kept rows directly: the keys used in the cancelled batches are free again.
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "3");

    // The last keys run out halfway: the insert that finds none fails, and cancelling the batch
    // takes back the ones before it too.
    WriteKeyCounter(dir() / "RDEX2.DBB", INT32_MAX - 2);
    ASSERT_TRUE(RbBeginBatch(db_));
    Insert("Title=^x1^");
    Insert("Title=^x2^");
    EXPECT_FALSE(RbInsertRecord(db_, table_, "Title=^x3^"));
    EXPECT_EQ(RbLastError(), "the key counter is exhausted");
    ASSERT_TRUE(RbCancelBatch(db_));
    // The rows left are the two kept ones and "after".
    EXPECT_EQ(Column("Title").size(), 3u);
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), INT32_MAX - 2);
}

TEST_F(Engine, ACommittedBatchWritesItsCounterWithItsRows) {
    ASSERT_TRUE(RbBeginBatch(db_));
    InsertTitles({"a", "b", "c"});
    // Setting the counter inside a batch writes the file at once, unlike an insert. The keys 1 to
    // 3 were given before it, so d takes 11, and the file goes from 10 to 11 only with the commit.
    ASSERT_TRUE(RbSetKeyCounter(db_, table_, 10));
    Insert("Title=^d^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "11") << "inserts count on from a value set";
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 10);
    ASSERT_TRUE(RbEndBatch(db_)) << RbLastError();
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 11);
    Reopen();
    EXPECT_EQ(Column("Title").size(), 4u);
}

// The names of the indexes in a table file.
std::vector<std::string> IndexNames(const fs::path& file) {
    // Opens the file with SQLite directly and for reading only, so the list shows the indexes
    // really in the file. A file that cannot be opened gives an empty list, which the callers'
    // comparisons then show as a difference.
    sqlite3* raw = nullptr;
    std::vector<std::string> names;
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The callback has no captures, since SQLite takes a plain function; the list reaches it
        // through the void pointer. It returns 0 for each row, as any other value would stop the
        // query.
        sqlite3_exec(
            raw, "SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name",
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
                return 0;
            },
            &names, nullptr);
    }
    // Closed in both cases, because sqlite3_open_v2 may give a handle that has to be released even
    // when it fails.
    sqlite3_close(raw);
    return names;
}

// A batch inserting more rows than the table held builds the orders' indexes once at its end:
// reads during the batch, after it and after cancelling one see every order as row by row
// inserts would, and the table file keeps its indexes.
TEST_F(Engine, ALargeBatchKeepsEveryOrder) {
    // Chosen for ties and for the folding: pairs that differ only in case, with and without
    // accents, a Cyrillic word and an empty text.
    const std::string words[] = {"apple",
                                 "Apple",
                                 "\xc3\x89"
                                 "clair",
                                 "\xc3\xa9"
                                 "clair",
                                 "banana",
                                 "Zebra",
                                 "zebra",
                                 "\xd0\x9c\xd0\xb8\xd1\x80",
                                 "cherry",
                                 "Cherry",
                                 ""};
    std::vector<std::pair<std::string, std::string>> rows; // title, year, in insert order
    // The words repeat after 11 rows and the years after 7, so the same title with the same year
    // returns after 77 rows. A long run thus has many exact ties, which only the row order can
    // decide. rows keeps a copy of what was inserted as the measure for the orders.
    const auto insertRows = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string title =
                words[(i * 7) % std::size(words)] + " " + words[(i * 3) % std::size(words)];
            const std::string year = std::to_string(1990 + (i * 13) % 7);
            Insert("Title=^" + title + "^,Year=^" + year + "^");
            rows.emplace_back(title, year);
        }
    };
    // The titles in the order "Title", then in "Year + Title", ties by row (insert) order.
    const auto expected = [&](bool byYear) {
        // Sorts row numbers instead of rows. They start in insert order and the sort is stable, so
        // equal titles stay in the order of their rows, as the engine's orders promise.
        std::vector<std::size_t> at(rows.size());
        std::iota(at.begin(), at.end(), 0);
        std::stable_sort(at.begin(), at.end(), [&](std::size_t x, std::size_t y) {
            // When sorting by title alone years is 0, so the title decides. With byYear it decides
            // only between equal years.
            const int years = byYear ? RbCompareNoCase(rows[x].second, rows[y].second) : 0;
            return years != 0 ? years < 0 : RbCompareNoCase(rows[x].first, rows[y].first) < 0;
        });
        Titles titles;
        for (std::size_t i : at) {
            titles.push_back(rows[i].first);
        }
        return titles;
    };
    // Reads the whole table under a one-field and a two-field order and the latter backwards too,
    // each compared with the list worked out here without the engine.
    const auto checkOrders = [&] {
        ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
        EXPECT_EQ(Column("Title"), expected(false));
        ASSERT_TRUE(RbSetOrder(db_, table_, "Year + Title"));
        EXPECT_EQ(Column("Title"), expected(true));
        EXPECT_EQ(ColumnBackwards(table_, "Title"), [&] {
            Titles t = expected(true);
            std::reverse(t.begin(), t.end());
            return t;
        }());
    };

    // Five rows come first and one by one, so the table has its indexes, and the batch that
    // follows is by far larger than what it held.
    insertRows(5);
    const std::vector<std::string> indexes = IndexNames(dir() / "RDEX2.DBF");
    EXPECT_EQ(indexes.size(), 9u) << "rb_meta's, the key's (the key's order too) and the seven "
                                     "other orders'";
    ASSERT_TRUE(RbBeginBatch(db_));
    insertRows(1500);
    checkOrders(); // in the batch, with the indexes still to be built
    insertRows(100);
    ASSERT_TRUE(RbEndBatch(db_)) << RbLastError();
    checkOrders();
    EXPECT_EQ(IndexNames(dir() / "RDEX2.DBF"), indexes);
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
    // 5 and 1500 and 100 rows; each took one key.
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1605);

    // 2000 rows are again more than the 1605 in the table, so this batch too goes the way of a
    // large one. They are not added to rows, and so the same lists have to come out after the
    // cancelling.
    ASSERT_TRUE(RbBeginBatch(db_));
    for (int i = 0; i < 2000; ++i) {
        Insert("Title=^Cancelled " + std::to_string(i) + "^");
    }
    ASSERT_TRUE(RbCancelBatch(db_));
    checkOrders();
    EXPECT_EQ(IndexNames(dir() / "RDEX2.DBF"), indexes);
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
    Reopen();
    checkOrders();
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1605);
}

// A writer killed in the middle of a batch leaves neither its rows nor its counter behind.
TEST_F(Engine, AKilledBatchLeavesNothing) {
    InsertTitles({"before"});
    // Closed before the writer starts, as an open SQLite connection may not be carried over into a
    // child process. The writer opens the catalogue for itself.
    Close();
    const int ended = KillAtMark([&](const std::function<void()>& mark) {
        const RbDb db = OpenCatalogue(dir());
        const RbTable t = db == 0 ? 0 : RbOpenTable(db, "RDEX2");
        // Any failure returns before the mark, so the writer ends on its own and the check on
        // ended below fails. A batch that never got going cannot pass for one that was killed.
        if (t == 0 || !RbBeginBatch(db)) {
            return;
        }
        for (int i = 0; i < 2000; ++i) {
            if (!RbInsertRecord(db, t, "Title=^Batch " + std::to_string(i) + "^")) {
                return;
            }
        }
        mark();
    });
    ASSERT_EQ(ended, -1) << "the writer was not killed in its batch";
    Open();
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
    EXPECT_EQ(Column("Title"), (Titles{"before"}));
    // Neither the rows nor the 2000 keys of the killed batch remain, so the next insert would take
    // key 2.
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1);
}

// A bulk load commits in parts: what a part committed stays when a later part is cancelled, the
// key counter follows the committed rows, and the order indexes the load dropped are built once,
// at its end or when it is cancelled.
TEST_F(Engine, ABatchCommittedInPartsKeepsEachPartAndBuildsTheOrdersOnce) {
    InsertTitles({"before"});
    const std::vector<std::string> indexes = IndexNames(dir() / "RDEX2.DBF");
    EXPECT_FALSE(RbCommitBatch(db_)) << "no batch is running";
    ASSERT_TRUE(RbBeginBatch(db_));
    for (int i = 0; i < 1500; ++i) {
        // The titles are written in falling order, so the row order is no help to the title order
        // and the indexes built at the end have to do the sorting.
        Insert("Title=^Part one " + std::to_string(1499 - i) + "^");
    }
    ASSERT_TRUE(RbCommitBatch(db_)) << RbLastError();
    // A commit in parts does write the counter: one row before the load and 1500 in the first
    // part. The next value, 1801, adds the 300 of the second part, and the 200 cancelled rows
    // count for nothing.
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1501);
    EXPECT_LT(IndexNames(dir() / "RDEX2.DBF").size(), indexes.size())
        << "the orders are built at the end of the load";
    for (int i = 0; i < 300; ++i) {
        Insert("Title=^Part two " + std::to_string(i) + "^");
    }
    ASSERT_TRUE(RbCommitBatch(db_)) << RbLastError();
    for (int i = 0; i < 200; ++i) {
        Insert("Title=^Cancelled " + std::to_string(i) + "^");
    }
    ASSERT_TRUE(RbCancelBatch(db_));
    EXPECT_EQ(IndexNames(dir() / "RDEX2.DBF"), indexes);
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 1801);
    Reopen();
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    const Titles titles = Column("Title");
    ASSERT_EQ(titles.size(), 1801u);
    EXPECT_EQ(titles.front(), "before");
    EXPECT_EQ(titles[1], "Part one 0");
    // Titles compare as texts, so "Part two 99" comes after "Part two 299".
    EXPECT_EQ(titles.back(), "Part two 99");
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();

    // 2000 rows exceed the 1801 present, which makes this a large load again, this time ended by
    // RbEndBatch with a single row in its last part. 1801 and 2000 and 1 give 3802.
    ASSERT_TRUE(RbBeginBatch(db_));
    for (int i = 0; i < 2000; ++i) {
        Insert("Title=^Part three " + std::to_string(i) + "^");
    }
    ASSERT_TRUE(RbCommitBatch(db_));
    Insert("Title=^Last^");
    ASSERT_TRUE(RbEndBatch(db_)) << RbLastError();
    EXPECT_EQ(IndexNames(dir() / "RDEX2.DBF"), indexes);
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 3802);
    EXPECT_EQ(CountRows(db_, "RDEX2"), 3802);
}

// A bulk load killed after some of its parts were committed leaves those parts, the key counter
// at their last key or behind it, and the table opens with every order's index built again.
TEST_F(Engine, AKilledBulkLoadLeavesItsCommittedPartsAndEveryOrder) {
    InsertTitles({"before"});
    const std::vector<std::string> indexes = IndexNames(dir() / "RDEX2.DBF");
    Close();
    const int ended = KillAtMark([&](const std::function<void()>& mark) {
        const RbDb db = OpenCatalogue(dir());
        const RbTable t = db == 0 ? 0 : RbOpenTable(db, "RDEX2");
        if (t == 0 || !RbBeginBatch(db)) {
            return;
        }
        // The titles fall from 2999 to 0. The commit after i = 1999 covers Load 2999 down to Load
        // 1000; the 1000 rows after it are lost with the kill. The insert stands first in the
        // condition, so row 1999 is part of what is committed.
        for (int i = 0; i < 3000; ++i) {
            if (!RbInsertRecord(db, t, "Title=^Load " + std::to_string(2999 - i) + "^") ||
                (i == 1999 && !RbCommitBatch(db))) {
                return;
            }
        }
        mark();
    });
    ASSERT_EQ(ended, -1) << "the writer was not killed in its load";
    Open();
    EXPECT_TRUE(RbCheckIntegrity(db_, table_)) << RbLastError();
    // The kill came while the load had yet to build its indexes, so the opening has to do it. The
    // list must match the one taken before the load, not only hold enough to read with.
    EXPECT_EQ(IndexNames(dir() / "RDEX2.DBF"), indexes);
    EXPECT_EQ(ReadKeyCounter(dir() / "RDEX2.DBB"), 2001);
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    const Titles titles = Column("Title");
    ASSERT_EQ(titles.size(), 2001u);
    EXPECT_EQ(titles.front(), "before");
    // Load 1000 is the smallest committed title as a text and, being the last one committed, also
    // has the highest key, which the check in key order finds.
    EXPECT_EQ(titles[1], "Load 1000");
    ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
    ASSERT_TRUE(RbLast(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "Load 1000");
}

// The key has one index, unique over every row, which its order uses as well; the second index
// of the key that earlier versions kept is dropped when the table is opened.
TEST_F(Engine, TheKeyHasOneIndexForItsUniquenessAndItsOrder) {
    // The keys are 1 for c, 2 for a, 3 for b and 4 for d; b is then marked as deleted, so the key
    // order has a gap that the moves must pass over.
    InsertTitles({"c", "a", "b", "d"});
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    ASSERT_TRUE(RbLocate(db_, table_, "Title = ^b^"));
    ASSERT_TRUE(RbDeleteCurrent(db_, table_));
    Close();
    // Adds a second index of the key by hand while the table is closed, to see it gone after the
    // opening and rb_key still there once.
    RunSqlOnFile(dir() / "RDEX2.DBF", "CREATE INDEX ix_0 ON rb_rows (c0) WHERE del = 0");
    Open();
    const std::vector<std::string> indexes = IndexNames(dir() / "RDEX2.DBF");
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "ix_0"), 0);
    EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "rb_key"), 1);
    ASSERT_TRUE(RbSetOrder(db_, table_, "RDEXKey"));
    EXPECT_EQ(Column("Title"), (Titles{"c", "a", "d"}));
    EXPECT_EQ(ColumnBackwards(table_, "Title"), (Titles{"d", "a", "c"}));
    ASSERT_TRUE(RbLocate(db_, table_, "RDEXKey = 2"));
    ASSERT_TRUE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "d") << "the deleted key 3 is passed over";
    EXPECT_FALSE(RbNext(db_, table_));
    // The one index covers marked rows too, so key 3 counts as taken for the uniqueness although
    // the order does not show its row.
    Insert("Title=^e^");
    EXPECT_EQ(RbGetText(db_, table_, "RDEXKey"), "5") << "a marked row's key stays in use";
}

TEST_F(Engine, BookmarksReturnToARow) {
    InsertTitles({"b", "a", "c"});
    ASSERT_TRUE(RbSetOrder(db_, table_, "Title"));
    ASSERT_TRUE(RbLocate(db_, table_, "Title = ^b^"));
    // A bookmark names the row and not its place in the order. After the return the moves go on
    // from b to c in the order in force.
    RbBookmark mark = RbGetBookmark(db_, table_);
    ASSERT_NE(mark, 0);
    ASSERT_TRUE(RbFirst(db_, table_));
    ASSERT_TRUE(RbGotoBookmark(db_, table_, mark));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "b");
    ASSERT_TRUE(RbNext(db_, table_));
    EXPECT_EQ(RbGetText(db_, table_, "Title"), "c");
    ASSERT_TRUE(RbGotoBookmark(db_, table_, mark));
    ASSERT_TRUE(RbDeleteCurrent(db_, table_));
    // A bookmark of a row deleted since is refused, so a caller has to expect that a return may
    // fail.
    EXPECT_FALSE(RbGotoBookmark(db_, table_, mark));
}

TEST_F(Engine, BadHandlesFailWithoutHarm) {
    // A wrong table handle on a good database and a good table handle on a wrong database fail
    // alike, with false or "" as the result.
    EXPECT_FALSE(RbFirst(db_, 999));
    EXPECT_FALSE(RbFirst(999, table_));
    EXPECT_EQ(RbGetText(db_, 999, "Title"), "");
    EXPECT_FALSE(RbInsertRecord(db_, 999, "Title=^x^"));
    EXPECT_FALSE(RbCloseDatabase(999));
    EXPECT_EQ(RbOpenTable(db_, "Nothing"), 0);
    EXPECT_EQ(RbOpenDatabase("bad name", 0), 0);
    // After the first close the number is no longer a handle: a second close, a move and later
    // calls through it are refused like any unknown one.
    ASSERT_TRUE(RbCloseTable(db_, table_));
    EXPECT_FALSE(RbCloseTable(db_, table_));
    EXPECT_FALSE(RbFirst(db_, table_));
    // A newly opened handle has no current record until it is moved, so there is nothing an update
    // could rewrite.
    EXPECT_FALSE(RbUpdateCurrent(db_, RbOpenTable(db_, "RDEX2"), "Title=^x^"))
        << "no current record";
}

TEST_F(Engine, ASuccessfulCallClearsTheErrorOfAFailedOne) {
    Insert("Title=^A^");
    // The calls run from top to bottom on one table and lean on each other: RbEndBatch ends the
    // batch the entry before it began, and RbCancelBatch begins one of its own since none is left
    // by then.
    const std::vector<std::pair<std::string, std::function<bool()>>> calls = {
        {"RbOpenTable", [&] { return RbOpenTable(db_, "RDEX2") != 0; }},
        {"RbSetOrder", [&] { return RbSetOrder(db_, table_, "Title"); }},
        {"RbFirst", [&] { return RbFirst(db_, table_); }},
        {"RbGetText", [&] { return RbGetText(db_, table_, "Title") == "A"; }},
        {"RbFieldNames", [&] { return !RbFieldNames(db_, table_).empty(); }},
        // The counter out of step: the key it gives is in use and the next free one is taken.
        {"RbInsertRecord",
         [&] {
             // The counter offers key 1, which A has. The clash met on the way is the engine's own
             // affair, so the insert succeeds with key 2 and must leave no error from its first
             // attempt.
             WriteKeyCounter(dir() / "RDEX2.DBB", 0);
             return RbInsertRecord(db_, table_, "Title=^B^");
         }},
        // There is no earlier derived table of the name to replace.
        {"RbCreateDerivedTable",
         [&] { return RbCreateDerivedTable(db_, "Reel2", "Fresh", "RDEX2 RESTRICT (Title=^A^)"); }},
        {"RbPackTable", [&] { return RbPackTable(db_, table_); }},
        {"RbSetKeyCounter", [&] { return RbSetKeyCounter(db_, table_, 7); }},
        {"RbBeginBatch", [&] { return RbBeginBatch(db_); }},
        {"RbEndBatch", [&] { return RbEndBatch(db_); }},
        {"RbCancelBatch", [&] { return RbBeginBatch(db_) && RbCancelBatch(db_); }},
        {"RbCheckIntegrity", [&] { return RbCheckIntegrity(db_, table_); }},
    };
    for (const auto& [name, call] : calls) {
        // A move on a handle that does not exist sets an error before each call and leaves the
        // real table's current record alone. The next line makes sure there is an error to clear.
        EXPECT_FALSE(RbFirst(db_, 999));
        ASSERT_FALSE(RbLastError().empty());
        EXPECT_TRUE(call()) << name << ": " << RbLastError();
        // An empty text after success is what lets callers tell a plain "no such row" from a
        // failure by looking at RbLastError.
        EXPECT_EQ(RbLastError(), "") << name;
    }
}

} // namespace
