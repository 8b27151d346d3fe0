/*
 * Checks how names turn into paths: working files are matched in a directory without regard to
 * case, and the configuration, data and runtime directories come from environment variables with a
 * fallback under the user's home. The lookups read the process environment, so the tests set it
 * through ScopedEnv objects, whose end puts the old value back before the next case. The runtime
 * directory differs from the others in that it has to exist, belong to the user and be closed to
 * everyone else, so its test works on real directories.
 */
#include "platform/PathNames.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(PathNamesTest, FindsWorkingFilesWithoutRegardToCase) {
    ScratchDir dir;
    dir.Write("REEL2.HLP", "help");
    dir.Write("rating.lst", "G");
    struct Case {
        std::string_view asked;
        std::string_view found;
    };
    // REEL2.HL is only the beginning of a name that exists, so it counts as missing: whole names
    // are compared, not prefixes.
    const Case cases[] = {
        {"Reel2.Hlp", "REEL2.HLP"}, {"REEL2.HLP", "REEL2.HLP"}, {"RATING.LST", "rating.lst"},
        {"Reel2.CFG", "Reel2.CFG"}, // missing: the name as asked, for creating it
        {"REEL2.HL", "REEL2.HL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveFileName(dir.Path(), c.asked), dir.Path() / c.found) << c.asked;
    }
}

// Three spellings of one name lie side by side, which needs a file system that tells case apart.
// The spelling asked for has to win in whatever order the directory lists them.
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
    // An empty variable counts as unset, and a relative XDG_CONFIG_HOME such as xdg is passed over
    // in favour of HOME. WINDIR is taken as it stands, while the other two get reelvault appended.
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

TEST(PathNamesTest, RelativeXdgDirectoriesAreIgnored) {
    ScopedEnv home("HOME", "/home/u");
    struct Case {
        std::optional<std::string> config, data;
        std::string_view configHome, dataHome;
    };
    const Case cases[] = {
        {"/xdg/config", "/xdg/data", "/xdg/config", "/xdg/data"},
        {"config", "data", "/home/u/.config", "/home/u/.local/share"},
        {"./x", "../y", "/home/u/.config", "/home/u/.local/share"},
        {std::nullopt, "", "/home/u/.config", "/home/u/.local/share"},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(UserConfigHome(), fs::path(c.configHome));
        EXPECT_EQ(UserDataHome(), fs::path(c.dataHome));
    }
    // Without a usable HOME, the account's home directory.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // HOME is unset in the first round and relative in the second; neither can be used, so the
    // account's entry decides.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), {"relative"}}) {
        ScopedEnv noHome("HOME", value);
        ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
        EXPECT_EQ(UserConfigHome(), fs::path(account->pw_dir) / ".config");
    }
}

// The replacement runtime directory's mode bits.
fs::perms ModeOf(const fs::path& dir) {
    // symlink_status does not follow a link, so a link in the directory's place cannot pass with
    // the mode of its target.
    return fs::symlink_status(dir).permissions();
}

TEST(PathNamesTest, TheRuntimeDirectoryOrAReplacementOfTheUsersOwn) {
    ScratchDir dir;
    const fs::path runtime = dir.Path() / "run";
    fs::create_directory(runtime);
    const fs::path cache = dir.Path() / "cache";
    const fs::path replacement = cache / "reelvault-runtime";
    // The cache directory does not exist yet, so the replacement has to bring its parent into
    // being as well.
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.string());

    ScopedEnv set("XDG_RUNTIME_DIR", runtime.string());
    EXPECT_EQ(UserRuntimeDirectory(), std::optional<fs::path>(runtime));
    EXPECT_FALSE(fs::exists(cache));

    // Unset, relative or no directory: the replacement, made for the user only.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), {""}, {"run"}, {(dir.Path() / "missing").string()}}) {
        // This hides the usable directory set above for one round only. Its end brings that value
        // back, which is why the variable is unset once more after the loop.
        ScopedEnv other("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(UserRuntimeDirectory(), std::optional<fs::path>(replacement));
        EXPECT_EQ(ModeOf(replacement), fs::perms::owner_all);
    }
    ScopedEnv unset("XDG_RUNTIME_DIR", std::nullopt);
    // A replacement that others could enter is closed to them.
    fs::permissions(replacement, fs::perms::all);
    // The directory is kept and its mode goes from 0777 to 0700; the same path is given back.
    EXPECT_EQ(UserRuntimeDirectory(), std::optional<fs::path>(replacement));
    EXPECT_EQ(ModeOf(replacement), fs::perms::owner_all);

    // A link at its name, a file, or a directory of another user's is not taken, and the link's
    // target is left as it was.
    const fs::path elsewhere = dir.Path() / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::perms::all);
    // The name has to be free before the next kind of entry takes it. fs::remove deletes an empty
    // directory here, and further down the link itself, not its target.
    fs::remove(replacement);
    fs::create_directory_symlink(elsewhere, replacement);
    EXPECT_EQ(UserRuntimeDirectory(), std::nullopt);
    // chmod follows links, so a mode still at 0777 shows that nothing was tightened through the
    // link.
    EXPECT_EQ(ModeOf(elsewhere), fs::perms::all);
    fs::remove(replacement);
    WriteWholeFile(replacement, "");
    EXPECT_EQ(UserRuntimeDirectory(), std::nullopt);
    fs::remove(replacement);
    if (::geteuid() == 0) {
        fs::create_directory(replacement);
        // With the mode at 0700, the owner is the one thing wrong with this directory. Giving it
        // to another user takes root, hence the condition.
        fs::permissions(replacement, fs::perms::owner_all);
        ASSERT_EQ(::chown(replacement.c_str(), 65534, 65534), 0);
        EXPECT_EQ(UserRuntimeDirectory(), std::nullopt);
    }

    // A relative XDG_CACHE_HOME is ignored: the replacement is under HOME.
    ScopedEnv home("HOME", dir.Path().string());
    // This hides the earlier cacheHome and ends before it, since locals are destroyed in reverse
    // order, so each object puts back the value it found.
    ScopedEnv relativeCache("XDG_CACHE_HOME", "cache");
    EXPECT_EQ(UserRuntimeDirectory(),
              std::optional<fs::path>(dir.Path() / ".cache" / "reelvault-runtime"));
}

} // namespace
