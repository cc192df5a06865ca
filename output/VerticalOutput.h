#pragma once

#include "output/Sections.h"

#include <string>
#include <vector>

namespace velkor {

// The Profile element of the first alignment from the vertical section of the work file, and the
// records of prf.gsi. Throws ConversionError for a station, elevation or curve value that is not a number.
SectionOutput verticalProfile(const std::vector<std::string>& lines, const SectionBounds& bounds);

} // namespace velkor
