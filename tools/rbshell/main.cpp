// rbshell: runs engine calls read from standard input, one per line, and prints each result on
// one line. A line is the operation's name without "Rb" and its arguments separated by single
// blanks, the last argument taking the rest of the line. The database is the one opened last;
// its work file (the derived tables) is in a private directory of the shell's own.
//
//   OpenDatabase VIDEO
//   AttachCatalog Reel2 /path/Reel2.SC
//   OpenCatalog Reel2
//   OpenTable RDEX2
//   SetOrder 1 Year + Title
//   Dump 1
//
// A command fails when its line cannot be run or the engine reports an error; the exit code is 1
// when any failed, and --exit-on-error stops at the first.

#include "platform/PrivateDirectory.h"
#include "platform/ProgramVersion.h"
#include "relbase/Relbase.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds each input line from main to RunLine, which looks the operation up in the Calls table,
// cuts the rest of the line into as many arguments as that entry names, and runs its function. The
// functions share one piece of state, currentDb, so OpenDatabase has to succeed before another
// operation is let through. Two kinds of failure meet in RunLine: exceptions, which become an
// "error: " result, and the engine's own error text, read through RbLastError after the call.
// Either one marks the Outcome as failed, and main turns that into the exit code.
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

struct Call {
    std::string_view arguments; // their names, one word each
    // Called by RunLine with exactly as many strings as arguments has words, so a function may
    // index that far without a check. It may throw a std::exception to refuse the line.
    std::function<std::string(const std::vector<std::string>&)> run;
};

// 0 until an OpenDatabase succeeds. A failed open leaves the previous value, so later lines go on
// with the database they had.
RbDb currentDb = 0;

// The shell's databases keep their derived tables in a directory of the shell's own, never in
// the work file a running program holds its search result in.
const std::filesystem::path& WorkDirectory() {
    // Made on the first OpenDatabase and shared by later ones. Being static, it is tried once: if
    // it could not be made, each later OpenDatabase is refused with the same reason.
    static const PrivateDirectory work("rbshell-");
    if (work.Path().empty()) {
        throw std::invalid_argument(work.Error());
    }
    return work.Path();
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

// A handle as its result; 0, a failure, with its reason on standard error as Flag gives it.
std::string HandleResult(unsigned handle) {
    if (handle == 0 && !RbLastError().empty()) {
        std::cerr << "rbshell: " << RbLastError() << '\n';
    }
    return std::to_string(handle);
}

// The whole text must be a decimal number from 1 to 65535. "12x" stops before the end, "-1" does
// not parse as unsigned, and "0" and "70000" are out of range; the upper limit is checked before
// the cast to RbTable. The exception reaches RunLine, which refuses the line.
RbTable Handle(const std::string& text) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) {
        throw std::invalid_argument("not a table handle: \"" + text + "\"");
    }
    return static_cast<RbTable>(value);
}

// Walks the table in its current order and moves its position, so a Next after a Dump does not go
// on from the earlier record. Two rows of two fields give "A\t1990\nB\t1991\n2 rows"; main adds
// the last line break. An engine error ends the loop just as the end of the table does, and
// RunLine tells them apart by RbLastError.
std::string Dump(RbTable table) {
    const std::vector<std::string> fields = RbFieldNames(currentDb, table);
    if (fields.empty()) {
        throw std::invalid_argument(RbLastError());
    }
    std::string out;
    std::size_t rows = 0;
    for (bool found = RbFirst(currentDb, table); found; found = RbNext(currentDb, table)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += (i == 0 ? "" : "\t") + RbGetText(currentDb, table, fields[i]);
        }
        out += '\n';
        ++rows;
    }
    return out + std::to_string(rows) + " rows";
}

