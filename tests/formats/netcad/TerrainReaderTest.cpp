/*
 * Checks coordinateText and readTerrainDrawing. Every point of every layer becomes a terrain
 * point, and each triangle becomes a face of three 1-based point numbers. A corner gets the number
 * of the first point whose coordinate text equals the corner's, or 0 when none does, whether the
 * triangle comes before or after the points. Progress callbacks report bytes read and a matching
 * percent. Unreadable paths, drawings cut while being read, and bytes that are no drawing throw an
 * Error, while damaged records end the walk with a reason and an offset.
 */
#include "formats/netcad/TerrainReader.h"

#include "platform/Error.h"
#include "formats/netcad/CoordinateText.h"

#include "tools/NczWriter.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <cmath>
#include <random>

#include <sys/stat.h>

namespace velkor {
namespace {

using test::asBytes;
using test::NczWriter;
using test::Vertex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "formats" / "netcad";

// Keeps only the model; readFile also returns where the walk ended.
TerrainModel read(const NczWriter& writer, const TerrainProgress& progress = {}) {
    return readTerrainDrawing(asBytes(writer.bytes()), progress).model;
}

TerrainDrawing readFile(const std::filesystem::path& path, const TerrainProgress& progress = {}) {
    NczStream stream(path);
    return readTerrainDrawing(stream, progress);
}

using Face = std::array<std::uint32_t, 3>;

TEST(CoordinateText, FixedFieldsWithHalvesAwayFromZero) {
    struct Case { const char* name; double y, x, elevation; const char* text; };
    // The fields are 11, 12 and 10 characters wide and are followed by a comma. Wider values are
    // never cut, so the fields run together, and 0.0625 prints as 0.063.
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
        EXPECT_EQ(coordinateText(c.y, c.x, c.elevation), c.text);
    }
}

TEST(ReadTerrainModel, PointsAndTrianglesOfAllLayers) {
    NczWriter writer;
    writer.layer(0, "ZEMIN").layer(7, "BASKA");
    // Layer 3 has no table entry, yet its point is still taken. The polyline adds nothing, and the
    // triangle's corners are the first three points, numbered from 1.
    writer.point({100, 200, 10}, 0).point({110, 200, 11}, 7).point({100, 210, 12}, 3);
    writer.triangle({100, 200, 10}, {110, 200, 11}, {100, 210, 12}, 7);
    writer.polyline("P", {{1, 2, 3}, {4, 5, 6}});
    const TerrainModel model = read(writer);
    ASSERT_EQ(model.points.size(), 3u);
    EXPECT_EQ(model.points[1].y, 110);
    EXPECT_EQ(model.points[1].x, 200);
    EXPECT_EQ(model.points[1].elevation, 11);
    EXPECT_THAT(model.faces, ElementsAre(Face{1, 2, 3}));
}

TEST(ReadTerrainModel, PointsWithoutTriangles) {
    NczWriter writer;
    writer.point({1, 2, 3}).point({4, 5, 6});
    const TerrainModel model = read(writer);
    EXPECT_EQ(model.points.size(), 2u);
    EXPECT_THAT(model.faces, IsEmpty());
}

TEST(ReadTerrainModel, CornersTakeTheFirstPointOfEqualTextOrZero) {
    NczWriter writer;
    writer.triangle({5, 5, 5}, {8, 8, 8}, {1, 1, 1});           // before any point: decided at the end
    // Points numbered from 1: (5) 1, (1) 2, (2) 3, (1) 4, (3, 3.0004) 5, (7, 7.0004) 6, (7) 7, (0)
    // 8, (-0.0004) 9.
    writer.point({5, 5, 5}).point({1, 1, 1}).point({2, 2, 2}).point({1, 1, 1}).point({3, 3, 3.0004});
    writer.point({7, 7, 7.0004}).point({7, 7, 7});
    writer.triangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3});          // 3 gives the text of 3.0004
    writer.triangle({1, 1, 1.001}, {2.0001, 2, 2}, {5, 5, 5}); // 1.001 differs; 2.0001 gives 2.000
    writer.triangle({9, 9, 9}, {1, 1, 1}, {7, 7, 7});          // 7 equals point 7 but its text is point 6's
    // -0.0001 rounds to "-0.000" and matches point 9, while -0.0 gives the text of point 8; the
    // first corner of the first triangle, (5,5,5), matches point 1 although it was read before any
    // point.
    writer.triangle({-0.0001, 0, 0}, {0, 0, 0}, {-0.0, 0, 0}); // "-0.000" is not "0.000"
    writer.point({0, 0, 0}).point({-0.0004, 0, 0});
    const TerrainModel model = read(writer);
    EXPECT_THAT(model.faces, ElementsAre(Face{1, 0, 2}, Face{2, 3, 5}, Face{0, 3, 1}, Face{0, 2, 6},
                                         Face{9, 8, 8}));
}

