#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// Joins lines, each followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Splits text into lines; CR LF, LF or a lone CR ends a line.
std::vector<std::string> splitLines(const std::string& text);

// Hands each line of the text to `take` in turn, split as splitLines splits, without a copy of all.
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& take);

// The text with every occurrence of `from` replaced by `to`, bytes compared after `fold`.
std::string replaceFolded(const std::string& text, const std::string& from, const std::string& to, char (*fold)(char));

// The text with every occurrence of `from` replaced by `to`; `ignoreCase` folds ASCII letters only.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to,
                       bool ignoreCase = false);

} // namespace velkor