const std::map<std::string, Call>& Calls() {
    using Args = const std::vector<std::string>&;
    // The argument names serve both the usage text and the argument count, so a function that uses
    // a[2] needs three names, as in "CATALOG NAME QUERY". The map's ordering makes UsageText list
    // the operations by name.
    static const std::map<std::string, Call> calls = {
        {"OpenDatabase",
         {"NAME",
          [](Args a) {
              // Comes before the open, so that a missing work directory leaves no database open
              // behind it.
              const std::filesystem::path& work = WorkDirectory();
              RbDb db = RbOpenDatabase(a[0], 0);
              if (db != 0 && !RbSetWorkDirectory(db, work.string())) {
                  // Copied before the close, which is an engine call too and could replace the
                  // error text.
                  const std::string why = RbLastError();
                  (void)RbCloseDatabase(db);
                  throw std::invalid_argument(why);
              }
              if (db != 0) {
                  currentDb = db;
              }
              return HandleResult(db);
          }}},
        {"AttachCatalog",
         {"CATALOG SCHEMAFILE",
          [](Args a) { return Flag(RbAttachCatalog(currentDb, a[0], a[1])); }}},
        {"OpenCatalog", {"CATALOG", [](Args a) { return Flag(RbOpenCatalog(currentDb, a[0])); }}},
        {"OpenTable",
         {"TABLENAME", [](Args a) { return HandleResult(RbOpenTable(currentDb, a[0])); }}},
        {"SetOrder",
         {"TABLE ORDER", [](Args a) { return Flag(RbSetOrder(currentDb, Handle(a[0]), a[1])); }}},
        {"First", {"TABLE", [](Args a) { return Flag(RbFirst(currentDb, Handle(a[0]))); }}},
        {"Last", {"TABLE", [](Args a) { return Flag(RbLast(currentDb, Handle(a[0]))); }}},
        {"Next", {"TABLE", [](Args a) { return Flag(RbNext(currentDb, Handle(a[0]))); }}},
        {"Prev", {"TABLE", [](Args a) { return Flag(RbPrev(currentDb, Handle(a[0]))); }}},
        {"Locate",
         {"TABLE CONDITION", [](Args a) { return Flag(RbLocate(currentDb, Handle(a[0]), a[1])); }}},
        {"GetText",
         {"TABLE FIELD", [](Args a) { return RbGetText(currentDb, Handle(a[0]), a[1]); }}},
        {"GetNumber",
         {"TABLE FIELD",
          [](Args a) {
              char text[64];
              // Up to 12 significant digits without trailing zeros: 1990 gives "1990" and 19.95
              // gives "19.95". The longest such text, with sign and exponent, fits well within the
              // 64 bytes.
              std::snprintf(text, sizeof text, "%.12g", RbGetNumber(currentDb, Handle(a[0]), a[1]));
              return std::string(text);
          }}},
        {"InsertRecord",
         {"TABLE ASSIGNMENTS",
          [](Args a) { return Flag(RbInsertRecord(currentDb, Handle(a[0]), a[1])); }}},
        {"UpdateCurrent",
         {"TABLE ASSIGNMENTS",
          [](Args a) { return Flag(RbUpdateCurrent(currentDb, Handle(a[0]), a[1])); }}},
        {"DeleteCurrent",
         {"TABLE", [](Args a) { return Flag(RbDeleteCurrent(currentDb, Handle(a[0]))); }}},
        {"PackTable", {"TABLE", [](Args a) { return Flag(RbPackTable(currentDb, Handle(a[0]))); }}},
        {"CheckIntegrity",
         {"TABLE", [](Args a) { return Flag(RbCheckIntegrity(currentDb, Handle(a[0]))); }}},
        {"CreateDerivedTable",
         {"CATALOG NAME QUERY",
          [](Args a) { return Flag(RbCreateDerivedTable(currentDb, a[0], a[1], a[2])); }}},
        {"DropTable", {"TABLENAME", [](Args a) { return Flag(RbDropTable(currentDb, a[0])); }}},
        {"CloseTable",
         {"TABLE", [](Args a) { return Flag(RbCloseTable(currentDb, Handle(a[0]))); }}},
        {"CloseDatabase", {"", [](Args) { return Flag(RbCloseDatabase(currentDb)); }}},
        {"Dump", {"TABLE", [](Args a) { return Dump(Handle(a[0])); }}},
    };
    return calls;
}

// Counts by single blanks: in "TABLE ORDER" the search moves from 0 to 6 and then to the end,
// giving 2, and an empty string gives 0. A double blank in a table entry would count as an extra
// argument.
std::size_t WordCount(std::string_view words) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < words.size(); ++count) {
        const std::size_t blank = words.find(' ', at);
        at = blank == std::string_view::npos ? words.size() : blank + 1;
    }
    return count;
}

