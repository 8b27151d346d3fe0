// SIGTERM and SIGINT end REELDEX: in order at any moment of its start, and within the limit
// when its event loop is held up, with the database closed.

#include "app/main/TerminationSignals.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Files.h"
#include "tests/support/Programs.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The exit status of child once it has ended, waiting at most limit; nullopt when it still runs.
std::optional<int> EndOf(pid_t child, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        if (std::chrono::steady_clock::now() > until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// reeldex started on the offscreen platform in dir, with a runtime directory of its own; with
// inheritBlock it starts with SIGTERM blocked, so that a signal sent at once waits for the
// program to take it.
pid_t StartReeldex(const fs::path& dir, const fs::path& runtime, bool inheritBlock) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t before;
    sigprocmask(inheritBlock ? SIG_BLOCK : SIG_SETMASK, inheritBlock ? &term : nullptr, &before);
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) == 0 && setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0 &&
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) == 0) {
            execl(REELDEX, "reeldex", static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return child;
}

// A SIGTERM at any moment of the start ends the program in order: exit code 0, the settings
// written. The program blocks the signals and catches them before anything else (its
// application object included). From a parent that blocks SIGTERM, the signal is sent at once
// and up to 40 ms after the start (through the loader, the application object and start-up);
// otherwise from the moment the program catches it on.
TEST(Termination, ASignalEarlyInTheStartEndsTheProgramInOrder) {
    for (const bool inheritBlock : {true, false}) {
        for (int run = 0; run < 40; ++run) {
            SCOPED_TRACE("run " + std::to_string(run) + (inheritBlock ? ", blocked at start" : ""));
            ScratchDir dir;
            ScratchDir runtime;
            dir.CopyAllShipped();
            const pid_t child = StartReeldex(dir.Path(), runtime.Path(), inheritBlock);
            ASSERT_GT(child, 0);
            for (int i = 0; i < 200000 && !inheritBlock && !CatchesSignal(child, SIGTERM); ++i) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(run * 1000));
            kill(child, SIGTERM);
            const std::optional<int> status = EndOf(child, 15s);
            if (!status) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
            ASSERT_TRUE(status.has_value()) << "reeldex did not end";
            ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
            EXPECT_EQ(WEXITSTATUS(*status), 0);
            EXPECT_EQ(FileBytes(dir.Path() / "Reel2.CFG").size(), 550u) << "the settings written";
        }
    }
}

// A child that opens a catalogue, stores a video, and then either blocks its event loop for good
// or lets it run; the signal's answer writes "answered" into dir.
pid_t StartHeldUp(const fs::path& dir, bool blocked) {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    TerminationSignals termination;
    int argc = 1;
    char name[] = "held-up";
    char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    termination.Listen();
    const RbDb db = OpenCatalogue(dir);
    const RbTable table = db != 0 ? RbOpenTable(db, "RDEX2") : 0;
    if (table == 0 || !RbInsertRecord(db, table, "Title=^Witness^")) {
        _exit(100);
    }
    termination.Attach([&] {
        WriteWholeFile(dir / "answered", "yes");
        (void)RbCloseDatabase(db);
    });
    QTimer::singleShot(0, [&] {
        WriteWholeFile(dir / "running", "yes");
        while (blocked) {
            pause();
        }
    });
    app.exec();
    _exit(0);
}

// Whichever signal comes, the program ends: in order when its event loop answers; when the
// loop is held up, the watchdog closes the database (its write-ahead log is gone) and ends the
// process within the limit, with the signal's exit code 128 + number.
TEST(Termination, ASignalEndsTheProgramAlsoWhenItsEventLoopIsHeldUp) {
    struct Case {
        int signal;
        bool blocked;
        int exitCode;
    };
    const Case cases[] = {
        {SIGTERM, true, 128 + SIGTERM},
        {SIGINT, true, 128 + SIGINT},
        {SIGTERM, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.blocked ? " blocked" : " answering"));
        ScratchDir dir;
        dir.CopyShipped("Reel2.SC");
        const pid_t child = StartHeldUp(dir.Path(), c.blocked);
        ASSERT_GT(child, 0);
        for (int i = 0; i < 2000 && !fs::exists(dir.Path() / "running"); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(fs::exists(dir.Path() / "running"));
        ASSERT_TRUE(fs::exists(dir.Path() / "RDEX2.DBF-wal")) << "the database is open";
        kill(child, c.signal);
        const std::optional<int> status =
            EndOf(child, std::chrono::duration_cast<std::chrono::milliseconds>(
                             TerminationSignals::EndLimit + 1s));
        if (!status) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        ASSERT_TRUE(status.has_value()) << "the program did not end within the limit";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), c.exitCode);
        EXPECT_EQ(fs::exists(dir.Path() / "answered"), !c.blocked);
        EXPECT_FALSE(fs::exists(dir.Path() / "RDEX2.DBF-wal")) << "the database was closed";
        const RbDb db = OpenCatalogue(dir.Path());
        ASSERT_NE(db, 0) << RbLastError();
        EXPECT_EQ(CountRows(db, "RDEX2"), 1);
        EXPECT_TRUE(RbCloseDatabase(db));
    }
}

} // namespace
