// The Debian package, made once with cpack from the build: its control fields (Depends found by
// dpkg-shlibdeps), its files, lintian's verdict where lintian is installed, and the package
// unpacked and started: the launcher runs REELDEX on a fresh home and makes the collection there.

#include "tests/packaging/Launch.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The output is returned as dpkg-deb prints it, with its line end, which is why the expected
// values below end in a newline.
std::string Field(const fs::path& deb, const char* name, const fs::path& dir) {
    return RunProgram("dpkg-deb", {"--field", deb.string(), name}, dir).out;
}

TEST(PackageTest, MadeCheckedUnpackedAndStarted) {
    ScratchDir dir;
    const fs::path out = dir.Path() / "out";
    // The -B option sends the package to the scratch directory, so the build tree's own packages
    // are neither replaced nor mistaken for this one.
    const ProgramResult cpack = RunProgram(
        "cpack", {"--config", RV_BUILD_DIR "/CPackConfig.cmake", "-G", "DEB", "-B", out.string()},
        dir.Path());
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out << cpack.err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out)) {
        // CPack also leaves its working directory in the output directory, so the package is
        // picked out by its extension.
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty()) << cpack.out;
    std::string architecture = RunProgram("dpkg", {"--print-architecture"}, dir.Path()).out;
    architecture.pop_back(); // the line's end
    // Debian names a package file by name, version and architecture, joined by underscores, so on
    // amd64 the name ends in _amd64.deb.
    EXPECT_EQ(deb.filename().string(), "reelvault_" RV_VERSION "_" + architecture + ".deb");
    EXPECT_EQ(Field(deb, "Package", dir.Path()), "reelvault\n");
    EXPECT_EQ(Field(deb, "Version", dir.Path()), RV_VERSION "\n");
    const std::string depends = Field(deb, "Depends", dir.Path());
    // Only the package names are looked for, as parts of the text. Version bounds, or a suffix
    // such as t64 in libqt6widgets6t64, therefore do not matter.
    for (const char* library :
         {"libc6", "libqt6widgets6", "libqt6printsupport6", "libqt6network6", "libsqlite3-0"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }

    // Every file belongs to root.
    const ProgramResult contents = RunProgram("dpkg-deb", {"--contents", deb.string()}, dir.Path());
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    std::istringstream lines(contents.out);
    int files = 0;
    // The count goes up once for each listed line, directories included. The check after the loop
    // needs it, since an empty listing would otherwise pass without a single line being looked at.
    for (std::string line; std::getline(lines, line); ++files) {
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
    }
    EXPECT_GT(files, 20);

    // The shell is needed because "command" is built into it. Where lintian is absent the exit
    // code is not 0 and the verdict is skipped without failing the test.
    const ProgramResult lintian = RunProgram("sh", {"-c", "command -v lintian"}, dir.Path());
    if (lintian.exitCode == 0) {
        const ProgramResult verdict =
            RunProgram("lintian", {"--tag-display-limit", "0", deb.string()}, dir.Path());
        EXPECT_EQ(verdict.exitCode, 0) << verdict.out << verdict.err;
        // The newline put in front lets the search find an error tag on the very first line as
        // well.
        EXPECT_EQ(("\n" + verdict.out).find("\nE: "), std::string::npos) << verdict.out;
    }

    const fs::path root = dir.Path() / "root";
    // Extracting only unpacks the files; nothing is installed, so the test needs no root rights.
    const ProgramResult unpack =
        RunProgram("dpkg-deb", {"--extract", deb.string(), root.string()}, dir.Path());
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;
    const std::string copyright = FileBytes(root / "usr/share/doc/reelvault/copyright");
    EXPECT_NE(copyright.find("License: GPL-3.0-or-later"), std::string::npos);
    EXPECT_NE(copyright.find("/usr/share/common-licenses/GPL-3"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "usr/libexec/reelvault/progman"));

    ScratchDir home;
    // The tree lies under a scratch root and not in /usr, so the launcher has to find its program
    // and data relative to where it is itself.
    const LaunchResult launch = LaunchAndEnd(root / "usr/bin/reelvault", home.Path());
    ASSERT_TRUE(launch.started) << launch.output;
    EXPECT_EQ(launch.exitCode, 0);
    const fs::path collection = CollectionOf(home.Path());
    EXPECT_EQ(FileBytes(collection / "Reel2.SC"), FileBytes(root / "usr/share/reelvault/Reel2.SC"));
    EXPECT_EQ(fs::file_size(collection / "Reel2.CFG"), 550u);
    EXPECT_TRUE(fs::exists(collection / "RDEX2.DBF"));
}

} // namespace