std::string UsageText() {
    std::string text =
        "usage: rbshell [--exit-on-error]\n"
        "Runs engine calls read from standard input, one a line, and prints the result of each\n"
        "on one line of standard output (the reasons of failures on standard error). A line is\n"
        "the operation's name without \"Rb\" and its arguments separated by single blanks, the\n"
        "last argument taking the rest of the line; empty lines and lines that start with # are\n"
        "skipped. TABLE is a handle OpenTable printed; the database is the one opened last.\n"
        "\n"
        "  -e, --exit-on-error  stop at the first command that fails\n"
        "      --help           print this text and end\n"
        "      --version        print the version and end\n"
        "\n"
        "Operations:\n";
    // Building the table runs none of its functions, so --help creates no work directory.
    for (const auto& [name, call] : Calls()) {
        text +=
            "  " + name + (call.arguments.empty() ? "" : " ") + std::string(call.arguments) + "\n";
    }
    text += "\n"
            "Exit codes: 0 every command succeeded; 1 a command failed (a line that could not\n"
            "be run, or an engine call that reported an error); 2 bad arguments.\n";
    return text;
}

struct Outcome {
    std::string text; // the result, or "error: " and why the line could not be run
    bool failed = false;
};

Outcome Refused(std::string why) {
    return {"error: " + std::move(why), true};
}

// Runs one line; it failed when it could not be run or the engine reported an error.
Outcome RunLine(const std::string& line) {
    std::size_t blank = line.find(' ');
    // Without a blank, find gives npos and substr takes the whole line as the name.
    const std::string name = line.substr(0, blank);
    auto it = Calls().find(name);
    if (it == Calls().end()) {
        return Refused("unknown operation \"" + name + "\"");
    }
    std::vector<std::string> args;
    std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const std::size_t wanted = WordCount(it->second.arguments);
    if (wanted == 0 && !rest.empty()) {
        return Refused(name + " takes no arguments");
    }
    // "SetOrder 1 Year + Title" wants 2: the first pass takes "1" and leaves "Year + Title", which
    // the last pass takes whole, blanks included. Two blanks in a row make an empty argument,
    // which Handle refuses where a table is expected.
    for (std::size_t i = 0; i < wanted; ++i) {
        std::size_t next = rest.find(' ');
        if (i + 1 == wanted || next == std::string::npos) {
            args.push_back(rest);
            rest.clear();
            // Refuses "SetOrder 1", where the blanks run out too early, and "SetOrder 1 ", whose
            // last argument is empty.
            if (i + 1 < wanted || args.back().empty()) {
                return Refused(name + " takes " + std::to_string(wanted) + " argument" +
                               (wanted == 1 ? "" : "s"));
            }
            break;
        }
        args.push_back(rest.substr(0, next));
        rest = rest.substr(next + 1);
    }
    if (currentDb == 0 && name != "OpenDatabase") {
        return Refused("no database is open");
    }
    try {
        std::string result = it->second.run(args);
        // Success is judged by the engine's error text and not by the result: a Next that prints 0
        // at the end of a table has not failed unless an error was reported. A failed call still
        // prints its result.
        if (RbLastError().empty()) {
            return {std::move(result), false};
        }
        std::cerr << "rbshell: " << RbLastError() << '\n';
        return {std::move(result), true};
    } catch (const std::exception& e) {
        return Refused(e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage = UsageText();
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, "rbshell", usage)) {
        return *answered;
    }
    bool exitOnError = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "-e" || option == "--exit-on-error") {
            exitOnError = true;
        } else {
            std::cerr << "rbshell: unknown option \"" << option << "\"\n" << usage;
            return ExitUsage;
        }
    }
    bool anyFailed = false;
    std::string line;
    while (std::getline(std::cin, line)) {
        // Input with CRLF line ends would otherwise leave the '\r' in the last argument, and a
        // handle such as "1\r" would be refused.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const Outcome outcome = RunLine(line);
        // Flushed after each line so that a program driving the shell through a pipe gets the
        // answer before it sends the next command.
        std::cout << outcome.text << '\n' << std::flush;
        if (outcome.failed) {
            anyFailed = true;
            if (exitOnError) {
                break;
            }
        }
    }
    return anyFailed ? ExitFailed : 0;
}
