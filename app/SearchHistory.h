#pragma once

#include <string>
#include <vector>

namespace velkor {

// The search dialog's history after confirming `text` (UTF-8): an entry equal to it apart from letter
// case is removed and the text, as typed now, goes to the top. An empty text changes nothing.
std::vector<std::string> rememberSearchText(std::vector<std::string> history, const std::string& text);

// The history as kept between searches: the first ten entries, each followed by CR LF but the last.
std::string joinHistory(const std::vector<std::string>& history);

// The kept history back as entries; an empty text has none.
std::vector<std::string> splitHistory(const std::string& history);

} // namespace velkor
