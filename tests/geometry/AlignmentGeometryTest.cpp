/*
 * Checks endPose and curvatureAt on single horizontal elements, each starting at y 1000, x 2000,
 * with y growing east, x north and directions in degrees clockwise from north. A line, mirrored
 * quarter circles and mirrored clothoids are traced to their end point and direction.
 */
#include "geometry/AlignmentGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkor {
namespace {

constexpr double kTolerance = 1e-5; // metres, degrees

// Every element starts at this same point, so each expected end is this point plus the element's
// own offset.
HorizontalElement element(ElementKind kind, double length, double direction, bool clockwise = true) {
    HorizontalElement e;
    e.kind = kind;
    e.length = length;
    e.startDirection = direction;
    e.clockwise = clockwise;
    e.start.y.value = 1000;
    e.start.x.value = 2000;
    return e;
}

TEST(PoseAlong, LinesAndCurves) {
    struct Case {
        const char* name;
        HorizontalElement e;
        double y, x, direction;
    };
    // acos(-1) is pi, so 157.08 m on radius 100 turns 90 degrees.
    HorizontalElement quarter = element(ElementKind::Curve, 100 * std::acos(-1.0) / 2, 0);
    quarter.radius = 100;
    HorizontalElement left = quarter;
    // Turned left instead, it ends at y 900 with direction -90, not 270.
    left.clockwise = false;
    const Case kCases[] = {
        {"line to the east", element(ElementKind::Line, 50, 90), 1050, 2000, 90},
        {"quarter circle to the right, heading north", quarter, 1100, 2100, 90},
        {"quarter circle to the left", left, 900, 2100, -90},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const AxisPose end = endPose(c.e);
        EXPECT_NEAR(end.point.y, c.y, kTolerance);
        EXPECT_NEAR(end.point.x, c.x, kTolerance);
        EXPECT_NEAR(end.direction, c.direction, kTolerance);
    }
}

// An entry clothoid of A = 223.607 (R 500, L 100) heading north: X = 99.9, Y = 3.330952 by the series
// (L - L^5/40A^4 + L^9/3456A^8, L^3/6A^2 - L^7/336A^6 + L^11/42240A^10), turned by L/2R.
TEST(PoseAlong, ClothoidsFollowTheirSeries) {
    HorizontalElement entry = element(ElementKind::Spiral, 100, 0);
    entry.radiusStart = kInfiniteRadius;
    entry.radiusEnd = 500;
    // a2 is A squared, R·L = 50000, so A^4 is a2 * a2.
    const double a2 = 500 * 100.0;
    const double x = 100 - std::pow(100, 5) / (40 * a2 * a2) + std::pow(100, 9) / (3456 * std::pow(a2, 4));
    const double y = std::pow(100, 3) / (6 * a2) - std::pow(100, 7) / (336 * std::pow(a2, 3)) +
                     std::pow(100, 11) / (42240 * std::pow(a2, 5));
    const AxisPose end = endPose(entry);
    EXPECT_NEAR(end.point.y, 1000 + y, 1e-6);
    EXPECT_NEAR(end.point.x, 2000 + x, 1e-6);
    // 100 / 1000 is L/2R, 0.1 rad or 5.7296 degrees.
    EXPECT_NEAR(end.direction, 100.0 / 1000 * 180 / std::acos(-1.0), 1e-9);

    // The exit spiral back to the straight, turning left, ends where the mirrored entry would.
    HorizontalElement exit = element(ElementKind::Spiral, 100, 0, false);
    exit.radiusStart = 500;
    exit.radiusEnd = kInfiniteRadius;
    // Turning left makes curvature negative: -1/500 at the start, zero 100 m on.
    EXPECT_NEAR(curvatureAt(exit, 0), -1.0 / 500, 1e-15);
    EXPECT_NEAR(curvatureAt(exit, 100), 0, 1e-15);
    EXPECT_NEAR(endPose(exit).direction, -end.direction, 1e-9);
}

} // namespace
} // namespace velkor
