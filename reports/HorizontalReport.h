#pragma once

#include <string>
#include <vector>

namespace velkor {

// True when the report's third line holds "ELEMAN" (a missing line reads as empty).
bool isElementTable(const std::vector<std::string>& reportLines);

// Appends the horizontal section before the spiral pass to `workLines`: header, "{", one element line
// per element row, the end line, "}". Appends nothing when the report is not an element table.
// Throws ConversionError on a field that is not a number; the lines appended before it stay.
void appendElementSection(const std::vector<std::string>& reportLines, std::vector<std::string>& workLines);

// The spiral pass over a horizontal section: TS and SS lines take the radius of the next line, CS lines
// that of the previous one, and get the clothoid parameter A and " ORTA".
// Throws ConversionError (a field that is not a number), FloatingPointError (negative radius x length).
void completeSpiralLines(std::vector<std::string>& workLines);

// The whole horizontal section of the work file for a horizontal report; empty when it is not an
// element table. Throws as the two steps above.
std::vector<std::string> horizontalWorkLines(const std::vector<std::string>& reportLines);

} // namespace velkor
