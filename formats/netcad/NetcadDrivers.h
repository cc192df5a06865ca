#pragma once

#include "formats/driver/InputDriver.h"
#include "formats/driver/OutputDriver.h"

#include <filesystem>

namespace velkor {

// The NetCAD files VELKOR reads: the horizontal report (element table), the vertical definition
// report, the cross-section file and the two drawings, each adding its part to the road.
const InputDriver& horizontalReportDriver();
const InputDriver& verticalReportDriver();
const InputDriver& crossSectionsDriver();
const InputDriver& terrainDriver();
const InputDriver& slopePlanDriver();

// The cleaned copy of the alignment work file beside a NetCAD road's document (NAME.gec).
const OutputDriver& workFileCopyDriver();

// The name of the work-file copy: the document's name with ".xml" (any case) replaced by ".gec"; a name
// without ".xml" gets ".gec" appended so the copy never replaces the document.
std::filesystem::path workFileCopyName(const std::filesystem::path& document);

} // namespace velkor
