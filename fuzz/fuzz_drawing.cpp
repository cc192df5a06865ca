// Walks any bytes as a NetCAD drawing with both readers' handlers, matches the terrain model and
// writes the surface and slope-plan texts.

#include "common/Error.h"
#include "drawing/SlopePlanReader.h"
#include "drawing/TerrainReader.h"
#include "output/SlopePlanOutput.h"
#include "output/SurfaceOutput.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    velkor::TerrainModel model = velkor::readTerrainDrawing(bytes);
    velkor::matchTriangleCorners(model);
    velkor::surfaceText(model);
    const velkor::SlopePlan plan = velkor::readSlopePlanDrawing(bytes);
    try {
        velkor::slopePlanText(plan);
    } catch (const velkor::Error&) {
        // A coordinate that is not finite (NAN, INF) does not read back as a number, and one too
        // large for a rounded distance stops with "Invalid floating point operation".
    }
    return 0;
}
