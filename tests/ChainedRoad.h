#pragma once

#include "model/Alignment.h"
#include "geometry/AlignmentGeometry.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace velkor::test {

// One element of a chained road: kind, length, radius at its start and at its end (a curve's radius
// twice, infinity for a straight end), turning clockwise.
using ChainedElement = std::tuple<ElementKind, double, double, double, bool>;

// A road chained from its elements' lengths and radii, each starting where the last one ends, from
// station 12.3456 (not a whole millimetre); at an angle point, element i starts turned by turns[i]
// degrees (clockwise) from the direction the one before ends in.
inline Alignment chainedRoad(const std::vector<ChainedElement>& pieces,
                             const std::map<std::size_t, double>& turns = {}) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    const auto number = [](double value) { return NumberText{std::to_string(value), value}; };
    Alignment road;
    AxisPose pose{{5000, 3000}, 30};
    double station = 12.3456;
    road.start.station = number(station);
    for (const auto& [kind, length, radiusStart, radiusEnd, clockwise] : pieces) {
        if (const auto turn = turns.find(road.elements.size()); turn != turns.end())
            pose.direction += turn->second;
        HorizontalElement e;
        e.kind = kind;
        e.start.station = number(station);
        e.start.y = number(pose.point.y);
        e.start.x = number(pose.point.x);
        e.length = length;
        e.startDirection = pose.direction;
        e.clockwise = clockwise;
        e.radius = radiusStart;
        e.radiusStart = kind == ElementKind::Spiral ? radiusStart : kInfinite;
        e.radiusEnd = kind == ElementKind::Spiral ? radiusEnd : kInfinite;
        const double finite = std::isinf(radiusStart) ? radiusEnd : radiusStart;
        e.clothoidA = number(kind == ElementKind::Spiral ? std::sqrt(length * finite) : 0);
        e.parameter = number(kind == ElementKind::Curve ? (clockwise ? radiusStart : -radiusStart) : length);
        pose = endPose(e);
        e.endDirection = pose.direction;
        station += length;
        e.end.station = number(station);
        e.end.y = number(pose.point.y);
        e.end.x = number(pose.point.x);
        road.elements.push_back(e);
    }
    road.start.y = road.elements.front().start.y;
    road.start.x = road.elements.front().start.x;
    road.end = road.elements.back().end;
    return road;
}

} // namespace velkor::test
