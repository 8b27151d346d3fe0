#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* UserName = "nobody";

// The child's exit codes besides 0 (the check passed).
constexpr int CheckFailed = 1;
constexpr int NoUser = 77;

int FailedParts() {
    const ::testing::TestResult* result =
        ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) {
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    }
    return failed;
}

// Gives dir and everything in it to uid and gid; false when any of it cannot be.
bool HandOver(const fs::path& dir, uid_t uid, gid_t gid) {
    bool all = ::lchown(dir.c_str(), uid, gid) == 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        all = ::lchown(entry.path().c_str(), uid, gid) == 0 && all;
    }
    return all && !ec;
}

// In the child: becomes the user for good, then checks that it reaches dir; the empty text when
// all went well, else why not.
std::string BecomeUser(uid_t uid, gid_t gid, const fs::path& dir) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
        return std::string("cannot become the user ") + UserName + ": " + std::strerror(errno);
    }
    if (::geteuid() != uid || ::setuid(0) == 0) {
        return std::string("the user ") + UserName + " keeps root's rights";
    }
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
        return std::string("the user ") + UserName + " cannot reach " + dir.string();
    }
    return {};
}

// Runs check in a child process that has become uid and gid; the child tells why through a pipe
// when it could not become them.
std::string RunAs(uid_t uid, gid_t gid, const fs::path& dir, const std::function<void()>& check) {
    int reasons[2];
    if (::pipe(reasons) != 0) {
        return std::string("no pipe: ") + std::strerror(errno);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reasons[0]);
        const std::string why = BecomeUser(uid, gid, dir);
        if (!why.empty()) {
            [[maybe_unused]] const ssize_t written = ::write(reasons[1], why.data(), why.size());
            ::_exit(NoUser);
        }
        // The child never returns into the test: it ends here whatever the check does.
        const int before = FailedParts();
        bool failed = false;
        try {
            check();
            failed = FailedParts() > before;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the check threw: %s\n", e.what());
            failed = true;
        } catch (...) {
            std::fprintf(stderr, "the check threw\n");
            failed = true;
        }
        std::fflush(nullptr);
        ::_exit(failed ? CheckFailed : 0);
    }
    ::close(reasons[1]);
    std::string reason;
    if (child < 0) {
        reason = std::string("cannot start a process: ") + std::strerror(errno);
    } else {
        char buffer[512];
        for (ssize_t n; (n = ::read(reasons[0], buffer, sizeof buffer)) > 0;) {
            reason.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code != 0 && code != NoUser) {
            ADD_FAILURE() << "the check as the user " << UserName
                          << (code == CheckFailed ? " failed (see above)" : " ended abnormally");
        }
    }
    ::close(reasons[0]);
    return reason;
}

} // namespace

std::string RunUnprivileged(const fs::path& dir, const std::function<void()>& check) {
    if (::geteuid() != 0) {
        check();
        return {};
    }
    const passwd* user = ::getpwnam(UserName);
    if (user == nullptr || user->pw_uid == 0) {
        return std::string("no unprivileged user ") + UserName + " to run the check as";
    }
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    struct stat owner {};
    if (::stat(dir.c_str(), &owner) != 0) {
        return "cannot read the owner of " + dir.string();
    }
    std::string reason;
    if (HandOver(dir, uid, gid)) {
        reason = RunAs(uid, gid, dir, check);
    } else {
        reason = "cannot hand " + dir.string() + " to the user " + UserName;
    }
    HandOver(dir, owner.st_uid, owner.st_gid);
    return reason;
}
