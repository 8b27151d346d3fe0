/*
 * Holds the process's table of open databases, hands out the numbers callers use for databases and
 * tables, and builds the folded and quoted names that go into lookups and SQL.
 */
#include "relbase/EngineTypes.h"

namespace relbase {

std::map<RbDb, std::unique_ptr<Database>> databases;

namespace {

RbDb lastDbHandle = 0;
// Shared by all databases, so table handles of two databases differ too until the count comes
// round.
RbTable lastTableHandle = 0;

// The first handle after last that used does not hold (0 is never a handle); it becomes last.
template <typename Handle, typename Map>
Handle NextHandle(Handle& last, const Map& used) {
    // Counting on from the last handle, not filling gaps, keeps a closed handle's number from soon
    // naming something else.
    do {
        last = static_cast<Handle>(last + 1);
    } while (last == 0 || used.count(last) != 0);
    return last;
}

} // namespace

RbDb AddDatabase(std::unique_ptr<Database> db) {
    const RbDb handle = NextHandle(lastDbHandle, databases);
    databases.emplace(handle, std::move(db));
    return handle;
}

RbTable AddHandle(Database& db, std::shared_ptr<TableObject> obj) {
    const RbTable handle = NextHandle(lastTableHandle, db.handles);
    TableHandle h;
    h.obj = std::move(obj);
    db.handles.emplace(handle, std::move(h));
    return handle;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            // 'A' (65) becomes 'a' (97); bytes outside A to Z stay as they are.
            c = static_cast<char>(c + 32);
        }
    }
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return out;
}

std::string Quote(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // An inner quote is doubled: a"b gives "a""b".
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

std::string Col(int column) {
    return "c" + std::to_string(column);
}

} // namespace relbase
