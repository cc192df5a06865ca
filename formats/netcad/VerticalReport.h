#pragma once

#include "formats/netcad/WorkFile.h"

#include <string>
#include <vector>

namespace velkor {

// The vertical section of the work file for a vertical definition report: header, "{", the profile
// start, per vertical curve its entry, intersection point and exit lines, the profile end, "}".
// Throws ConversionError, with the report line, on a field that is not a number.
WorkLines verticalSection(const std::vector<std::string>& reportLines);

} // namespace velkor
