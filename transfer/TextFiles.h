#pragma once

// The text files that import reads, read in large blocks, with the reason of every failure kept
// for the user. (Export writes its files through a FileReplacement, platform/FileReplacement.h.)

#include "platform/FileDescriptor.h"

#include <filesystem>
#include <string>
#include <string_view>

// Reads a text file line by line. A line ends at carriage return and line feed, or at either
// alone; when the file ends with a line break, an empty last line follows it. The lines come as
// UTF-8: the file is read as UTF-8 when the whole of it is valid UTF-8 (a byte-order mark at its
// start is dropped), else as Windows-1252, as DecodeText decides for a whole file.
class TextFileReader {
public:
    TextFileReader() = default;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // Opens the file and reads it once through to learn its encoding; false, with Error(), when
    // it cannot be opened or read, or is not a regular file (a named pipe is refused before it is
    // read, so that nothing waits for a writer).
    bool Open(const std::filesystem::path& file);
    // The next line without its line break; false at the end of the file, or after a read
    // error (Error() then says why).
    bool NextLine(std::string& line);
    // The line break that ended the line last read: "\r\n", "\n" or "\r" as the file holds it,
    // empty when the file ended the line.
    std::string_view LineBreak() const { return lineBreak_; }
    // The reason of the failure, as the system gives it ("No such file or directory").
    const std::string& Error() const { return error_; }

private:
    bool Fill();
    bool Rewind();
    bool Fail();

    FileDescriptor fd_;
    std::string block_;
    std::size_t at_ = 0;
    bool atEnd_ = false;
    bool afterBreak_ = false;
    std::string_view lineBreak_;
    bool utf8_ = true;
    std::string error_;
};
