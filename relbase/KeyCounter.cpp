#include "relbase/KeyCounter.h"

#include "platform/PathNames.h"
#include "relbase/EngineTypes.h"
#include "relbase/SqliteCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fs = std::filesystem;

namespace relbase {

namespace {

fs::path CounterPath(const TableObject& obj) {
    return ResolveFileName(obj.dir, obj.def->name + ".DBB");
}

} // namespace

bool OpenKeyCounter(Database& db, TableObject& obj) {
    const fs::path path = CounterPath(obj);
    std::error_code ec;
    const bool created = !fs::exists(path, ec);
    if (!obj.counter.Open(path, true)) {
        return false;
    }
    if (!created) {
        return true;
    }
    // A new counter starts at the highest key in use.
    auto maxKey = HighestKey(db, obj);
    return maxKey && obj.counter.Write(static_cast<std::int32_t>(*maxKey));
}

bool SetKeyCounter(TableObject& obj, std::int32_t value) {
    if (obj.derived) {
        return Fail("the derived table " + obj.def->name + " has no key counter");
    }
    // The file may have been put in place again since the table was opened: the counter is
    // opened afresh, and later inserts use that descriptor.
    CounterFile file;
    if (!file.Open(CounterPath(obj), false)) {
        return false;
    }
    obj.counter = std::move(file);
    return obj.counter.Write(value);
}

std::optional<std::int64_t> HighestKey(Database& db, const TableObject& obj) {
    return QueryInt(db, "SELECT coalesce(max(c0), 0) FROM " + obj.Qualified());
}

std::optional<std::int64_t> NextFreeKey(Database& db, const TableObject& obj,
                                        std::int64_t candidate) {
    const std::string t = obj.Qualified();
    return QueryInt(db,
                    "SELECT a.c0 + 1 FROM " + t +
                        " a WHERE a.c0 >= ? AND NOT EXISTS (SELECT 1 FROM " + t +
                        " b WHERE b.c0 = a.c0 + 1) ORDER BY a.c0 LIMIT 1",
                    {candidate});
}

} // namespace relbase
