#pragma once

#include "formats/netcad/NczStream.h"
#include "model/Terrain.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace velkor {

// Progress of a terrain read: the bytes read so far of the drawing's size, then the matching
// percentage per triangle ("Eşleştiriliyor %N", halves to even, reported when it changes). Either may
// throw (CancelledError) to stop the read.
struct TerrainProgress {
    std::function<void(std::uint64_t done, std::uint64_t total)> reading;
    std::function<void(int percent)> matching;
};

// The terrain model a drawing holds, and how far the drawing could be read.
struct TerrainDrawing {
    TerrainModel model;
    WalkEnd end;
};

// Reads every point and triangle of a NetCAD drawing and matches each triangle corner to the first
// point whose coordinate text ("%11.3f%12.3f%10.3f,") equals the corner's. Points and triangles of
// all layers are taken. Throws Error (with the file and byte) when the file cannot be opened, is no
// NetCAD drawing or changes while it is read.
TerrainDrawing readTerrainDrawing(NczStream& stream, const TerrainProgress& progress = {});
TerrainDrawing readTerrainDrawing(std::span<const unsigned char> bytes, const TerrainProgress& progress = {});

} // namespace velkor
