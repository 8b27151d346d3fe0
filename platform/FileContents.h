#pragma once

// A file's whole content, read or replaced at once: the working files that the programs load
// and store as a whole (settings, pick lists, WIN.INI, schema files, the help file).

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The bytes of file, undecoded. Nothing when it is no regular file (missing, a directory, a named
// pipe, which is never waited on) or cannot be opened or read to its end. Reading never throws.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Writes bytes as the whole content of file through a FileReplacement (platform/FileReplacement.h,
// which says how mode is taken): a crash leaves the old content or the new, never a torn file; a
// file the user may not write (read-only, a symbolic link, no regular file) keeps its content.
// False when nothing was written; error, when given, then says why in the system's words.
bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes,
                         std::optional<mode_t> mode = std::nullopt, std::string* error = nullptr);
