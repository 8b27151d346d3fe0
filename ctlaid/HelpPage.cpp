/*
 * Scans an HTML page once from left to right and stops at the first broken rule, which comes back
 * as a phrase. Text only advances a word counter; each "<" hands over to a tag reader that leaves
 * the position just behind the tag. Start tags push onto a stack of open elements and end tags pop
 * it, and each stack entry carries the index of its table so that rows and cells find the counts
 * they add to. The size is tested before the scan begins.
 */
#include "ctlaid/HelpPage.h"

#include <algorithm>
#include <vector>

namespace {

// The elements a help page may use. Void ones have no end tag; the table's parts must sit in
// their own places (a cell in a row, a row in a table or its body), since the widget makes up
// the missing parts otherwise.
enum class Kind { Void, Container, Table, TableBody, Row, Cell };

struct Element {
    std::string_view name;
    Kind kind;
};

// Names are in lower case because the lookup compares exactly with a name already lowered. The
// search is linear, so the order is free; a page using an element that is not listed is refused.
constexpr Element Elements[] = {
    {"a", Kind::Container},
    {"address", Kind::Container},
    {"b", Kind::Container},
    {"big", Kind::Container},
    {"blockquote", Kind::Container},
    {"body", Kind::Container},
    {"br", Kind::Void},
    {"center", Kind::Container},
    {"cite", Kind::Container},
    {"code", Kind::Container},
    {"dd", Kind::Container},
    {"dfn", Kind::Container},
    {"div", Kind::Container},
    {"dl", Kind::Container},
    {"dt", Kind::Container},
    {"em", Kind::Container},
    {"font", Kind::Container},
    {"h1", Kind::Container},
    {"h2", Kind::Container},
    {"h3", Kind::Container},
    {"h4", Kind::Container},
    {"h5", Kind::Container},
    {"h6", Kind::Container},
    {"head", Kind::Container},
    {"hr", Kind::Void},
    {"html", Kind::Container},
    {"i", Kind::Container},
    {"kbd", Kind::Container},
    {"li", Kind::Container},
    {"meta", Kind::Void},
    {"nobr", Kind::Container},
    {"ol", Kind::Container},
    {"p", Kind::Container},
    {"pre", Kind::Container},
    {"s", Kind::Container},
    {"samp", Kind::Container},
    {"small", Kind::Container},
    {"span", Kind::Container},
    {"strong", Kind::Container},
    {"style", Kind::Container},
    {"sub", Kind::Container},
    {"sup", Kind::Container},
    {"table", Kind::Table},
    {"tbody", Kind::TableBody},
    {"td", Kind::Cell},
    {"tfoot", Kind::TableBody},
    {"th", Kind::Cell},
    {"thead", Kind::TableBody},
    {"title", Kind::Container},
    {"tr", Kind::Row},
    {"tt", Kind::Container},
    {"u", Kind::Container},
    {"ul", Kind::Container},
    {"var", Kind::Container},
};

// The pointer leads into the constant table, so the stack of open elements can keep it for the
// whole scan.
const Element* FindElement(std::string_view name) {
    for (const Element& element : Elements) {
        if (element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only these ASCII characters end a word. A no-break space does not: its UTF-8 bytes, or the
// letters of its entity, add to the word's length.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The cells a table may make: its rows by the widest row, where a cell spanning rows below may
// push every later row's cells to the right by its columns.
struct TableCells {
    std::size_t rows = 0;
    std::size_t rowWidth = 0;
    std::size_t widest = 0;
    // Adds up the columns of the cells with a rowspan above 1 over the whole table. It is not
    // lowered again where a span ends, so the count leans to the high side.
    std::size_t spanningColumns = 0;

    // Three rows, a widest row of 4 columns and one spanning cell of 2 columns give 3 * (4 + 2) =
    // 18. A table without cells counts 0.
    std::size_t Count() const {
        return std::max<std::size_t>(rows, 1) * (widest + spanningColumns);
    }
};

// One object checks one page once: position, stack and totals are not reset. It holds only a view,
// so the page's text must outlive it.
class PageCheck {
public:
    explicit PageCheck(std::string_view html) : html_(html) {}

    // Alternates between a run of text and one tag until the input ends or a fault turns up.
    // Elements still open at the end are a fault too, and the innermost one is named.
    std::optional<std::string> Fault() {
        while (at_ < html_.size()) {
            const std::size_t open = std::min(html_.find('<', at_), html_.size());
            // A word goes on over tags: the widget breaks only at blanks.
            for (; at_ < open; ++at_) {
                // Counts bytes, not characters, so a two-byte letter counts 2. The 2000th byte
                // without a blank still passes and the 2001st is refused. Tags and comments leave
                // the count as it is.
                word_ = IsBlank(html_[at_]) ? 0 : word_ + 1;
                if (word_ > MaxHelpWordBytes) {
                    return "a word is longer than " + std::to_string(MaxHelpWordBytes) + " bytes";
                }
            }
            if (open == html_.size()) {
                break;
            }
            at_ = open + 1;
            if (auto fault = Tag()) {
                return fault;
            }
        }
        if (!open_.empty()) {
            return "<" + std::string(open_.back().element->name) + "> is not closed";
        }
        return std::nullopt;
    }

private:
    // An element inside a cell inherits the table index of that cell, so the index names the
    // innermost open table around it.
    struct Open {
        const Element* element;
        std::size_t table; // index in tables_ of the table it is in or is, else none
    };
    static constexpr std::size_t NoTable = static_cast<std::size_t>(-1);

    // Gives '\0' at the end of the input, so callers can compare the next character without a
    // bounds test of their own.
    char Next() const { return at_ < html_.size() ? html_[at_] : '\0'; }
    bool StartsWith(std::string_view text) const { return html_.substr(at_, text.size()) == text; }
    void SkipBlanks() {
        while (at_ < html_.size() && IsBlank(html_[at_])) {
            ++at_;
        }
    }

    // Reads letters and digits and lowers them, so "H1" gives "h1". The result is empty when
    // neither stands at the position; the callers decide what that means.
    std::string Name() {
        std::string name;
        while (at_ < html_.size() && (IsLetter(html_[at_]) || IsDigit(html_[at_]))) {
            name += Lower(html_[at_++]);
        }
        return name;
    }

    // After "<": a comment, a declaration, an end tag or a start tag.
    std::optional<std::string> Tag() {
        if (Next() == '!') {
            ++at_;
            const bool comment = StartsWith("--");
            // The search starts behind the opening "--", so that its two dashes cannot serve as
            // part of the closing "-->" as well. Whatever stands between, tags included, is
            // skipped unchecked.
            const std::size_t end = comment ? html_.find("-->", at_ + 2) : html_.find('>', at_);
            if (end == std::string_view::npos) {
                return comment ? "a comment is not closed" : "a declaration is not closed";
            }
            at_ = end + (comment ? 3 : 1);
            return std::nullopt;
        }
        if (Next() == '/') {
            ++at_;
            return EndTag();
        }
        if (!IsLetter(Next())) {
            return std::string("a \"<\" starts no tag (text writes it as &lt;)");
        }
        return StartTag();
    }

    // The end tag must name the innermost open element: closing b while i is open inside it is a
    // fault. Void elements are never pushed, so an end tag for one of them is refused as well.
    std::optional<std::string> EndTag() {
        const std::string name = Name();
        SkipBlanks();
        if (name.empty() || Next() != '>') {
            return std::string("an end tag is malformed");
        }
        ++at_;
        if (open_.empty() || open_.back().element->name != name) {
            return "</" + name + ">" +
                   (open_.empty()
                        ? std::string(" closes nothing")
                        : " does not close <" + std::string(open_.back().element->name) + ">");
        }
        if (open_.back().element->kind == Kind::Table) {
            // A table joins the page's total when it closes, as its count is final only then. Two
            // tables of 6000 cells each pass the test for a single table, but the second one's end
            // brings the total to 12000 and is refused.
            cells_ += tables_[open_.back().table].Count();
            if (cells_ > MaxHelpTableCells) {
                return "its tables have more than " + std::to_string(MaxHelpTableCells) + " cells";
            }
        }
        open_.pop_back();
        return std::nullopt;
    }

    // The attributes of a start tag up to its end; colspan and rowspan are kept.
    std::optional<std::string> Attributes(std::size_t& colspan, std::size_t& rowspan,
                                          bool& selfClosed) {
        // Each turn takes one attribute or the end of the tag. Input that stops within the tag
        // matches neither and comes out as malformed.
        for (;;) {
            const bool blank = at_ < html_.size() && IsBlank(html_[at_]);
            SkipBlanks();
            if (Next() == '>') {
                ++at_;
                return std::nullopt;
            }
            // Only noted here; the caller accepts it for void elements and refuses it for the
            // others.
            if (StartsWith("/>")) {
                at_ += 2;
                selfClosed = true;
                return std::nullopt;
            }
            if (!blank) {
                return std::string("a tag is malformed");
            }
            std::string name;
            while (at_ < html_.size() &&
                   (IsLetter(html_[at_]) || IsDigit(html_[at_]) || html_[at_] == '-' ||
                    html_[at_] == '_' || html_[at_] == ':' || html_[at_] == '.')) {
                name += Lower(html_[at_++]);
            }
            if (name.empty() || !IsLetter(name[0])) {
                return std::string("a tag is malformed");
            }
            SkipBlanks();
            if (Next() != '=') {
                continue;
            }
            ++at_;
            SkipBlanks();
            std::string_view value;
            if (Next() == '"') {
                const std::size_t end = html_.find('"', at_ + 1);
                if (end == std::string_view::npos) {
                    return std::string("a quoted value is not closed");
                }
                value = html_.substr(at_ + 1, end - at_ - 1);
                at_ = end + 1;
                // A ">" is allowed in a quoted value, since the search above went straight to the
                // closing quote.
                if (value.find('<') != std::string_view::npos) {
                    return std::string("a value holds \"<\" (written &lt; there)");
                }
            } else {
                const std::size_t start = at_;
                // A lone "/" belongs to the value, as in a path, but "/>" ends it. Quotes end it
                // too, so a value in single quotes comes out empty and is refused.
                while (at_ < html_.size() && !IsBlank(html_[at_]) &&
                       std::string_view("\"'<>=`").find(html_[at_]) == std::string_view::npos &&
                       !StartsWith("/>")) {
                    ++at_;
                }
                value = html_.substr(start, at_ - start);
                if (value.empty()) {
                    return std::string("a tag is malformed");
                }
            }
            if (name == "colspan" || name == "rowspan") {
                // Six digits at most keep the conversion below from overflowing or throwing. A
                // sign, a blank or an empty quoted value is refused.
                if (value.empty() || value.size() > 6 ||
                    !std::all_of(value.begin(), value.end(), IsDigit)) {
                    return "a " + name + " is no number";
                }
                // A span of 0 counts as 1, so every cell takes at least one column.
                const std::size_t span = std::max<std::size_t>(std::stoul(std::string(value)), 1);
                (name == "colspan" ? colspan : rowspan) = span;
            }
        }
    }

    // The attributes are read before the kind is looked at, because the position must be past the
    // tag even for a void element, which returns without being pushed.
    std::optional<std::string> StartTag() {
        const std::string name = Name();
        const Element* element = FindElement(name);
        if (element == nullptr) {
            return "<" + name + "> is no element of a help page";
        }
        std::size_t colspan = 1;
        std::size_t rowspan = 1;
        bool selfClosed = false;
        if (auto fault = Attributes(colspan, rowspan, selfClosed)) {
            return fault;
        }
        if (element->kind == Kind::Void) {
            return std::nullopt;
        }
        if (selfClosed) {
            return "<" + name + "/> is not closed by its end tag";
        }
        // Outside all elements the parent counts as a container: a table may stand there, but a
        // row or a cell may not.
        const Kind parent = open_.empty() ? Kind::Container : open_.back().element->kind;
        std::size_t table = open_.empty() ? NoTable : open_.back().table;
        switch (element->kind) {
        case Kind::Table:
            if (parent == Kind::Table || parent == Kind::TableBody || parent == Kind::Row) {
                return std::string("<table> is in a table outside its cells");
            }
            // Counts the tables already open, not counting this one: with a limit of 2, a third
            // table inside two others is refused.
            if (std::count_if(open_.begin(), open_.end(), [](const Open& o) {
                    return o.element->kind == Kind::Table;
                }) >= static_cast<long>(MaxHelpTableNesting)) {
                return "tables nest more than " + std::to_string(MaxHelpTableNesting) + " deep";
            }
            tables_.emplace_back();
            // An index is kept, not a pointer, because the vector may move its elements when a
            // later table is added.
            table = tables_.size() - 1;
            break;
        case Kind::TableBody:
            if (parent != Kind::Table) {
                return "<" + name + "> is not in a table";
            }
            break;
        case Kind::Row:
            if (parent != Kind::Table && parent != Kind::TableBody) {
                return std::string("<tr> is not in a table");
            }
            // The parent test above guarantees a valid table index here, and likewise for cells.
            ++tables_[table].rows;
            tables_[table].rowWidth = 0;
            break;
        case Kind::Cell:
            if (parent != Kind::Row) {
                return "<" + name + "> is not in a table row";
            }
            // Cells with colspan 2 and 1 make a row 3 wide.
            tables_[table].rowWidth += colspan;
            tables_[table].widest = std::max(tables_[table].widest, tables_[table].rowWidth);
            // Only whether the cell spans matters, not how many rows; its columns are added once.
            if (rowspan > 1) {
                tables_[table].spanningColumns += colspan;
            }
            // Tested at every cell, so that an oversized table stops the scan early: a single cell
            // with colspan 10001 is already too much.
            if (tables_[table].Count() > MaxHelpTableCells) {
                return "a table has more than " + std::to_string(MaxHelpTableCells) + " cells";
            }
            break;
        default:
            if (parent == Kind::Table || parent == Kind::TableBody || parent == Kind::Row) {
                return "<" + name + "> is in a table outside its cells";
            }
            break;
        }
        open_.push_back({element, table});
        // Tested after the push, so 32 open elements pass and the 33rd is refused. Void elements
        // do not count.
        if (open_.size() > MaxHelpNesting) {
            return "elements nest more than " + std::to_string(MaxHelpNesting) + " deep";
        }
        return std::nullopt;
    }

    std::string_view html_;
    std::size_t at_ = 0;
    std::vector<Open> open_;
    // Entries stay after their table closes, so the indices held by the stack remain valid.
    std::vector<TableCells> tables_;
    std::size_t cells_ = 0;
    std::size_t word_ = 0;
};

} // namespace

// A size of exactly the limit passes. The phrase gives the limit in units of 1024 bytes, thus 512
// KB.
std::optional<std::string> HelpFileSizeFault(std::uintmax_t size) {
    if (size <= MaxHelpFileBytes) {
        return std::nullopt;
    }
    return "it is larger than " + std::to_string(MaxHelpFileBytes / 1024) + " KB";
}

// The size comes first, so the scan never runs over a larger text. The view is needed only during
// the call, as the phrase is a string of its own.
std::optional<std::string> HelpPageFault(std::string_view html) {
    if (auto fault = HelpFileSizeFault(html.size())) {
        return fault;
    }
    return PageCheck(html).Fault();
}
