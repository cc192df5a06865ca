/*
 * writeSurfaceXml is tested in the exact layout, with the XML collected in a StringSink. Points
 * are written northing first with three decimals, non-finite values as INF and NAN, and faces
 * numbered by their position in the model. A model with no points or faces still gets the full
 * Surfaces skeleton. The example terrain drawing is read through readTerrainDrawing and its output
 * checked line by line.
 */
#include "formats/landxml/PartsXml.h"

#include "TestFiles.h"
#include "text/Lines.h"
#include "formats/netcad/TerrainReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace velkor {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "roads";

std::string surfaceText(const TerrainModel& model) {
    StringSink sink;
    writeSurfaceXml(model, SurfaceLayout::Exact, sink);
    return sink.text();
}

// A face with a corner that matched no point is left out; the next keeps its number.
TEST(SurfaceXml, PointsNorthingFirstAndFacesAsMatched) {
    TerrainModel model;
    // The fourth point's large values and float elevation test the digits that are kept.
    model.points = {{100, 200, 10}, {110.5, 200, 11.25}, {100, 210.0625, 12}, {12345678.125, 123456789.5, 1234567.25f}};
    // The 0 in the second face is the corner that matched no point, so facesWithoutPoints counts
    // that face alone.
    model.faces = {{1, 2, 3}, {3, 0, 4}, {2, 3, 4}};
    EXPECT_EQ(facesWithoutPoints(model), 1u);
    EXPECT_EQ(surfaceText(model), test::fileBytes(kFixtures / "surface_four_points.xml"));
}

TEST(SurfaceXml, EmptyModelGivesEmptyElements) {
    // Even an empty model gets the Surface named "1" with empty Pnts and Faces elements. These are
    // the empty elements that unexpectedComplaints admits for the 1.0 schema.
    EXPECT_EQ(surfaceText({}), "\t\t\t<Surfaces>\r\n"
                               "\t\t\t\t<Surface name=\"1\" desc=\"Proje1\">\r\n"
                               "\t\t\t\t\t<Definition surfType=\"TIN\">\r\n"
                               "\t\t\t\t\t\t<Pnts>\r\n"
                               "\t\t\t\t\t\t</Pnts>\r\n"
                               "\t\t\t\t\t\t<Faces>\r\n"
                               "\t\t\t\t\t\t</Faces>\r\n"
                               "\t\t\t\t\t</Definition>\r\n"
                               "\t\t\t\t</Surface>\r\n"
                               "\t\t\t</Surfaces>\r\n");
}

TEST(SurfaceXml, NegativeAndNonFiniteCoordinates) {
    TerrainModel model;
    model.points = {{-0.0625, -12345678.125, -1.5f}, {NAN, -INFINITY, INFINITY}};
    const std::string text = surfaceText(model);
    // Northing first: -12345678.125 comes before -0.0625, which is written as -0.063.
    EXPECT_NE(text.find("<P id=\"1\">-12345678.125 -0.063 -1.500</P>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<P id=\"2\">-INF NAN INF</P>\r\n"), std::string::npos) << text;
}

TEST(SurfaceXml, ExampleTerrain) {
    NczStream stream(std::filesystem::path(VELKOR_EXAMPLES) / "terrain.ncz");
    const auto lines = splitLines(surfaceText(readTerrainDrawing(stream).model));
    // The 10 lines are the opening and closing elements, with one line for each of the 36 points
    // and each of the 50 faces.
    ASSERT_EQ(lines.size(), 10u + 36 + 50);
    // Point 1 lies at easting 412300, northing 4512800; every corner matches one of the 36 points.
    EXPECT_EQ(lines[4], "\t\t\t\t\t\t\t<P id=\"1\">4512800.000 412300.000 812.000</P>");
    // Indices 0 to 3 are opening elements, points fill 4 to 39, then come </Pnts> and <Faces>, so
    // the first face is at 6 + 36.
    EXPECT_EQ(lines[6 + 36], "\t\t\t\t\t\t\t<F n=\"1\">1 2 8</F>");
    // The last four closing lines are skipped. A 0 bounded by > or a space on either side would be
    // a face corner that matched no point.
    for (std::size_t i = 6 + 36; i < lines.size() - 4; ++i)
        EXPECT_THAT(lines[i], ::testing::Not(::testing::ContainsRegex("[> ]0[ <]"))) << i;
}

} // namespace
} // namespace velkor
