#pragma once

#include "drawing/SlopePlanReader.h"

#include <filesystem>

namespace velkor {

// Writes the slope-plan alignments part file tmps.xml into `tempPath`.
void WriteSlopePlan(const SlopePlan& plan, const std::filesystem::path& tempPath);

} // namespace velkor
