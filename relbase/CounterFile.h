#pragma once

// The file of a catalogue table's key counter: bytes 0-3 of "<table>.DBB" in the catalogue's
// directory, a signed 32-bit little-endian integer.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace relbase {

// A counter file, read and written through a descriptor kept open with its table. A call that
// fails sets the last error.
class CounterFile {
public:
    CounterFile() = default;
    // Takes the other's descriptor; the other closes the one this held.
    CounterFile& operator=(CounterFile&& other) noexcept;
    ~CounterFile();

    // Opens the file; a missing one is created only when create is set.
    bool Open(const std::filesystem::path& path, bool create);
    const std::filesystem::path& Path() const { return path_; }

    std::optional<std::int32_t> Read() const;
    bool Write(std::int32_t value) const;

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace relbase
