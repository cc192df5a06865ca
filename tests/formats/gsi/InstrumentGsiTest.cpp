// Instrument GSI files against golden files written by hand from the road format: signed radii and
// spiral parameters, complete split files, the template file.

#include "ChainedRoad.h"
#include "GsiRoad.h"
#include "TestFiles.h"
#include "geometry/AlignmentGeometry.h"
#include "platform/Error.h"
#include "text/Lines.h"
#include "formats/gsi/InstrumentGsi.h"
#include "model/CrossSections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkor {
namespace {

// Golden files lie under instrument/ in the output fixtures and are compared byte for byte.
std::string golden(const std::string& name) { return test::fileBytes(test::outputFixture("instrument/" + name)); }

// std::to_string writes six decimals, so the text part of each value reads like 100.000000.
NumberText number(double value) { return {std::to_string(value), value}; }

// Only kind, station label and start point are set; the other fields keep their defaults.
HorizontalElement element(ElementKind kind, const char* label, double station, double y, double x) {
    HorizontalElement e;
    e.kind = kind;
    e.stationLabel = label;
    e.start.station = number(station);
    e.start.y = number(y);
    e.start.x = number(x);
    return e;
}

// Straight, a left-turning spiral pair without an arc between them (A 100, R 200), straight.
Alignment leftSpiralPair() {
    Alignment road;
    road.elements.push_back(element(ElementKind::Line, "0+000.000", 0, 1000, 2000));
    HorizontalElement in = element(ElementKind::Spiral, "0+100.000", 100, 1000, 2100);
    in.clockwise = false;
    in.radiusEnd = 200;
    in.clothoidA = number(100);
    // The exit spiral starts at the coordinates where the entry spiral ends, so the pair has no
    // break.
    HorizontalElement out = element(ElementKind::Spiral, "0+150.000", 150, 998.959, 2149.979);
    out.clockwise = false;
    out.radiusStart = 200;
    out.clothoidA = number(100);
    road.elements.push_back(in);
    road.elements.push_back(out);
    road.elements.push_back(element(ElementKind::Line, "0+200.000", 200, 995.837, 2199.896));
    road.end.station = number(300);
    road.end.y = number(991);
    road.end.x = number(2299.8);
    for (std::size_t i = 0; i < road.elements.size(); ++i) // each ends where the next starts, as a report's do
        road.elements[i].end = i + 1 < road.elements.size() ? road.elements[i + 1].start : road.end;
    return road;
}

// The curve length is kept as given text and as its parsed value.
ProfilePoint profilePoint(ProfilePointKind kind, double station, double elevation, const char* curveLength = "0.000") {
    ProfilePoint p;
    p.kind = kind;
    p.station = number(station);
    p.elevation = number(elevation);
    p.curveLength = {curveLength, std::stod(curveLength)};
    return p;
}

TEST(InstrumentGsi, LeftTurningSpiralPairCarriesNegativeParameters) {
    const Alignment road = leftSpiralPair();
    // No cross sections and a limit of 0 give one alignment file for the one road.
    const auto files = instrumentGsiFiles({&road}, nullptr, 0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "ALN00001.GSI");
    EXPECT_EQ(joinLines(files[0].records), golden("left_spiral_pair.ALN00001.GSI"));
}

TEST(InstrumentGsi, SplitFilesAreCompleteAlignments) {
    const Alignment road = leftSpiralPair();
    // A limit of 4 splits the alignment into two files, each written as a complete alignment.
    const auto files = instrumentGsiFiles({&road}, nullptr, 4);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "ALN00001.GSI");
    EXPECT_EQ(files[1].name, "ALN00002.GSI");
    EXPECT_EQ(joinLines(files[0].records), golden("left_spiral_pair_split.ALN00001.GSI"));
    EXPECT_EQ(joinLines(files[1].records), golden("left_spiral_pair_split.ALN00002.GSI"));
    // A limit the whole file fits in leaves it whole.
    EXPECT_EQ(instrumentGsiFiles({&road}, nullptr, 6).size(), 1u);
}

