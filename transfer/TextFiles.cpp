#include "transfer/TextFiles.h"

#include "platform/FileReplacement.h"
#include "platform/TextEncoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t BlockSize = 1 << 20;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// How many bytes at the end of block begin a character that the next block completes: a lead
// byte with fewer continuation bytes after it than it announces.
std::size_t IncompleteTail(std::string_view block) {
    const std::size_t lookBack = std::min<std::size_t>(block.size(), 4);
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto c = static_cast<unsigned char>(block[block.size() - back]);
        if (IsContinuation(c)) {
            continue;
        }
        const std::size_t length = (c & 0xE0) == 0xC0   ? 2
                                   : (c & 0xF0) == 0xE0 ? 3
                                   : (c & 0xF8) == 0xF0 ? 4
                                                        : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

bool TextFileReader::Fail() {
    error_ = std::strerror(errno);
    return false;
}

bool TextFileReader::Open(const std::filesystem::path& file) {
    // Examined before it is opened, and again once open (without waiting) for a name that
    // changed in between.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) {
        return Fail();
    }
    if (!S_ISREG(named.st_mode)) {
        error_ = NotRegularFileReason(named.st_mode);
        return false;
    }
    fd_.Reset(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!fd_ || ::fstat(fd_.Get(), &opened) != 0) {
        return Fail();
    }
    if (!S_ISREG(opened.st_mode)) {
        error_ = NotRegularFileReason(opened.st_mode);
        return false;
    }
    // The first pass decides the encoding of the whole file.
    std::string pending;
    bool first = true;
    while (utf8_) {
        if (!Fill()) {
            return false;
        }
        if (block_.empty()) {
            break;
        }
        pending += block_;
        std::string_view text = pending;
        if (first && text.starts_with(ByteOrderMark)) {
            text.remove_prefix(ByteOrderMark.size());
        }
        first = false;
        const std::size_t tail = IncompleteTail(text);
        utf8_ = IsValidUtf8(text.substr(0, text.size() - tail));
        std::string rest(text.substr(text.size() - tail));
        pending = std::move(rest);
    }
    utf8_ = utf8_ && pending.empty();
    return Rewind();
}

bool TextFileReader::Rewind() {
    if (::lseek(fd_.Get(), 0, SEEK_SET) < 0) {
        return Fail();
    }
    atEnd_ = false;
    afterBreak_ = false;
    if (!Fill()) {
        return false;
    }
    at_ = std::string_view(block_).starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    return true;
}

// Reads the next block into block_ (empty at the end of the file).
bool TextFileReader::Fill() {
    block_.resize(BlockSize);
    at_ = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd_.Get(), block_.data(), block_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        block_.clear();
        return Fail();
    }
    block_.resize(static_cast<std::size_t>(got));
    atEnd_ = got == 0;
    return true;
}

bool TextFileReader::NextLine(std::string& line) {
    line.clear();
    lineBreak_ = {};
    while (true) {
        if (at_ == block_.size()) {
            if (!atEnd_ && !Fill()) {
                return false;
            }
            if (at_ == block_.size()) {
                // The last line has no line break; a line break that ends the file is followed
                // by one empty line.
                if (line.empty() && !afterBreak_) {
                    return false;
                }
                afterBreak_ = false;
                break;
            }
        }
        const char* start = block_.data() + at_;
        const std::size_t left = block_.size() - at_;
        std::size_t n = 0;
        while (n < left && start[n] != '\r' && start[n] != '\n') {
            ++n;
        }
        line.append(start, n);
        at_ += n;
        if (n == left) {
            continue;
        }
        lineBreak_ = "\n";
        if (block_[at_++] == '\r') {
            if (at_ == block_.size() && !atEnd_ && !Fill()) {
                return false;
            }
            lineBreak_ = "\r";
            if (at_ < block_.size() && block_[at_] == '\n') {
                ++at_;
                lineBreak_ = "\r\n";
            }
        }
        afterBreak_ = true;
        break;
    }
    if (!utf8_) {
        line = Windows1252ToUtf8(line);
    }
    return true;
}
