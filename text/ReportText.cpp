#include "text/ReportText.h"

#include "text/Encoding.h"
#include "text/Lines.h"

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
    return replaceFolded(text, from, to, foldLetter);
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
