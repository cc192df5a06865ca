/*
 * Checks the LandXML surface text that surfaceText builds from a TerrainModel, and the file that
 * writeSurface puts in a folder. Point rows come from LBN and face rows from LBE, and the tests
 * only fill LBU with filler text. Each test compares exact bytes: tab indentation, CR LF line ends
 * and the surface's fixed name and description.
 */
#include "output/SurfaceOutput.h"
#include "TestFiles.h"

#include "common/TextFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace velkor {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "output";


TEST(SurfaceText, PointsNorthingFirstAndFacesAsMatched) {
    TerrainModel model;
    // The fourth row has its three numbers run together with nothing between them, and it must
    // still read as three values.
    model.LBN = {"    100.000     200.000    10.000,", "    110.500     200.000    11.250,",
                 "    100.000     210.063    12.000,", "12345678.125123456789.5001234567.250,"};
    model.LBU = {"not used", "not used"};
    model.LBE = {"1 2 3", "3 0 4"};
    EXPECT_EQ(surfaceText(model), test::fileBytes(kFixtures / "surface_four_points.xml"));
}

TEST(SurfaceText, EmptyModelGivesEmptyElements) {
    // Even with no points or faces, the full wrapper of ten lines is written, with empty Pnts and
    // Faces elements.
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

TEST(SurfaceText, NegativeAndNonFiniteCoordinates) {
    TerrainModel model;
    // Signs and the three decimals pass through as written, and NAN and INF come out as text
    // rather than failing.
    model.LBN = {"     -0.063-12345678.125    -1.500,", "        NAN        -INF       INF,"};
    const std::string text = surfaceText(model);
    // The second field is written first, so this row's northing is -12345678.125 and its easting
    // is -0.063.
    EXPECT_NE(text.find("<P id=\"1\">-12345678.125 -0.063 -1.500</P>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<P id=\"2\">-INF NAN INF</P>\r\n"), std::string::npos) << text;
}

TEST(WriteSurface, ExampleTerrain) {
    // The process id in the folder name keeps runs in parallel processes from sharing one folder.
    const auto folder = std::filesystem::temp_directory_path() / ("velkor_surface_example_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const TerrainModel model = readTerrainModel(std::filesystem::path(VELKOR_EXAMPLES) / "terrain.ncz");
    writeSurface(model, folder);
    const auto lines = readTextLines(folder / "tmpc.xml");
    // The folder is removed before any ASSERT can return early, so a failing run leaves nothing
    // behind.
    std::filesystem::remove_all(folder);
    // Ten wrapper lines, as in the empty model, plus 36 point rows and 50 face rows.
    ASSERT_EQ(lines.size(), 10u + 36 + 50);
    // Point 1 lies at easting 412300, northing 4512800; every corner matches one of the 36 points.
    EXPECT_EQ(lines[4], "\t\t\t\t\t\t\t<P id=\"1\">4512800.000 412300.000 812.000</P>");
    EXPECT_EQ(lines[6 + 36], "\t\t\t\t\t\t\t<F n=\"1\">1 2 8</F>");
    for (std::size_t i = 6 + 36; i < lines.size() - 4; ++i)
        EXPECT_THAT(lines[i], ::testing::Not(::testing::ContainsRegex("[> ]0[ <]"))) << i;
}

} // namespace
} // namespace velkor
