#pragma once

#include <filesystem>

namespace velkor {

// The work-file name of a horizontal report: every ".cks" (any letter case) in the file name becomes
// ".gec"; the folder stays as it is. An empty path gives an empty path.
std::filesystem::path gecDocumentPath(const std::filesystem::path& horizontalReport);

} // namespace velkor
