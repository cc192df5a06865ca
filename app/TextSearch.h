#pragma once

#include <cstddef>
#include <string>

namespace velkor {

// What the search dialog remembers for the life of the program. Texts are UTF-8.
struct SearchState {
    bool backward = false;
    bool caseSensitive = false;
    bool fromCaret = false;
    bool selectedOnly = false;
    bool wholeWords = false;
    bool regularExpression = false; // recorded only: the search always matches literally
    std::string searchText;
    std::string history; // newest first, at most ten, lines joined by CR LF
};

// Option bits of the view's search.
inline constexpr unsigned kMatchCase = 1;
inline constexpr unsigned kWholeWord = 2;
inline constexpr unsigned kBackwards = 4;
inline constexpr unsigned kEntireScope = 8; // the whole text instead of caret to end (backward: start to caret)
inline constexpr unsigned kSelectedOnly = 16;

// The option bits for a search with the remembered settings.
unsigned searchOptions(const SearchState& state);

// Selection and caret of the view, as byte offsets into the Windows-1254 text.
struct TextSelection {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t caret = 0;

    bool operator==(const TextSelection&) const = default;
};

struct SearchResult {
    bool found = false;
    TextSelection
        selection; // the match (caret at its end, backward at its start), or the collapsed selection
};

// Literal search of `pattern` in `text` (both Windows-1254). The region is the selection when
// kSelectedOnly is set and something is selected, else the whole text, cut at the caret without
// kEntireScope. Forward gives the first match in the region, backward the last. Without a match the
// selection collapses (backward to its start, forward to its end) with the caret at its start.
SearchResult findText(const std::string& text, const std::string& pattern, unsigned options,
                           const TextSelection& current);

} // namespace velkor
