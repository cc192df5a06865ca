/*
 * Drives findText, a literal search over one byte string, through a table of option bits and
 * starting selections, and checks the found flag and the new selection. A selection is {start,
 * end, caret}. A forward find puts the caret at the match end and a backward one at its start. A
 * miss collapses the selection to its end going forward or to its start going backward.
 * searchOptions turns the remembered dialog settings into those bits.
 */
#include "app/TextSearch.h"

#include <gmock/gmock.h>

namespace velkor {
namespace {

// Offsets:  0 LineString, 11 Line_2, 19 line (in xLine), 24 Line", 32 Line<, 39 line (second line)
const std::string kText = "LineString Line_2 xLine Line\"x\" Line<\r\nLine z";

struct Case {
    const char* name;
    std::string pattern;
    unsigned options;
    TextSelection current;
    SearchResult expected;
};

// kWhole also sets match case, so every whole-word case here is case-sensitive as well. kAll makes
// the search cover the whole text instead of starting at the caret, which is why the first case
// finds offset 0 with the caret at 30.
const unsigned kWhole = kWholeWord | kMatchCase;
const unsigned kAll = kEntireScope;
// clang-format off
const Case kCases[] = {
    {"whole text from the top: first occurrence", "Line", kAll, {30, 30, 30}, {true, {0, 4, 4}}},
    {"whole word skips LineString, Line_2, xLine", "Line", kWhole | kAll, {0, 0, 0}, {true, {24, 28, 28}}},
    {"whole word: blank before, less-than after", "Line", kWhole, {25, 25, 25}, {true, {32, 36, 36}}},
    {"whole word at a line start, blank after", "Line", kWhole | kBackwards | kAll, {},
     {true, {39, 43, 39}}},
    {"backward from the caret: last before it", "Line", kWhole | kBackwards, {39, 39, 39},
     {true, {32, 36, 32}}},
    {"backward: whole match before the caret", "Line", kBackwards, {34, 34, 34}, {true, {24, 28, 24}}},
    {"from the caret: match starts at or after it", "Line", 0, {1, 1, 1}, {true, {11, 15, 15}}},
    {"a match starting at the caret counts", "Line", 0, {11, 11, 11}, {true, {11, 15, 15}}},
    {"letter case ignored without match case", "LINE_2", kAll, {}, {true, {11, 17, 17}}},
    {"match case refuses other letter case", "line", kMatchCase | kAll, {5, 9, 9}, {false, {9, 9, 9}}},
    {"selected only: inside the selection", "Line", kSelectedOnly | kAll, {12, 30, 30},
     {true, {19, 23, 23}}},
    {"selected only backward: last in selection", "Line", kSelectedOnly | kAll | kBackwards, {12, 30, 12},
     {true, {24, 28, 24}}},
    {"whole word looks beside the selection", "Line", kWhole | kSelectedOnly, {19, 23, 23},
     {false, {23, 23, 23}}},
    {"selected only, no selection: whole text", "Line", kSelectedOnly | kAll, {30, 30, 30},
     {true, {0, 4, 4}}},
    {"selected only, no selection: from caret", "Line", kSelectedOnly, {30, 30, 30}, {true, {32, 36, 36}}},
    {"no match forward: collapse to the end", "Lane", 0, {5, 9, 9}, {false, {9, 9, 9}}},
    {"no match backward: collapse to the start", "Lane", kBackwards, {5, 9, 9}, {false, {5, 5, 5}}},
    {"a match never spans a line end", "<\r\nLine", kAll, {}, {false, {0, 0, 0}}},
    {"the literal text is not a pattern", "L.ne", kAll, {}, {false, {0, 0, 0}}},
    {"a text longer than the region", "Line z", kSelectedOnly, {39, 43, 43}, {false, {43, 43, 43}}},
};
// clang-format on

TEST(FindText, FindsLiteralMatchesInTheRegion) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // For the first case the caret at 30 is ignored because kAll is set, so the Line at offset
        // 0 is found and the result is start 0, end 4, caret 4.
        const SearchResult result = findText(kText, c.pattern, c.options, c.current);
        EXPECT_EQ(result.found, c.expected.found);
        EXPECT_EQ(result.selection.start, c.expected.selection.start);
        EXPECT_EQ(result.selection.end, c.expected.selection.end);
        EXPECT_EQ(result.selection.caret, c.expected.selection.caret);
    }
}

// The match can come only from folding letter case through the single-byte code page, as the test
// name says. It covers the word's five bytes, from 4 to 9, and the caret ends at 9.
TEST(FindText, FoldsTurkishLettersThroughTheCodePage) {
    const std::string text = "yol \xDE"
                             "EH\xDD"
                             "R yolu"; // "yol ŞEHİR yolu"
    const SearchResult result = findText(text,
                                              "\xFE"
                                              "ehir",
                                              kEntireScope, {});
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.selection, (TextSelection{4, 9, 9}));
}

// Each call starts from the previous result, whose caret sits at the match end. A match that
// starts at the caret still counts, so the caret has to move past each match for the next call to
// reach the next one. Without match case, the lower-case line inside xLine at 19 counts too. The
// six calls reach every offset listed for kText, and a miss ends the loop early.
TEST(FindText, FromCaretStepsThroughEveryOccurrence) {
    TextSelection selection{};
    std::vector<std::size_t> starts;
    for (int i = 0; i < 6; ++i) {
        const SearchResult result = findText(kText, "Line", 0, selection);
        if (!result.found)
            break;
        starts.push_back(result.selection.start);
        selection = result.selection;
    }
    EXPECT_THAT(starts, ::testing::ElementsAre(0, 11, 19, 24, 32, 39));
}

TEST(SearchOptions, BuildsTheBitsFromTheRememberedSettings) {
    SearchState state;
    // A fresh state gives kEntireScope alone. In the second check, setting fromCaret is what drops
    // that bit, and the regular expression setting adds none.
    EXPECT_EQ(searchOptions(state), unsigned(kEntireScope));
    state.caseSensitive = state.wholeWords = state.backward = state.fromCaret = state.selectedOnly = true;
    state.regularExpression = true;
    EXPECT_EQ(searchOptions(state), unsigned(kMatchCase | kWholeWord | kBackwards | kSelectedOnly));
}

} // namespace
} // namespace velkor
