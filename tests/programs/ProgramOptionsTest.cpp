// Every program as a shell meets it: --help and --version answered without doing anything else,
// the build's commit, and the GUI programs without a desktop session or with a display that
// does not let them in.

#include "platform/ProgramVersion.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Program {
    const char* name;
    const char* path;
};

const Program Every[] = {
    {"reeldex", REELDEX_PROGRAM},   {"setup", SETUP_PROGRAM},
    {"progman", PROGMAN_PROGRAM},   {"rbshell", RBSHELL_PROGRAM},
    {"rvreport", RVREPORT_PROGRAM}, {"rvtransfer", RVTRANSFER_PROGRAM},
    {"rvbackup", RVBACKUP_PROGRAM}, {"selfext", SELFEXT_PROGRAM},
    {"sfxpack", SFXPACK_PROGRAM},
};

const Program GuiPrograms[] = {{"reeldex", REELDEX_PROGRAM}, {"setup", SETUP_PROGRAM}};

bool IsEmpty(const fs::path& dir) {
    return fs::is_empty(dir);
}

// A program run in its own empty directory, with a runtime directory of its own, no display
// (unless environment gives one) and a line on standard input that rbshell would run.
class ProgramRun {
public:
    ProgramResult Run(const char* path, const std::vector<std::string>& arguments,
                      const std::string& environment = "") {
        const std::string command =
            "printf 'OpenDatabase VIDEO\\n' | env -u DISPLAY -u WAYLAND_DISPLAY "
            "-u QT_QPA_PLATFORM -C '" +
            work_.Path().string() + "' XDG_RUNTIME_DIR='" + runtime_.Path().string() + "' " +
            environment + " '" + path + "'";
        return RunProgram(command, arguments, output_.Path());
    }

    // Nothing was made in the working or the runtime directory.
    bool LeftNothing() const { return IsEmpty(work_.Path()) && IsEmpty(runtime_.Path()); }

private:
    ScratchDir work_;
    ScratchDir runtime_;
    ScratchDir output_;
};

