// Writes the example drawings (examples/terrain.ncz, examples/slope-plan.ncz) and the drawing
// fixtures of the tests (tests/fixtures/drawing/). Usage: velkor-make-drawings REPOSITORY

#include "drawing/NczWriter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

using velkor::testing::NczWriter;
using velkor::testing::Vertex;

namespace {

void Save(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary that is flushed and closed at the end of this statement. No folder
    // is created here, so examples/ and tests/fixtures/drawing/ must already exist under
    // REPOSITORY. The size printed is that of the string, not of what reached the disk.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::cout << path.string() << ": " << bytes.size() << " bytes\n";
}

// A 6 x 6 grid of surveyed points 10 m apart with two triangles per cell; all triangles share their
// corners exactly with the points. A polyline, a section and a text entity must be passed over.
std::string TerrainExample() {
    NczWriter writer;
    writer.Layer(0, "0").Layer(3, "ZEMIN").Layer(4, "UCGEN").Layer(9, "YOL");
    const auto at = [](int i, int j) {
        // Elevation is a tilted plane plus a small repeating bump. For example, i=2, j=3 gives 812
        // + 1.5 − 1.5 + 0.125·((14+9)%5=3) = 812.375.
        const double z = 812.0 + 0.75 * i - 0.5 * j + 0.125 * ((i * 7 + j * 3) % 5);
        return Vertex{412300.0 + 10.0 * i, 4512800.0 + 10.0 * j, z};
    };
    // This writes 36 points on layer 3. Where (i+j)%4 is 0, as at (0,0), (1,3) and (2,2), the last
    // argument is 22 instead of 21.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            writer.Point(at(i, j), 3, (i + j) % 4 == 0 ? 22 : 21);
    writer.Polyline("YOL", {at(0, 0), at(5, 5)}, false, 9);
    // The point at (1,1,1) lies inside the section, so it is content that the reader must pass
    // over.
    writer.SectionStart().Point({1, 1, 1}, 3).SectionEnd();
    writer.Entity(5, at(2, 2), 9, "KM 0+000");
    // This writes 5 × 5 cells with two triangles each, 50 in all. Their corners come from the same
    // at(i, j) as the points, so the coordinates are bit-for-bit equal.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            writer.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), 4);
            writer.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), 4);
        }
    return writer.Bytes();
}

// An axis on "K_EKS", slope lines on "K_SEV..." layers, and things that must be ignored.
std::string SlopePlanExample() {
    NczWriter writer;
    writer.Layer(0, "0").Layer(1, "K_EKS").Layer(2, "K_SEV_SOL").Layer(3, "K_SEV_SAG").Layer(4, "ZEMIN");
    // These are near misses of the axis and slope names. They are used by the ignored point on
    // layer 7 and the entities on layers 5 and 6 below.
    writer.Layer(5, "k_eks").Layer(6, "K_SEV_K_EKS").Layer(7, "K_EKS_YARDIM");
    // Axis points are 25 m east and 20 m north apart and rise 0.4 m each. i=4 gives (500200,
    // 4400280, 97.1).
    for (int i = 0; i < 5; ++i)
        writer.Point({500100.0 + 25.0 * i, 4400200.0 + 20.0 * i, 95.5 + 0.4 * i}, 1);
    writer.Point({500300.0, 4400400.0, 97.25}, 7);
    // The label keeps its leading and trailing spaces.
    writer.Polyline(" SEV-SOL 1 ", {{500090, 4400212, 96.1}, {500114, 4400232.5, 96.35},
                                    {500140.25, 4400251, 96.8}}, false, 2);
    writer.Polyline("SEV-SAG 1", {{500110, 4400188, 94.9}, {500136, 4400207.75, 95.2}}, false, 3, 22);
    // The label holds <, > and &.
    writer.Polyline("SEV <2> & 3", {{500160, 4400240, 97}, {500180, 4400256, 97.5}, {500200, 4400270, 98}},
                    false, 2);
    // Ignored: a point on a slope layer, lower-case axis layer, closed line, single vertex, other layers.
    writer.Point({500000, 4400000, 90}, 2).Point({500001, 4400001, 90}, 5);
    writer.Polyline("KAPALI", {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}}, true, 2);
    writer.Polyline("TEK", {{3, 3, 3}}, false, 3);
    writer.Polyline("ZEMIN", {{4, 4, 4}, {5, 5, 5}}, false, 4);
    writer.Polyline("EKSEN", {{6, 6, 6}, {7, 7, 7}}, false, 1);
    writer.Polyline("KARISIK", {{8, 8, 8}, {9, 9, 9}}, false, 6);
    writer.Triangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1}, 1);
    writer.SectionStart().Point({10, 10, 10}, 1).SectionEnd();
    return writer.Bytes();
}

