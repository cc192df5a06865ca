#include "app/TextSearch.h"

#include "common/Encoding.h"

#include <algorithm>
#include <optional>

namespace velkor {

namespace {

bool IsWordCharacter(char c) { return c == '_' || IsAlphaNumericCp1254(c); }

// A match is a whole word when the bytes around it are line boundaries or non-word characters;
// CR and LF are non-word characters, so lines need no separate treatment.
bool IsWholeWord(const std::string& text, std::size_t start, std::size_t end) {
    bool before = start == 0 || !IsWordCharacter(text[start - 1]);
    bool after = end >= text.size() || !IsWordCharacter(text[end]);
    return before && after;
}

bool MatchesAt(const std::string& text, const std::string& pattern, std::size_t at, bool matchCase) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char a = text[at + i];
        char b = pattern[i];
        if (matchCase ? a != b : LowerCp1254(a) != LowerCp1254(b))
            return false;
    }
    return true;
}

bool IsMatch(const std::string& text, const std::string& pattern, std::size_t at, unsigned options) {
    return MatchesAt(text, pattern, at, (options & ssoMatchCase) != 0) &&
           (!(options & ssoWholeWord) || IsWholeWord(text, at, at + pattern.size()));
}

} // namespace

unsigned SearchOptions(const SearchState& state) {
    unsigned options = 0;
    if (state.caseSensitive)
        options |= ssoMatchCase;
    if (state.wholeWords)
        options |= ssoWholeWord;
    if (state.backward)
        options |= ssoBackwards;
    if (!state.fromCaret)
        options |= ssoEntireScope;
    if (state.selectedOnly)
        options |= ssoSelectedOnly;
    return options;
}

SearchResult SearchReplace(const std::string& text, const std::string& pattern, unsigned options,
                           const TextSelection& current) {
    const bool backward = (options & ssoBackwards) != 0;
    std::size_t regionStart = 0;
    std::size_t regionEnd = text.size();
    if ((options & ssoSelectedOnly) && current.start != current.end) {
        regionStart = current.start;
        regionEnd = current.end;
    } else if (!(options & ssoEntireScope)) {
        (backward ? regionEnd : regionStart) = current.caret;
    }
    regionEnd = std::min(regionEnd, text.size());

    // Matches never cross a line end, so a pattern holding one finds nothing.
    std::optional<std::size_t> found;
    if (!pattern.empty() && pattern.find_first_of("\r\n") == std::string::npos && regionStart <= regionEnd &&
        regionEnd - regionStart >= pattern.size()) {
        const std::size_t last = regionEnd - pattern.size();
        if (backward) {
            for (std::size_t at = last + 1; at-- > regionStart;)
                if (IsMatch(text, pattern, at, options)) {
                    found = at;
                    break;
                }
        } else {
            for (std::size_t at = regionStart; at <= last; ++at)
                if (IsMatch(text, pattern, at, options)) {
                    found = at;
                    break;
                }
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
