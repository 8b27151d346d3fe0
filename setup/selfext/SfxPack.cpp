// sfxpack EXTRACTOR OUTPUT FILE...: makes the self-extracting archive OUTPUT of the files.

#include "setup/selfext/SfxArchive.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: sfxpack EXTRACTOR OUTPUT FILE...\n");
        return 2;
    }
    std::vector<std::filesystem::path> files(argv + 3, argv + argc);
    if (!WriteSfxArchive(argv[1], argv[2], files)) {
        std::fprintf(stderr, "sfxpack: %s could not be made\n", argv[2]);
        return 1;
    }
    return 0;
}
