// Writes the example drawings (examples/terrain.ncz, examples/slope-plan.ncz) and the drawing
// fixtures of the tests (tests/fixtures/formats/netcad/), or a large grid model for the benchmarks.
// Usage: velkor-make-drawings REPOSITORY | velkor-make-drawings --grid SIDE DRAWING

#include "tools/GridDrawing.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using velkor::test::NczWriter;
using velkor::test::Vertex;

namespace {

// Replaces any existing file and reports the byte count on standard output.
void save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::cout << path.string() << ": " << bytes.size() << " bytes\n";
}

// A 6 x 6 grid of surveyed points 10 m apart with two triangles per cell; all triangles share their
// corners exactly with the points. A polyline, a section and a text entity must be passed over.
std::string terrainExample() {
    NczWriter writer;
    // Each name goes at layer-table body offset 17 + 29 L, so these four fill slots 0, 3, 4 and 9.
    writer.layer(0, "0").layer(3, "ZEMIN").layer(4, "UCGEN").layer(9, "YOL");
    const auto at = [](int i, int j) {
        // The term (i*7 + j*3) % 5 adds 0 to 0.5 m in steps of 0.125. For i = 1, j = 0 that gives
        // 812 + 0.75 + 0.25 = 813.
        const double z = 812.0 + 0.75 * i - 0.5 * j + 0.125 * ((i * 7 + j * 3) % 5);
        return Vertex{412300.0 + 10.0 * i, 4512800.0 + 10.0 * j, z};
    };
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            writer.point(at(i, j), 3, (i + j) % 4 == 0 ? 22 : 21);
    writer.polyline("YOL", {at(0, 0), at(5, 5)}, false, 9);
    // A point wrapped in a section: readers must pass it over, not add it to the terrain.
    writer.sectionStart().point({1, 1, 1}, 3).sectionEnd();
    writer.entity(5, at(2, 2), 9, "KM 0+000");
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            // The triangle corners come from the same `at` as the points, so every corner matches
            // a point bit for bit.
            writer.triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), 4);
            writer.triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), 4);
        }
    return writer.bytes();
}

// An axis on "K_EKS", slope lines on "K_SEV..." layers, and things that must be ignored.
std::string slopePlanExample() {
    NczWriter writer;
    writer.layer(0, "0").layer(1, "K_EKS").layer(2, "K_SEV_SOL").layer(3, "K_SEV_SAG").layer(4, "ZEMIN");
    // Near misses of the axis and slope layer names: a lower-case "k_eks" and two names that
    // merely contain "K_EKS".
    writer.layer(5, "k_eks").layer(6, "K_SEV_K_EKS").layer(7, "K_EKS_YARDIM");
    for (int i = 0; i < 5; ++i)
        writer.point({500100.0 + 25.0 * i, 4400200.0 + 20.0 * i, 95.5 + 0.4 * i}, 1);
    writer.point({500300.0, 4400400.0, 97.25}, 7);
    // The label has blanks around it.
    writer.polyline(" SEV-SOL 1 ", {{500090, 4400212, 96.1}, {500114, 4400232.5, 96.35},
                                    {500140.25, 4400251, 96.8}}, false, 2);
    writer.polyline("SEV-SAG 1", {{500110, 4400188, 94.9}, {500136, 4400207.75, 95.2}}, false, 3, 22);
    // This label holds the XML-reserved characters <, > and &.
    writer.polyline("SEV <2> & 3", {{500160, 4400240, 97}, {500180, 4400256, 97.5}, {500200, 4400270, 98}},
                    false, 2);
    // Ignored: a point on a slope layer, lower-case axis layer, closed line, single vertex, other layers.
    writer.point({500000, 4400000, 90}, 2).point({500001, 4400001, 90}, 5);
    writer.polyline("KAPALI", {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}}, true, 2);
    writer.polyline("TEK", {{3, 3, 3}}, false, 3);
    writer.polyline("ZEMIN", {{4, 4, 4}, {5, 5, 5}}, false, 4);
    writer.polyline("EKSEN", {{6, 6, 6}, {7, 7, 7}}, false, 1);
    writer.polyline("KARISIK", {{8, 8, 8}, {9, 9, 9}}, false, 6);
    writer.triangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1}, 1);
    writer.sectionStart().point({10, 10, 10}, 1).sectionEnd();
    return writer.bytes();
}

