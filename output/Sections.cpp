/*
 * Scans the work-file lines once to find the horizontal and vertical sections by their marker
 * words and the braces after them, and gives bounds-checked line access and station normalisation
 * to the section writers. Phases build up: braces count as horizontal only while "Horizontal" has
 * been seen without "Vertical". A later brace of the same phase overwrites an earlier one, so the
 * last "{" and "}" of each phase decide the bounds.
 */
#include "output/Sections.h"

#include <algorithm>

namespace velkor {

SectionBounds scanSections(const std::vector<std::string>& lines) {
    SectionBounds bounds;
    const auto contains = [](const std::string& line, const char* marker) {
        return line.find(marker) != std::string::npos;
    };
    // The index is signed so that i - 1 on the first line gives -1, which lineAt turns into the
    // empty text instead of reading outside the vector.
    for (long i = 0; i < static_cast<long>(lines.size()); ++i) {
        const std::string& line = lines[i];
        if (contains(line, "Horizontal"))
            bounds.horizontal = true;
        if (contains(line, "Vertical"))
            bounds.vertical = true;
        // Braces count as vertical ones only once both marker lines have been seen.
        if (bounds.horizontal && bounds.vertical) {
            if (contains(line, "{"))
                bounds.firstProfile = i + 1;
            if (contains(line, "}"))
                bounds.profileEnd = i;
        } else if (bounds.horizontal) {
            if (contains(line, "{")) {
                bounds.firstElement = i + 1;
                bounds.firstElementText = lineAt(lines, i + 1);
            }
            if (contains(line, "}")) {
                bounds.lastElement = i - 1;
                bounds.lastElementText = lineAt(lines, i - 1);
            }
        }
    }
    return bounds;
}

const std::string& lineAt(const std::vector<std::string>& lines, long index) {
    // A static empty string, so the returned reference stays valid for any index outside the
    // vector.
    static const std::string kNone;
    if (index < 0 || index >= static_cast<long>(lines.size()))
        return kNone;
    return lines[index];
}

std::string normalisedStation(const std::string& station) {
    std::string text = station;
    std::erase(text, '+');
    // Every "-" is dropped and a single one is put in front, so "1-2-3" gives "-123".
    if (text.find('-') != std::string::npos) {
        std::erase(text, '-');
        text.insert(text.begin(), '-');
    }
    return text;
}

} // namespace velkor
