// The continuous chain of a road as NetCAD reports describe it (points and stations rounded to the
// millimetre): no gap and no turn between elements but at the road's angle point, every station where
// the lengths put it and within a millimetre of the report's, every joint within a millimetre of the
// report's point; and what it makes of a report's mistakes.

#include "ReportRoad.h"
#include "geometry/ContinuousChain.h"
#include "geometry/Geometry.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace velkor {
namespace {

constexpr double kMillimetre = 0.001;

const Alignment& reported() {
    static const Alignment kReported = test::reportedRoad(test::windingRoad());
    return kReported;
}

TEST(ContinuousChain, ReportedRoadRunsOnWithoutGapOrTurnButAtItsAnglePoint) {
    const Alignment& road = reported();
    const ContinuousChain chain = continuousChain(road);
    ASSERT_EQ(chain.elements.size(), road.elements.size());
    ASSERT_EQ(chain.kinks.size(), 1u);
    EXPECT_EQ(chain.kinks[0].index, 7u);
    EXPECT_NEAR(chain.kinks[0].angle, 7.3, chain.kinks[0].allowance);
    for (std::size_t i = 1; i < chain.elements.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1));
        const HorizontalElement& before = chain.elements[i - 1];
        const HorizontalElement& e = chain.elements[i];
        EXPECT_EQ(e.start.y.value, before.end.y.value);
        EXPECT_EQ(e.start.x.value, before.end.x.value);
        EXPECT_EQ(e.start.station.value, before.start.station.value + before.length);
        EXPECT_NEAR(turnBetween(before.endDirection, e.startDirection), i == 7 ? chain.kinks[0].angle : 0, 1e-12);
    }
    for (std::size_t i = 0; i < chain.elements.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1));
        EXPECT_NEAR(chain.elements[i].start.station.value, road.elements[i].start.station.value, kMillimetre);
        EXPECT_EQ(chain.elements[i].radius, road.elements[i].radius);
        EXPECT_EQ(chain.elements[i].radiusEnd, road.elements[i].radiusEnd);
    }
    EXPECT_LT(chain.largestDrift, kMillimetre);
    EXPECT_TRUE(chain.stationEquations.empty());
}

// A mistake put into the reported road and what the chain makes of it.
struct Mistake {
    const char* name;
    std::function<void(Alignment&)> make;
    std::function<void(const ContinuousChain&)> expect;
};

// Moves element i's start (and the end of the element before) by `change`.
void moveStart(Alignment& road, std::size_t i, const std::function<void(AxisPoint&)>& change) {
    change(road.elements[i].start);
    road.elements[i - 1].end = road.elements[i].start;
    road.elements[i - 1].length = road.elements[i].start.station.value - road.elements[i - 1].start.station.value;
    road.elements[i].length = road.elements[i].end.station.value - road.elements[i].start.station.value;
}

// Moves element i's start `offset` metres to the right of the road.
void moveAside(Alignment& road, std::size_t i, double offset) {
    const double r = (road.elements[i].startDirection + 90) * 3.14159265358979323846 / 180;
    moveStart(road, i, [&](AxisPoint& p) {
        p.y.value += offset * std::sin(r);
        p.x.value += offset * std::cos(r);
    });
}

const ContinuousChain& cleanChain() {
    static const ContinuousChain kClean = continuousChain(reported());
    return kClean;
}

const Mistake kMistakes[] = {
    {"a station 3 mm on: equations there and back at the next element",
     [](Alignment& road) { moveStart(road, 12, [](AxisPoint& p) { p.station.value += 0.003; }); },
     [](const ContinuousChain& chain) {
         ASSERT_EQ(chain.stationEquations.size(), 2u);
         const StationEquation& there = chain.stationEquations[0];
         const StationEquation& back = chain.stationEquations[1];
         EXPECT_EQ(there.internal, chain.elements[12].start.station.value);
         EXPECT_EQ(there.back, there.internal);
         EXPECT_NEAR(there.ahead, reported().elements[12].start.station.value + 0.003, 1e-9);
         EXPECT_EQ(back.internal, chain.elements[13].start.station.value);
         EXPECT_NEAR(back.back, back.internal + there.ahead - there.internal, 1e-9);
         EXPECT_NEAR(back.ahead, reported().elements[13].start.station.value, 1e-9);
         EXPECT_LT(chain.largestDrift, kMillimetre);
     }},
    {"a point 1.5 mm aside: taken up within the millimetre", [](Alignment& road) { moveAside(road, 5, 0.0015); },
     [](const ContinuousChain& chain) {
         EXPECT_LT(chain.largestDrift, kMillimetre);
         EXPECT_TRUE(chain.stationEquations.empty());
     }},
    {"a point 5 cm aside: let go (the check tells of the gap), the rest as clean",
     [](Alignment& road) { moveAside(road, 5, 0.05); },
     [](const ContinuousChain& chain) {
         EXPECT_LT(chain.largestDrift, kMillimetre);
         EXPECT_TRUE(chain.stationEquations.empty());
         for (std::size_t i = 0; i < chain.elements.size(); ++i)
             EXPECT_LT(distanceBetween(chain.elements[i].start.point(), cleanChain().elements[i].start.point()),
                       kMillimetre / 2);
     }},
    // The chain keeps the spiral's length, so the curve after it starts 4 mm before the report's point.
    {"a spiral 4 mm shorter than its stations: the drift where it ends",
     [](Alignment& road) { road.elements[1].parameter.value = 69.996; },
     [](const ContinuousChain& chain) {
         EXPECT_EQ(chain.driftElement, 2u);
         EXPECT_FALSE(chain.driftAtEnd);
         EXPECT_NEAR(chain.largestDrift, 4 * kMillimetre, kMillimetre / 2);
     }},
};

TEST(ContinuousChain, TellsAndTakesUpAReportsMistakes) {
    for (const Mistake& mistake : kMistakes) {
        SCOPED_TRACE(mistake.name);
        Alignment road = reported();
        mistake.make(road);
        mistake.expect(continuousChain(road));
    }
}

// Angle points are where a design turns by more than its rounding can: an exact design's 0.005 degrees
// between two long lines is one, while a report's rounding (above) makes none.
TEST(ContinuousChain, AnExactDesignsSmallAngleIsAnAnglePoint) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    const Alignment road = test::chainedRoad(
        {{ElementKind::Line, 800, kInfinite, kInfinite, true}, {ElementKind::Line, 900, kInfinite, kInfinite, true}},
        {{1, -0.005}});
    const ContinuousChain chain = continuousChain(road);
    ASSERT_EQ(chain.kinks.size(), 1u);
    EXPECT_NEAR(chain.kinks[0].angle, -0.005, 1e-9);
    EXPECT_LT(chain.largestDrift, 1e-6);
}

} // namespace
} // namespace velkor
