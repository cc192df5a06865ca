#pragma once

#include "formats/netcad/NczStream.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace velkor {

// A point of a terrain model as the drawing stores it.
struct TerrainPoint {
    double first = 0;  // easting
    double second = 0; // northing
    float elevation = 0;
};

// The terrain model of a drawing: its points in file order, and for each triangle the numbers of the
// points its corners match (1-based; 0: no point matched). Triangles are numbered by their place here.
struct TerrainModel {
    std::vector<TerrainPoint> points;
    std::vector<std::array<std::uint32_t, 3>> faces;
};

// The number of triangles with a corner that matched no point; the surface leaves them out.
std::size_t facesWithoutPoints(const TerrainModel& model);

// Progress of a terrain read: the bytes read so far of the drawing's size, then the matching
// percentage per triangle ("Eşleştiriliyor %N", halves to even, reported when it changes). Either may
// throw (CancelledError) to stop the read.
struct TerrainProgress {
    std::function<void(std::uint64_t done, std::uint64_t total)> reading;
    std::function<void(int percent)> matching;
};

// Reads every point and triangle of a NetCAD drawing and matches each triangle corner to the first
// point whose coordinate text ("%11.3f%12.3f%10.3f,") equals the corner's. Points and triangles of
// all layers are taken. Throws Error (with the file) when the file cannot be opened or changes while
// it is read.
TerrainModel readTerrainModel(NczStream& stream, const TerrainProgress& progress = {});
TerrainModel readTerrainModel(std::span<const unsigned char> bytes, const TerrainProgress& progress = {});

} // namespace velkor
