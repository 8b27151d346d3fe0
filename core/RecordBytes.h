#pragma once

// Reading and writing the fields of the fixed-size binary records (the configuration record,
// report definitions) at their offsets. Integers are little-endian. A string of capacity N takes
// N + 1 bytes: its length in bytes, then its UTF-8 bytes, cut at a character boundary to fit;
// the bytes after the text are written as zeros. Texts read back that are not valid UTF-8 (files
// of the earlier Windows program) are read as Windows-1252.

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

using RecordOut = std::span<std::uint8_t>;
using RecordIn = std::span<const std::uint8_t>;

inline void PutInt16(RecordOut record, std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    record[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

inline std::int16_t GetInt16(RecordIn record, std::size_t offset) {
    return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

// A flag or boolean: written as 0 or 1, read as true for anything but 0.
inline void PutFlag(RecordOut record, std::size_t offset, bool value) {
    record[offset] = value ? 1 : 0;
}

inline bool GetFlag(RecordIn record, std::size_t offset) {
    return record[offset] != 0;
}

// Length-prefixed string of capacity bytes at offset (capacity + 1 bytes in all).
inline void PutString(RecordOut record, std::size_t offset, std::size_t capacity,
                      std::string_view text) {
    const std::string cut = CutToBytes(text, capacity);
    const auto field = record.subspan(offset, capacity + 1);
    std::ranges::fill(field, std::uint8_t{0});
    field[0] = static_cast<std::uint8_t>(cut.size());
    std::ranges::copy(cut, field.begin() + 1);
}

// A stored length beyond the capacity reads as the whole capacity.
inline std::string GetString(RecordIn record, std::size_t offset, std::size_t capacity) {
    const std::size_t length = std::min<std::size_t>(record[offset], capacity);
    const auto text = record.subspan(offset + 1, length);
    return DecodeText(std::string(text.begin(), text.end()));
}

// Zero-terminated text in a field of size bytes: at most size - 1 text bytes, zeros after.
inline void PutZeroTerminated(RecordOut record, std::size_t offset, std::size_t size,
                              std::string_view text) {
    const std::string cut = CutToBytes(text, size - 1);
    const auto field = record.subspan(offset, size);
    std::ranges::fill(field, std::uint8_t{0});
    std::ranges::copy(cut, field.begin());
}

// The text up to the first zero byte, or the whole field when it has none.
inline std::string GetZeroTerminated(RecordIn record, std::size_t offset, std::size_t size) {
    const auto field = record.subspan(offset, size);
    const auto end = std::ranges::find(field, std::uint8_t{0});
    return DecodeText(std::string(field.begin(), end));
}
