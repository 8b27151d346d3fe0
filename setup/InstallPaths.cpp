#include "setup/InstallPaths.h"

#include "core/Utilities.h"
#include "setup/InstallEngine.h"

namespace {

constexpr const char* SpaceInDestinationText =
    "Invalid Destination specified.  Spaces cannot be in path name.";
constexpr const char* SameDirectoriesText = "Source and Destintaion must be different.";
constexpr const char* NoDestinationText = "No destination specified.";
constexpr const char* DestinationNotAbsoluteText = "No Drive specified for destination.";
constexpr const char* NoSourceText = "No source specified.";
constexpr const char* SourceNotAbsoluteText = "No Drive specified for source.";
constexpr const char* TestFileMissingText = "Program files not found at specified source.";

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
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
    return std::nullopt;
}
