/*
 * Tests the plane geometry helpers: bearing in gon clockwise from north, with y as easting and x
 * as northing; distance rounded to millimetres; polarPoint setting out along and to the right of a
 * line; and clothoidPoint's spiral values, long tangent point and errors on zero radius or length.
 */
#include "platform/Error.h"
#include "geometry/Geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace velkor;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr double kTolerance = 1e-9;

TEST(Bearing, MeasuresGonClockwiseFromNorth) {
    struct Case { const char* name; double y2, x2, gon; };
    const Case kCases[] = {{"north", 0, 10, 0},   {"east", 10, 0, 100},  {"south", 0, -10, 200},
                           {"west", -10, 0, 300}, {"north-west", -10, 10, 350}, {"same point", 0, 0, 0},
                           {"north-east", 10, 10, 50}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(bearing(0, 0, c.y2, c.x2), c.gon, kTolerance);
    }
}

TEST(Bearing, NeverReturns400) {
    // A point a hair west of north would give nearly 400 gon; bearing returns 0 instead.
    const double b = bearing(0, 0, -1e-300, 1);
    EXPECT_EQ(b, 0.0);
}

TEST(Distance, RoundsToMillimetresWithHalvesToEven) {
    EXPECT_EQ(distance(0, 0, 3, 4), 5.0);
    // 0.0625 m is 62.5 mm, a half, which rounds to the even 62.
    EXPECT_EQ(distance(0, 0, 0.0625, 0), 0.062);
    EXPECT_EQ(distance(1, 1, 1, 1), 0.0);
}

TEST(PolarPoint, SetsOutAlongAndToTheRight) {
    struct Case { const char* name; double along, offset, y, x; };
    const Case kCases[] = {{"right of a line running north", 10, 5, 5, 10},
                           {"left with a negative offset", 10, -5, -5, 10},
                           {"along zero is a right angle", 0, 5, 5, 0},
                           {"negative along lies behind", -10, 5, 5, -10}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const GridPoint p = polarPoint(0, 0, 0, 100, c.along, c.offset);
        EXPECT_NEAR(p.y, c.y, 1e-9);
        EXPECT_NEAR(p.x, c.x, 1e-9);
    }
    // Along a line running east, the right side is south: 10 along and 5 right gives y 110, x 95.
    const GridPoint east = polarPoint(100, 100, 200, 100, 10, 5);
    EXPECT_NEAR(east.y, 110, 1e-9);
    EXPECT_NEAR(east.x, 95, 1e-9);
}

TEST(ClothoidPoint, GivesTheSpiralValuesAndTheLongTangentPoint) {
    for (const double radius : {500.0, -500.0}) {
        SCOPED_TRACE(radius);
        // The radius's sign changes no value but radius itself; the tangent point lies 66.7016 m
        // along the start direction, here north.
        const Clothoid c = clothoidPoint(radius, 100, 0, 0, 0);
        EXPECT_EQ(c.radius, radius);
        EXPECT_EQ(c.length, 100);
        EXPECT_NEAR(c.a, 223.607, 5e-4);
        EXPECT_NEAR(c.angle, 5.729578, 5e-7);
        EXPECT_NEAR(c.x, 99.9, 1e-9);
        EXPECT_NEAR(c.y, 3.330952, 5e-7);
        EXPECT_NEAR(c.point.y, 0, 1e-9);
        EXPECT_NEAR(c.point.x, 66.7016, 5e-5);
    }
    // Direction 90 puts the tangent point due east, along y.
    const Clothoid east = clothoidPoint(500, 100, 10, 20, 90);
    EXPECT_NEAR(east.point.y, 10 + 66.7016, 5e-5);
    EXPECT_NEAR(east.point.x, 20, 1e-9);
}

TEST(ClothoidPoint, StopsOnZeroRadiusOrLength) {
    EXPECT_THAT([] { clothoidPoint(0, 100, 0, 0, 0); },
                ThrowsMessage<FloatingPointError>(StrEq("Floating point division by zero")));
    EXPECT_THAT([] { clothoidPoint(500, 0, 0, 0, 0); },
                ThrowsMessage<FloatingPointError>(StrEq("Invalid floating point operation")));
}
