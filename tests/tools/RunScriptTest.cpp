// scripts/run without a desktop session: it says where the collection is, then what is needed,
// and starts nothing, not even a build.

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The script runs against a stub cmake and directories that do not exist yet, so a build or a
// set-up step would leave something behind for the checks at the end.
TEST(RunScript, WithoutADisplayItSaysSoAndBuildsNothing) {
    ScratchDir dir;
    // A cmake that only notes it was called, found before the real one.
    const fs::path stubs = dir.Path() / "stubs";
    fs::create_directories(stubs);
    const fs::path cmake =
        dir.Write("stubs/cmake", "#!/bin/sh\ntouch \"" + (dir.Path() / "built").string() + "\"\n");
    // Adds the execute bit to those the file has; without it the PATH search would pass over the
    // stub and find the real cmake.
    fs::permissions(cmake, fs::perms::owner_exec, fs::perm_options::add);
    const fs::path build = dir.Path() / "build";
    const fs::path home = dir.Path() / "home";
    // Unsetting both display variables makes the test run alike on a desktop, and unsetting
    // XDG_DATA_HOME makes the path under HOME the expected one. Standard error joins the pipe, and
    // the empty input keeps a prompt from waiting.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME=\"" +
                                home.string() + "\" PATH=\"" + stubs.string() +
                                ":$PATH\" BUILD_DIR=\"" + build.string() + "\" " +
                                RV_SOURCE_DIR "/scripts/run 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    // The exit status below means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_NE(WEXITSTATUS(status), 0) << out;
    EXPECT_TRUE(
        out.starts_with("run: the collection is in " + home.string() + "/.local/share/reelvault\n"))
        << out;
    EXPECT_NE(out.find("REELDEX needs a desktop session"), std::string::npos) << out;
    EXPECT_NE(out.find("xvfb-run -a ./scripts/run"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir.Path() / "built")) << "no build was started";
    EXPECT_FALSE(fs::exists(build)) << "nothing was laid out";
    EXPECT_FALSE(fs::exists(home)) << "no collection was made";
}

} // namespace
