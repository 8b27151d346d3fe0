#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Text, number and file routines shared by REELDEX and SETUP. Texts are UTF-8; lengths and
// widths count characters. Like the program's other texts, every result holds at most
// MaxTextChars characters and is cut there.

inline constexpr int MaxTextChars = 255;

// value in fixed-point notation with decimals (0..255) decimals, right-aligned in width
// (1..255): "-12.50" for FormatNumber(-12.5, 1, 2), "   7" for FormatNumber(7, 4, 0).
std::string FormatNumber(double value, int width, int decimals);

// As FormatNumber, with "," between groups of three integer digits: 1,234,567.89.
std::string FormatThousands(double value, int width, int decimals);

// The grouping of FormatThousands with other separators (one character each): decimalChar
// stands for the decimal point, thousandChar between the groups.
std::string FormatGroupedNumber(double value, int width, int decimals, std::string_view decimalChar,
                                std::string_view thousandChar);

// text without leading and trailing blanks; only the blank character counts.
std::string TrimBlanks(std::string_view text);

// text centred in width: (width - length) / 2 blanks in front, then blanks up to width;
// unchanged if not shorter than width.
std::string CentreText(std::string_view text, int width);

// The first character of character, count (0..255) times.
std::string RepeatChar(std::string_view character, int count);

// Deletes the file; every error (a missing file included) is ignored.
void DeleteFileQuietly(const std::filesystem::path& file);

// Which step of a copy failed, and its errno-style code.
enum class CopyFailure { None, OpenSource, ReadSource, CreateTarget, WriteTarget };
struct CopyOutcome {
    CopyFailure failure = CopyFailure::None;
    int code = 0;
};

// How a copy makes its target: Replace writes over an existing file (through a symbolic link
// too); Exclusive creates a new file and fails (CreateTarget, EEXIST) when anything, a symbolic
// link included, already has the target's name, leaving that alone.
enum class CopyTarget { Replace, Exclusive };

// Copies source to target in blocks of blockSize bytes, calling blockCopied after each block
// written, and gives the target the source's modification time. A missing source creates no
// target, and a copy that fails part way leaves no target behind. A target that is the source
// itself is left as it is (no failure; with Replace only).
CopyOutcome CopyFileInBlocks(const std::filesystem::path& source,
                             const std::filesystem::path& target, std::size_t blockSize,
                             const std::function<void()>& blockCopied = {},
                             CopyTarget create = CopyTarget::Replace);

// CopyFileInBlocks in 2,048-byte blocks. Returns 0, or the code of the failure: a missing
// source gives ENOENT.
int CopyFileKeepTime(const std::filesystem::path& source, const std::filesystem::path& target,
                     CopyTarget create = CopyTarget::Replace);
