#pragma once

// The version of the whole build and the commit it was made from, and the answer every program
// gives to --help and --version.

#include <optional>
#include <string_view>

// The version of the top CMakeLists.txt's project ("2.07"), the one definition for every program,
// the settings record and the packages.
inline constexpr std::string_view ProgramVersion = RV_VERSION;

// The commit of the source tree the build was made from, as git named it when the build ran;
// "unknown" for a build outside a git tree.
std::string_view BuildCommit();

// When an argument before "--" is --help or --version, prints usage (for --help) or the program's
// name, version and commit (for --version) on standard output and gives the exit code 0 the
// program then ends with, having done nothing else; otherwise nothing.
std::optional<int> AnswerHelpOrVersion(int argc, char* const argv[], std::string_view program,
                                       std::string_view usage);
