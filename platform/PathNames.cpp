#include "platform/PathNames.h"

#include <cstdlib>
#include <system_error>

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::filesystem::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

// A base directory of the XDG variable name; a relative one counts as unset, as the XDG base
// directory rules say.
std::filesystem::path XdgHome(const char* name) {
    std::filesystem::path dir = FromEnv(name);
    return dir.is_absolute() ? dir : std::filesystem::path();
}

} // namespace

std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name) {
    std::filesystem::path exact = dir / std::filesystem::path(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) {
        return exact;
    }
    std::filesystem::directory_iterator it(dir.empty() ? std::filesystem::path(".") : dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name)) {
            return dir / entry;
        }
    }
    return exact;
}

std::filesystem::path UserConfigHome() {
    if (auto config = XdgHome("XDG_CONFIG_HOME"); !config.empty()) {
        return config;
    }
    return FromEnv("HOME") / ".config";
}

std::filesystem::path UserDataHome() {
    if (auto data = XdgHome("XDG_DATA_HOME"); !data.empty()) {
        return data;
    }
    return FromEnv("HOME") / ".local" / "share";
}

std::filesystem::path WindowsDirectory() {
    if (auto dir = FromEnv("WINDIR"); !dir.empty()) {
        return dir;
    }
    return UserConfigHome() / "reelvault";
}
