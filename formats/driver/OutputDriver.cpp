/*
 * Gives drivers that override neither method empty lists of stale and series files.
 */
#include "formats/driver/OutputDriver.h"

namespace velkor {

std::vector<std::filesystem::path> OutputDriver::staleFiles(const Road&, const OutputOptions&) const { return {}; }

std::vector<std::filesystem::path> OutputDriver::seriesFiles(const Road&, const OutputOptions&) const { return {}; }

} // namespace velkor
