#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velkor {

// The three lists of the terrain model window.
struct TerrainModel {
    std::vector<std::string> LBN; // one coordinate text per point ("%11.3f%12.3f%10.3f,")
    std::vector<std::string> LBU; // three coordinate texts per triangle
    std::vector<std::string> LBE; // face lines: three 1-based point numbers, 0 for no match
};

// Called with the matching percentage before each triangle ("Eşleştiriliyor %N").
using MatchProgress = std::function<void(int percent)>;
// Called now and then with the bytes read so far and the file size.
using ReadProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Reads every point and triangle of a NetCAD drawing and matches the triangle corners to points.
// Throws Error when the file exists but cannot be opened; a missing file gives empty lists.
TerrainModel readTerrainModel(const std::filesystem::path& path, const MatchProgress& matchProgress = {},
                              const ReadProgress& readProgress = {});

// The reading half over the bytes of a drawing: LBN and LBU filled, LBE empty.
TerrainModel readTerrainDrawing(std::span<const unsigned char> bytes, const ReadProgress& readProgress = {});

// Fills LBE: each triangle corner gets 1 + the index of the first LBN line with the same text, or 0.
// The progress is the percentage of triangles done (halves to even), reported when it changes.
void matchTriangleCorners(TerrainModel& model, const MatchProgress& matchProgress = {});

} // namespace velkor
