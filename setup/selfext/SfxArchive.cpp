/*
 * Builds and unpacks archives wholly in memory. WriteSfxArchive reads the extractor, gathers the
 * entries in a separate payload so that its length is known for the trailer, and writes everything
 * in one go. ExtractSfxArchive works from the other end: it finds the mark and the length in the
 * last bytes, cuts out the payload and walks it entry by entry. PutNumber, TakeNumber and
 * TakeBytes fix the number format for both directions, so a changed width must be changed on both
 * sides.
 */
#include "setup/selfext/SfxArchive.h"

#include "platform/FileContents.h"
#include "setup/InstallCommands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The explicit length keeps the two zero bytes, at which a view made from the bare literal would
// end.
constexpr std::string_view Mark("RVSFX1\0\0", 8);
constexpr std::size_t TrailerBytes = 8 + Mark.size();

// Appends the lowest byte first: 258 with width 4 becomes the bytes 2, 1, 0, 0.
void PutNumber(std::string& bytes, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// The number of width bytes at position, which moves past it; nothing past the end.
std::optional<std::uint64_t> TakeNumber(std::string_view bytes, std::size_t& position, int width) {
    // Subtracting keeps the test free of overflow, provided position is not past the end; both
    // Take functions move it only after this check.
    if (bytes.size() - position < static_cast<std::size_t>(width)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        // Without the step through unsigned char, a byte of 128 or more could be sign-extended and
        // set all higher bits.
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[position + i]))
                 << (8 * i);
    }
    position += static_cast<std::size_t>(width);
    return value;
}

// Takes count straight from TakeNumber: an absent count makes this fail too, so callers test one
// result only. The view points into bytes and lives no longer than they do.
std::optional<std::string_view> TakeBytes(std::string_view bytes, std::size_t& position,
                                          std::optional<std::uint64_t> count) {
    if (!count || bytes.size() - position < *count) {
        return std::nullopt;
    }
    const std::string_view taken = bytes.substr(position, static_cast<std::size_t>(*count));
    position += taken.size();
    return taken;
}

} // namespace

bool WriteSfxArchive(const fs::path& extractor, const fs::path& output,
                     const std::vector<fs::path>& files) {
    std::optional<std::string> archive = ReadWholeFile(extractor);
    if (!archive) {
        return false;
    }
    std::string payload;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const std::optional<std::string> bytes = ReadWholeFile(file);
        // Each input is checked here before output is touched, so a bad file or name leaves an
        // earlier archive as it was.
        if (!bytes || !IsPlainFileName(name)) {
            return false;
        }
        PutNumber(payload, name.size(), 4);
        payload += name;
        PutNumber(payload, bytes->size(), 8);
        payload += *bytes;
    }
    *archive += payload;
    PutNumber(*archive, payload.size(), 8);
    *archive += Mark;
    // An earlier archive of that name may be read-only: it is replaced all the same.
    std::error_code ec;
    fs::remove(output, ec);
    return ReplaceFileContents(output, *archive, 0755);
}

bool ExtractSfxArchive(const fs::path& archive, const fs::path& dir) {
    const std::optional<std::string> whole = ReadWholeFile(archive);
    if (!whole || whole->size() < TrailerBytes ||
        std::string_view(*whole).substr(whole->size() - Mark.size()) != Mark) {
        return false;
    }
    // In an archive of 116 bytes with a payload of 40, the trailer starts at 100 and the payload
    // at 116 - 16 - 40 = 60.
    std::size_t position = whole->size() - TrailerBytes;
    const std::optional<std::uint64_t> length = TakeNumber(*whole, position, 8);
    // Without this bound the start of the payload would wrap below zero.
    if (!length || *length > whole->size() - TrailerBytes) {
        return false;
    }
    const std::string_view payload =
        std::string_view(*whole).substr(whole->size() - TrailerBytes - *length, *length);
    // From here on position counts within payload. An empty payload skips the loop and succeeds
    // with no file written.
    position = 0;
    while (position < payload.size()) {
        const std::optional<std::string_view> name =
            TakeBytes(payload, position, TakeNumber(payload, position, 4));
        if (!name || !IsPlainFileName(*name)) {
            return false;
        }
        const std::optional<std::string_view> bytes =
            TakeBytes(payload, position, TakeNumber(payload, position, 8));
        if (!bytes || !ReplaceFileContents(dir / std::string(*name), *bytes)) {
            return false;
        }
    }
    return true;
}
