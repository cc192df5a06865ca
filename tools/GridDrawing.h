#pragma once

#include "tools/NczWriter.h"

#include <filesystem>
#include <fstream>

namespace velkor::bench {

// A terrain vertex of the grid: points 2.5 m apart with rough elevations.
inline test::Vertex gridVertex(int i, int j) {
    const double z = 800.0 + 0.037 * i - 0.021 * j + 0.001 * ((i * 7919 + j * 104729) % 1000);
    return {412000.0 + 2.5 * i, 4512000.0 + 2.5 * j, z};
}

// Writes a drawing of side x side points with two triangles per cell sharing their corners exactly
// with the points (side 1000: 1,000,000 points, 1,996,002 triangles, about 376 MB).
inline void writeGridDrawing(const std::filesystem::path& path, int side) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    test::NczWriter writer;
    writer.layer(0, "ZEMIN");
    out << writer.bytes();
    writer.clearEntities();
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            writer.point(gridVertex(i, j));
        out << writer.entityBytes();
        writer.clearEntities();
    }
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            writer.triangle(gridVertex(i, j), gridVertex(i + 1, j), gridVertex(i + 1, j + 1));
            writer.triangle(gridVertex(i, j), gridVertex(i + 1, j + 1), gridVertex(i, j + 1));
        }
        out << writer.entityBytes();
        writer.clearEntities();
    }
}

} // namespace velkor::bench
