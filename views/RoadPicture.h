#pragma once

#include "model/Road.h"

#include "model/Alignment.h"
#include "geometry/GeometryCheck.h"

#include <cstddef>
#include <vector>

namespace velkor {


// At most this many terrain points are drawn; a larger model is thinned evenly.
inline constexpr std::size_t kTerrainPointsDrawn = 20000;

// What the plan and profile views draw: the alignment with its profile, the terrain model's points
// (thinned), the slope plan's alignments and the geometry check's findings.
struct RoadPicture {
    Alignment alignment;
    std::vector<GridPoint> terrain;
    std::vector<std::vector<GridPoint>> slopeLines;
    std::vector<GeometryFinding> findings;
};

// The picture of a road: its first alignment, thinned terrain points and slope lines; a road without
// alignments gives no alignment.
RoadPicture roadPicture(const Road& road, std::size_t terrainLimit = kTerrainPointsDrawn);

// The axis of one element as points about every `step` metres, ends included.
std::vector<GridPoint> elementPoints(const HorizontalElement& element, double step = 2.0);

} // namespace velkor
