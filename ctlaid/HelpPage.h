#pragma once

// The check of a help page before the viewer hands it to its text widget. The widget's HTML
// reader takes far longer the deeper elements nest, its layout of nested tables doubles with
// every level, and a word longer than a line is broken up in time that grows with its square, so
// a damaged page (a few bytes changed, or a fuzzed one) could hold the program for minutes or for
// good. A page is taken only when it is well-formed and bounded:
//   - elements the viewer knows, each start tag closed by its end tag in order (void elements
//     such as <br> excepted), comments closed, no "<" inside a tag, attribute values quoted or
//     plain words;
//   - at most MaxHelpNesting elements open at once and MaxHelpTableNesting tables one in another;
//   - at most MaxHelpTableCells cells in all its tables (rows by columns, spans counted);
//   - no word (a run of text without a blank, over tags) of more than MaxHelpWordBytes;
//   - a file of at most MaxHelpFileBytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::uintmax_t MaxHelpFileBytes = 512 * 1024;
inline constexpr std::size_t MaxHelpNesting = 32;
inline constexpr std::size_t MaxHelpTableNesting = 2;
inline constexpr std::size_t MaxHelpTableCells = 10000;
inline constexpr std::size_t MaxHelpWordBytes = 2000;

// Why a help file of size bytes cannot be shown (it is larger than MaxHelpFileBytes), as a
// phrase; nothing when its size is no reason.
std::optional<std::string> HelpFileSizeFault(std::uintmax_t size);

// Why the page (UTF-8 HTML) cannot be shown, as a phrase ("<table> is not closed"); nothing
// when it can.
std::optional<std::string> HelpPageFault(std::string_view html);
