#pragma once

// The comma-separated text of export and import: every value between double quotes, a quote
// inside a value written twice, values joined by single commas, each video's record ended by
// carriage return and line feed, no header. A value may hold line breaks: they stand inside its
// quotes as they are, so that such a record takes several lines of the file.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TextFileReader;

// Appends one record to out: each value with its quotes doubled and blanks trimmed at both ends,
// between quotes, the values joined by commas, then carriage return and line feed.
void AppendDelimitedLine(std::string& out, const std::vector<std::string>& values);

// One record read back.
struct DelimitedLine {
    std::vector<std::string> values; // in file order, at most the number of columns asked for
    bool skipped = false;            // the line ends after an empty first value (or is empty)
    bool extraValues = false;        // the line had more values than columns; they were left out
};

// Reads the records of a file, up to columns values each. A value starts at the start of the
// line or after the comma that ended the one before; a double quote opens the quoted part;
// inside it a double quote followed by a comma (or by the end of the line) ends the value, and
// two double quotes stand for one. A comma outside quotes, and every character from a blank
// upwards, is part of the value; outside quotes characters below a blank are dropped, inside
// them every character is kept. A closing quote followed by any other character ends the value
// too, that character (all of its UTF-8 bytes) is consumed and two quotes are kept in the value.
// Values are returned as read, blanks included.
//
// A value whose quote opens it (after blanks at most) and is still open where its line ends goes
// on over the line break, which it keeps as the file holds it, into the next line, as the export
// writes a value holding line breaks. When the file ends, or MaxRecordLines lines or
// MaxRecordBytes bytes have gone by, before such a value is closed, the quote was no opening
// one: each of those lines is then read on its own, its line end ending the value, as a file of
// single-line records is read.
class DelimitedReader {
public:
    // More line breaks than a value of the engine's 255 characters can hold.
    static constexpr std::size_t MaxRecordLines = 256;
    static constexpr std::size_t MaxRecordBytes = 1 << 20;

    DelimitedReader(TextFileReader& file, int columns) : file_(file), columns_(columns) {}

    // The next record; false after the last one, or when reading the file failed (the file's
    // Error() says why).
    bool Next(DelimitedLine& record);
    // The line of the file where the record last read begins, from 1.
    std::int64_t FirstLine() const { return firstLine_; }

private:
    struct Line {
        std::string text;
        std::string_view lineBreak;
        std::int64_t number = 0;
    };
    bool ReadLine();

    TextFileReader& file_;
    int columns_;
    std::deque<Line> pending_; // lines read from the file and not yet part of a record
    std::int64_t linesRead_ = 0;
    std::size_t singleLines_ = 0; // pending lines to be read each on its own
    std::int64_t firstLine_ = 0;
};
