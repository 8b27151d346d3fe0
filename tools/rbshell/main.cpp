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

#include "platform/PrivateDirectory.h"
#include "relbase/Relbase.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Call {
    std::size_t arguments;
    std::function<std::string(const std::vector<std::string>&)> run;
};

RbDb currentDb = 0;

// The shell's databases keep their derived tables in a directory of the shell's own, never in
// the work file a running program holds its search result in.
const std::filesystem::path& WorkDirectory() {
    static const PrivateDirectory work("rbshell-");
    if (work.Path().empty()) {
        throw std::invalid_argument(work.Error());
    }
    return work.Path();
}

std::string Flag(bool value) {
    if (!value && !RbLastError().empty()) {
        std::cerr << "rbshell: " << RbLastError() << '\n';
    }
    return value ? "1" : "0";
}

RbTable Handle(const std::string& text) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0xFFFF) {
        throw std::invalid_argument("not a table handle: \"" + text + "\"");
    }
    return static_cast<RbTable>(value);
}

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
    static const std::map<std::string, Call> calls = {
        {"OpenDatabase",
         {1,
          [](Args a) {
              const std::filesystem::path& work = WorkDirectory();
              RbDb db = RbOpenDatabase(a[0], 0);
              if (db != 0 && !RbSetWorkDirectory(db, work.string())) {
                  const std::string why = RbLastError();
                  (void)RbCloseDatabase(db);
                  throw std::invalid_argument(why);
              }
              if (db != 0) {
                  currentDb = db;
              }
              return std::to_string(db);
          }}},
        {"AttachCatalog", {2, [](Args a) { return Flag(RbAttachCatalog(currentDb, a[0], a[1])); }}},
        {"OpenCatalog", {1, [](Args a) { return Flag(RbOpenCatalog(currentDb, a[0])); }}},
        {"OpenTable", {1, [](Args a) { return std::to_string(RbOpenTable(currentDb, a[0])); }}},
        {"SetOrder", {2, [](Args a) { return Flag(RbSetOrder(currentDb, Handle(a[0]), a[1])); }}},
        {"First", {1, [](Args a) { return Flag(RbFirst(currentDb, Handle(a[0]))); }}},
        {"Last", {1, [](Args a) { return Flag(RbLast(currentDb, Handle(a[0]))); }}},
        {"Next", {1, [](Args a) { return Flag(RbNext(currentDb, Handle(a[0]))); }}},
        {"Prev", {1, [](Args a) { return Flag(RbPrev(currentDb, Handle(a[0]))); }}},
        {"Locate", {2, [](Args a) { return Flag(RbLocate(currentDb, Handle(a[0]), a[1])); }}},
        {"GetText", {2, [](Args a) { return RbGetText(currentDb, Handle(a[0]), a[1]); }}},
        {"GetNumber",
         {2,
          [](Args a) {
              char text[64];
              std::snprintf(text, sizeof text, "%.12g", RbGetNumber(currentDb, Handle(a[0]), a[1]));
              return std::string(text);
          }}},
        {"InsertRecord",
         {2, [](Args a) { return Flag(RbInsertRecord(currentDb, Handle(a[0]), a[1])); }}},
        {"UpdateCurrent",
         {2, [](Args a) { return Flag(RbUpdateCurrent(currentDb, Handle(a[0]), a[1])); }}},
        {"DeleteCurrent",
         {1, [](Args a) { return Flag(RbDeleteCurrent(currentDb, Handle(a[0]))); }}},
        {"PackTable", {1, [](Args a) { return Flag(RbPackTable(currentDb, Handle(a[0]))); }}},
        {"CheckIntegrity",
         {1, [](Args a) { return Flag(RbCheckIntegrity(currentDb, Handle(a[0]))); }}},
        {"CreateDerivedTable",
         {3, [](Args a) { return Flag(RbCreateDerivedTable(currentDb, a[0], a[1], a[2])); }}},
        {"DropTable", {1, [](Args a) { return Flag(RbDropTable(currentDb, a[0])); }}},
        {"CloseTable", {1, [](Args a) { return Flag(RbCloseTable(currentDb, Handle(a[0]))); }}},
        {"CloseDatabase", {0, [](Args) { return Flag(RbCloseDatabase(currentDb)); }}},
        {"Dump", {1, [](Args a) { return Dump(Handle(a[0])); }}},
    };
    return calls;
}

// The operation's result, or "error: " and why the line could not be run.
std::string RunLine(const std::string& line) {
    std::size_t blank = line.find(' ');
    const std::string name = line.substr(0, blank);
    auto it = Calls().find(name);
    if (it == Calls().end()) {
        return "error: unknown operation \"" + name + "\"";
    }
    std::vector<std::string> args;
    std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const std::size_t wanted = it->second.arguments;
    if (wanted == 0 && !rest.empty()) {
        return "error: " + name + " takes no arguments";
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        std::size_t next = rest.find(' ');
        if (i + 1 == wanted || next == std::string::npos) {
            args.push_back(rest);
            rest.clear();
            if (i + 1 < wanted || args.back().empty()) {
                return "error: " + name + " takes " + std::to_string(wanted) + " argument" +
                       (wanted == 1 ? "" : "s");
            }
            break;
        }
        args.push_back(rest.substr(0, next));
        rest = rest.substr(next + 1);
    }
    if (currentDb == 0 && name != "OpenDatabase") {
        return "error: no database is open";
    }
    try {
        return it->second.run(args);
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::cout << RunLine(line) << '\n' << std::flush;
    }
    return 0;
}
