#include "views/RoadPicture.h"

#include "geometry/AlignmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace velkor {

RoadPicture roadPicture(const Road& road, std::size_t terrainLimit) {
    RoadPicture picture;
    if (!road.alignments.empty()) {
        picture.alignment = road.alignments.front();
        picture.findings = checkGeometry(picture.alignment);
    }
    if (road.terrain && terrainLimit > 0) {
        const auto& points = road.terrain->points;
        const std::size_t every = std::max<std::size_t>(1, (points.size() + terrainLimit - 1) / terrainLimit);
        picture.terrain.reserve(points.size() / every + 1);
        for (std::size_t i = 0; i < points.size(); i += every)
            picture.terrain.push_back({points[i].y, points[i].x});
    }
    if (road.slopePlan)
        for (const Alignment& slope : *road.slopePlan) {
            std::vector<GridPoint> line;
            if (!slope.elements.empty())
                line.push_back(slope.elements.front().start.point());
            for (const HorizontalElement& e : slope.elements)
                line.push_back(e.end.point());
            picture.slopeLines.push_back(std::move(line));
        }
    return picture;
}

std::vector<GridPoint> elementPoints(const HorizontalElement& element, double step) {
    const int pieces = element.kind == ElementKind::Line || !(element.length > 0)
                           ? 1
                           : std::clamp(static_cast<int>(std::ceil(element.length / step)), 1, 2000);
    std::vector<GridPoint> points;
    points.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int i = 0; i <= pieces; ++i)
        points.push_back(poseAlong(element, element.length * i / pieces).point);
    return points;
}

} // namespace velkor
