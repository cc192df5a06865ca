/*
 * Derives a report's work-file path by changing only its file name.
 */
#include "reports/DocumentPath.h"

#include "common/TextFile.h"

namespace velkor {

std::filesystem::path gecDocumentPath(const std::filesystem::path& horizontalReport) {
    std::filesystem::path result = horizontalReport;
    // A path that ends in a separator has no file name and comes back unchanged.
    if (result.has_filename())
        result.replace_filename(replaceAll(result.filename().string(), ".cks", ".gec", true));
    return result;
}

} // namespace velkor
