// The tools run on the program directory of a running program: each derives its tables in a
// work file of its own, so the search result the program holds in VIDEO.URP survives them.

#include "core/VideoDatabase.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ToolsWorkFileTest, ARunningProgramsSearchResultSurvivesTheTools) {
    // The program: its catalogue open, a search result shown.
    const CatalogueFixture program;
    for (const char* record :
         {"Title=^Witness^,Category=^Drama^", "Title=^Airplane!^,Category=^Comedy^",
          "Title=^Gandhi^,Category=^Drama^"}) {
        ASSERT_FALSE(AddVideo(record).empty()) << RbLastError();
    }
    ASSERT_TRUE(EnterSearch("RDEX2 RESTRICT (Category = ^Comedy^)"));
    const std::vector<std::string> shown = {"Airplane!"};
    ASSERT_EQ(SearchResultTitles(), shown);
    const fs::path workFile = program.Path() / "VIDEO.URP";
    ASSERT_TRUE(fs::exists(workFile));

    // The tools' own work files go to the temporary directory, and are gone after them.
    const ScratchDir temp;
    const ScopedEnv tmpdir("TMPDIR", temp.Path().string());
    const std::string dir = program.Path().string();
    const fs::path script = program.Dir().Write(
        "script.txt", "OpenDatabase VIDEO\nAttachCatalog Reel2 " + dir +
                          "/Reel2.SC\nOpenCatalog Reel2\n"
                          "CreateDerivedTable Reel2 VidSrch RDEX2 RESTRICT (Title = ^Gandhi^)\n"
                          "DropTable VidSrch\nCloseDatabase\n");
    struct Case {
        const char* tool;
        std::string program;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"rvreport with conditions",
         RVREPORT,
         {dir, "0", "Title", (program.Path() / "report.txt").string(), "Category = ^Drama^"}},
        {"rvreport", RVREPORT, {dir, "1", "Title", (program.Path() / "all.txt").string()}},
        {"rvtransfer export",
         RVTRANSFER,
         {"export", dir, (program.Path() / "export.txt").string()}},
        {"rbshell", "/bin/sh", {"-c", std::string(RBSHELL) + " < " + script.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        const ProgramResult r = RunProgram(c.program, c.arguments, program.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(workFile));
        EXPECT_EQ(SearchResultTitles(), shown);
        EXPECT_TRUE(fs::is_empty(temp.Path()));
    }
    // rbshell's own search found its video in its own work file.
    const ProgramResult shell = RunProgram(
        "/bin/sh", {"-c", std::string(RBSHELL) + " < " + script.string()}, program.Path());
    EXPECT_EQ(shell.out, "1\n1\n1\n1\n1\n1\n");

    // The program goes on searching.
    ASSERT_TRUE(EnterSearch("RDEX2 RESTRICT (Category = ^Drama^)"));
    EXPECT_EQ(SearchResultTitles(), (std::vector<std::string>{"Gandhi", "Witness"}));
}

} // namespace
