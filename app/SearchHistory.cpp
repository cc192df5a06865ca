/*
 * Keeps the search dialog's text history: a confirmed text moves to the top, and an entry equal to
 * it once both are folded through the Windows-1254 lower-case mapping is dropped. The list is
 * joined into CR LF separated text of at most ten entries for keeping between searches, and split
 * back into entries for the next dialog.
 */
#include "app/SearchHistory.h"

#include "text/Encoding.h"
#include "text/Lines.h"

#include <algorithm>

namespace velkor {

namespace {

// Applied only when joining, so the list in memory may hold more entries than this.
constexpr std::size_t kHistoryLength = 10;

// Letter case is folded through the Windows-1254 lower-case mapping, as the search does.
std::string folded(const std::string& utf8) {
    std::string text = utf8ToCp1254(utf8);
    std::transform(text.begin(), text.end(), text.begin(), lowerCp1254);
    return text;
}

} // namespace

std::vector<std::string> rememberSearchText(std::vector<std::string> history, const std::string& text) {
    if (text.empty())
        return history;
    const std::string key = folded(text);
    // Each entry is folded afresh for the comparison, and only the first match is removed.
    auto same = std::find_if(history.begin(), history.end(),
                             [&](const std::string& entry) { return folded(entry) == key; });
    if (same != history.end())
        history.erase(same);
    // The new text is stored as typed, not folded, so the dialog shows its original case.
    history.insert(history.begin(), text);
    return history;
}

std::string joinHistory(const std::vector<std::string>& history) {
    std::string joined;
    // For example, 12 entries give 10 lines joined by 9 CR LF pairs; the last two entries are
    // lost.
    const std::size_t count = std::min(history.size(), kHistoryLength);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            joined += "\r\n";
        joined += history[i];
    }
    return joined;
}

std::vector<std::string> splitHistory(const std::string& history) {
    if (history.empty())
        return {};
    return splitLines(history);
}

} // namespace velkor
