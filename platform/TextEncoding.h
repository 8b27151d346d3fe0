#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text inside the programs is UTF-8. Capacities count characters (code points), so every cut goes
// through CutToChars, which never splits a character.

bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8 (the five unassigned codes map to U+FFFD).
std::string Windows1252ToUtf8(std::string_view bytes);

// U+FEFF in UTF-8: at the start of a text file, the byte-order mark.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The contents of a text file as UTF-8: kept when already valid UTF-8, else read as Windows-1252,
// so that files of the earlier Windows program still load. One UTF-8 byte-order mark at the
// start is dropped (a second one is the text's first character).
std::string DecodeText(std::string_view bytes);

std::size_t CountChars(std::string_view utf8);

// At most maxChars characters of utf8.
std::string CutToChars(std::string_view utf8, std::size_t maxChars);

// At most maxBytes bytes of utf8, cut at a character boundary (for fixed-size binary records).
std::string CutToBytes(std::string_view utf8, std::size_t maxBytes);

// The lines of a text file's contents, each without its line end ("\n" or "\r\n"); a last line
// without a line end counts, an empty text has none.
std::vector<std::string_view> TextLines(std::string_view text);
