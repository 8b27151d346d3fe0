#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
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

// A decimal number as it is typed: blanks around it, an optional sign, digits with an optional
// point and fraction (at least one digit in all), an optional exponent with its own sign ("12.5",
// "-.5", "1E3", "2.5e-1"). Nothing when the text is anything else (an empty text, "1,000",
// "$9.95") or the number is beyond the range of a double.
std::optional<double> ReadDecimal(std::string_view text);

// text without leading and trailing blanks; only the blank character counts.
std::string TrimBlanks(std::string_view text);

// text on one line: each line break (CR LF, CR or LF) and every other character below a blank
// (a tab) becomes one blank.
std::string OneLineText(std::string_view text);

// text centred in width: (width - length) / 2 blanks in front, then blanks up to width;
// unchanged if not shorter than width.
std::string CentreText(std::string_view text, int width);

// The first character of character, count (0..255) times.
std::string RepeatChar(std::string_view character, int count);

// Deletes the file; every error (a missing file included) is ignored.
void DeleteFileQuietly(const std::filesystem::path& file);

// Which step of a copy failed, and its errno-style code.
enum class CopyFailure { None, OpenSource, ReadSource, CreateTarget, WriteTarget, Stopped };
struct CopyOutcome {
    CopyFailure failure = CopyFailure::None;
    int code = 0;
};

// How a copy makes its target (always through a FileReplacement, platform/FileReplacement.h, so
// a symbolic link or a file that is not a regular one at the target's name is never written
// through, CreateTarget): Replace puts the copy in the place of a regular file of the target's
// name; Exclusive makes a new file and fails (CreateTarget, EEXIST) when anything already has the
// target's name, leaving that alone.
enum class CopyTarget { Replace, Exclusive };

// Called after each block copied; a false answer stops the copy (Stopped).
using BlockCopied = std::function<bool()>;

// Copies source to target in blocks of blockSize bytes, calling blockCopied after each block
// written, and gives the target the source's modification time. mode: the copy's permission bits
// (as FileReplacement::Begin takes them). A source that is not a regular file is refused
// (ReadSource) without waiting on it (a named pipe). The target takes the copy's place only once
// the copy is whole: a copy that fails or stops part way leaves the target as it was. A target
// that is the source itself is left as it is (no failure).
CopyOutcome CopyFileInBlocks(const std::filesystem::path& source,
                             const std::filesystem::path& target, std::size_t blockSize,
                             const BlockCopied& blockCopied = {},
                             CopyTarget create = CopyTarget::Replace,
                             std::optional<mode_t> mode = std::nullopt);

// CopyFileInBlocks in 2,048-byte blocks. Returns 0, or the code of the failure: a missing
// source gives ENOENT.
int CopyFileKeepTime(const std::filesystem::path& source, const std::filesystem::path& target,
                     CopyTarget create = CopyTarget::Replace);
