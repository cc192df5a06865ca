// Reads any text as a NetCAD cross-section file and writes its CrossSects element and crs.gsi.

#include "platform/Error.h"
#include "formats/gsi/Gsi.h"
#include "formats/landxml/PartsXml.h"
#include "formats/netcad/CrossSectionFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const velkor::CrossSections sections = velkor::readCrossSectionText(text);
        velkor::StringSink xml, gsi;
        velkor::writeCrossSectionsXml(sections, xml);
        velkor::writeTemplateGsi(sections, gsi);
    } catch (const velkor::Error&) {
        // A first field that is not a whole number or a value that is not a number stops the step, as
        // does a value too large for a GSI field's rounded integer ("Invalid floating point
        // operation").
    }
    return 0;
}