// A crest curve (2 % in, -1 % out, L 20: parameter 20 / -0.03), a grade change without a curve, a
// sag at the end.
TEST(InstrumentGsi, ProfileParametersComeFromTheGrades) {
    Alignment road = leftSpiralPair();
    Profile profile;
    // The point at 50 carries the curve length of 20 m between the curve start at 40 and end at
    // 60.
    profile.points = {
        profilePoint(ProfilePointKind::Point, 0, 100),
        profilePoint(ProfilePointKind::CurveStart, 40, 100.8),
        profilePoint(ProfilePointKind::Point, 50, 101, "20.000"),
        profilePoint(ProfilePointKind::CurveEnd, 60, 100.9),
        profilePoint(ProfilePointKind::Point, 80, 100.7),
        profilePoint(ProfilePointKind::Point, 100, 101.1),
    };
    road.profile = profile;
    const auto files = instrumentGsiFiles({&road}, nullptr, 0);
    // A road with a profile gives its alignment file first and its profile file second.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].name, "PRF00001.GSI");
    EXPECT_EQ(joinLines(files[1].records), golden("profile.PRF00001.GSI"));
}

TEST(InstrumentGsi, TemplatePointsAreNumberedBySectionAndSortedByOffset) {
    CrossSections file;
    const auto point = [](const char* name, double offset, double height) {
        return CrossSectionPoint{number(offset), number(height), name};
    };
    // Points are given out of offset order; the golden file holds them sorted by offset within
    // each section (B, C, A at the first station).
    file.sections.push_back({number(0), {point("A", 3.5, 100), point("B", -3.5, 100), point("C", 0, 100.07)}});
    file.sections.push_back({number(20), {point("D", -6, 99.85), point("E", 6, 99.85)}});
    // With only cross sections, a single CRS file is written.
    const auto files = instrumentGsiFiles({}, &file, 0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "CRS00001.GSI");
    EXPECT_EQ(joinLines(files[0].records), golden("two_sections.CRS00001.GSI"));
}

// A clothoid between two arcs, which the road format's spirals cannot hold, becomes short arcs that
// a total station stakes within 1 mm of the clothoid, right- and left-turning.
TEST(InstrumentGsi, SpiralBetweenTwoArcsIsStakedAsShortArcsWithinAMillimetre) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    for (const bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "right" : "left");
        const Alignment road = test::chainedRoad({{ElementKind::Line, 100, kInfinite, kInfinite, clockwise},
                                            {ElementKind::Spiral, 60, kInfinite, 600, clockwise},
                                            {ElementKind::Curve, 80, 600, 600, clockwise},
                                            {ElementKind::Spiral, 75.5, 600, 150, clockwise},
                                            {ElementKind::Curve, 40, 150, 150, clockwise},
                                            {ElementKind::Spiral, 45, 150, kInfinite, clockwise},
                                            {ElementKind::Line, 50, kInfinite, kInfinite, clockwise}});
        const std::vector<std::string> records = instrumentAlignmentGsi(road);
        // Record 4 follows the header, straight, entry spiral and first arc, so the middle
        // clothoid begins with an arc record.
        EXPECT_EQ(test::gsiKeyword(records[4]), "CURVE"); // the clothoid's first arc
        // More than 20 records shows the clothoid was written as many short arcs.
        EXPECT_GT(records.size(), 20u);
        const test::GsiAlignment staked(records);
        const double start = road.elements.front().start.station.value;
        for (const HorizontalElement& e : road.elements)
            for (double along = 0; along < e.length; along += 0.5) {
                const double station = e.start.station.value + along;
                // Stations before the first staked record cannot be staked and are skipped.
                if (station < staked.startStation())
                    continue;
                const GridPoint design = poseAlong(e, along).point;
                const test::StakedPoint point = staked.at(station);
                EXPECT_NEAR(point.easting, design.y, 0.001) << "at station " << station - start;
                EXPECT_NEAR(point.northing, design.x, 0.001) << "at station " << station - start;
            }
    }
}

