#pragma once

#include "model/Road.h"

#include "model/Alignment.h"
#include "geometry/GeometryCheck.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velkor {

// At most this many terrain points are drawn; a larger model is thinned evenly.
inline constexpr std::size_t kTerrainPointsDrawn = 20000;

// What the plan draws around the alignments: the terrain model as its outline (the convex hull of its
// points, counter-clockwise) and its points thinned for drawing, and the slope plan's lines. Made once
// per conversion and shared by the pictures of its alignments.
struct Surroundings {
    std::vector<GridPoint> terrainOutline;
    std::vector<GridPoint> terrainPoints;
    std::vector<std::vector<GridPoint>> slopeLines;
};

// What the plan and profile views draw of one alignment: the alignment with its profile, the geometry
// check's findings and the surroundings.
struct RoadPicture {
    std::filesystem::path document; // the document the road is converted into; names saved pictures
    bool oneOfSeveral = false;      // the road has other alignments too
    Alignment alignment;
    std::vector<GeometryFinding> findings;
    std::shared_ptr<const Surroundings> surroundings = std::make_shared<const Surroundings>();
};

// The pictures of a road, one per alignment in order (one without an alignment for a road without
// any), sharing one Surroundings; `document` is the document the road is converted into.
std::vector<RoadPicture> roadPictures(const Road& road, const std::filesystem::path& document,
                                      std::size_t terrainLimit = kTerrainPointsDrawn);

// The terrain model's outline and at most `terrainLimit` of its points, spread evenly over the model
// without the pattern a regular pick makes on a gridded model; the slope plan's lines.
std::shared_ptr<const Surroundings> surroundingsOf(const Road& road, std::size_t terrainLimit = kTerrainPointsDrawn);

// The convex hull of the points, counter-clockwise without repeating its first point; fewer than three
// points when they all lie on one line.
std::vector<GridPoint> convexHull(std::vector<GridPoint> points);

// The title a saved picture carries (UTF-8): the document's name, and the alignment's when it has one.
std::string pictureTitle(const RoadPicture& picture);

// The file proposed for a saved picture of the `view` ("plan", "profil"): beside the document, named
// after it (and after the alignment when the road has several), ending in ".png".
std::filesystem::path proposedPictureFile(const RoadPicture& picture, const std::string& view);

// The axis of one element as points about every `step` metres, ends included.
std::vector<GridPoint> elementPoints(const HorizontalElement& element, double step = 2.0);

} // namespace velkor