TEST(ReadTerrainModel, SameNumbersAsALinearSearchOverTheTexts) {
    // Points on a coarse grid so that many repeat, huge and non-finite ones among them; corners drawn
    // from the grid and from outside it, before and after the points.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(0, 30);
    const auto vertex = [&](int i, int j) -> Vertex {
        if (i == 29)
            return {1e17 + j, 2.5, 1};
        if (i == 30)
            return {j % 2 ? NAN : INFINITY, -INFINITY, 1};
        return {i * 0.5, j * 0.25, static_cast<double>((i + j) % 4)};
    };
    std::vector<Vertex> points;
    std::vector<std::array<Vertex, 3>> triangles;
    // Halving the second index makes the points coarser than the corners, so many points repeat
    // and some corners match nothing.
    for (int k = 0; k < 400; ++k)
        points.push_back(vertex(cell(random), cell(random) / 2));
    for (int k = 0; k < 300; ++k)
        triangles.push_back({vertex(cell(random), cell(random)), vertex(cell(random), cell(random) / 2),
                             vertex(cell(random), cell(random))});
    NczWriter writer;
    // Half the triangles come before the points and half after, so corners read early must still
    // be matched once the points are known.
    for (std::size_t k = 0; k < triangles.size() / 2; ++k)
        writer.triangle(triangles[k][0], triangles[k][1], triangles[k][2]);
    for (const auto& p : points)
        writer.point(p);
    for (std::size_t k = triangles.size() / 2; k < triangles.size(); ++k)
        writer.triangle(triangles[k][0], triangles[k][1], triangles[k][2]);
    const TerrainModel model = read(writer);

    const auto text = [](const Vertex& v) {
        // The reference narrows elevations through float before formatting, as the expected faces
        // require.
        return coordinateText(v.y, v.x, static_cast<double>(static_cast<float>(v.elevation)));
    };
    ASSERT_EQ(model.faces.size(), triangles.size());
    for (std::size_t b = 0; b < triangles.size(); ++b)
        for (int corner = 0; corner < 3; ++corner) {
            std::uint32_t number = 0;
            // A plain linear search: the first point with equal text wins, and 0 stays when none
            // matches.
            for (std::size_t i = 0; i < points.size() && number == 0; ++i)
                if (text(points[i]) == text(triangles[b][corner]))
                    number = static_cast<std::uint32_t>(i + 1);
            ASSERT_EQ(model.faces[b][corner], number) << "triangle " << b << " corner " << corner;
        }
}

TEST(ReadTerrainModel, MatchingProgressGoesToEvenNeighbour) {
    NczWriter writer;
    for (int i = 0; i < 8; ++i)
        writer.triangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    std::vector<int> shown;
    TerrainProgress progress;
    progress.matching = [&](int percent) { shown.push_back(percent); };
    read(writer, progress);
    // The percent before each of the 8 triangles is k * 100 / 8, and halves round to even: 12.5
    // gives 12, 37.5 gives 38, 62.5 gives 62, 87.5 gives 88.
    EXPECT_THAT(shown, ElementsAre(0, 12, 25, 38, 50, 62, 75, 88));
}

