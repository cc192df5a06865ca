#pragma once

#include "TestFiles.h"
#include "output/G2X.h"
#include "reports/ReportImport.h"

#include <filesystem>
#include <string>

namespace velkor::test {

// The document of the example road in examples/ (horizontal and vertical report), as the converter
// builds it; "" when the example reports are not there.
inline std::string exampleRoadDocument(const WorkFolder& temp) {
    const std::filesystem::path examples = VELKOR_EXAMPLES;
    const std::filesystem::path horizontal = examples / "road-horizontal.cks";
    const std::filesystem::path vertical = examples / "road-vertical.cks";
    if (!std::filesystem::exists(horizontal) || !std::filesystem::exists(vertical))
        return {};
    convertReports(horizontal, vertical, temp.path());
    return G2X(temp.path(), {});
}

} // namespace velkor::test
