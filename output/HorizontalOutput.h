#pragma once

#include "output/Sections.h"

#include <string>
#include <vector>

namespace velkor {

// The first alignment of the document from the horizontal section of the work file: its start tag
// (left open), the CoordGeom element with one Line, Curve or Spiral per element, and the records of
// aln.gsi. Throws ConversionError for a text that is not a number and Error for an element whose
// geometry cannot be built (radius 0, chord longer than the diameter, misplaced exit spiral).
SectionOutput horizontalAlignment(const std::vector<std::string>& lines, const SectionBounds& bounds);

} // namespace velkor