TEST(ReadTerrainModel, FilesThatCannotBeReadAreErrorsNamingThem) {
    // The process id keeps the FIFO name from clashing, and any leftover FIFO is removed before
    // mkfifo creates a new one.
    const auto fifo = std::filesystem::temp_directory_path() / ("velkor_terrain_fifo_" + std::to_string(::getpid()) + ".ncz");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case { const char* name; std::filesystem::path path; const char* message; };
    const Case kCases[] = {{"missing", kFixtures / "no such drawing.ncz", "Dosya bulunamadı."},
                           {"folder", kFixtures, "Bu bir klasör; bir dosya seçilmeli."},
                           {"fifo", fifo, "Bu bir dosya değil (aygıt ya da boru); çizim bir dosya olarak verilmeli."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            readFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.file(), c.path);
        }
    }
    std::filesystem::remove(fifo);
}

TEST(ReadTerrainModel, ReadsAFileAndReportsReading) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    TerrainProgress progress;
    progress.reading = [&](std::uint64_t done, std::uint64_t total) { reports.emplace_back(done, total); };
    const TerrainModel model = readFile(kFixtures / "terrain_three_points.ncz", progress).model;
    EXPECT_EQ(model.points.size(), 3u);
    EXPECT_THAT(model.faces, ElementsAre(Face{1, 2, 3}));
    ASSERT_FALSE(reports.empty());
    // The last reading report must have done equal to total.
    EXPECT_EQ(reports.back().first, reports.back().second);
}

TEST(ReadTerrainModel, DrawingCutShortWhileItIsReadIsAnError) {
    test::TemporaryFolder folder;
    NczWriter writer;
    for (int i = 0; i < 40000; ++i)
        writer.point({i * 1.0, 2, 3});
    const std::string bytes = writer.bytes();
    // 40000 points make the drawing larger than 3 MiB, so reading needs more than one buffer fill.
    ASSERT_GT(bytes.size(), 3u << 20); // more than the read buffer holds
    const auto path = folder / "cut.ncz";
    test::writeBytes(path, bytes);
    NczStream stream(path);
    // The stream was opened on the whole file, so the cut is met only during reading, and the
    // error must give an offset.
    std::filesystem::resize_file(path, bytes.size() / 2); // another program cuts it
    try {
        readTerrainDrawing(stream);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), StartsWith("Çizim okunurken kısaldı"));
        EXPECT_EQ(error.file(), path);
        EXPECT_TRUE(error.offset());
    }
}

// Drawings that once were or could be read wrongly; each keeps what comes before the fault and says
// where the reading stopped. Without a layer table the entities start at byte 125; a point record takes
// 109 bytes, a triangle record 134.
TEST(ReadTerrainDrawing, DamagedDrawings) {
    using Reason = WalkEnd::Reason;
    // truncated_entity ends at 125 + 109 + 134 = 368, right after a point and a triangle. For
    // Whole reasons the offset stays 0.
    struct Case { const char* file; std::size_t points; std::size_t triangles; Reason reason; std::uint64_t offset; };
    const Case kCases[] = {
        {"truncated_entity.ncz", 1, 1, Reason::CutRecord, 125 + 109 + 134},
        {"negative_length.ncz", 1, 0, Reason::BadLength, 125 + 109},
        {"huge_length.ncz", 1, 0, Reason::CutRecord, 125 + 109},
        {"section_skipped.ncz", 2, 0, Reason::Whole, 0},
        {"header_longer_than_area.ncz", 1, 0, Reason::Whole, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const TerrainDrawing drawing = readFile(kFixtures / c.file);
        EXPECT_EQ(drawing.model.points.size(), c.points);
        EXPECT_EQ(drawing.model.faces.size(), c.triangles);
        EXPECT_EQ(drawing.end.reason, c.reason);
        EXPECT_EQ(drawing.end.offset, c.offset);
    }
}

TEST(ReadTerrainDrawing, BytesThatAreNoDrawingAreAnError) {
    struct Case { const char* file; const char* message; };
    const Case kCases[] = {
        {"empty.ncz", "Bu dosya bir NetCAD çizimi değil: dosya boş."},
        // "NetCAD degil": its first byte, 'N', is no header record's type
        {"not_a_drawing.ncz", "Bu dosya bir NetCAD çizimi değil: bir çizim başlık kaydıyla (kayıt türü 1) başlar, "
                              "bu dosya 78 ile başlıyor."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        try {
            readFile(kFixtures / c.file);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
            // Both failures are reported at offset 0, before any record is read.
            EXPECT_EQ(error.offset(), 0u);
        }
    }
}

} // namespace
} // namespace velkor
