#include "formats/driver/OutputDriver.h"

namespace velkor {

std::vector<std::filesystem::path> OutputDriver::staleFiles(const Road&, const OutputOptions&) const { return {}; }

} // namespace velkor
