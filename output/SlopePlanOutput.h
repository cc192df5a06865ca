#pragma once

#include "drawing/SlopePlanReader.h"

#include <filesystem>
#include <string>

namespace velkor {

// Writes the slope-plan alignments part file tmps.xml into `tempPath`. Throws ConversionError when a
// vertex text does not read as numbers, Error when the file cannot be written.
void writeSlopePlan(const SlopePlan& plan, const std::filesystem::path& tempPath);

// The text of tmps.xml: the axis alignment "Ax" (when there are axis points), then one alignment per
// slope polyline named by its label. An empty plan gives an empty text.
std::string slopePlanText(const SlopePlan& plan);

} // namespace velkor
