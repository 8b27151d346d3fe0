#include "platform/ProgramStart.h"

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

bool StartProgram(const std::filesystem::path& program) {
    if (Handler()) {
        return Handler()(program);
    }
    // Double fork, so that the started program is not left as a child of this one.
    const std::string path = program.string();
    pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        setsid();
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ);
        _exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
