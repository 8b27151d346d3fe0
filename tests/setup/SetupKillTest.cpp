// SETUP and signals. Killed in the middle of an installation, with SIGKILL and with SIGTERM, at
// random moments of the copy of a large NOTEXIST file: the destination holds that file whole or
// not at all (a SIGTERM also leaves no temporary copy, and SETUP ends by itself with exit code 1),
// and a reinstall then completes with every file whole. A signal when no installation runs ends
// SETUP at once, a message box shown or not.

#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* BigFile = "BIG.DAT";
constexpr std::size_t BigSize = 64u << 20;
constexpr int KillsPerSignal = 5;

// The end of the child: its exit code, or minus the number of the signal that ended it; nothing
// while it runs.
std::optional<int> Ended(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) != child) {
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Waits until done() (true), or until the child ends (false, end then holds how), at most limit.
template <typename Done>
bool WaitUntil(pid_t child, Done done, std::chrono::seconds limit, std::optional<int>& end) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (done()) {
            return true;
        }
        if ((end = Ended(child))) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// How the child ended, waiting at most limit; nothing when it still runs.
std::optional<int> EndWithin(pid_t child, std::chrono::seconds limit) {
    std::optional<int> end;
    WaitUntil(
        child, [] { return false; }, limit, end);
    return end;
}

class SetupKillTest : public ::testing::Test {
protected:
    SetupKillTest()
        : home_("HOME", (root_.Path() / "home").string()),
          runtime_("XDG_RUNTIME_DIR", (root_.Path() / "run").string()),
          data_("XDG_DATA_HOME", (root_.Path() / "data").string()),
          config_("XDG_CONFIG_HOME", (root_.Path() / "config").string()),
          platform_("QT_QPA_PLATFORM", "offscreen") {
        for (const char* dir : {"home", "run", "data", "config"}) {
            fs::create_directories(root_.Path() / dir);
            fs::permissions(root_.Path() / dir, fs::perms::owner_all);
        }
        fs::copy(MEDIUM_DIR, Medium(), fs::copy_options::recursive);
        fs::copy_file(SETUP_DRIVER, Medium() / "setup-driver");
        std::string big(BigSize, '\0');
        for (std::size_t i = 0; i < big.size(); ++i) {
            big[i] = static_cast<char>(i * 7 + i / 4093);
        }
        EXPECT_TRUE(WriteWholeFile(Medium() / BigFile, big));
        std::string commands = FileBytes(Medium() / "SETUP.INF");
        commands += std::string("COPYMODE=NOTEXIST\r\nCOPYFILE=") + BigFile + "\r\n";
        EXPECT_TRUE(WriteWholeFile(Medium() / "SETUP.INF", commands));
    }

    fs::path Medium() const { return root_.Path() / "medium"; }
    fs::path Dest() const { return root_.Path() / "home" / "ReelVault"; }

    // Starts the driver on the medium, installing into Dest().
    pid_t Start() const { return Run(Medium(), "setup-driver", Dest().c_str()); }

    // Starts program of the medium in dir, with argument when there is one.
    pid_t Run(const fs::path& dir, const char* program, const char* argument = nullptr) const {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string path = (Medium() / program).string();
            if (::chdir(dir.c_str()) == 0) {
                ::execl(path.c_str(), path.c_str(), argument, nullptr);
            }
            ::_exit(127);
        }
        return child;
    }

    // A temporary file of the large file's copy is there that was not among earlier (those a
    // killed installation left).
    bool BigBeingCopied(const std::vector<std::string>& earlier = {}) const {
        for (const std::string& name : TemporaryFilesIn(Dest())) {
            if (name.starts_with(std::string(".") + BigFile + ".") &&
                std::find(earlier.begin(), earlier.end(), name) == earlier.end()) {
                return true;
            }
        }
        return false;
    }
    bool BigThere() const { return fs::exists(fs::symlink_status(Dest() / BigFile)); }

    // Every copied file of the medium is in the destination with the medium's bytes.
    void ExpectEveryFileWhole() const {
        for (const char* name : {"reeldex", "Reel2.SC", "CATEGORY.LST", "OSCAR.LST", "PERSRATE.LST",
                                 "RATING.LST", BigFile}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(FileBytes(Dest() / name) == FileBytes(Medium() / name));
        }
    }

    ScratchDir root_;
    ScopedEnv home_, runtime_, data_, config_, platform_;
};

