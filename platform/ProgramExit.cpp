/*
 * Ends the process, or calls the handler set in its place; ExitProgram then returns when the
 * handler does.
 */
#include "platform/ProgramExit.h"

#include <cstdio>
#include <cstdlib>

namespace {
ExitHandler& Handler() {
    static ExitHandler handler;
    return handler;
}
} // namespace

void SetExitHandler(ExitHandler handler) {
    Handler() = std::move(handler);
}

void ExitProgram(int code) {
    if (Handler()) {
        Handler()(code);
        return;
    }
    std::fflush(nullptr);
    std::exit(code);
}
