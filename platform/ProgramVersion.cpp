/*
 * Answers --help and --version from the raw argument list; the first of the two found decides, and
 * arguments before it are passed over without complaint.
 */
#include "platform/ProgramVersion.h"

#include "platform/BuildCommit.h"

#include <cstdio>
#include <string>

std::string_view BuildCommit() {
    return RV_BUILD_COMMIT;
}

std::optional<int> AnswerHelpOrVersion(int argc, char* const argv[], std::string_view program,
                                       std::string_view usage) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // What follows "--" is an operand, so "-- --help" gets no answer here.
        if (argument == "--") {
            break;
        }
        std::string text;
        if (argument == "--help") {
            text = usage;
        } else if (argument == "--version") {
            text = std::string(program) + " (Reelvault Videos) " + std::string(ProgramVersion) +
                   ", commit " + std::string(BuildCommit()) + "\n";
        } else {
            continue;
        }
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    return std::nullopt;
}
