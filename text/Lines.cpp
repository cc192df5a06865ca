/*
 * Splits text into lines on CR LF, LF or a lone CR, joins lines with CR LF, and replaces
 * substrings with a caller-chosen byte fold. splitLines copies the views that forEachLine hands
 * out. replaceAll chooses between ASCII case folding and exact comparison for replaceFolded.
 */
#include "text/Lines.h"

namespace velkor {

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

} // namespace

// The views point into text and last only as long as it does. A CR directly followed by LF ends
// one line, and a final line without a terminator is still handed over.
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& take) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        take(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        take(text.substr(start));
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string replaceFolded(const std::string& text, const std::string& from, const std::string& to, char (*fold)(char)) {
    // An empty pattern returns the text unchanged. Otherwise it would match at every position
    // without advancing.
    if (from.empty())
        return text;
    const auto matchesAt = [&](std::size_t i) {
        for (std::size_t k = 0; k < from.size(); ++k)
            if (fold(text[i + k]) != fold(from[k]))
                return false;
        return true;
    };
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Matches are taken left to right without overlap, so "aaa" with "aa" gives "ba".
        if (i + from.size() <= text.size() && matchesAt(i)) {
            result += to;
            i += from.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to, bool ignoreCase) {
    // The captureless lambda converts to the same function-pointer type as foldAscii, so the
    // conditional yields one fold.
    return replaceFolded(text, from, to, ignoreCase ? foldAscii : [](char c) { return c; });
}

} // namespace velkor
