// Walks any bytes as a NetCAD drawing with both readers' handlers and matches the terrain model.

#include "drawing/SlopePlanReader.h"
#include "drawing/TerrainReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    velkor::TerrainModel model = velkor::ReadTerrainDrawing(bytes);
    velkor::MatchTriangleCorners(model);
    const velkor::SlopePlan plan = velkor::ReadSlopePlanDrawing(bytes);
    return 0;
}