// An alignment with a break (an element starting 0.25 m from where the last one ended) becomes two
// road-format alignments, each with the whole profile: joined, the element before the break would bend
// to reach the next start. Each is staked where its own elements lie.
TEST(InstrumentGsi, AnAlignmentWithABreakIsWrittenAsOnePerRun) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    Alignment road = test::chainedRoad({{ElementKind::Line, 100, kInfinite, kInfinite, true},
                                        {ElementKind::Curve, 80, 300, 300, true},
                                        {ElementKind::Line, 60, kInfinite, kInfinite, true},
                                        {ElementKind::Curve, 50, 200, 200, false}});
    // Moving elements 2 and 3 by 0.25 m in y opens the break between elements 1 and 2.
    for (std::size_t i = 2; i < road.elements.size(); ++i)
        for (AxisPoint* point : {&road.elements[i].start, &road.elements[i].end})
            point->y = number(point->y.value + 0.25);
    // The road end moves with the shifted elements so the last run stays joined.
    road.end = road.elements.back().end;
    Profile profile;
    // The profile spans both runs, and the test checks that both runs get identical profile
    // records.
    profile.points = {profilePoint(ProfilePointKind::Point, 12.3456, 100), profilePoint(ProfilePointKind::Point, 302.3456, 103)};
    road.profile = profile;
    const auto files = instrumentGsiFiles({&road}, nullptr, 0);
    // Each run gives an alignment file followed by its profile file, numbered by run.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].name, "ALN00001.GSI");
    EXPECT_EQ(files[1].name, "PRF00001.GSI");
    EXPECT_EQ(files[2].name, "ALN00002.GSI");
    EXPECT_EQ(files[3].name, "PRF00002.GSI");
    EXPECT_EQ(files[1].records, files[3].records);
    for (std::size_t run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const test::GsiAlignment staked(files[2 * run].records);
        // Run r is checked only along its own elements 2r and 2r + 1.
        for (std::size_t i = 2 * run; i < 2 * run + 2; ++i) {
            const HorizontalElement& e = road.elements[i];
            for (double along = 0; along <= e.length; along += 1) {
                const GridPoint design = poseAlong(e, along).point;
                const test::StakedPoint point = staked.at(e.start.station.value + along);
                EXPECT_NEAR(point.easting, design.y, 0.001) << "element " << i << ", " << along << " m";
                EXPECT_NEAR(point.northing, design.x, 0.001) << "element " << i << ", " << along << " m";
            }
        }
    }
    EXPECT_EQ(splitAtBreaks(road).size(), 2u);
    // Putting element 2 back at the end of element 1 removes the break, leaving a single run.
    road.elements[2].start = road.elements[1].end; // joined again
    EXPECT_EQ(splitAtBreaks(road).size(), 1u);
}

TEST(InstrumentGsi, RoadsTheFormatCannotHoldAreRefusedNamingTheElement) {
    using ::testing::HasSubstr;
    // Returns the Error text, or "no error" when nothing is thrown, so a missing throw shows as a
    // message mismatch.
    const auto messageOf = [](const auto& write) -> std::string {
        try {
            write();
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    };
    {
        SCOPED_TRACE("a spiral between two arcs");
        Alignment road = leftSpiralPair();
        // Turning the first straight into an arc of radius 500 puts the spiral at 0+100.000
        // between arcs, and the message names that station.
        road.elements[0].kind = ElementKind::Curve;
        road.elements[0].radius = 500;
        EXPECT_THAT(messageOf([&] { instrumentAlignmentGsi(road); }),
                    HasSubstr("0+100.000 istasyonundaki eleman iki kurp arasında"));
    }
    {
        SCOPED_TRACE("a coordinate of 10^13 m");
        Alignment road = leftSpiralPair();
        // 10^13 m needs seventeen digits; the message names the element at 0+200.000 and quotes
        // the value.
        road.elements[3].start.y = number(1e13);
        EXPECT_THAT(messageOf([&] { instrumentAlignmentGsi(road); }),
                    HasSubstr("0+200.000 istasyonundaki eleman (10000000000000) 16 haneli bir GSI sözcüğüne sığmıyor"));
    }
    {
        SCOPED_TRACE("a limit without room for an element");
        const Alignment road = leftSpiralPair();
        // A limit of 2 leaves no room for an element and is refused; the message carries the
        // number 3.
        EXPECT_THAT(messageOf([&] { instrumentGsiFiles({&road}, nullptr, 2); }), HasSubstr("en az 3 kayıt"));
    }
}

} // namespace
} // namespace velkor
