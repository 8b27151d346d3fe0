/*
 * Turns the search form's values into the text of one or two RESTRICT commands and hands them on
 * to be run. The Append functions add to a shared CriteriaText, whose flag tells whether a joining
 * word is needed. BuildSearchCommands calls them in a fixed order, and ExecuteSearch takes its
 * result.
 */
#include "search/SearchQuery.h"

#include "core/FieldCatalogue.h"
#include "core/Utilities.h"
#include "core/VideoDatabase.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

constexpr const char* JoiningWord = " .AND. ";

// A value as it goes between ^ marks: without its ^ marks and trimmed at both ends.
std::string CriterionValue(std::string_view value) {
    std::string text(value);
    // The marks enclose the value in the command, so none may remain inside it. Trimming comes
    // afterwards, so that "^ ^" ends up empty and counts as no value.
    std::erase(text, '^');
    return TrimBlanks(text);
}

// Must run before a criterion adds its own text: the first one gets no joining word, and clearing
// the flag gives one to those that follow.
void Join(CriteriaText& criteria) {
    if (!criteria.queryFirstFlag) {
        criteria.text += JoiningWord;
    }
    criteria.queryFirstFlag = false;
}

std::string Restrict(std::string_view table, const CriteriaText& criteria) {
    return std::string(table) + " RESTRICT (" + criteria.text + ")";
}

} // namespace

SearchCriteriaRecord& SearchCriteria() {
    static SearchCriteriaRecord criteria;
    return criteria;
}

void ResetSearchCriteria() {
    SearchCriteria() = SearchCriteriaRecord{};
}

std::string StoredCriterion(std::string_view typed, std::size_t capacity) {
    // Blanks go first, so they don't use up the capacity: "  Alien" with a capacity of 5 stays
    // "Alien".
    return CutToChars(TrimBlanks(typed), capacity);
}

int YearFromText(std::string_view text) {
    // Blank text gives -1, which BuildSearchCommands takes as no year. Text that isn't wholly a
    // number, or doesn't fit 16 bits, gives 0: "19x4" and "40000" both do.
    const std::string trimmed = TrimBlanks(text);
    if (trimmed.empty()) {
        return -1;
    }
    std::int16_t year = 0;
    const char* end = trimmed.data() + trimmed.size();
    auto [last, ec] = std::from_chars(trimmed.data(), end, year);
    return ec == std::errc() && last == end ? year : 0;
}

bool IsValidYearText(std::string_view text) {
    // Blank text passes, since there is no character to fail; signs don't.
    const std::string trimmed = TrimBlanks(text);
    return std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void AppendCriterion(CriteriaText& criteria, std::string_view value, std::string_view fieldName,
                     bool equality) {
    // An empty value returns before Join, so the flag stays untouched. For "war" the text is " =
    // ^war^" with equality and " ~ ^*war*^" without.
    const std::string v = CriterionValue(value);
    if (v.empty()) {
        return;
    }
    Join(criteria);
    criteria.text += fieldName;
    criteria.text += equality ? " = ^" + v + "^" : " ~ ^*" + v + "*^";
}

void AppendActorCriterion(CriteriaText& criteria, std::string_view value) {
    // The value must not be empty, as this isn't checked here. The brackets keep the .OR. terms
    // together when other criteria are joined with .AND.
    std::string v(value);
    std::erase(v, '^');
    Join(criteria);
    criteria.text += '(';
    for (int star = VideoField::Star1; star <= VideoField::Star4; ++star) {
        if (star != VideoField::Star1) {
            criteria.text += " .OR. ";
        }
        criteria.text += std::string(FieldNames[star]) + " ~ ^*" + v + "*^";
    }
    criteria.text += ')';
}

void AppendKeyWordCriteria(CriteriaText& criteria, std::string_view text) {
    // Each word becomes a criterion of its own, so "war space" asks for both words in any order.
    // The loop ends when the last split leaves no rest.
    for (SplitWord split{{}, TrimBlanks(text)}; !split.rest.empty();) {
        split = SplitFirstWord(split.rest);
        AppendCriterion(criteria, split.word, FieldNames[VideoField::KeyWords], false);
    }
}

SplitWord SplitFirstWord(std::string_view text) {
    // Expects text without leading blanks, or the word comes out empty. "red  hot" gives "red" and
    // "hot", the extra blank being trimmed.
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        return {std::string(text), {}};
    }
    return {std::string(text.substr(0, blank)), TrimBlanks(text.substr(blank + 1))};
}

SearchCommands BuildSearchCommands(const SearchCriteriaRecord& c) {
    const std::string actor1 = CriterionValue(c.actor1);
    const std::string actor2 = CriterionValue(c.actor2);
    const bool twoActors = !actor1.empty() && !actor2.empty();

    CriteriaText criteria;
    const std::pair<const std::string*, int> contains[] = {
        {&c.title, VideoField::Title},           {&c.summary, VideoField::Description},
        {&c.mediaNum, VideoField::MediaNum},     {&c.oscarNom, VideoField::OscarNom},
        {&c.oscarAward, VideoField::OscarAward},
    };
    for (const auto& [value, field] : contains) {
        AppendCriterion(criteria, *value, FieldNames[field], false);
    }
    AppendKeyWordCriteria(criteria, c.keyWords);
    const std::pair<const std::string*, int> later[] = {
        {&c.producer, VideoField::Producer},
        {&c.director, VideoField::Director},
        {&c.releasedBy, VideoField::ReleasedBy},
    };
    for (const auto& [value, field] : later) {
        AppendCriterion(criteria, *value, FieldNames[field], false);
    }
    const std::pair<const std::string*, int> lists[] = {
        {&c.category, VideoField::Category},
        {&c.personalRate, VideoField::PersonalRate},
        {&c.rating, VideoField::Rating},
        {&c.content, VideoField::Content},
    };
    for (const auto& [value, field] : lists) {
        AppendCriterion(criteria, *value, FieldNames[field], true);
    }
    if (c.year != -1) {
        AppendCriterion(criteria, std::to_string(c.year), FieldNames[VideoField::Year], false);
    }
    // The first command takes one actor, whichever is given. With two, the second actor is left
    // for a second command on the temporary table.
    if (!actor1.empty()) {
        AppendActorCriterion(criteria, actor1);
    } else if (!actor2.empty()) {
        AppendActorCriterion(criteria, actor2);
    }
    // The flag is still set when no value was given; the empty commands returned are what
    // ExecuteSearch reports as NoCriteria.
    if (criteria.queryFirstFlag) {
        return {};
    }
    SearchCommands commands;
    commands.first = Restrict(VideoTableName, criteria);
    if (twoActors) {
        CriteriaText second;
        AppendActorCriterion(second, actor2);
        commands.second = Restrict(TempSearchTableName, second);
    }
    return commands;
}

SearchOutcome ExecuteSearch(const SearchCommands& commands) {
    if (commands.first.empty()) {
        return SearchOutcome::NoCriteria;
    }
    return DeriveSearchResult(commands.first, commands.second);
}
