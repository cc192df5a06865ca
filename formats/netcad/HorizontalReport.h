#pragma once

#include "formats/netcad/WorkFile.h"

#include <string>
#include <vector>

namespace velkor {

// True when the report's third line holds "ELEMAN" (a missing line reads as empty).
bool isElementTable(const std::vector<std::string>& reportLines);

// Appends the horizontal section before the spiral pass to `workLines`: header, "{", one element line
// per element row, the end line, "}". Appends nothing when the report is not an element table.
// Throws ConversionError (with the report line) on a field that is not a number; the lines appended
// before it stay.
void appendElementSection(const std::vector<std::string>& reportLines, WorkLines& workLines);

// The spiral pass over a horizontal section: TS and SS lines take the radius of the next line, CS lines
// that of the previous one, and get the clothoid parameter A and " ORTA".
// Throws ConversionError (a field that is not a number), FloatingPointError (negative radius x length).
void completeSpiralLines(WorkLines& workLines);

// The whole horizontal section of the work file for a horizontal report; empty when it is not an
// element table. Throws as the two steps above.
WorkLines horizontalSection(const std::vector<std::string>& reportLines);

} // namespace velkor
