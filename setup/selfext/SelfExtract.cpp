// The extractor of a self-extracting archive: it unpacks the payload appended to its own
// program file into the directory it is started in.

#include "setup/selfext/SfxArchive.h"

#include <cstdio>
#include <system_error>

int main() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec || !ExtractSfxArchive("/proc/self/exe", here)) {
        std::fprintf(stderr, "selfext: the archive could not be unpacked\n");
        return 1;
    }
    return 0;
}
