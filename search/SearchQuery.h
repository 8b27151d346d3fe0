#pragma once

// The remembered search criteria, the restriction query they build and the search that derives
// the result table VidSrch from RDEX2.

#include "core/VideoDatabase.h"

#include <cstddef>
#include <string>
#include <string_view>

// The criteria last confirmed with Ok in the search window, kept for the program run. Texts are
// trimmed and hold at most the capacity of their field (in characters).
struct SearchCriteriaRecord {
    std::string title;      // 70
    std::string producer;   // 40
    std::string director;   // 40
    std::string releasedBy; // 40
    std::string actor1;     // 40
    std::string actor2;     // 40
    std::string keyWords;   // 80
    std::string summary;    // 110
    std::string mediaNum;   // 10
    std::string oscarNom;   // 110
    std::string oscarAward; // 110
    int year = -1;          // -1: no year given
    // Positions selected in the four lists (0 is their empty entry) and the entries' texts (20).
    int categoryIndex = 0;
    int ratingIndex = 0;
    int persRateIndex = 0;
    int contentIndex = 0;
    std::string category;
    std::string personalRate;
    std::string rating;
    std::string content;

    bool operator==(const SearchCriteriaRecord&) const = default;
};

inline constexpr std::size_t TitleCriterionCapacity = 70;
inline constexpr std::size_t NameCriterionCapacity = 40; // actors, producer, director, released by
inline constexpr std::size_t KeyWordsCriterionCapacity = 80;
inline constexpr std::size_t LongCriterionCapacity = 110; // summary, Oscar nominations and awards
inline constexpr std::size_t MediaNumCriterionCapacity = 10;
inline constexpr std::size_t ListCriterionCapacity = 20;

// The one record of the process.
SearchCriteriaRecord& SearchCriteria();

// Empties the remembered criteria: empty texts, no year, every list on its empty entry.
void ResetSearchCriteria();

// A box's text as the criteria keep it: trimmed at both ends and cut to capacity characters.
std::string StoredCriterion(std::string_view typed, std::size_t capacity);

// The year of a trimmed Year box: -1 when it is empty, else its value as a 16-bit integer;
// a text that is not a valid integer gives 0.
int YearFromText(std::string_view text);

// True when the trimmed text is empty or digits 0-9 only (the Year box's check).
bool IsValidYearText(std::string_view text);

// The criteria text of a query under construction, in the engine's restriction syntax. Every ^ is
// removed from a value before it is put between ^ marks, so no value can end its quoted text or
// change the structure of the query.
struct CriteriaText {
    std::string text;
    bool queryFirstFlag = true; // no criterion appended yet
};

// Appends "field = ^value^" (equality) or "field ~ ^*value*^" (contains), joined by " .AND. "
// to an earlier criterion. The value is trimmed (after its ^ marks are removed); an empty value
// appends nothing.
void AppendCriterion(CriteriaText& criteria, std::string_view value, std::string_view fieldName,
                     bool equality);

// Appends the actor group "(Star1 ~ ^*value*^ .OR. ... .OR. Star4 ~ ^*value*^)" for a trimmed,
// non-empty value, joined by " .AND. " to an earlier criterion.
void AppendActorCriterion(CriteriaText& criteria, std::string_view value);

// Appends one KeyWords contains criterion per word of text (words are separated by blanks; any
// number of blanks counts as one separator).
void AppendKeyWordCriteria(CriteriaText& criteria, std::string_view text);

struct SplitWord {
    std::string word; // from the start up to, not including, the first blank
    std::string rest; // what follows, trimmed at both ends
};
SplitWord SplitFirstWord(std::string_view text);

// The restriction commands of a search. first derives VidSrch from RDEX2 (or, when second is not
// empty, TempSrch with the first actor's group); second derives VidSrch from TempSrch with the
// second actor's group. first is empty when the criteria hold no criterion at all.
struct SearchCommands {
    std::string first;
    std::string second;
};
SearchCommands BuildSearchCommands(const SearchCriteriaRecord& criteria);

// Derives the search result of the commands (DeriveSearchResult); NoCriteria without touching
// the database when they hold no criterion. EnterSearchMode then shows a result that was found.
SearchOutcome ExecuteSearch(const SearchCommands& commands);
