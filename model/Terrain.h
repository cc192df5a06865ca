#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkor {

// A point of a terrain model as the drawing stores it: y the easting, x the northing.
struct TerrainPoint {
    double y = 0;
    double x = 0;
    float elevation = 0;
};

// A terrain model: its points in file order, and for each triangle the numbers of the points its
// corners match (1-based; 0: no point matched). Triangles are numbered by their place here.
struct TerrainModel {
    std::vector<TerrainPoint> points;
    std::vector<std::array<std::uint32_t, 3>> faces;
};

// The number of triangles with a corner that matched no point; the surface leaves them out.
inline std::size_t facesWithoutPoints(const TerrainModel& model) {
    return static_cast<std::size_t>(std::count_if(model.faces.begin(), model.faces.end(), [](const auto& face) {
        return face[0] == 0 || face[1] == 0 || face[2] == 0;
    }));
}

} // namespace velkor
