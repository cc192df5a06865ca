#include "app/TextSearch.h"

#include "text/Encoding.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace velkor {

namespace {

bool isWordCharacter(char c) { return c == '_' || isAlphaNumericCp1254(c); }

// A match is a whole word when the bytes around it are line boundaries or non-word characters;
// CR and LF are non-word characters, so lines need no separate treatment.
bool isWholeWord(const std::string& text, std::size_t start, std::size_t end) {
    bool before = start == 0 || !isWordCharacter(text[start - 1]);
    bool after = end >= text.size() || !isWordCharacter(text[end]);
    return before && after;
}

// Bytes as compared: folded through the code page's lower-case mapping unless case matters.
struct Folding {
    std::array<unsigned char, 256> table{};
    explicit Folding(bool matchCase) {
        for (int b = 0; b < 256; ++b)
            table[b] = matchCase ? static_cast<unsigned char>(b)
                                 : static_cast<unsigned char>(lowerCp1254(static_cast<char>(b)));
    }
    unsigned char operator()(char c) const { return table[static_cast<unsigned char>(c)]; }
};

} // namespace

unsigned searchOptions(const SearchState& state) {
    unsigned options = 0;
    if (state.caseSensitive)
        options |= kMatchCase;
    if (state.wholeWords)
        options |= kWholeWord;
    if (state.backward)
        options |= kBackwards;
    if (!state.fromCaret)
        options |= kEntireScope;
    if (state.selectedOnly)
        options |= kSelectedOnly;
    return options;
}

SearchResult findText(const std::string& text, const std::string& pattern, unsigned options,
                           const TextSelection& current) {
    const bool backward = (options & kBackwards) != 0;
    std::size_t regionStart = 0;
    std::size_t regionEnd = text.size();
    if ((options & kSelectedOnly) && current.start != current.end) {
        regionStart = current.start;
        regionEnd = current.end;
    } else if (!(options & kEntireScope)) {
        (backward ? regionEnd : regionStart) = current.caret;
    }
    regionEnd = std::min(regionEnd, text.size());

    // Matches never cross a line end, so a pattern holding one finds nothing.
    std::optional<std::size_t> found;
    if (!pattern.empty() && pattern.find_first_of("\r\n") == std::string::npos && regionStart < regionEnd) {
        const Folding fold((options & kMatchCase) != 0);
        const std::boyer_moore_horspool_searcher searcher(
            pattern.begin(), pattern.end(), [&](char c) { return std::hash<unsigned char>()(fold(c)); },
            [&](char a, char b) { return fold(a) == fold(b); });
        const auto regionLast = text.begin() + static_cast<std::ptrdiff_t>(regionEnd);
        // Forward stops at the first acceptable match; backward walks on and keeps the last.
        for (auto from = text.begin() + static_cast<std::ptrdiff_t>(regionStart);;) {
            const auto match = searcher(from, regionLast).first;
            if (match == regionLast)
                break;
            const auto at = static_cast<std::size_t>(match - text.begin());
            if (!(options & kWholeWord) || isWholeWord(text, at, at + pattern.size())) {
                found = at;
                if (!backward)
                    break;
            }
            from = match + 1;
        }
    }

    if (found) {
        const std::size_t end = *found + pattern.size();
        return {true, {*found, end, backward ? *found : end}};
    }
    TextSelection collapsed = current;
    if (backward)
        collapsed.end = collapsed.start;
    else
        collapsed.start = collapsed.end;
    collapsed.caret = collapsed.start;
    return {false, collapsed};
}

} // namespace velkor
