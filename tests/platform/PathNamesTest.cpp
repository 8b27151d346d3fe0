#include "platform/PathNames.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

namespace {

TEST(PathNamesTest, FindsWorkingFilesWithoutRegardToCase) {
    ScratchDir dir;
    dir.Write("REEL2.HLP", "help");
    dir.Write("rating.lst", "G");
    struct Case {
        std::string_view asked;
        std::string_view found;
    };
    const Case cases[] = {
        {"Reel2.Hlp", "REEL2.HLP"}, {"REEL2.HLP", "REEL2.HLP"}, {"RATING.LST", "rating.lst"},
        {"Reel2.CFG", "Reel2.CFG"}, // missing: the name as asked, for creating it
        {"REEL2.HL", "REEL2.HL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveFileName(dir.Path(), c.asked), dir.Path() / c.found) << c.asked;
    }
}

TEST(PathNamesTest, AnExactMatchWins) {
    ScratchDir dir;
    dir.Write("reel2.cfg", "lower");
    dir.Write("Reel2.CFG", "exact");
    dir.Write("REEL2.CFG", "upper");
    EXPECT_EQ(ResolveFileName(dir.Path(), "Reel2.CFG"), dir.Path() / "Reel2.CFG");
    EXPECT_EQ(FileBytes(ResolveFileName(dir.Path(), "reel2.cfg")), "lower");
}

TEST(PathNamesTest, MissingDirectoryGivesDirAndName) {
    ScratchDir dir;
    const auto missing = dir.Path() / "nowhere";
    EXPECT_EQ(ResolveFileName(missing, "WIN.INI"), missing / "WIN.INI");
}

TEST(PathNamesTest, WindowsDirectoryPrefersWindirThenXdgConfigThenHome) {
    struct Case {
        std::optional<std::string> windir, xdg, home;
        std::string_view expected;
    };
    const Case cases[] = {
        {"/opt/win", "/xdg", "/home/u", "/opt/win"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/reelvault"},
        {"", "/xdg", "/home/u", "/xdg/reelvault"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.config/reelvault"},
        {"", "", "/home/u", "/home/u/.config/reelvault"},
        {std::nullopt, "xdg", "/home/u", "/home/u/.config/reelvault"},
    };
    for (const Case& c : cases) {
        ScopedEnv windir("WINDIR", c.windir);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(WindowsDirectory(), std::filesystem::path(c.expected));
    }
}

TEST(PathNamesTest, UserDataHomeIsXdgDataHomeWhenAbsoluteElseUnderHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string_view expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data"},         {std::nullopt, "/home/u/.local/share"},
        {"", "/home/u/.local/share"},       {"data", "/home/u/.local/share"},
        {"./data", "/home/u/.local/share"},
    };
    ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(UserDataHome(), std::filesystem::path(c.expected)) << c.xdg.value_or("unset");
    }
}

} // namespace
