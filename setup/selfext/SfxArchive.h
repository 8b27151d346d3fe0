#pragma once

// Self-extracting archives: a program (the extractor) with its payload appended. The payload is
// the files one after another, each as its name's length (4 bytes), its name, its size (8 bytes)
// and its bytes; a trailer of the payload's length (8 bytes) and the mark "RVSFX1" padded to
// 8 bytes ends the archive. Numbers are little-endian.

#include <filesystem>
#include <vector>

// Writes output as extractor followed by the payload of files (each under its file name), as a
// program; false when a file cannot be read, a name is not a plain file name, or output cannot
// be written.
bool WriteSfxArchive(const std::filesystem::path& extractor, const std::filesystem::path& output,
                     const std::vector<std::filesystem::path>& files);

// Unpacks the payload of archive into dir; false when archive has no well-formed payload, a
// name is not a plain file name, or a file cannot be written (the files before it stay).
bool ExtractSfxArchive(const std::filesystem::path& archive, const std::filesystem::path& dir);
