#include "transfer/Delimited.h"

#include "core/Utilities.h"
#include "transfer/TextFiles.h"

#include <algorithm>

namespace {

constexpr char Quote = '"';
constexpr char Separator = ',';
constexpr char FirstKeptCharacter = ' ';

bool Kept(char c) {
    return static_cast<unsigned char>(c) >= static_cast<unsigned char>(FirstKeptCharacter);
}

// The position after the character whose first byte ends just before at: its continuation bytes
// are skipped, so that a character is consumed whole.
std::size_t NextCharacter(std::string_view line, std::size_t at) {
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) {
        ++at;
    }
    return at;
}

} // namespace

void AppendDelimitedLine(std::string& out, const std::vector<std::string>& values) {
    bool first = true;
    for (const std::string& value : values) {
        if (!first) {
            out += Separator;
        }
        first = false;
        out += Quote;
        // Only blanks are trimmed, so doubling the quotes first changes nothing at the ends.
        const std::string text = TrimBlanks(value);
        for (char c : text) {
            out += c;
            if (c == Quote) {
                out += Quote;
            }
        }
        out += Quote;
    }
    out += "\r\n";
}

namespace {

// How a line read into a record ended it.
enum class LineRead {
    Complete, // the record is complete
    GoesOn,   // a value goes on over the line break into the next line
    Unclosed, // the record ends with the line, which ended inside a value its quote opened
};

// A record read line by line.
class RecordParser {
public:
    explicit RecordParser(int columns) : columns_(static_cast<std::size_t>(std::max(columns, 0))) {}

    // Reads line into the record. A value opened by its quote that is still open at the end of
    // the line goes on, holding lineBreak, when acrossBreak is set and a line break follows.
    LineRead Read(std::string_view line, std::string_view lineBreak, bool acrossBreak);
    DelimitedLine Take() { return std::move(record_); }

private:
    void StartValue() {
        value_.clear();
        insideQuotes_ = false;
        openedByQuote_ = false;
    }

    std::size_t columns_;
    DelimitedLine record_;
    std::string value_;
    bool insideQuotes_ = false;
    bool openedByQuote_ = false;
};

LineRead RecordParser::Read(std::string_view line, std::string_view lineBreak, bool acrossBreak) {
    if (columns_ == 0) {
        record_.extraValues = !line.empty();
        return LineRead::Complete;
    }
    std::size_t at = 0;
    for (;;) {
        bool valueEnded = false;
        while (!valueEnded && at < line.size()) {
            const char c = line[at++];
            if (c == Quote && !insideQuotes_) {
                insideQuotes_ = true;
                openedByQuote_ = value_.find_first_not_of(' ') == std::string::npos;
            } else if (c == Quote) {
                if (at == line.size()) {
                    valueEnded = true;
                } else {
                    const char next = line[at++];
                    if (next == Quote) {
                        value_ += Quote;
                    } else {
                        if (next != Separator) {
                            value_ += "\"\"";
                            at = NextCharacter(line, at);
                        }
                        valueEnded = true;
                    }
                }
            } else if (insideQuotes_ || Kept(c)) {
                value_ += c;
            }
        }
        const bool unclosed = !valueEnded && insideQuotes_ && openedByQuote_;
        if (unclosed && acrossBreak && !lineBreak.empty()) {
            value_ += lineBreak;
            return LineRead::GoesOn;
        }
        const LineRead ended = unclosed ? LineRead::Unclosed : LineRead::Complete;
        const bool lineEnded = at == line.size();
        if (lineEnded && record_.values.empty() && value_.empty()) {
            record_.skipped = true;
            return ended;
        }
        record_.values.push_back(std::move(value_));
        StartValue();
        if (lineEnded) {
            return ended;
        }
        if (record_.values.size() == columns_) {
            record_.extraValues = true;
            return LineRead::Complete;
        }
    }
}

} // namespace

bool DelimitedReader::ReadLine() {
    Line line;
    if (!file_.NextLine(line.text)) {
        return false;
    }
    line.lineBreak = file_.LineBreak();
    line.number = ++linesRead_;
    pending_.push_back(std::move(line));
    return true;
}

bool DelimitedReader::Next(DelimitedLine& record) {
    if (pending_.empty() && !ReadLine()) {
        return false;
    }
    firstLine_ = pending_.front().number;
    if (singleLines_ == 0) {
        RecordParser parser(columns_);
        std::size_t used = 0;
        std::size_t bytes = 0;
        for (;;) {
            const Line& line = pending_[used++];
            bytes += line.text.size();
            const bool acrossBreak = used < MaxRecordLines && bytes <= MaxRecordBytes;
            const LineRead read = parser.Read(line.text, line.lineBreak, acrossBreak);
            if (read == LineRead::GoesOn && (used < pending_.size() || ReadLine())) {
                continue;
            }
            if (read == LineRead::Complete || (read == LineRead::Unclosed && used == 1)) {
                record = parser.Take();
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
                return true;
            }
            // A quote that opened no value over several lines: each of them on its own.
            singleLines_ = used;
            break;
        }
    }
    RecordParser parser(columns_);
    (void)parser.Read(pending_.front().text, {}, false);
    record = parser.Take();
    pending_.pop_front();
    --singleLines_;
    return true;
}
