#pragma once

#include "model/CrossSections.h"

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// The working copy of a cross-section file (tmp.kse) from its text: its lines after the letter rule (a
// line with a minus sign carries O where the same name elsewhere carries A), then the end line, each
// ended by CR LF.
std::string crossSectionWorkText(std::string_view text);

// Reads a NetCAD cross-section file (.kse, .ksp) from the lines of its working copy. A header line
// (first field 1) opens a section at the station of its third field, point lines (0) add an offset, a
// height and a name; other lines leave no trace. A header with the reserved station 500000.999 ends
// the sections wherever it stands. Throws Error ("'TEXT' is not a valid integer value") for a first
// field that is not a whole number and ConversionError for a number that does not read (a point before
// the first header has no station; a header's station that does not read is named with the header's
// line and text as the file has them), each with its line.
CrossSections readCrossSections(const std::vector<std::string>& fileLines);

// The same over the file's whole text (Windows-1254), line by line, without a copy of its lines.
CrossSections readCrossSectionText(std::string_view text);

} // namespace velkor
