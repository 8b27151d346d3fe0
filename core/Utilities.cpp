#include "core/Utilities.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t CopyBlockSize = 2048;

std::string Cut(std::string_view text) {
    return CutToChars(text, MaxTextChars);
}

std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}

std::size_t ClampCount(int count) {
    return static_cast<std::size_t>(std::clamp(count, 0, 255));
}

// The fixed-point conversion without padding: a minus sign for negatives, a point before the
// decimals, no grouping. The value is rounded half away from zero in its shortest decimal form,
// so that an amount rounds as it was typed (1.005 gives 1.01, 2.5 gives 3), and a value that
// rounds to zero has no sign. Independent of the C locale, which Qt sets from the environment.
std::string FixedPoint(double value, std::size_t decimals) {
    // Room for the shortest fixed form of any double: 309 integer digits, or 324 decimals.
    std::array<char, 400> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed);
    std::string_view shortest(buffer.data(), ec == std::errc() ? end : buffer.data());
    if (!std::isfinite(value)) {
        return std::string(shortest);
    }
    const bool negative = !shortest.empty() && shortest.front() == '-';
    if (negative) {
        shortest.remove_prefix(1);
    }
    const std::size_t point = shortest.find('.');
    std::string fraction(point == std::string_view::npos ? std::string_view()
                                                         : shortest.substr(point + 1));
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    std::string digits = std::string(shortest.substr(0, point)) + fraction;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(0, 1, '1');
        } else {
            ++digits[i - 1];
        }
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = negative && !zero ? "-" : "";
    text += digits.substr(0, digits.size() - decimals);
    if (decimals > 0) {
        text += '.';
        text += digits.substr(digits.size() - decimals);
    }
    return text;
}

std::string AlignRight(std::string text, std::size_t width) {
    const std::size_t length = CountChars(text);
    if (length < width) {
        text.insert(0, Blanks(width - length));
    }
    return Cut(text);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A new file for writing; nothing (errno set) when the name is taken, by a symbolic link too.
std::FILE* CreateNewFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        const int code = errno;
        ::close(fd);
        errno = code;
    }
    return stream;
}

// errno after a failed call, or fallback when the call left it unset.
int ErrorCode(int fallback) {
    return errno != 0 ? errno : fallback;
}

CopyOutcome CopyBlocks(std::FILE* in, std::FILE* out, std::size_t blockSize,
                       const std::function<void()>& blockCopied) {
    std::vector<char> buffer(blockSize);
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got == 0) {
            if (std::ferror(in) != 0) {
                return {CopyFailure::ReadSource, ErrorCode(EIO)};
            }
            return {};
        }
        errno = 0;
        if (std::fwrite(buffer.data(), 1, got, out) < got) {
            return {CopyFailure::WriteTarget, ErrorCode(ENOSPC)};
        }
        if (blockCopied) {
            blockCopied();
        }
    }
}

} // namespace

std::string FormatNumber(double value, int width, int decimals) {
    return AlignRight(FixedPoint(value, ClampCount(decimals)), ClampCount(width));
}

std::string FormatThousands(double value, int width, int decimals) {
    return FormatGroupedNumber(value, width, decimals, ".", ",");
}

std::string FormatGroupedNumber(double value, int width, int decimals, std::string_view decimalChar,
                                std::string_view thousandChar) {
    // Separators are placed in the plain conversion as a marker first, so that the positions
    // count characters whatever the byte length of the separator characters.
    constexpr char Marker = '\x01';
    const std::size_t places = ClampCount(decimals);
    std::string plain = FixedPoint(value, places);
    // Characters right of the first separator: the decimals, the point and three digits.
    std::size_t k = places == 0 ? 3 : places + 4;
    while (k < plain.size()) {
        plain.insert(plain.size() - k, 1, Marker);
        k += 4;
    }
    // A minus sign is never followed by a separator.
    if (value < 0 && plain.size() > 1 && plain[1] == Marker) {
        plain.erase(1, 1);
    }
    std::string text;
    for (char c : plain) {
        if (c == '.') {
            text += CutToChars(decimalChar, 1);
        } else if (c == Marker) {
            text += CutToChars(thousandChar, 1);
        } else {
            text += c;
        }
    }
    return AlignRight(std::move(text), ClampCount(width));
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(' ');
    return Cut(text.substr(first, last - first + 1));
}

std::string PadRight(std::string_view text, int length) {
    const std::size_t have = CountChars(text);
    const std::size_t want = ClampCount(length);
    return Cut(std::string(text) + (have < want ? Blanks(want - have) : std::string()));
}

std::string PadLeft(std::string_view text, int length) {
    return AlignRight(std::string(text), ClampCount(length));
}

std::string CentreText(std::string_view text, int width) {
    const std::size_t have = CountChars(text);
    const std::size_t want = ClampCount(width);
    if (have >= want) {
        return Cut(text);
    }
    const std::size_t front = (want - have) / 2;
    return Blanks(front) + std::string(text) + Blanks(want - have - front);
}

std::string RepeatChar(std::string_view character, int count) {
    const std::string one = CutToChars(character, 1);
    std::string text;
    for (std::size_t i = 0; i < ClampCount(count); ++i) {
        text += one;
    }
    return text;
}

void DeleteFileQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) {
        std::filesystem::remove(file, ec);
    }
}

CopyOutcome CopyFileInBlocks(const std::filesystem::path& source,
                             const std::filesystem::path& target, std::size_t blockSize,
                             const std::function<void()>& blockCopied, CopyTarget create) {
    errno = 0;
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        return {CopyFailure::OpenSource, ErrorCode(EIO)};
    }
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        return {CopyFailure::ReadSource, EISDIR};
    }
    const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(source, ec);
    if (ec) {
        return {CopyFailure::ReadSource, ec.value()};
    }
    // Opening the source itself for writing would empty it; it already is what was asked for.
    if (create == CopyTarget::Replace && std::filesystem::equivalent(source, target, ec)) {
        return {};
    }
    errno = 0;
    File out(create == CopyTarget::Replace ? std::fopen(target.c_str(), "wb")
                                           : CreateNewFile(target));
    if (!out) {
        return {CopyFailure::CreateTarget, ErrorCode(EIO)};
    }
    CopyOutcome outcome =
        CopyBlocks(in.get(), out.get(), std::max<std::size_t>(blockSize, 1), blockCopied);
    errno = 0;
    if (std::fclose(out.release()) != 0 && outcome.failure == CopyFailure::None) {
        outcome = {CopyFailure::WriteTarget, ErrorCode(EIO)};
    }
    if (outcome.failure == CopyFailure::None) {
        std::filesystem::last_write_time(target, stamp, ec);
        if (ec) {
            outcome = {CopyFailure::WriteTarget, ec.value()};
        }
    }
    if (outcome.failure != CopyFailure::None) {
        // A partial copy with the source's time stamp would pass for a good one.
        std::filesystem::remove(target, ec);
    }
    return outcome;
}

int CopyFileKeepTime(const std::filesystem::path& source, const std::filesystem::path& target,
                     CopyTarget create) {
    return CopyFileInBlocks(source, target, CopyBlockSize, {}, create).code;
}
