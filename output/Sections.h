#pragma once

#include <string>
#include <vector>

namespace velkor {

// Where the horizontal and vertical sections of the alignment work file lie in its lines.
struct SectionBounds {
    bool horizontal = false;
    bool vertical = false;
    long firstElement = 0;        // line after the horizontal "{"
    long lastElement = 0;         // line before the horizontal "}" (the end line)
    long firstProfile = 0;        // line after the vertical "{"
    long profileEnd = 0;          // the vertical "}" line itself
    std::string firstElementText; // copies taken when the braces are met
    std::string lastElementText;
};

// Finds the sections by their marker lines ("Horizontal", "Vertical") and the braces after them.
SectionBounds scanSections(const std::vector<std::string>& lines);

// What one section writer produces: document lines and GSI records, without line ends.
struct SectionOutput {
    std::vector<std::string> xml;
    std::vector<std::string> gsi;
};

// The line at `index`, or "" when there is none.
const std::string& lineAt(const std::vector<std::string>& lines, long index);

// Station field with every "+" removed and a "-" moved to the front: 1+234.567 gives 1234.567,
// 0-050.000 gives -0050.000.
std::string normalisedStation(const std::string& station);

} // namespace velkor
