#pragma once

#include "drawing/TerrainReader.h"

#include <filesystem>
#include <string>

namespace velkor {

// Writes the TIN surface part file tmpc.xml into `tempPath`. Throws Error when it cannot be written.
void writeSurface(const TerrainModel& model, const std::filesystem::path& tempPath);

// The text of tmpc.xml: points (northing, easting, elevation) from LBN, faces from LBE, CR LF lines.
std::string surfaceText(const TerrainModel& model);

} // namespace velkor
