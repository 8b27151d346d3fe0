/*
 * Checks that starting a program reports success, or the system's own error text when the file is
 * missing or may not be executed.
 */
#include "platform/ProgramStart.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(ProgramStartTest, AProgramThatCannotBeStartedGivesThePlatformsReason) {
    ScratchDir dir;
    const StartResult missing = StartProgram(dir.Path() / "setup");
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.reason, "No such file or directory");

    // The file is there but is not executable, which gives a different reason from that of a
    // missing one.
    const fs::path plain = dir.Write("plain", "not a program");
    const StartResult notExecutable = StartProgram(plain);
    EXPECT_FALSE(notExecutable.started);
    EXPECT_EQ(notExecutable.reason, "Permission denied");

    const StartResult started = StartProgram("/bin/true");
    EXPECT_TRUE(started.started);
    EXPECT_EQ(started.reason, "");
}

} // namespace
