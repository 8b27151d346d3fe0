/*
 * Folds UTF-8 text to lower case and compares, prefix-tests and wildcard-matches it on that basis.
 * Text that is not plain ASCII goes through a decode, fold, encode path one code point at a time,
 * while ASCII takes shortcuts that must give the same answer. A pattern is folded and split at its
 * stars once, when it is built; each match then either compares ASCII text in place or folds the
 * text into a buffer first. The comparison functions fold as they read and build no folded copy.
 */
#include "relbase/TextFold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace relbase {

namespace {

// Decodes one character at s[i], advancing i; a byte that starts no valid sequence stands for
// itself.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the length; a stray continuation byte gets 0, and a sequence
    // running past the end is refused here so the loop below cannot read beyond s.
    std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 84 gives 3, then (3 << 6) | 4 = 0xC4.
    char32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is read again as
            // a possible start of its own.
            ++i;
            return c;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += len;
    return cp;
}

void Encode(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Collects the bits of all bytes and tests the high one once at the end; an empty text counts as
// ASCII.
bool IsAscii(std::string_view s) {
    unsigned char any = 0;
    for (char c : s) {
        any |= static_cast<unsigned char>(c);
    }
    return any < 0x80;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

} // namespace

char32_t FoldChar(char32_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    }
    // Capitals here lie 32 below their small letters, except 0xD7, the multiplication sign, which
    // has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) {
            return 'i';
        }
        if (c == 0x178) {
            return 0xFF;
        }
        // Capital and small letter are neighbours in this block, but which of them is even changes
        // along it: 0x100 goes to 0x101, while 0x139 goes to 0x13A.
        bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) {
            return c + 1;
        }
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) {
        return c + 32;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 32;
    }
    // This Cyrillic row lies 80 below its small letters: 0x401 goes to 0x451.
    if (c >= 0x400 && c <= 0x40F) {
        return c + 80;
    }
    return c;
}

namespace {

// The folded text into out, whose room is reused.
void FoldTextInto(std::string_view utf8, std::string& out) {
    out.clear();
    if (IsAscii(utf8)) {
        out.resize(utf8.size());
        std::transform(utf8.begin(), utf8.end(), out.begin(), AsciiLower);
        return;
    }
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            out += AsciiLower(c); // the ASCII characters among the others, at once
            ++i;
        } else {
            Encode(out, FoldChar(Decode(utf8, i)));
        }
    }
}

} // namespace

std::string FoldText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    FoldTextInto(utf8, out);
    return out;
}

// Orders by folded code point, not by any language's alphabet, so "z" comes before "ä". When one
// text is a prefix of the other, the shorter is less.
int CompareNoCase(std::string_view a, std::string_view b) {
    // The same bytes compare equal at once (the values of an order's first column, as a rule).
    if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0) {
        return 0;
    }
    // A common start of ASCII bytes is passed over eight bytes at a time.
    std::size_t i = 0;
    while (i + 8 <= a.size() && i + 8 <= b.size()) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        // A block holding a non-ASCII byte is left to the loop below even when equal, since
        // skipping it could stop in the middle of a character.
        if (x != y || (x & 0x8080808080808080u) != 0) {
            break;
        }
        i += 8;
    }
    std::size_t j = i;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        char32_t x;
        char32_t y;
        if (ca < 0x80 && cb < 0x80) {
            x = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca;
            y = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
            ++i;
            ++j;
        } else {
            // Each side advances by its own character's length, so i and j can drift apart from
            // here on.
            x = FoldChar(Decode(a, i));
            y = FoldChar(Decode(b, j));
        }
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < prefix.size()) {
        if (i >= text.size() || FoldChar(Decode(text, i)) != FoldChar(Decode(prefix, j))) {
            return false;
        }
    }
    return true;
}

