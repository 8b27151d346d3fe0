// The real setup program on a private X server (Xvfb), its message answered with the keyboard
// through xdotool.

#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A process started with fork and exec; ended (SIGTERM, then SIGKILL after 5 s) and reaped when
// it is still running at the end.
class Child {
public:
    // Runs program in dir with the environment variables set (name, value) and, when outFd is
    // given, its standard output on it.
    Child(const std::string& program, const std::vector<std::string>& arguments,
          const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& environment,
          int outFd = -1) {
        pid_ = ::fork();
        if (pid_ != 0) {
            return;
        }
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(126);
        }
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (outFd >= 0) {
            ::dup2(outFd, STDOUT_FILENO);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGTERM);
            if (!WaitForExit(5s)) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit code once the process has ended within limit (-1 for a signal), else nothing.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!status_ && pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (std::chrono::steady_clock::now() > end) {
                break;
            } else {
                std::this_thread::sleep_for(20ms);
            }
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The sanitizers' options for a program on a real X server, beside the ones the tests run with:
// libxkbcommon-x11 hands strndup a keymap text it bounds by its length rather than by a
// terminating zero, which the strict string checks take for an overflow, and libdbus (which Qt's
// X platform opens) keeps a buffer to the end of the process. The suppressions go to the file
// given.
std::vector<std::pair<std::string, std::string>> XcbSanitizerOptions(const fs::path& suppressions) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    WriteWholeFile(suppressions, "leak:libdbus-1.so\n");
    return {{"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":strict_string_checks=0"},
            {"LSAN_OPTIONS", "suppressions=" + suppressions.string()}};
}

class SetupProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Xvfb writes the number of the display it took to the descriptor it is given.
        xvfb_.emplace("/usr/bin/Xvfb",
                      std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen",
                                               "0", "800x600x24"},
                      "/", std::vector<std::pair<std::string, std::string>>{}, fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
    }

    // The id of the shown window titled title, once there is one (20 s at most).
    std::string WindowTitled(const std::string& title) {
        for (int i = 0; i < 200; ++i) {
            const ProgramResult found =
                RunProgram("DISPLAY=" + display_ + " xdotool",
                           {"search", "--onlyvisible", "--name", "^" + title + "$"}, out_.Path());
            if (found.exitCode == 0 && !found.out.empty()) {
                return found.out.substr(0, found.out.find('\n'));
            }
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    // Presses key in window.
    void Press(const std::string& window, const std::string& key) {
        const ProgramResult pressed =
            RunProgram("DISPLAY=" + display_ + " xdotool",
                       {"windowfocus", "--sync", window, "key", key}, out_.Path());
        EXPECT_EQ(pressed.exitCode, 0) << pressed.err;
    }

    ScratchDir out_;
    std::optional<Child> xvfb_;
    std::string display_;
};

// Started where there is no command file, setup says so, naming the directory, and once its
// message is answered it ends with exit code 1.
TEST_F(SetupProgramTest, WithoutTheCommandFileSetupEndsWithExitCodeOne) {
    ScratchDir empty;
    std::vector<std::pair<std::string, std::string>> environment =
        XcbSanitizerOptions(out_.Path() / "x-libraries.supp");
    environment.insert(environment.end(), {{"DISPLAY", display_}, {"QT_QPA_PLATFORM", "xcb"}});
    Child setup(SETUP_PROGRAM, {}, empty.Path(), environment);
    const std::string box = WindowTitled("Error");
    ASSERT_FALSE(box.empty()) << "no message box";
    EXPECT_EQ(setup.WaitForExit(300ms), std::nullopt);
    Press(box, "Return");
    EXPECT_EQ(setup.WaitForExit(20s), std::optional<int>(1));
}

} // namespace
