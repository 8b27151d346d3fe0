#include "platform/ProgramStart.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
StartHandler& Handler() {
    static StartHandler handler;
    return handler;
}
} // namespace

void SetStartHandler(StartHandler handler) {
    Handler() = std::move(handler);
}

StartResult StartProgram(const std::filesystem::path& program) {
    if (Handler()) {
        return Handler()(program);
    }
    // Double fork, so that the started program is not left as a child of this one. The child's
    // exit code is the error number of the start, 0 when it started.
    const std::string path = program.string();
    pid_t child = fork();
    if (child < 0) {
        return {false, std::generic_category().message(errno)};
    }
    if (child == 0) {
        setsid();
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ);
        _exit(std::min(rc, 255));
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) {
        return {false, std::generic_category().message(errno)};
    }
    if (!WIFEXITED(status)) {
        return {false, {}};
    }
    const int error = WEXITSTATUS(status);
    return {error == 0, error == 0 ? std::string() : std::generic_category().message(error)};
}
