#pragma once

// What every harness of fuzz/ shares: the check that stops the run when a reader breaks its
// contract, and the input as text. A failed check aborts, and libFuzzer keeps the input that
// caused it as the reproducer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Prints what went wrong and aborts when ok is false.
void FuzzCheck(bool ok, std::string_view what);

// A reader that refused its input said why: error is not empty.
void FuzzCheckReason(const std::string& error, std::string_view reader);

// The input bytes as text.
inline std::string_view FuzzText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