TEST_F(SetupKillTest, AKillDuringACopyLeavesTheFileWholeOrAbsent) {
    // One installation to its end, timing the large file's copy.
    // (On a busy machine the copy may go by unseen: the whole installation's time then bounds
    // the moments of the kills.)
    const auto firstStart = Clock::now();
    const pid_t first = Start();
    ASSERT_GT(first, 0);
    std::optional<int> end;
    auto copyStart = firstStart;
    if (WaitUntil(
            first, [&] { return BigBeingCopied(); }, std::chrono::seconds(60), end)) {
        copyStart = Clock::now();
        WaitUntil(
            first, [&] { return BigThere(); }, std::chrono::seconds(60), end);
    }
    const auto copyTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - copyStart);
    if (!end) {
        end = EndWithin(first, std::chrono::seconds(60));
    }
    ASSERT_EQ(end, 0);
    ExpectEveryFileWhole();

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, copyTime.count());
    for (int signal : {SIGKILL, SIGTERM}) {
        for (int kill = 0; kill < KillsPerSignal; ++kill) {
            SCOPED_TRACE(::testing::Message() << strsignal(signal) << " " << kill);
            fs::remove(Dest() / BigFile);
            const std::vector<std::string> left = TemporaryFilesIn(Dest());
            const pid_t child = Start();
            ASSERT_GT(child, 0);
            end.reset();
            if (!WaitUntil(
                    child, [&] { return BigBeingCopied(left); }, std::chrono::seconds(60), end)) {
                // The installation ran to its end before its copy was seen.
                ASSERT_EQ(end, 0) << "SETUP ended before the copy, or did not start it";
                ExpectEveryFileWhole();
                continue;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            if (!(end = Ended(child))) {
                ::kill(child, signal);
                // A SIGTERM ends SETUP by itself, soon, without the large file's temporary copy.
                end = EndWithin(child, std::chrono::seconds(10));
                ASSERT_TRUE(end) << "SETUP did not end";
                if (signal == SIGTERM) {
                    EXPECT_EQ(end, 1);
                    EXPECT_EQ(TemporaryFilesIn(Dest()), std::vector<std::string>());
                } else {
                    EXPECT_EQ(end, -SIGKILL);
                }
            }
            if (BigThere()) {
                EXPECT_TRUE(FileBytes(Dest() / BigFile) == FileBytes(Medium() / BigFile))
                    << "a torn copy";
            }
        }
    }

    // The reinstall completes with every file whole, and leaves no temporary file.
    const pid_t again = Start();
    ASSERT_GT(again, 0);
    ASSERT_EQ(EndWithin(again, std::chrono::seconds(120)), 0);
    ExpectEveryFileWhole();
    EXPECT_TRUE(TemporaryFilesIn(Dest()).empty());
}

// The main window, or the message box of a directory without SETUP.INF: SIGTERM and SIGINT end
// SETUP at once, with exit code 1.
TEST_F(SetupKillTest, ASignalWhenNoInstallationRunsEndsSetupAtOnce) {
    const fs::path empty = root_.Path() / "empty";
    fs::create_directories(empty);
    for (const fs::path& dir : {Medium(), empty}) {
        for (int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(::testing::Message() << dir << " " << strsignal(signal));
            const pid_t setup = Run(dir, "setup");
            ASSERT_GT(setup, 0);
            const auto until = Clock::now() + std::chrono::seconds(30);
            while (!CatchesSignal(setup, signal) && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // Its window or its box is up.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ASSERT_FALSE(Ended(setup));
            ::kill(setup, signal);
            const std::optional<int> end = EndWithin(setup, std::chrono::seconds(5));
            if (!end) {
                ::kill(setup, SIGKILL);
                EndWithin(setup, std::chrono::seconds(5));
            }
            EXPECT_EQ(end, 1);
        }
    }
    EXPECT_FALSE(fs::exists(Dest()));
}

} // namespace
