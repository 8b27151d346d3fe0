/*
 * Brings text of unknown encoding to UTF-8 and measures, cuts and splits it. DecodeText keeps
 * bytes that are valid UTF-8 and converts the rest from Windows-1252. The counting and cutting
 * functions rely on one property of UTF-8, that each byte which is not a continuation byte starts
 * a character, so they expect text that is already valid.
 */
#include "platform/TextEncoding.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Writes at most three bytes, so cp must be below 0x10000; the table and the Latin-1 range stay
// under that. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points of Windows-1252 bytes 0x80..0x9F.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(d)) {
                return false;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point that needs each length, indexed by len. It refuses overlong
        // forms: C0 80 decodes to 0, below the 0x80 that two bytes require. Surrogates and values
        // above 0x10FFFF are refused as well.
        constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else if (c < 0xA0) {
            AppendUtf8(out, kHighControls[c - 0x80]);
        } else {
            // From 0xA0 up, a Windows-1252 byte equals its code point: E9 becomes C3 A9.
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string DecodeText(std::string_view bytes) {
    if (bytes.starts_with(Utf8ByteOrderMark)) {
        bytes.remove_prefix(Utf8ByteOrderMark.size()); // a byte-order mark is no part of the text
    }
    // UTF-8 must be tried first, since the Windows-1252 conversion accepts any bytes. An E9
    // followed by a plain letter is not valid UTF-8, so such text is converted.
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

std::size_t CountChars(std::string_view utf8) {
    // The continuation bytes (10xxxxxx) are counted eight at a time: their top bit set and the
    // bit below it clear.
    std::size_t continuations = 0;
    std::size_t i = 0;
    for (; i + 8 <= utf8.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, utf8.data() + i, 8);
        // The shift brings each byte's bit 6 under its own bit 7; what spills in from a
        // neighbouring byte lands in bit 0, which the mask drops. So A9 (10101001) counts and C3
        // (11000011) does not, whatever the machine's byte order.
        continuations +=
            static_cast<std::size_t>(std::popcount(bytes & ~(bytes << 1) & 0x8080808080808080u));
    }
    for (; i < utf8.size(); ++i) {
        continuations += IsContinuation(static_cast<unsigned char>(utf8[i])) ? 1 : 0;
    }
    return utf8.size() - continuations;
}

std::string CutToChars(std::string_view utf8, std::size_t maxChars) {
    if (utf8.size() <= maxChars) {
        return std::string(utf8); // no more characters than bytes
    }
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(utf8[i]))) {
            // The cut waits for the start of the next character, so the continuation bytes of the
            // last one kept stay with it. With a limit of 1, C3 A9 61 is cut at index 2 and keeps
            // C3 A9.
            if (chars == maxChars) {
                return std::string(utf8.substr(0, i));
            }
            ++chars;
        }
    }
    return std::string(utf8);
}

std::string CutToBytes(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) {
        return std::string(utf8);
    }
    // utf8[end] is the first byte to be dropped. While it is a continuation byte the cut would
    // split a character, so it moves back to the lead byte. For 61 C3 A9 and a limit of 2, end
    // goes from 2 to 1 and only 61 is left.
    std::size_t end = maxBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(utf8[end]))) {
        --end;
    }
    return std::string(utf8.substr(0, end));
}

// The views point into text, whose bytes must outlive them.
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A final newline adds no empty line, but an empty line in between is kept: "a\n\nb\n" gives
    // "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