std::string ThreePoints() {
    // No Layer calls follow, so every entity keeps the writer's default layer argument.
    NczWriter writer = NczWriter::WithoutLayerTable();
    writer.Point({100, 200, 10}).Point({110, 200, 11}).Point({100, 210, 12});
    writer.Triangle({100, 200, 10}, {110, 200, 11}, {100, 210, 12});
    return writer.Bytes();
}

std::string TruncatedEntity() {
    NczWriter writer = NczWriter::WithoutLayerTable();
    writer.Point({1, 2, 3}).Triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9}).Point({4, 5, 6});
    const std::string bytes = writer.Bytes();
    // Dropping the last 60 bytes cuts the file short inside its final records.
    return bytes.substr(0, bytes.size() - 60);
}

std::string WithRecord(std::uint8_t type, std::int32_t length) {
    NczWriter writer = NczWriter::WithoutLayerTable();
    // The record carries empty text and whatever length it is given. main passes −20 and
    // 0x7FFFFFFF. A point and a triangle follow so that it can be seen whether reading goes on
    // past it.
    writer.Point({1, 2, 3}).Record(type, "", length).Point({4, 5, 6}).Triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    return writer.Bytes();
}

std::string SectionSkipped() {
    NczWriter writer = NczWriter::WithoutLayerTable();
    writer.Point({1, 2, 3}).SectionStart().Point({4, 5, 6}).Triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    // No SectionEnd is written, so everything after SectionStart, including this record, stays
    // after the open section.
    writer.Record(16, "", 77).Point({7, 8, 9});
    return writer.Bytes();
}

std::string HeaderLongerThanArea() {
    NczWriter writer;
    // This is set before any layer or point is added, so the header declares a body of 9000 bytes.
    writer.headerBodySize = 9000;
    writer.Layer(0, "ZEMIN").Point({1, 2, 3});
    return writer.Bytes();
}

// Label length byte 200 and a polyline whose length ends 10 bytes into its last vertex.
std::string SlopePlanOddPolylines() {
    NczWriter writer;
    writer.Layer(2, "K_SEV");
    // The label has 14 characters, but 200 is passed as its length byte.
    writer.Entity(7, {}, 2, NczWriter::PolylinePart("ABCDEFGHIJKLMN", {{1, 2, 3}, {4, 5, 6}}, false, 200));
    const std::string part = NczWriter::PolylinePart("KISA", {{7, 8, 9}, {10, 11, 12}}, false);
    // The length given is 81 + 27 + 24 + 10 = 142.
    writer.Entity(7, {}, 2, part, 21, 81 + 27 + 24 + 10);
    writer.Polyline("SON", {{13, 14, 15}, {16, 17, 18}}, false, 2);
    return writer.Bytes();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velkor-make-drawings REPOSITORY\n";
        // Exit code 2 is for a wrong command line.
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto fixtures = root / "tests" / "fixtures" / "drawing";
    Save(root / "examples" / "terrain.ncz", TerrainExample());
    Save(root / "examples" / "slope-plan.ncz", SlopePlanExample());
    Save(fixtures / "terrain_three_points.ncz", ThreePoints());
    // The empty-file fixture is written straight from an empty string.
    Save(fixtures / "empty.ncz", "");
    Save(fixtures / "not_a_drawing.ncz", "NetCAD degil\r\n");
    Save(fixtures / "truncated_entity.ncz", TruncatedEntity());
    Save(fixtures / "negative_length.ncz", WithRecord(3, -20));
    Save(fixtures / "huge_length.ncz", WithRecord(3, 0x7FFFFFFF));
    Save(fixtures / "section_skipped.ncz", SectionSkipped());
    Save(fixtures / "header_longer_than_area.ncz", HeaderLongerThanArea());
    Save(fixtures / "odd_polylines.ncz", SlopePlanOddPolylines());
    return 0;
}
