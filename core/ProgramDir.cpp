#include "core/ProgramDir.h"

#include "platform/PathNames.h"

namespace {
std::filesystem::path& Dir() {
    static std::filesystem::path dir;
    return dir;
}
} // namespace

const std::filesystem::path& ProgramDir() {
    return Dir();
}

void SetProgramDir(const std::filesystem::path& dir) {
    Dir() = dir;
}

std::filesystem::path ProgramFile(std::string_view name) {
    // The file-system root is held as the empty text, so its files are "/NAME".
    return ResolveFileName(Dir().empty() ? std::filesystem::path("/") : Dir(), name);
}