// The pieces number one more than the stars: "a*b" gives "a" and "b", "*" gives two empty pieces,
// and a pattern without a star gives one.
Pattern::Pattern(std::string_view pattern) : asciiPattern_(IsAscii(pattern)) {
    std::string folded = FoldText(pattern);
    std::size_t start = 0;
    while (true) {
        std::size_t star = folded.find('*', start);
        pieces_.push_back(
            folded.substr(start, star == std::string::npos ? std::string::npos : star - start));
        if (star == std::string::npos) {
            break;
        }
        start = star + 1;
    }
    within_ = pieces_.size() == 3 && pieces_.front().empty() && pieces_.back().empty();
}

namespace {

// Needs text to be at least as long as folded; callers check the lengths first.
bool EqualsFoldedAscii(std::string_view text, std::string_view folded) {
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (AsciiLower(text[i]) != folded[i]) {
            return false;
        }
    }
    return true;
}

// Where folded (lower case) stands in text[from, end), ASCII case ignored; npos if nowhere.
std::size_t FindFoldedAscii(std::string_view text, std::string_view folded, std::size_t from,
                            std::size_t end) {
    if (folded.empty()) {
        return from;
    }
    // The piece's first character is looked for with one comparison a character: a letter's two
    // cases differ only in the bit 0x20, which no other character sets to give the same letter.
    const char first = folded[0];
    const char caseBit = first >= 'a' && first <= 'z' ? 0x20 : 0;
    for (std::size_t i = from; i + folded.size() <= end; ++i) {
        if (static_cast<char>(text[i] | caseBit) == first &&
            EqualsFoldedAscii(text.substr(i + 1), folded.substr(1))) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::size_t FindExact(std::string_view text, std::string_view piece, std::size_t from,
                      std::size_t end) {
    // Cutting at end keeps a middle piece from running into the text reserved for the last piece;
    // positions still count from the start of text.
    std::size_t found = text.substr(0, end).find(piece, from);
    return found;
}

bool EqualsExact(std::string_view text, std::string_view piece) {
    return text.substr(0, piece.size()) == piece;
}

// Without a star the whole text must match; otherwise the first piece anchors the start, the
// last the end (a leading or trailing star leaves an empty piece there), and the pieces between
// are found left to right.
template <typename Equals, typename Find>
bool MatchPieces(const std::vector<std::string>& pieces, std::string_view t, Equals equals,
                 Find find) {
    if (pieces.size() == 1) {
        return t.size() == pieces.front().size() && equals(t, pieces.front());
    }
    const std::string& first = pieces.front();
    const std::string& last = pieces.back();
    // The first and last pieces may not share characters: "ab*ba" needs four bytes, so "aba" does
    // not match.
    if (t.size() < first.size() + last.size()) {
        return false;
    }
    if (!equals(t, first) || !equals(t.substr(t.size() - last.size()), last)) {
        return false;
    }
    std::size_t pos = first.size();
    const std::size_t end = t.size() - last.size();
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        const std::string& piece = pieces[k];
        if (piece.empty()) {
            continue;
        }
        // Taking the leftmost hit leaves the most room for later pieces, so no backtracking is
        // needed.
        const std::size_t found = find(t, piece, pos, end);
        if (found == std::string_view::npos) {
            return false;
        }
        pos = found + piece.size();
    }
    return true;
}

} // namespace

bool Pattern::Matches(std::string_view text) const {
    // Both sides must be ASCII: a non-ASCII text can still match an ASCII pattern once folded, as
    // 0x130 does with "i".
    if (asciiPattern_ && IsAscii(text)) {
        return within_ ? FindFoldedAscii(text, pieces_[1], 0, text.size()) != std::string_view::npos
                       : MatchPieces(pieces_, text, EqualsFoldedAscii, FindFoldedAscii);
    }
    // The buffer keeps its capacity between calls, and having one per thread lets threads match at
    // the same time without sharing it.
    thread_local std::string folded;
    FoldTextInto(text, folded);
    return within_ ? folded.find(pieces_[1]) != std::string::npos
                   : MatchPieces(pieces_, folded, EqualsExact, FindExact);
}

} // namespace relbase
