#pragma once

#include "model/CrossSections.h"

#include <string>
#include <vector>

namespace velkor {

// The working copy of a cross-section file (tmp.kse): its lines after the letter rule (a line with a
// minus sign carries O where the same name elsewhere carries A), then the end line.
std::vector<std::string> crossSectionWorkCopy(const std::vector<std::string>& fileLines);

// Reads a NetCAD cross-section file (.kse, .ksp) from the lines of its working copy. A header line
// (first field 1) opens a section at the station of its third field, point lines (0) add an offset, a
// height and a name; other lines leave no trace. A header with the reserved station 500000.999 ends
// the sections wherever it stands. Throws Error ("'TEXT' is not a valid integer value") for a first
// field that is not a whole number and ConversionError for a number that does not read (a point before
// the first header has no station), each with its line.
CrossSections readCrossSections(const std::vector<std::string>& fileLines);

} // namespace velkor
