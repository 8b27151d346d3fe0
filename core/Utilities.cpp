#include "core/Utilities.h"

#include "platform/FileDescriptor.h"
#include "platform/FileReplacement.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t CopyBlockSize = 2048;
// The most blocks the kernel is asked to copy at once.
constexpr std::size_t KernelCopyBlocks = 64;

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

// errno after a failed call, or fallback when the call left it unset.
int ErrorCode(int fallback) {
    return errno != 0 ? errno : fallback;
}

// Writes all of data; false (errno set) when the target takes less.
bool WriteAll(int out, const char* data, std::size_t size) {
    while (size > 0) {
        errno = 0;
        const ssize_t put = ::write(out, data, size);
        if (put <= 0) {
            if (put < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Counts the bytes of a copy into blocks: blockCopied after every whole block and after a last
// partial one.
class BlockCounter {
public:
    BlockCounter(std::size_t blockSize, const BlockCopied& blockCopied)
        : blockSize_(blockSize), blockCopied_(blockCopied) {}
    // False when the copy is to stop.
    bool Add(std::size_t bytes) {
        any_ = true;
        bool goOn = true;
        for (inBlock_ += bytes; inBlock_ >= blockSize_; inBlock_ -= blockSize_) {
            goOn = Tell() && goOn;
        }
        return goOn;
    }
    CopyOutcome Finish() {
        if (inBlock_ > 0 && !Tell()) {
            return {CopyFailure::Stopped, ECANCELED};
        }
        return {};
    }
    bool Any() const { return any_; }
    // What is left of the present block.
    std::size_t RestOfBlock() const { return blockSize_ - inBlock_; }

private:
    bool Tell() const { return !blockCopied_ || blockCopied_(); }
    std::size_t blockSize_;
    const BlockCopied& blockCopied_;
    std::size_t inBlock_ = 0;
    bool any_ = false;
};

// Copies from the descriptors' positions to the end of in, counted in blocks of blockSize bytes.
// The kernel copies while it can (copy_file_range: nothing passes through this process, up to
// KernelCopyBlocks blocks a call, since a call costs more than a small block's bytes); where it
// cannot or fails, the rest goes through read and write, which tell a failed read from a failed
// write. A file the kernel calls empty at once is read as well: files of /proc and /sys say they
// are empty and are not.
CopyOutcome CopyBlocks(int in, int out, std::size_t blockSize, const BlockCopied& blockCopied) {
    constexpr CopyOutcome Stopped = {CopyFailure::Stopped, ECANCELED};
    BlockCounter blocks(blockSize, blockCopied);
    for (;;) {
        const ssize_t moved =
            ::copy_file_range(in, nullptr, out, nullptr,
                              (KernelCopyBlocks - 1) * blockSize + blocks.RestOfBlock(), 0);
        if (moved > 0) {
            if (!blocks.Add(static_cast<std::size_t>(moved))) {
                return Stopped;
            }
        } else if (moved == 0 && blocks.Any()) {
            return blocks.Finish();
        } else if (moved == 0 || errno != EINTR) {
            break;
        }
    }
    std::vector<char> buffer(blockSize);
    for (;;) {
        errno = 0;
        const ssize_t got = ::read(in, buffer.data(), blocks.RestOfBlock());
        if (got == 0) {
            return blocks.Finish();
        }
        if (got < 0 && errno != EINTR) {
            return {CopyFailure::ReadSource, ErrorCode(EIO)};
        }
        if (got > 0) {
            if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(got))) {
                return {CopyFailure::WriteTarget, ErrorCode(ENOSPC)};
            }
            if (!blocks.Add(static_cast<std::size_t>(got))) {
                return Stopped;
            }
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

std::optional<double> ReadDecimal(std::string_view text) {
    // Trimmed here, not by TrimBlanks, which would cut a long text.
    const std::size_t from = text.find_first_not_of(' ');
    const std::string_view t = from == std::string_view::npos
                                   ? std::string_view()
                                   : text.substr(from, text.find_last_not_of(' ') - from + 1);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto skipDigits = [&](std::size_t i) {
        while (i < t.size() && isDigit(t[i])) {
            ++i;
        }
        return i;
    };
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    std::size_t end = skipDigits(i);
    bool digits = end > i;
    if (end < t.size() && t[end] == '.') {
        const std::size_t fractionEnd = skipDigits(end + 1);
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits) {
        return std::nullopt;
    }
    if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-')) {
            ++e;
        }
        const std::size_t exponentEnd = skipDigits(e);
        if (exponentEnd == e) {
            return std::nullopt;
        }
        end = exponentEnd;
    }
    if (end != t.size()) {
        return std::nullopt;
    }
    // from_chars takes no plus sign.
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [stop, ec] = std::from_chars(first, t.data() + t.size(), value);
    if (ec != std::errc() || stop != t.data() + t.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string OneLineText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i; // CR LF is one line break
        }
        line += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
    }
    return line;
}

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(' ');
    return Cut(text.substr(first, last - first + 1));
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
                             const BlockCopied& blockCopied, CopyTarget create,
                             std::optional<mode_t> mode) {
    // Examined before it is opened, and once open without waiting for a writer (a named pipe).
    struct stat from {};
    errno = 0;
    if (::stat(source.c_str(), &from) != 0) {
        return {CopyFailure::OpenSource, ErrorCode(EIO)};
    }
    if (!S_ISREG(from.st_mode)) {
        return {CopyFailure::ReadSource, S_ISDIR(from.st_mode) ? EISDIR : EINVAL};
    }
    errno = 0;
    const FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in) {
        return {CopyFailure::OpenSource, ErrorCode(EIO)};
    }
    if (::fstat(in.Get(), &from) != 0) {
        return {CopyFailure::ReadSource, ErrorCode(EIO)};
    }
    if (!S_ISREG(from.st_mode)) {
        return {CopyFailure::ReadSource, S_ISDIR(from.st_mode) ? EISDIR : EINVAL};
    }
    // The source itself is already what was asked for.
    struct stat to {};
    if (::lstat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        return {};
    }
    FileReplacement out;
    if (!out.Begin(target, mode,
                   create == CopyTarget::Exclusive ? ExistingFile::Keep : ExistingFile::Replace)) {
        return {CopyFailure::CreateTarget, out.ErrorCode()};
    }
    const int fd = out.Descriptor();
    if (fd < 0) {
        return {CopyFailure::WriteTarget, out.ErrorCode()};
    }
    CopyOutcome outcome =
        CopyBlocks(in.Get(), fd, std::max<std::size_t>(blockSize, 1), blockCopied);
    const timespec stamp[2] = {{0, UTIME_OMIT}, from.st_mtim};
    errno = 0;
    if (outcome.failure == CopyFailure::None && ::futimens(fd, stamp) != 0) {
        outcome = {CopyFailure::WriteTarget, ErrorCode(EIO)};
    }
    if (outcome.failure == CopyFailure::None && !out.Commit()) {
        // Only the exclusive rename fails for a name taken meanwhile.
        outcome = {out.ErrorCode() == EEXIST ? CopyFailure::CreateTarget : CopyFailure::WriteTarget,
                   out.ErrorCode()};
    }
    return outcome;
}

int CopyFileKeepTime(const std::filesystem::path& source, const std::filesystem::path& target,
                     CopyTarget create) {
    return CopyFileInBlocks(source, target, CopyBlockSize, {}, create).code;
}
