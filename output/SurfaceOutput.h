#pragma once

#include "drawing/TerrainReader.h"

#include <filesystem>

namespace velkor {

// Writes the TIN surface part file tmpc.xml into `tempPath`.
void WriteSurface(const TerrainModel& model, const std::filesystem::path& tempPath);

} // namespace velkor
