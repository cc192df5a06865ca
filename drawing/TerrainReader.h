#pragma once

#include <filesystem>
#include <cstdint>
#include <functional>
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
TerrainModel ReadTerrainModel(const std::filesystem::path& path, const MatchProgress& matchProgress = {},
                              const ReadProgress& readProgress = {});

} // namespace velkor
