/*
 * Tests the terrain reader and its coordinate texts. readTerrainDrawing puts each point of any
 * layer into LBN as a 34-character coordinate text and each triangle into LBU as its three corner
 * texts joined. matchTriangleCorners then fills LBE with one line per triangle giving, for each
 * corner, the 1-based number of the first LBN entry whose text equals the corner's, or 0. It
 * reports whole percentages through an optional callback. readTerrainModel reads a file with a
 * reading-progress callback, gives empty lists for a missing file and throws Error for a path it
 * cannot open. The read helper runs the drawing read before the matching, since matching needs
 * both lists filled.
 */
#include "drawing/TerrainReader.h"

#include "common/Error.h"
#include "drawing/CoordinateText.h"

#include "NczWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <random>

#include <sys/stat.h>

namespace velkor {
namespace {

using testing::asBytes;
using testing::NczWriter;
using testing::Vertex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Fixture drawings lie in the drawing subfolder of the directory named by the VELKOR_FIXTURES
// macro.
const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "drawing";

// Matching is a separate step from reading, so a drawing-level test must call both, passing on the
// test's progress callback.
TerrainModel read(const NczWriter& writer, const MatchProgress& progress = {}) {
    const auto bytes = asBytes(writer.bytes());
    TerrainModel model = readTerrainDrawing(bytes);
    matchTriangleCorners(model, progress);
    return model;
}

TEST(CoordinateText, FixedFieldsWithHalvesAwayFromZero) {
    struct Case { const char* name; double first, second, elevation; const char* text; };
    // Fields are 11, 12 and 10 characters wide with three decimals, then a comma: 34 characters in
    // all when every number fits.
    const Case kCases[] = {
        {"survey sized", 412345.678, 4512345.678, 812.5, " 412345.678 4512345.678   812.500,"},
        {"halves away from zero", 0.0625, -0.0625, 2.5, "      0.063      -0.063     2.500,"},
        {"wider than the fields joins", 12345678.125, 123456789.5, 1234567.25,
         "12345678.125123456789.5001234567.250,"},
        {"exactly as wide as the field", 1234567.125, 12345678.125, 123456.125,
         "1234567.12512345678.125123456.125,"},
        {"float elevation widened", 1, 2, static_cast<double>(812.3456f), "      1.000       2.000   812.346,"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coordinateText(c.first, c.second, c.elevation), c.text);
    }
}

TEST(SplitCoordinateText, TellsNumbersApartEvenWhenTheyRunTogether) {
    struct Case { const char* text; std::array<const char*, 3> numbers; };
    // Numbers are told apart by their three decimals, so a run-together text splits correctly and
    // each part keeps three decimals (123456789.5 comes back as 123456789.500).
    const Case kCases[] = {
        {" 412345.678 4512345.678   812.500,", {"412345.678", "4512345.678", "812.500"}},
        {"12345678.125123456789.5001234567.250,", {"12345678.125", "123456789.500", "1234567.250"}},
        {"-12345678.125-123456789.500-1234567.250,", {"-12345678.125", "-123456789.500", "-1234567.250"}},
        {"        NAN        -INF       INF,", {"NAN", "-INF", "INF"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto numbers = splitCoordinateText(c.text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(numbers[i], c.numbers[i]);
    }
}

TEST(ReadTerrainDrawing, PointsAndTrianglesOfAllLayers) {
    NczWriter writer;
    writer.layer(0, "ZEMIN").layer(7, "BASKA");
    // The point on layer 3, which has no table entry, is still read: the terrain reader takes all
    // layers.
    writer.Point({100, 200, 10}, 0).Point({110, 200, 11}, 7).Point({100, 210, 12}, 3);
    writer.triangle({100, 200, 10}, {110, 200, 11}, {100, 210, 12}, 7);
    // A polyline adds nothing to any terrain list.
    writer.polyline("P", {{1, 2, 3}, {4, 5, 6}});
    const TerrainModel model = read(writer);
    EXPECT_THAT(model.LBN, ElementsAre("    100.000     200.000    10.000,", "    110.000     200.000    11.000,",
                                       "    100.000     210.000    12.000,"));
    EXPECT_THAT(model.LBU, ElementsAre("    100.000     200.000    10.000,    110.000     200.000    11.000,"
                                       "    100.000     210.000    12.000,"));
    // Corner numbers count from 1 in LBN order, so the three points give "1 2 3".
    EXPECT_THAT(model.LBE, ElementsAre("1 2 3"));
}

TEST(ReadTerrainDrawing, PointsWithoutTriangles) {
    NczWriter writer;
    // Points are read even with no layers defined and no triangles.
    writer.Point({1, 2, 3}).Point({4, 5, 6});
    const TerrainModel model = read(writer);
    EXPECT_EQ(model.LBN.size(), 2u);
    EXPECT_THAT(model.LBU, IsEmpty());
    EXPECT_THAT(model.LBE, IsEmpty());
}

TEST(MatchTriangleCorners, NumbersAreFirstEqualTextOrZero) {
    NczWriter writer;
    writer.Point({5, 5, 5}).Point({1, 1, 1}).Point({2, 2, 2}).Point({1, 1, 1}).Point({3, 3, 3.0004});
    writer.Point({7, 7, 7.0004}).Point({7, 7, 7});
    writer.triangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3});          // 3 gives the text of 3.0004
    writer.triangle({1, 1, 1.001}, {2.0001, 2, 2}, {5, 5, 5}); // 1.001 differs; 2.0001 gives 2.000
    writer.triangle({9, 9, 9}, {1, 1, 1}, {7, 7, 7});          // 7 equals point 7 but its text is point 6's
    const TerrainModel model = read(writer);
    // Triangle one gives 2 (the first of the two equal points), 3 and 5. Triangle two gives 0, 3
    // and 1, and triangle three gives 0, 2 and 6. Matching goes by text, not by value.
    EXPECT_THAT(model.LBE, ElementsAre("2 3 5", "0 3 1", "0 2 6"));
}

TEST(MatchTriangleCorners, SameNumbersAsLinearSearch) {
    // Points on a coarse grid so that many repeat; corners drawn from the grid and from outside it.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(0, 30);
    TerrainModel model;
    // Coordinates are steps of 0.5 and 0.25 and the elevation is (i + j) % 4, so texts repeat
    // often.
    const auto text = [&](int i, int j) { return coordinateText(i * 0.5, j * 0.25, (i + j) % 4); };
    for (int k = 0; k < 400; ++k)
        model.LBN.push_back(text(cell(random), cell(random) / 2));
    for (int k = 0; k < 300; ++k)
        model.LBU.push_back(text(cell(random), cell(random)) + text(cell(random), cell(random) / 2) +
                            text(cell(random), cell(random)));
    matchTriangleCorners(model);
    ASSERT_EQ(model.LBE.size(), model.LBU.size());
    for (std::size_t b = 0; b < model.LBU.size(); ++b) {
        std::string expected;
        for (int corner = 0; corner < 3; ++corner) {
            // Each corner is a 34-character slice of the triangle text, taken at offsets 0, 34 and
            // 68.
            const std::string piece = model.LBU[b].substr(corner * 34, 34);
            std::size_t number = 0;
            // The reference scan stops at the first equal text, giving the lowest 1-based number,
            // as the matcher must.
            for (std::size_t i = 0; i < model.LBN.size() && number == 0; ++i)
                if (model.LBN[i] == piece)
                    number = i + 1;
            expected += (corner ? " " : "") + std::to_string(number);
        }
        ASSERT_EQ(model.LBE[b], expected) << "triangle " << b;
    }
}

TEST(MatchTriangleCorners, ProgressGoesToEvenNeighbourAndNeverShows100) {
    NczWriter writer;
    for (int i = 0; i < 8; ++i)
        writer.triangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    std::vector<int> shown;
    // Progress is reported before each triangle, as k * 100 / 8 for k from 0 to 7. So 12.5, 37.5,
    // 62.5 and 87.5 round to the even neighbour, and 100 is not reached here.
    read(writer, [&](int percent) { shown.push_back(percent); });
    EXPECT_THAT(shown, ElementsAre(0, 12, 25, 38, 50, 62, 75, 88));
}

TEST(MatchTriangleCorners, ProgressReportedOnlyWhenItChanges) {
    // 400 triangles: every percentage from 0 once; the last triangle gives 99.75, shown as 100.
    TerrainModel model;
    // All 400 triangles are the same, so only the progress values matter; there are no points, so
    // every corner gives 0.
    model.LBU.assign(400, coordinateText(1, 1, 1) + coordinateText(1, 1, 1) + coordinateText(1, 1, 1));
    std::vector<int> shown;
    matchTriangleCorners(model, [&](int percent) { shown.push_back(percent); });
    // 101 reports means each whole percentage from 0 to 100 is shown once, although several
    // triangles round to most of them.
    ASSERT_EQ(shown.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(shown[i], i);
}

TEST(ReadTerrainModel, MissingFileGivesEmptyLists) {
    const TerrainModel model = readTerrainModel(kFixtures / "no such drawing.ncz");
    EXPECT_THAT(model.LBN, IsEmpty());
    EXPECT_THAT(model.LBU, IsEmpty());
    EXPECT_THAT(model.LBE, IsEmpty());
    // An empty path is treated like a missing file.
    EXPECT_THAT(readTerrainModel("").LBN, IsEmpty());
}

TEST(ReadTerrainModel, FileThatCannotBeOpenedThrows) {
    // A directory exists but cannot be read as a drawing; the message quotes the path and goes on
    // after ". " with the reason.
    EXPECT_THAT([] { readTerrainModel(kFixtures); },
                ThrowsMessage<Error>(StartsWith("Cannot open file \"" + kFixtures.string() + "\". ")));
}

TEST(ReadTerrainModel, FifoIsRefusedWithoutWaiting) {
    // The process id in the name keeps concurrent test runs from sharing one FIFO, and the remove
    // clears one left by an earlier run.
    const auto fifo = std::filesystem::temp_directory_path() / ("velkor_terrain_fifo_" + std::to_string(::getpid()) + ".ncz");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading could block until a writer appears; the reader refuses it at
    // once, and the test would hang otherwise.
    EXPECT_THAT([&] { readTerrainModel(fifo); },
                ThrowsMessage<Error>(StrEq("Cannot open file \"" + fifo.string() + "\". Invalid argument")));
    std::filesystem::remove(fifo);
}

TEST(ReadTerrainModel, ReadsAFileAndReportsReading) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    const TerrainModel model = readTerrainModel(
        kFixtures / "terrain_three_points.ncz", {}, [&](std::uint64_t done, std::uint64_t total) {
            reports.emplace_back(done, total);
        });
    EXPECT_EQ(model.LBN.size(), 3u);
    EXPECT_THAT(model.LBE, ElementsAre("1 2 3"));
    ASSERT_FALSE(reports.empty());
    // The last reading report has done equal to total, so a progress bar reaches its end.
    EXPECT_EQ(reports.back().first, reports.back().second);
}

// Drawings that once were or could be read wrongly; each keeps what comes before the fault.
TEST(ReadTerrainModel, DamagedDrawings) {
    struct Case { const char* file; std::size_t points; std::size_t triangles; };
    // Each case gives the points and triangles kept before the damage. LBE is checked to match LBU
    // in size, as matching runs even on damaged input.
    const Case kCases[] = {
        {"empty.ncz", 0, 0},
        {"not_a_drawing.ncz", 0, 0},
        {"truncated_entity.ncz", 1, 1},
        {"negative_length.ncz", 1, 0},
        {"huge_length.ncz", 1, 0},
        {"section_skipped.ncz", 2, 0},
        {"header_longer_than_area.ncz", 1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const TerrainModel model = readTerrainModel(kFixtures / c.file);
        EXPECT_EQ(model.LBN.size(), c.points);
        EXPECT_EQ(model.LBU.size(), c.triangles);
        EXPECT_EQ(model.LBE.size(), c.triangles);
    }
}

} // namespace
} // namespace velkor
