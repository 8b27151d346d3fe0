#include "tests/support/Files.h"

#include "platform/FileContents.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& file) {
    return ReadWholeFile(file).value_or(std::string());
}

bool WriteWholeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

ScratchDir::ScratchDir() : dir_("rv-test-") {
    if (dir_.Path().empty()) {
        throw std::runtime_error(dir_.Error());
    }
}

fs::path ScratchDir::Write(std::string_view name, std::string_view bytes) const {
    const fs::path file = Path() / fs::path(name);
    if (!WriteWholeFile(file, bytes)) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

fs::path ScratchDir::CopyShipped(std::string_view name) const {
    const fs::path file = Path() / fs::path(name);
    fs::copy_file(fs::path(RV_DATA_DIR) / fs::path(name), file);
    return file;
}

void ScratchDir::CopyAllShipped() const {
    for (const auto& entry : fs::directory_iterator(RV_DATA_DIR)) {
        fs::copy_file(entry.path(), Path() / entry.path().filename());
    }
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        old_ = old;
    }
    Set(value);
}

ScopedEnv::~ScopedEnv() {
    Set(old_);
}

void ScopedEnv::Set(const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name_, value->c_str(), 1);
    } else {
        ::unsetenv(name_);
    }
}
