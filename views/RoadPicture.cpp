#include "views/RoadPicture.h"

#include "geometry/AlignmentGeometry.h"
#include "pipeline/Conversion.h"

#include <algorithm>
#include <cmath>

namespace velkor {

RoadPicture roadPicture(const ConversionResult& result, std::size_t terrainLimit) {
    RoadPicture picture;
    if (result.hasAlignment) {
        picture.alignment = result.alignment;
        picture.findings = checkGeometry(result.alignment);
    }
    if (result.terrain && terrainLimit > 0) {
        const auto& points = result.terrain->points;
        const std::size_t every = std::max<std::size_t>(1, (points.size() + terrainLimit - 1) / terrainLimit);
        picture.terrain.reserve(points.size() / every + 1);
        for (std::size_t i = 0; i < points.size(); i += every)
            picture.terrain.push_back({points[i].first, points[i].second});
    }
    if (result.slopePlan)
        for (const SlopePlanAlignment& slope : *result.slopePlan) {
            std::vector<GridPoint> line;
            for (const PlanVertex& vertex : slope.vertices)
                if (std::isfinite(vertex.y.value) && std::isfinite(vertex.x.value))
                    line.push_back({vertex.y.value, vertex.x.value});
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