TEST(ProgramOptions, EveryProgramAnswersHelpAndVersionAndDoesNothingElse) {
    EXPECT_EQ(ProgramVersion, "2.07");
    for (const Program& program : Every) {
        SCOPED_TRACE(program.name);
        ProgramRun run;
        const ProgramResult help = run.Run(program.path, {"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + program.name, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
        const ProgramResult version = run.Run(program.path, {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, std::string(program.name) + " (Reelvault Videos) 2.07, commit " +
                                   std::string(BuildCommit()) + "\n");
        EXPECT_EQ(version.err, "");
        EXPECT_TRUE(run.LeftNothing());
    }
}

// The commit is found at each build: a git tree's own, and "unknown" outside one, also in a
// folder of somebody else's tree. The header is written again only when its text changes.
TEST(ProgramOptions, TheCommitIsTheSourceTreesOrUnknown) {
    ScratchDir trees;
    const fs::path tree = trees.Path() / "tree";
    fs::create_directories(tree / "inner");
    WriteWholeFile(tree / "inner" / "file.txt", "x");
    const std::string git = "git -C '" + tree.string() + "' ";
    ASSERT_EQ(std::system((git + "init -q && " + git + "add . && " + git +
                           "-c user.name=t -c user.email=t@example.org commit -q -m one")
                              .c_str()),
              0);
    ProgramResult head = RunProgram(git + "rev-parse --short=12 HEAD", {}, trees.Path());
    ASSERT_EQ(head.exitCode, 0);
    const std::string commit = head.out.substr(0, head.out.find('\n'));

    const fs::path header = trees.Path() / "BuildCommit.h";
    const auto commitOf = [&](const fs::path& source) {
        const ProgramResult made =
            RunProgram("cmake",
                       {"-DSOURCE_DIR=" + source.string(), "-DOUTPUT=" + header.string(), "-P",
                        std::string(RV_SOURCE_DIR) + "/platform/BuildCommit.cmake"},
                       trees.Path());
        EXPECT_EQ(made.exitCode, 0) << made.err;
        const std::string text = FileBytes(header);
        const std::size_t open = text.find("RV_BUILD_COMMIT \"");
        return open == std::string::npos
                   ? std::string("?")
                   : text.substr(open + 17, text.find('"', open + 17) - open - 17);
    };
    EXPECT_EQ(commitOf(tree), commit);
    EXPECT_EQ(commit.size(), 12u);
    const auto written = fs::last_write_time(header) - std::chrono::hours(1);
    fs::last_write_time(header, written);
    EXPECT_EQ(commitOf(tree), commit);
    EXPECT_EQ(fs::last_write_time(header), written) << "the same text is not written again";
    EXPECT_EQ(commitOf(tree / "inner"), "unknown");
    const fs::path plain = trees.Path() / "plain";
    fs::create_directories(plain);
    EXPECT_EQ(commitOf(plain), "unknown");
}

// The archive SETUP starts without arguments still unpacks; with --help it unpacks nothing.
TEST(ProgramOptions, ASelfExtractingArchiveStillUnpacksWithoutArguments) {
    ScratchDir dir;
    const fs::path payload = dir.Write("PAYLOAD.TXT", "the help");
    const fs::path archive = dir.Path() / "Payload.sfx";
    ASSERT_EQ(RunProgram(SFXPACK_PROGRAM, {SELFEXT_PROGRAM, archive.string(), payload.string()},
                         dir.Path())
                  .exitCode,
              0);
    ProgramRun run;
    EXPECT_EQ(run.Run(archive.c_str(), {"--help"}).exitCode, 0);
    EXPECT_TRUE(run.LeftNothing());
    ScratchDir target;
    const ProgramResult unpacked = RunProgram(
        "env -C '" + target.Path().string() + "' '" + archive.string() + "'", {}, dir.Path());
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
    EXPECT_EQ(FileBytes(target.Path() / "PAYLOAD.TXT"), "the help");
}

TEST(ProgramOptions, WithoutADesktopSessionTheGuiProgramsSaySoAndEnd) {
    for (const Program& program : GuiPrograms) {
        SCOPED_TRACE(program.name);
        ProgramRun run;
        const ProgramResult result = run.Run(program.path, {});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(std::string(program.name) +
                                       ": needs a desktop session to show its windows, and "
                                       "neither DISPLAY nor WAYLAND_DISPLAY is set.\n",
                                   0),
                  0u)
            << result.err;
        EXPECT_NE(result.err.find(std::string("\n  xvfb-run -a ") + program.path + "\n"),
                  std::string::npos)
            << result.err;
        EXPECT_TRUE(run.LeftNothing());
    }
}

// A display number that no X server serves here (no socket, no lock file).
int FreeDisplay(int from) {
    for (int n = from;; ++n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock")) {
            return n;
        }
    }
}

// An X server that lets in only the holders of its cookie.
class LockedXServer {
public:
    LockedXServer() : display_(FreeDisplay(170)) {
        const fs::path cookie = dir_.Path() / "cookie";
        const std::string number = ":" + std::to_string(display_);
        if (std::system(("xauth -q -f '" + cookie.string() + "' add " + number +
                         " . 0123456789abcdef0123456789abcdef 2>/dev/null")
                            .c_str()) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const std::string auth = cookie.string();
            execlp("Xvfb", "Xvfb", number.c_str(), "-auth", auth.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display_);
        for (int i = 0; i < 100 && !fs::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ready_ = fs::exists(socket);
    }
    ~LockedXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Ready() const { return ready_; }
    std::string Display() const { return ":" + std::to_string(display_); }

private:
    ScratchDir dir_;
    int display_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// One message naming the display, exit code 1, never Qt's abort: for a display nobody serves
// and for an X server that refuses a program without its cookie.
TEST(ProgramOptions, ADisplayThatDoesNotLetTheProgramInIsNamedInOneMessage) {
    const std::string nobody = ":" + std::to_string(FreeDisplay(150));
    LockedXServer locked;
    ASSERT_TRUE(locked.Ready()) << "Xvfb did not start";
    struct Case {
        std::string display;
        std::string reason;
    };
    const Case cases[] = {
        {nobody, "no X server runs there, or it refused the connection"},
        {locked.Display(), "Authorization required, but no authorization protocol specified"},
    };
    for (const Program& program : GuiPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.name) + " on " + c.display);
            ProgramRun run;
            const ProgramResult result =
                run.Run(program.path, {}, "DISPLAY=" + c.display + " XAUTHORITY=/nonexistent");
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.err, std::string(program.name) +
                                      ": cannot connect to the X display \"" + c.display +
                                      "\" (DISPLAY): " + c.reason + "\n");
            EXPECT_TRUE(run.LeftNothing());
        }
    }
}

} // namespace
