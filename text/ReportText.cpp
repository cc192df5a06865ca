#include "text/ReportText.h"

#include "text/Encoding.h"

namespace velkor {

namespace {

// Markers are removed "in any letter case". Turkish and Western casing disagree on I: Turkish pairs
// I/ı and İ/i, Western pairs I/i. Folding all four to one letter removes a marker whichever casing
// the report used, and never depends on the process locale.
char foldLetter(char c) {
    if (c == '\xFD') // ı
        return 'i';
    return lowerCp1254(c);
}

} // namespace

std::string replaceIgnoringCase(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return text;
    const auto matchesAt = [&](std::size_t i) {
        for (std::size_t k = 0; k < from.size(); ++k) {
            if (foldLetter(text[i + k]) != foldLetter(from[k]))
                return false;
        }
        return true;
    };
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + from.size() <= text.size() && matchesAt(i)) {
            result += to;
            i += from.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string replaceByte(const std::string& text, char from, char to) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != from)
            result += c;
        else if (to != '\0')
            result += to;
    }
    return result;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace velkor
