/*
 * Turns query text into a condition tree and the tree into SQL, and converts numbers to and from
 * the engine's text form. ParseQuery and ParseConditions run the same recursive descent parser,
 * which walks the text once from left to right. TranslateConditions then checks the tree's field
 * names against the table definition and emits column names, operators and question marks, while
 * the values go into a parameter list. Failures come back as an empty optional; the parser and the
 * translator also put a reason in the caller's error string.
 */
#include "relbase/Query.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace relbase {

namespace {

// Bounds the recursion from ParseFactor back into ParseOr, and with it the depth of the tree that
// Translate later walks recursively, so a long run of "(" cannot exhaust the stack.
constexpr int kMaxDepth = 100;

// Serves one parse: pos_ only moves forward, and both the text and the error string belong to the
// caller and must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, std::string& error) : text_(text), error_(error) {}

    std::optional<Query> ParseQueryText() {
        Query query;
        SkipBlanks();
        if (!ReadIdentifier(query.table)) {
            return Fail<Query>("table name expected");
        }
        SkipBlanks();
        if (AtEnd()) {
            return query;
        }
        std::string keyword;
        if (!ReadIdentifier(keyword) || !EqualNoCase(keyword, "RESTRICT")) {
            return Fail<Query>("RESTRICT expected");
        }
        SkipBlanks();
        if (!Accept('(')) {
            return Fail<Query>("\"(\" expected after RESTRICT");
        }
        // Starts at 1 because RESTRICT's own parenthesis counts as a level; ParseConditionText has
        // no such parenthesis and starts at 0, so both forms allow 100 levels.
        auto expr = ParseOr(1);
        if (!expr) {
            return std::nullopt;
        }
        SkipBlanks();
        if (!Accept(')')) {
            return Fail<Query>("\")\" expected");
        }
        SkipBlanks();
        if (!AtEnd()) {
            return Fail<Query>("text after the closing \")\"");
        }
        query.where = std::move(*expr);
        return query;
    }

