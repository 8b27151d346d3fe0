/*
 * Finds files without regard to case and works out the user's configuration, data and runtime
 * directories. The directories come from environment variables, with fallbacks under the home
 * directory; for the XDG variables and HOME a relative value counts as unset. Only the runtime
 * lookup may create something: its fallback directory must pass an ownership check and have its
 * mode set before it is handed out.
 */
#include "platform/PathNames.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* RuntimeReplacement = "reelvault-runtime";

// Folds only the ASCII letters, whatever the locale: 'A' (65) becomes 97, while the bytes of an
// accented letter must be equal.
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

fs::path FromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? fs::path(value) : fs::path();
}

// An absolute directory from the environment; empty when it is unset, empty or relative.
fs::path AbsoluteFromEnv(const char* name) {
    fs::path value = FromEnv(name);
    return value.is_absolute() ? value : fs::path();
}

// $HOME when it is absolute, else the home directory of the user's account.
fs::path UserHome() {
    if (fs::path home = AbsoluteFromEnv("HOME"); !home.empty()) {
        return home;
    }
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? fs::path(account->pw_dir)
                                                            : fs::path("/");
}

fs::path XdgHome(const char* name, const fs::path& underHome) {
    if (fs::path value = AbsoluteFromEnv(name); !value.empty()) {
        return value;
    }
    return UserHome() / underHome;
}

// dir, made for the user only when it is missing; true when it is a directory of the user's own,
// not a link, with mode 0700 (given it when it had another).
bool OwnPrivateDirectory(const fs::path& dir) {
    // An error here is left to mkdir, which fails when the parent is missing. Only the last
    // directory gets mode 0700 from this function.
    std::error_code ec;
    fs::create_directories(dir.parent_path(), ec);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST says nothing of what has the name, so the open refuses a link or a non-directory.
    // Owner and mode are then handled through the descriptor, so the directory checked is the one
    // changed, even if the name is moved meanwhile.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool own = ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid();
    // The mask takes in the set-id and sticky bits, so 01700 is reset to 0700 just as 0755 is.
    if (own && (status.st_mode & 07777) != 0700) {
        own = ::fchmod(fd, 0700) == 0;
    }
    ::close(fd);
    return own;
}

} // namespace

fs::path ResolveFileName(const fs::path& dir, std::string_view name) {
    fs::path exact = dir / fs::path(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) {
        return exact;
    }
    // An empty dir is read as the current directory, but the result is still built from dir and
    // stays a bare name. Of several entries that differ only in case, the first one the iteration
    // gives wins, and that order is unspecified.
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, name)) {
            return dir / entry;
        }
    }
    return exact;
}

fs::path UserConfigHome() {
    return XdgHome("XDG_CONFIG_HOME", ".config");
}

fs::path UserDataHome() {
    return XdgHome("XDG_DATA_HOME", fs::path(".local") / "share");
}

std::optional<fs::path> UserRuntimeDirectory() {
    std::error_code ec;
    if (fs::path runtime = AbsoluteFromEnv("XDG_RUNTIME_DIR");
        !runtime.empty() && fs::is_directory(runtime, ec)) {
        return runtime;
    }
    const fs::path replacement = XdgHome("XDG_CACHE_HOME", ".cache") / RuntimeReplacement;
    if (!OwnPrivateDirectory(replacement)) {
        return std::nullopt;
    }
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "%s: XDG_RUNTIME_DIR is not set or not a directory; using %s\n",
                     program_invocation_short_name, replacement.c_str());
    }
    return replacement;
}

fs::path WindowsDirectory() {
    // Unlike the XDG variables, WINDIR is taken even when it is relative.
    if (auto dir = FromEnv("WINDIR"); !dir.empty()) {
        return dir;
    }
    return UserConfigHome() / "reelvault";
}
