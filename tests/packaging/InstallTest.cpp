// cmake --install of the build into a staging prefix: every file where GNUInstallDirs puts it and
// nothing else, the desktop's checkers take the entry, the metainfo and the man pages, SETUP finds
// the program-group service, and the installed launcher starts REELDEX on a fresh home.

#include "setup/progman/ProgmanClient.h"
#include "tests/packaging/Launch.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each name here stands for both a file in bin and a manual page, and the test goes through the
// list for both. The service progman is left out because it goes to libexec and has no page.
const char* const Programs[] = {"rbshell",    "reeldex",  "reelvault", "rvreport",
                                "rvtransfer", "rvbackup", "setup"};
const char* const IconSizes[] = {"16", "24", "32", "48", "64", "128", "256"};

// The paths are relative to the prefix and are compared as a whole set, so an extra file fails the
// test just as a missing one does. A newly installed file has to be added here, unless it is a
// shipped data file, which comes in through ShippedFileNames.
std::set<std::string> ExpectedFiles() {
    std::set<std::string> files = {
        "libexec/reelvault/progman",
        "share/applications/org.reelvault.reelvault.desktop",
        "share/metainfo/org.reelvault.reelvault.metainfo.xml",
        "share/icons/hicolor/scalable/apps/reelvault.svg",
        "share/doc/reelvault/copyright",
        "share/doc/reelvault/changelog.gz",
    };
    for (const char* program : Programs) {
        files.insert(std::string("bin/") + program);
        files.insert(std::string("share/man/man1/") + program + ".1.gz");
    }
    // The size is used twice: "16" gives share/icons/hicolor/16x16/apps/reelvault.png.
    for (const char* size : IconSizes) {
        files.insert(std::string("share/icons/hicolor/") + size + "x" + size +
                     "/apps/reelvault.png");
    }
    for (const std::string& name : ShippedFileNames()) {
        files.insert("share/reelvault/" + name);
    }
    return files;
}

// Only entries that are not directories are listed, so an empty directory left by the install goes
// unnoticed. The paths are made relative to dir to match those of ExpectedFiles.
std::set<std::string> FilesUnder(const fs::path& dir) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), dir).string());
        }
    }
    return files;
}

TEST(InstallTest, EveryFileInItsPlaceCheckedAndTheLauncherStarts) {
    ScratchDir stage;
    const fs::path prefix = stage.Path() / "usr";
    // The --prefix option replaces the prefix the build was configured with, so the files land in
    // the scratch directory and not in the system.
    const ProgramResult install =
        RunProgram("cmake", {"--install", RV_BUILD_DIR, "--prefix", prefix.string()}, stage.Path());
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    EXPECT_EQ(FilesUnder(prefix), ExpectedFiles());
    for (const char* program : Programs) {
        EXPECT_NE(fs::status(prefix / "bin" / program).permissions() & fs::perms::others_exec,
                  fs::perms::none)
            << program;
    }
    for (const std::string& name : ShippedFileNames()) {
        EXPECT_EQ(FileBytes(prefix / "share/reelvault" / name),
                  FileBytes(fs::path(RV_DATA_DIR) / name));
    }

    // The desktop's checkers.
    const ProgramResult entry = RunProgram(
        "desktop-file-validate",
        {(prefix / "share/applications/org.reelvault.reelvault.desktop").string()}, stage.Path());
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    // The validator can print warnings or hints and still exit with 0, so its output has to be
    // empty as well.
    EXPECT_EQ(entry.out + entry.err, "");
    // With --no-net the result does not depend on a network connection, and --strict makes
    // warnings count as failures too.
    const ProgramResult metainfo =
        RunProgram("appstreamcli",
                   {"validate", "--no-net", "--strict",
                    (prefix / "share/metainfo/org.reelvault.reelvault.metainfo.xml").string()},
                   stage.Path());
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out << metainfo.err;
    EXPECT_NE(FileBytes(prefix / "share/metainfo/org.reelvault.reelvault.metainfo.xml")
                  .find("<project_license>GPL-3.0-or-later</project_license>"),
              std::string::npos);
    for (const char* program : Programs) {
        SCOPED_TRACE(program);
        const fs::path page = prefix / "share/man/man1" / (std::string(program) + ".1.gz");
        // The page is formatted from the file itself (-l) with groff's warnings on. The fixed
        // locale and width keep the result independent of the terminal, and -Z stops before the
        // output is rendered. Warnings do not change the exit code, so the error output must be
        // empty too.
        const ProgramResult check = RunProgram(
            "env LC_ALL=C.UTF-8 MANWIDTH=80 man",
            {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page.string()}, stage.Path());
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.err, "");
        const ProgramResult text = RunProgram("gzip", {"-dc", page.string()}, stage.Path());
        EXPECT_NE(text.out.find("\"Reelvault Videos " RV_VERSION "\""), std::string::npos);
    }

    // SETUP in bin/ starts the service from libexec/reelvault.
    EXPECT_EQ(fs::weakly_canonical(ProgmanProgramFor(prefix / "bin")),
              fs::weakly_canonical(prefix / "libexec/reelvault/progman"));

    // The launch gets a home apart from the staging directory, so the collection can only have
    // come from the installed files.
    ScratchDir home;
    const LaunchResult launch = LaunchAndEnd(prefix / "bin/reelvault", home.Path());
    ASSERT_TRUE(launch.started) << launch.output;
    EXPECT_EQ(launch.exitCode, 0);
    const fs::path collection = CollectionOf(home.Path());
    for (const std::string& name : ShippedFileNames()) {
        EXPECT_EQ(FileBytes(collection / name), FileBytes(fs::path(RV_DATA_DIR) / name)) << name;
    }
    EXPECT_EQ(fs::file_size(collection / "Reel2.CFG"), 550u);
}

} // namespace
