#pragma once

#include <filesystem>

namespace velkor {

// The cross-section step: reads a NetCAD .kse/.ksp file and writes tmp.kse, tmp1.xml and crs.gsi in
// `tempPath`. A file that cannot be opened reads as empty. Throws ConversionError on a bad number.
void WriteCrossSections(const std::filesystem::path& input, const std::filesystem::path& tempPath);

} // namespace velkor
