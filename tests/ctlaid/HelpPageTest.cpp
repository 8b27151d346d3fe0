// The check of a help page before the viewer shows it: the shipped help file and well-formed
// pages within the bounds are taken; damaged ones are refused with the reason.

#include "ctlaid/HelpPage.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Tables nested depth deep, each with one cell.
std::string NestedTables(std::size_t depth) {
    // Depth 2 gives a table whose only cell holds a second table with "x" in its cell; all end
    // tags follow in the matching order, so depth is the only thing that can be wrong with the
    // page.
    return Repeat("<table><tr><td>", depth) + "x" + Repeat("</td></tr></table>", depth);
}

// A page of MaxHelpFileBytes, words of MaxHelpWordBytes.
std::string LargestPage() {
    // The 7 bytes are "<p>" and "</p>", and each word takes one more byte for its line break. With
    // 512 KB and 2000 bytes, the bounds named in the messages below, that is 524281 / 2001 = 262
    // words.
    const std::size_t words = (MaxHelpFileBytes - 7) / (MaxHelpWordBytes + 1);
    const std::string page = "<p>" + Repeat(std::string(MaxHelpWordBytes, 'x') + "\n", words);
    // Fills the page to exactly the largest size. In the same example 524288 - 524265 - 4 leaves
    // 19 bytes; the rest of the division above is always shorter than a word with its line break,
    // so the filler never exceeds the word bound.
    return page + std::string(MaxHelpFileBytes - page.size() - 4, 'x') + "</p>";
}

std::string Shipped() {
    return FileBytes(fs::path(RV_DATA_DIR) / "Reel2.Hlp");
}

// The shipped file with its first two "</table>" made "<<table>" (two bytes changed): the
// tables then nest, which took the text widget seconds to lay out.
std::string ShippedWithTwoBytesChanged() {
    std::string page = Shipped();
    // The "/" of the end tag is overwritten, so the length stays the same. The second search
    // starts at the same place, but the changed tag no longer matches and the next one is found.
    // This relies on the shipped file having at least two tables.
    for (int i = 0, at = 0; i < 2; ++i) {
        at = static_cast<int>(page.find("</table>", at));
        page[at + 1] = '<';
    }
    return page;
}

TEST(HelpPage, WellFormedPagesWithinTheBoundsAreTaken) {
    struct Case {
        const char* what;
        std::string page;
    };
    // Several pages sit exactly on a bound, so a check that refuses one step too early fails here.
    // The cells are one row of 100 and 99 rows of one cell spanning 100 columns, together 100 x
    // 100 = 10000. The tags inside the comment are never closed and must not count, and "<B>"
    // closed by "</b>" shows that case does not matter.
    const Case cases[] = {
        {"the shipped help file", Shipped()},
        {"plain text", "no tags at all & an ampersand"},
        {"a document with its declaration and a comment holding tags",
         "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>T</title>"
         "<style>td, th { padding: 2px }</style></head><body><!-- <h2><a name=\"x\"> -->"
         "<h1><a name=\"Contents\"></a>Help</h1><p>One<br>two<br/>three</p><hr></body></html>"},
        {"upper case and unquoted values", "<P ALIGN=center><B>bold</b></p>"},
        {"a table with its body, heading cells and spans",
         "<table border=1><thead><tr><th colspan=\"2\">h</th></tr></thead><tbody><tr><td "
         "rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></tbody></table>"},
        {"tables nested as deep as allowed", NestedTables(MaxHelpTableNesting)},
        {"elements nested as deep as allowed",
         Repeat("<div>", MaxHelpNesting) + "x" + Repeat("</div>", MaxHelpNesting)},
        {"as many cells as allowed", "<table><tr>" + Repeat("<td></td>", 100) + "</tr>" +
                                         Repeat("<tr><td colspan=100></td></tr>", 99) + "</table>"},
        {"a page of the largest size, of the longest words", LargestPage()},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to a failure message; as EXPECT_EQ does not stop the loop, the
        // other cases still run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HelpPageFault(c.page), std::nullopt);
    }
}

TEST(HelpPage, DamagedPagesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string page;
        // The whole message is compared, so a change to its wording or to a bound it names has to
        // be made here too.
        std::string fault;
    };
    // The bounds are passed by little or in roundabout ways. The long word is 1990 + 11 = 2001
    // bytes, and the "<b>" in its middle does not split it. The 200 cells spanning 200 rows push
    // each other right, so the last row reaches column 200. Three tables of 5000 cells are each
    // within the bound but make 15000 together.
    const Case cases[] = {
        {"the shipped file with two bytes changed", ShippedWithTwoBytesChanged(),
         "a \"<\" starts no tag (text writes it as &lt;)"},
        {"a table not closed", "<table><tr><td>x</td></tr>", "<table> is not closed"},
        {"end tags out of order", "<b><i>x</b></i>", "</b> does not close <i>"},
        {"an end tag of nothing", "x</p>", "</p> closes nothing"},
        {"tables nested too deep", NestedTables(MaxHelpTableNesting + 1),
         "tables nest more than 2 deep"},
        {"a word too long",
         "<p>" + std::string(MaxHelpWordBytes - 10, 'x') + "<b>" + std::string(11, 'x') +
             "</b></p>",
         "a word is longer than 2000 bytes"},
        {"elements nested too deep",
         Repeat("<span>", MaxHelpNesting + 1) + Repeat("</span>", MaxHelpNesting + 1),
         "elements nest more than 32 deep"},
        {"a table of too many cells",
         "<table>" + Repeat("<tr><td colspan=10000>x</td></tr>", 2) + "</table>",
         "a table has more than 10000 cells"},
        {"cells pushed right by a cell spanning the rows below",
         "<table>" + Repeat("<tr><td rowspan=200>x</td></tr>", 200) + "</table>",
         "a table has more than 10000 cells"},
        {"tables of too many cells together",
         Repeat("<table><tr><td colspan=5000>x</td></tr></table>", 3),
         "its tables have more than 10000 cells"},
        {"a file too large", std::string(MaxHelpFileBytes + 1, 'x'), "it is larger than 512 KB"},
        {"an element the viewer does not know", "<img src=\"/dev/zero\">",
         "<img> is no element of a help page"},
        {"a comment not closed", "<p>x</p><!-- and the rest", "a comment is not closed"},
        {"a \"<\" in a tag", "<a name=x<b>>y</a>", "a tag is malformed"},
        {"a \"<\" in a value", "<a name=\"<b>\">y</a>", "a value holds \"<\" (written &lt; there)"},
        {"a quote not closed", "<a name=\"x>y</a>", "a quoted value is not closed"},
        {"a single-quoted value", "<a name='x'>y</a>", "a tag is malformed"},
        {"a blank after \"<\"", "a < b", "a \"<\" starts no tag (text writes it as &lt;)"},
        {"a container closed by its start tag", "<b/>x", "<b/> is not closed by its end tag"},
        {"a cell outside a row", "<table><td>x</td></table>", "<td> is not in a table row"},
        {"a row outside a table", "<tr><td>x</td></tr>", "<tr> is not in a table"},
        {"an element between a table's rows", "<table><b><tr><td>x</td></tr></b></table>",
         "<b> is in a table outside its cells"},
        {"a span that is no number", "<table><tr><td colspan=+5>x</td></tr></table>",
         "a colspan is no number"},
        {"a tag not closed", "<p", "a tag is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A page that is wrongly taken gives an empty optional, which equals no string, so it
        // fails here as well as a wrong reason does.
        EXPECT_EQ(HelpPageFault(c.page), c.fault);
    }
}

} // namespace
