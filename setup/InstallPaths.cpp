#include "setup/InstallPaths.h"

#include "core/Utilities.h"
#include "setup/InstallEngine.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* SpaceInDestinationText =
    "Invalid Destination specified.  Spaces cannot be in path name.";
constexpr const char* SameDirectoriesText = "Source and Destintaion must be different.";
constexpr const char* NoDestinationText = "No destination specified.";
constexpr const char* DestinationNotAbsoluteText = "No Drive specified for destination.";
constexpr const char* NoSourceText = "No source specified.";
constexpr const char* SourceNotAbsoluteText = "No Drive specified for source.";
constexpr const char* TestFileMissingText = "Program files not found at specified source.";
constexpr const char* DestinationIsSourceText =
    "Invalid Destination specified.  Destination is the source directory.";

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// True when destination, with its links and "..", the ones of directories still to be made
// included, is the directory source.
bool IsSourceDirectory(const std::string& destination, const std::string& source) {
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(destination, ec);
    return !ec && std::filesystem::equivalent(resolved, source, ec) && !ec;
}

void RemoveTrailingSlash(std::string& path) {
    if (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
}

} // namespace

std::optional<PathRefusal> CheckInstallPaths(std::string& source, std::string& destination,
                                             const std::string& testFile) {
    source = TrimBlanks(source);
    destination = TrimBlanks(destination);
    if (destination.find(' ') != std::string::npos) {
        return PathRefusal{SpaceInDestinationText, PathBox::Destination};
    }
    if (source == destination) {
        return PathRefusal{SameDirectoriesText, PathBox::Destination};
    }
    if (destination.empty()) {
        return PathRefusal{NoDestinationText, PathBox::Destination};
    }
    if (!IsAbsolute(destination)) {
        return PathRefusal{DestinationNotAbsoluteText, PathBox::Destination};
    }
    if (source.empty()) {
        return PathRefusal{NoSourceText, PathBox::Source};
    }
    if (!IsAbsolute(source)) {
        return PathRefusal{SourceNotAbsoluteText, PathBox::Source};
    }
    RemoveTrailingSlash(source);
    RemoveTrailingSlash(destination);
    if (!testFile.empty() && !FileExists(source + "/" + testFile)) {
        return PathRefusal{TestFileMissingText, PathBox::Source};
    }
    if (IsSourceDirectory(destination, source)) {
        return PathRefusal{DestinationIsSourceText, PathBox::Destination};
    }
    return std::nullopt;
}
