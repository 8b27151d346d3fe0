#pragma once

// SHA-256 (FIPS 180-4) of bytes, for the checksums of backup archives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
public:
    Sha256();
    void Update(std::string_view bytes);
    // The digest of everything given; the object is used up.
    std::array<std::uint8_t, 32> Finish();

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0; // bytes given
};

// The digest of bytes in 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