    std::optional<Expr> ParseConditionText() {
        auto expr = ParseOr(0);
        if (!expr) {
            return std::nullopt;
        }
        SkipBlanks();
        if (!AtEnd()) {
            return Fail<Expr>("unexpected text");
        }
        return expr;
    }

private:
    template <typename T>
    std::optional<T> Fail(const std::string& why) {
        // The first reason stands, and an error string that is not empty on entry would suppress
        // it. Positions count from 1: in "T RESTRICT x" the parser stops at offset 11 and reports
        // character 12.
        if (error_.empty()) {
            error_ = "query, at character " + std::to_string(pos_ + 1) + ": " + why;
        }
        return std::nullopt;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    void SkipBlanks() {
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    bool Accept(char c) {
        if (!AtEnd() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Leaves pos_ alone on a mismatch, so the caller can try something else. The subtraction
    // cannot wrap, as pos_ never passes the end of the text.
    bool AcceptWord(std::string_view word) {
        if (text_.size() - pos_ >= word.size() &&
            EqualNoCase(text_.substr(pos_, word.size()), word)) {
            pos_ += word.size();
            return true;
        }
        return false;
    }
    // Takes ASCII letters, underscores and, after the first character, digits. It skips no blanks
    // itself, and when nothing fits pos_ stays on the offending character, which the error message
    // then points at.
    bool ReadIdentifier(std::string& out) {
        std::size_t start = pos_;
        while (!AtEnd()) {
            char c = text_[pos_];
            bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                      (c >= '0' && c <= '9' && pos_ > start);
            if (!ok) {
                break;
            }
            ++pos_;
        }
        out = std::string(text_.substr(start, pos_ - start));
        return !out.empty();
    }

    // The looser operator sits on the outside, which gives .AND. its tighter binding: "A=1 .OR.
    // B=2 .AND. C=3" becomes Or(A, And(B, C)).
    std::optional<Expr> ParseOr(int depth) {
        return ParseJoined(Expr::Kind::Or, ".OR.", depth, &Parser::ParseAnd);
    }

    std::optional<Expr> ParseAnd(int depth) {
        return ParseJoined(Expr::Kind::And, ".AND.", depth, &Parser::ParseFactor);
    }

    // Operands joined by the word (".OR.", ".AND."): one operand stands as it is, more become a
    // node of the kind.
    std::optional<Expr> ParseJoined(Expr::Kind kind, std::string_view word, int depth,
                                    std::optional<Expr> (Parser::*operand)(int)) {
        auto first = (this->*operand)(depth);
        if (!first) {
            return std::nullopt;
        }
        Expr node{kind, {std::move(*first)}, {}, {}};
        while (true) {
            SkipBlanks();
            if (!AcceptWord(word)) {
                break;
            }
            auto next = (this->*operand)(depth);
            if (!next) {
                return std::nullopt;
            }
            node.children.push_back(std::move(*next));
        }
        // Without this collapse every lone condition would be wrapped in an Or around an And. And
        // and Or nodes therefore have at least two children.
        if (node.children.size() == 1) {
            return std::move(node.children.front());
        }
        return node;
    }

    std::optional<Expr> ParseFactor(int depth) {
        SkipBlanks();
        if (Accept('(')) {
            if (depth >= kMaxDepth) {
                return Fail<Expr>("too many nested parentheses");
            }
            auto inner = ParseOr(depth + 1);
            if (!inner) {
                return std::nullopt;
            }
            SkipBlanks();
            if (!Accept(')')) {
                return Fail<Expr>("\")\" expected");
            }
            return inner;
        }
        Expr cond;
        if (!ReadIdentifier(cond.field)) {
            return Fail<Expr>("field name expected");
        }
        SkipBlanks();
        if (Accept('=')) {
            cond.kind = Expr::Kind::Equal;
        } else if (Accept('~')) {
            cond.kind = Expr::Kind::Match;
        } else {
            return Fail<Expr>("\"=\" or \"~\" expected after " + cond.field);
        }
        SkipBlanks();
        if (Accept('^')) {
            // Everything up to the next mark is taken literally, blanks and parentheses included.
            // The value may be empty, as in ^^, but cannot contain a ^ itself.
            std::size_t close = text_.find('^', pos_);
            if (close == std::string_view::npos) {
                return Fail<Expr>("closing ^ missing");
            }
            cond.value = std::string(text_.substr(pos_, close - pos_));
            pos_ = close + 1;
        } else {
            // A dot does not end an unquoted value, since numbers contain it. A blank is therefore
            // needed before a joining word: "A=1.AND.B=2" reads the single value "1.AND.B=2".
            std::size_t start = pos_;
            while (!AtEnd() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != ')' &&
                   text_[pos_] != '^' && text_[pos_] != '(') {
                ++pos_;
            }
            if (pos_ == start) {
                return Fail<Expr>("value expected");
            }
            cond.value = std::string(text_.substr(start, pos_ - start));
        }
        return cond;
    }

    std::string_view text_;
    std::string& error_;
    std::size_t pos_ = 0;
};

// Accepts digits only, with no leading zero except in "0" itself. Eighteen digits at most stay
// below the 64-bit limit of about 9.2e18, so the conversion in Translate cannot overflow.
bool IsCanonicalKey(std::string_view v) {
    if (v.empty() || v.size() > 18 || (v.size() > 1 && v[0] == '0')) {
        return false;
    }
    for (char c : v) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Appends SQL and parameters in the same left-to-right walk, so the nth question mark belongs to
// the nth parameter. The Or(A, And(B, C)) tree gives "(c1 = ? OR (c2 = ? AND c3 = ?))" if A, B and
// C are number columns 1 to 3. On failure out is left half built, and TranslateConditions discards
// it.
bool Translate(const Expr& expr, const TableDef& def, SqlCondition& out, std::string& error) {
    if (expr.kind == Expr::Kind::And || expr.kind == Expr::Kind::Or) {
        out.sql += '(';
        for (std::size_t i = 0; i < expr.children.size(); ++i) {
            if (i > 0) {
                out.sql += expr.kind == Expr::Kind::And ? " AND " : " OR ";
            }
            if (!Translate(expr.children[i], def, out, error)) {
                return false;
            }
        }
        out.sql += ')';
        return true;
    }
    int column = def.ColumnOf(expr.field);
    if (column < 0) {
        error = "unknown field \"" + expr.field + "\" in table " + def.name;
        return false;
    }
    const std::string col = "c" + std::to_string(column);
    const FieldType type = def.columns[column].type;
    // Patterns work on text, so key and number columns are converted before matching; the pattern
    // itself is bound like any other value.
    if (expr.kind == Expr::Kind::Match) {
        if (type == FieldType::Key) {
            out.sql += "rb_match(CAST(" + col + " AS TEXT), ?)";
        } else if (type == FieldType::Number) {
            out.sql += "rb_match(rb_numtext(" + col + "), ?)";
        } else {
            out.sql += "rb_match(" + col + ", ?)";
        }
        out.params.emplace_back(expr.value);
        return true;
    }
    if (type == FieldType::Key) {
        if (IsCanonicalKey(expr.value)) {
            std::int64_t key = 0;
            std::from_chars(expr.value.data(), expr.value.data() + expr.value.size(), key);
            out.sql += col + " = ?";
            out.params.emplace_back(key);
        } else {
            // Compares spellings, not numbers: "007" does not find key 7, whose text is "7", and a
            // value such as "abc" simply matches nothing instead of failing the query.
            out.sql += "CAST(" + col + " AS TEXT) = ?";
            out.params.emplace_back(expr.value);
        }
    } else if (type == FieldType::Number) {
        auto number = ParseEngineNumber(expr.value);
        if (!number) {
            error = "\"" + expr.value + "\" is not a number for " + def.columns[column].name;
            return false;
        }
        out.sql += col + " = ?";
        out.params.emplace_back(*number);
    } else {
        // Naming the collation overrides whichever one the column has, so "=" on text
        // distinguishes case.
        out.sql += col + " COLLATE BINARY = ?";
        out.params.emplace_back(expr.value);
    }
    return true;
}

} // namespace

std::optional<Query> ParseQuery(std::string_view text, std::string& error) {
    // Needed because the parser writes its reason only into an empty string; text left from an
    // earlier call would hide the new one.
    error.clear();
    return Parser(text, error).ParseQueryText();
}

std::optional<Expr> ParseConditions(std::string_view text, std::string& error) {
    error.clear();
    return Parser(text, error).ParseConditionText();
}

std::optional<SqlCondition> TranslateConditions(const Expr& expr, const TableDef& def,
                                                std::string& error) {
    SqlCondition out;
    if (!Translate(expr, def, out, error)) {
        return std::nullopt;
    }
    return out;
}

std::optional<double> ParseEngineNumber(std::string_view text) {
    std::size_t b = text.find_first_not_of(' ');
    // Empty or blank text counts as zero, so "=^^" on a number field compares with 0.
    if (b == std::string_view::npos) {
        return 0.0;
    }
    std::size_t e = text.find_last_not_of(' ');
    text = text.substr(b, e - b + 1);
    std::size_t i = 0;
    if (text[0] == '+' || text[0] == '-') {
        i = 1;
    }
    int digits = 0;
    int points = 0;
    // Checks the form before from_chars sees it, which would also take exponents and words such as
    // "inf". "-.5" and "5." pass, while "1e5", "-" and "1.2.3" are refused.
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] >= '0' && text[k] <= '9') {
            ++digits;
        } else if (text[k] == '.') {
            ++points;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string FormatEngineNumber(double value) {
    // Room for the fixed form of any double: 309 integer digits, or 324 decimals.
    std::array<char, 400> buffer{};
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    // The shortest digits that read back as the number, then two decimals for whole cents: the
    // digits of a large amount are its own, not those of its binary expansion.
    const auto [end, ec] = std::to_chars(first, last - 3, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return std::string();
    }
    std::string text(first, end);
    // For the very largest numbers this product overflows to infinity; they count as whole cents,
    // having no fraction.
    const double cents = value * 100.0;
    const bool wholeCents = !std::isfinite(cents) || std::fabs(cents - std::round(cents)) <
                                                         1e-6 * std::max(1.0, std::fabs(cents));
    if (!wholeCents) {
        return text;
    }
    // An integer gets its decimals by appending, which keeps the shortest digits: 5 gives "5" and
    // then "5.00".
    if (text.find('.') == std::string::npos) {
        return text + ".00";
    }
    // Formats again to pad to two decimals, so 2.5 becomes "2.50"; 1.234, at 123.4 cents, has
    // already been returned unchanged.
    const auto [centsEnd, centsEc] = std::to_chars(first, last, value, std::chars_format::fixed, 2);
    return centsEc == std::errc() ? std::string(first, centsEnd) : text;
}

} // namespace relbase
