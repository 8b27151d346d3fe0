#include "platform/FileContents.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include <unistd.h>

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) &&
        !std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).is_open()) {
        return false;
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    auto closer = [](std::FILE* f) { std::fclose(f); };
    std::unique_ptr<std::FILE, decltype(closer)> out(std::fopen(temporary.c_str(), "wb"));
    if (!out) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size() &&
                   std::fflush(out.get()) == 0 && ::fsync(::fileno(out.get())) == 0;
    written = std::fclose(out.release()) == 0 && written;
    if (written) {
        std::filesystem::rename(temporary, file, ec);
    }
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
