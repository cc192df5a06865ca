// Reads any text as a NetCAD cross-section file and writes its CrossSects element and crs.gsi.

#include "platform/Error.h"
#include "text/Lines.h"
#include "formats/gsi/Gsi.h"
#include "formats/landxml/PartsXml.h"
#include "formats/netcad/CrossSectionFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    velkor::CrossSectionFile file;
    try {
        velkor::readCrossSections(velkor::splitLines(text), file);
    } catch (const velkor::Error&) {
        // A first field that is not a whole number or a value that is not a number stops the step;
        // what was read before it is still written.
    }
    try {
        velkor::crossSectionsXml(file);
        velkor::templateGsi(file);
    } catch (const velkor::FloatingPointError&) {
        // A value too large for a GSI field's rounded integer stops with "Invalid floating point
        // operation", as intended.
    }
    return 0;
}
