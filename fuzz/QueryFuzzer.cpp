// The query and condition language: a refused text says why; an accepted one, written out again,
// reads back as the same tree; its conditions over RDEX2 translate to SQL with one bound parameter
// for every value, and the engine derives the search result from it (or refuses, saying why,
// exactly when the translation does).

#include "core/VideoDatabase.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzCheck.h"
#include "relbase/Query.h"
#include "relbase/Relbase.h"

#include <algorithm>

namespace {

using namespace relbase;

std::string ConditionText(const Expr& expr);

// A child of an And or an Or, in parentheses where the parent would otherwise take it apart.
std::string ChildText(const Expr& child, Expr::Kind parent) {
    const bool group =
        child.kind == parent || (parent == Expr::Kind::And && child.kind == Expr::Kind::Or);
    return group ? "(" + ConditionText(child) + ")" : ConditionText(child);
}

std::string ConditionText(const Expr& expr) {
    if (expr.kind == Expr::Kind::Equal || expr.kind == Expr::Kind::Match) {
        return expr.field + (expr.kind == Expr::Kind::Equal ? " = ^" : " ~ ^") + expr.value + "^";
    }
    std::string text;
    for (const Expr& child : expr.children) {
        if (!text.empty()) {
            text += expr.kind == Expr::Kind::And ? " .AND. " : " .OR. ";
        }
        text += ChildText(child, expr.kind);
    }
    return text;
}

bool SameTree(const Expr& a, const Expr& b) {
    if (a.kind != b.kind || a.field != b.field || a.value != b.value ||
        a.children.size() != b.children.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!SameTree(a.children[i], b.children[i])) {
            return false;
        }
    }
    return true;
}

void CheckConditions(std::string_view text) {
    std::string error;
    const auto expr = ParseConditions(text, error);
    if (!expr) {
        FuzzCheckReason(error, "ParseConditions");
        return;
    }
    const auto again = ParseConditions(ConditionText(*expr), error);
    FuzzCheck(again && SameTree(*expr, *again), "written conditions read back the same: " + error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    OpenFuzzCatalogue();
    CheckConditions(text);

    std::string error;
    const auto query = ParseQuery(text, error);
    if (!query) {
        FuzzCheckReason(error, "ParseQuery");
        return 0;
    }
    std::string written = query->table;
    if (query->where) {
        written += " RESTRICT (" + ConditionText(*query->where) + ")";
    }
    const auto again = ParseQuery(written, error);
    FuzzCheck(again && again->table == query->table &&
                  again->where.has_value() == query->where.has_value() &&
                  (!query->where || SameTree(*query->where, *again->where)),
              "a written query reads back the same: " + error);

    bool translates = EqualNoCase(query->table, VideoTableName);
    if (translates && query->where) {
        const auto sql = TranslateConditions(*query->where, VideoTableDef(), error);
        translates = sql.has_value();
        if (!sql) {
            FuzzCheckReason(error, "TranslateConditions");
        } else {
            const auto marks = std::count(sql->sql.begin(), sql->sql.end(), '?');
            FuzzCheck(static_cast<std::size_t>(marks) == sql->params.size(),
                      "every value of a condition is a bound parameter");
        }
    }
    const SearchOutcome outcome = DeriveSearchResult(text);
    if (translates) {
        FuzzCheck(outcome == SearchOutcome::Found || outcome == SearchOutcome::NotFound,
                  "an accepted query derives its result: " + RbLastError());
    } else {
        FuzzCheck(outcome == SearchOutcome::CreateFailed && !RbLastError().empty(),
                  "a query the translation refuses is refused with a reason");
    }
    return 0;
}
