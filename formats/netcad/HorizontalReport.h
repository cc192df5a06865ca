#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

// One row of the element table as the work file keeps it: the texts as read (the station in its
// kilometre-plus-metre form, an arc's radius signed by its turning sense, "0.000" for a straight and
// the end row), the clothoid parameter A once the spiral pass gave it one, and the report line.
struct ElementRow {
    std::string pointCode;
    std::string station;
    std::string y;
    std::string x;
    std::string parameter;
    std::string clothoidA; // TS, SS and CS rows after the spiral pass; empty otherwise
    std::size_t line = 0;
};

// The element rows of a horizontal report, the end row (point code PE) last; none when the report's
// third line lacks "ELEMAN". Throws ConversionError (with the report line) on a field that is not a
// number.
std::vector<ElementRow> elementRows(const std::vector<std::string>& reportLines);

// The spiral pass: TS and SS rows take the radius of the next row, CS rows that of the one before, and
// get the clothoid parameter A = sqrt(|R| x L). Every row's coordinates and parameter must be numbers.
// Throws ConversionError (a field that is not a number), FloatingPointError (negative radius x length).
void completeSpiralRows(std::vector<ElementRow>& rows);

// The alignment of complete rows: each row with the next one is an element; the last row ends the
// alignment. Throws ConversionError for a number that does not read and Error for an element whose
// geometry cannot be built (radius 0, chord longer than the diameter, misplaced exit spiral), in the
// order the rows come; the error carries the row's report line.
Alignment alignmentOfRows(const std::vector<ElementRow>& rows);

// The alignment of a horizontal report (element table): the three steps above. Throws as they do, and
// Error for a report that is not an element table.
Alignment readHorizontalReport(const std::vector<std::string>& reportLines);

} // namespace velkor
