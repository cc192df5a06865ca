/*
 * Computes positions on a horizontal alignment. Directions are in degrees, clockwise from north,
 * with y as easting and x as northing, and curvature is signed positive for a clockwise turn.
 * poseAlong finds the point and direction a given distance into one element: directly for a line,
 * by the chord of the arc for a curve, and by numerical integration of the heading for a spiral,
 * whose curvature changes linearly. poseAtStation picks the element that covers a station and
 * measures from that element's start. splitAtBreaks cuts an alignment where one element's end does
 * not meet the next element's start.
 */
#include "geometry/AlignmentGeometry.h"

#include "geometry/Geometry.h"

#include <array>
#include <cmath>

namespace velkor {

namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;

double signedCurvature(double radius, bool clockwise) {
    // An infinite or zero radius means no curvature, which also covers the straight end of a
    // spiral.
    if (std::isinf(radius) || radius == 0)
        return 0;
    return (clockwise ? 1.0 : -1.0) / std::fabs(radius);
}

// Gauss-Legendre nodes and weights on [-1, 1], eight points.
constexpr std::array<double, 8> kNodes = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                          -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                          0.7966664774136267,  0.9602898564975363};
constexpr std::array<double, 8> kWeights = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                            0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

} // namespace

double curvatureAt(const HorizontalElement& element, double distance) {
    switch (element.kind) {
    case ElementKind::Line:
        return 0;
    case ElementKind::Curve:
        return signedCurvature(element.radius, element.clockwise);
    case ElementKind::Spiral: {
        const double k1 = signedCurvature(element.radiusStart, element.clockwise);
        const double k2 = signedCurvature(element.radiusEnd, element.clockwise);
        // Curvature is linear from start to end. A zero-length spiral returns its start curvature
        // rather than dividing by zero.
        return element.length > 0 ? k1 + (k2 - k1) * distance / element.length : k1;
    }
    }
    return 0;
}

AxisPose poseAlong(const HorizontalElement& element, double distance) {
    const GridPoint start = element.start.point();
    const double heading = element.startDirection / kDegreesPerRadian; // radians, clockwise from north
    switch (element.kind) {
    case ElementKind::Line:
        // Sine goes to y and cosine to x because the heading is measured from north; a heading of
        // 90° moves only east.
        return {{start.y + distance * std::sin(heading), start.x + distance * std::cos(heading)},
                element.startDirection};
    case ElementKind::Curve: {
        const double k = signedCurvature(element.radius, element.clockwise);
        const double turned = k * distance; // radians
        // The chord of the arc runs at half the turned angle from the start tangent.
        const double chord = std::fabs(k) > 0 ? 2 * std::sin(turned / 2) / k : distance;
        const double along = heading + turned / 2;
        return {{start.y + chord * std::sin(along), start.x + chord * std::cos(along)},
                element.startDirection + turned * kDegreesPerRadian};
    }
    case ElementKind::Spiral: {
        // The heading is quadratic in the distance; x and y are its sine and cosine integrated in
        // pieces of at most 5 m, each with eight Gauss-Legendre points.
        const double k1 = curvatureAt(element, 0);
        // The change in curvature per metre; integrating curvature gives the heading k1·s +
        // rate·s²/2 used below.
        const double rate = element.length > 0 ? (curvatureAt(element, element.length) - k1) / element.length : 0;
        const auto headingAt = [&](double s) { return heading + k1 * s + rate * s * s / 2; };
        // Beyond a million pieces (5000 km, no road's spiral) the integration stays bounded in time.
        const double needed = std::ceil(std::fabs(distance) / 5.0);
        // Example: 12 m needs 3 pieces of 4 m. A distance of 0 gives 0, so one piece of step 0
        // returns the start point. NaN fails both tests and also gets one piece. A negative
        // distance keeps a positive count with a negative step.
        const int pieces = needed >= 1 && needed <= 1e6 ? static_cast<int>(needed) : needed > 1e6 ? 1000000 : 1;
        const double step = distance / pieces;
        double y = start.y, x = start.x;
        for (int piece = 0; piece < pieces; ++piece) {
            // The nodes, scaled by half a step around each piece's midpoint, map [-1, 1] onto that
            // piece.
            const double middle = (piece + 0.5) * step;
            for (std::size_t i = 0; i < kNodes.size(); ++i) {
                const double h = headingAt(middle + kNodes[i] * step / 2);
                y += kWeights[i] * step / 2 * std::sin(h);
                x += kWeights[i] * step / 2 * std::cos(h);
            }
        }
        // The direction is not reduced to 0–360°.
        return {{y, x}, headingAt(distance) * kDegreesPerRadian};
    }
    }
    return {start, element.startDirection};
}

AxisPose endPose(const HorizontalElement& element) { return poseAlong(element, element.length); }

const HorizontalElement* elementAtStation(const Alignment& alignment, double station) {
    for (const HorizontalElement& e : alignment.elements)
        if (station < e.start.station.value + e.length)
            return &e;
    return alignment.elements.empty() ? nullptr : &alignment.elements.back();
}

AxisPose poseAtStation(const Alignment& alignment, double station) {
    const HorizontalElement& element = *elementAtStation(alignment, station);
    return poseAlong(element, station - element.start.station.value);
}

GridPoint offsetPoint(const AxisPose& pose, double offset) {
    // The right-hand side is the direction plus 90°, so a positive offset lies to the right and a
    // negative one to the left.
    const double right = pose.direction / kDegreesPerRadian + kPi / 2;
    return {pose.point.y + offset * std::sin(right), pose.point.x + offset * std::cos(right)};
}

double gapAfter(const Alignment& alignment, std::size_t index) {
    const auto& elements = alignment.elements;
    // After the last element the gap is measured to the alignment's end point.
    const GridPoint next = index + 1 < elements.size() ? elements[index + 1].start.point() : alignment.end.point();
    return distanceBetween(endPose(elements[index]).point, next);
}

std::vector<Alignment> splitAtBreaks(const Alignment& alignment) {
    std::vector<Alignment> runs;
    const auto& elements = alignment.elements;
    std::size_t first = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const bool last = i + 1 == elements.size();
        // A join within kLargestJoin continues the run; a larger gap, or the last element, closes
        // the run at i.
        if (!last && distanceBetween(elements[i].end.point(), elements[i + 1].start.point()) <= kLargestJoin)
            continue;
        // Copies the whole alignment so its other fields carry over; only the elements, the start
        // and, for a run that is not the last, the end are replaced.
        Alignment run = alignment;
        run.elements.assign(elements.begin() + static_cast<std::ptrdiff_t>(first),
                            elements.begin() + static_cast<std::ptrdiff_t>(i + 1));
        run.start = run.elements.front().start;
        if (!last)
            run.end = run.elements.back().end;
        runs.push_back(std::move(run));
        first = i + 1;
    }
    // With no elements the loop makes no run, and the alignment is returned unchanged as the only
    // run.
    if (runs.empty())
        runs.push_back(alignment);
    return runs;
}

} // namespace velkor