std::string threePoints() {
    // Point and triangle records only, with no layer table, so every layer name is empty.
    NczWriter writer = NczWriter::withoutLayerTable();
    writer.point({100, 200, 10}).point({110, 200, 11}).point({100, 210, 12});
    writer.triangle({100, 200, 10}, {110, 200, 11}, {100, 210, 12});
    return writer.bytes();
}

std::string truncatedEntity() {
    NczWriter writer = NczWriter::withoutLayerTable();
    writer.point({1, 2, 3}).triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9}).point({4, 5, 6});
    const std::string bytes = writer.bytes();
    // The last point record is 5 head bytes plus 104 body bytes (81 common and attribute bytes and
    // a 23-byte point part). Cutting 60 bytes leaves its head and 49 body bytes.
    return bytes.substr(0, bytes.size() - 60);
}

std::string withRecord(std::uint8_t type, std::int32_t length) {
    NczWriter writer = NczWriter::withoutLayerTable();
    // The record has no body but claims `length` bytes. The point and triangle after it follow its
    // head directly.
    writer.point({1, 2, 3}).record(type, "", length).point({4, 5, 6}).triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    return writer.bytes();
}

std::string sectionSkipped() {
    NczWriter writer = NczWriter::withoutLayerTable();
    writer.point({1, 2, 3}).sectionStart().point({4, 5, 6}).triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    // The section end claims 77 body bytes but has none. The point is written right after the
    // head.
    writer.record(16, "", 77).point({7, 8, 9});
    return writer.bytes();
}

std::string headerLongerThanArea() {
    NczWriter writer;
    // The header body grows to 9000 bytes. The default offsets follow it: layer table at 9005,
    // entities at 16447.
    writer.headerBodySize = 9000;
    writer.layer(0, "ZEMIN").point({1, 2, 3});
    return writer.bytes();
}

// Label length byte 200 and a polyline whose length ends 10 bytes into its last vertex.
std::string slopePlanOddPolylines() {
    NczWriter writer;
    writer.layer(2, "K_SEV");
    // The length byte claims 200 characters while only 14 are written.
    writer.entity(7, {}, 2, NczWriter::polylinePart("ABCDEFGHIJKLMN", {{1, 2, 3}, {4, 5, 6}}, false, 200));
    const std::string part = NczWriter::polylinePart("KISA", {{7, 8, 9}, {10, 11, 12}}, false);
    // A length of 81 common and attribute bytes, plus the 27-byte label part, plus one 24-byte
    // vertex, plus 10 ends the record 10 bytes into its second and last vertex.
    writer.entity(7, {}, 2, part, 21, 81 + 27 + 24 + 10);
    writer.polyline("SON", {{13, 14, 15}, {16, 17, 18}}, false, 2);
    return writer.bytes();
}

} // namespace

int main(int argc, char** argv) {
    // std::stoi throws for a SIDE that does not start with a number.
    if (argc == 4 && std::string(argv[1]) == "--grid") {
        velkor::bench::writeGridDrawing(argv[3], std::stoi(argv[2]));
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: velkor-make-drawings REPOSITORY | velkor-make-drawings --grid SIDE DRAWING\n";
        // Exit status 2 marks a usage error, distinct from success.
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto fixtures = root / "tests" / "fixtures" / "formats" / "netcad";
    save(root / "examples" / "terrain.ncz", terrainExample());
    save(root / "examples" / "slope-plan.ncz", slopePlanExample());
    save(fixtures / "terrain_three_points.ncz", threePoints());
    // A zero-byte file.
    save(fixtures / "empty.ncz", "");
    save(fixtures / "not_a_drawing.ncz", "NetCAD degil\r\n");
    save(fixtures / "truncated_entity.ncz", truncatedEntity());
    save(fixtures / "negative_length.ncz", withRecord(3, -20));
    save(fixtures / "huge_length.ncz", withRecord(3, 0x7FFFFFFF));
    save(fixtures / "section_skipped.ncz", sectionSkipped());
    save(fixtures / "header_longer_than_area.ncz", headerLongerThanArea());
    save(fixtures / "odd_polylines.ncz", slopePlanOddPolylines());
    return 0;
}
