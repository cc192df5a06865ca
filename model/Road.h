#pragma once

#include "model/Alignment.h"
#include "model/CrossSections.h"
#include "model/Terrain.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace velkor {

// Where a road was read from. NetCAD reports keep the texts their exact outputs copy (the work file,
// the GSI parts); a LandXML design from another system has none and is written in the standard forms.
enum class RoadSource { NetcadReports, LandXmlDesign };

// Everything a conversion read, in the model's terms: what the writers, the check and the views take.
// A part that was not asked for is absent.
struct Road {
    RoadSource source = RoadSource::NetcadReports;
    std::vector<Alignment> alignments;          // a NetCAD road has one, a design as many as it names
    std::optional<CrossSections> crossSections; // of the first alignment
    std::optional<TerrainModel> terrain;
    std::optional<std::vector<Alignment>> slopePlan; // the axis "Ax" and one alignment per slope line
    std::vector<std::filesystem::path> sources;       // the files it was read from; a save never writes over them
};

} // namespace velkor
