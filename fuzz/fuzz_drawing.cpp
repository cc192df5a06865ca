// Walks any bytes as a NetCAD drawing with both readers' handlers and writes the surface and the
// slope-plan alignments made of what they found.

#include "platform/Error.h"
#include "formats/netcad/SlopePlanReader.h"
#include "formats/netcad/TerrainReader.h"
#include "formats/landxml/PartsXml.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    try {
        const velkor::TerrainModel model = velkor::readTerrainDrawing(bytes).model;
        velkor::StringSink sink;
        velkor::writeSurfaceXml(model, velkor::SurfaceLayout::Exact, sink);
        velkor::slopePlanXml(velkor::slopePlanAlignments(velkor::readSlopePlan(bytes)));
    } catch (const velkor::Error&) {
        // Bytes that do not begin with a header record are no drawing; a coordinate that is not finite
        // (NAN, INF) does not read back as a number, and one too large for a rounded distance stops
        // with "Invalid floating point operation".
    }
    return 0;
}
