// Reads any text as a NetCAD cross-section file and builds tmp.kse, tmp1.xml and crs.gsi.

#include "common/Error.h"
#include "common/TextFile.h"
#include "output/CrossSections.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    velkor::CrossSectionTexts texts;
    try {
        velkor::buildCrossSections(velkor::splitLines(text), texts);
    } catch (const velkor::Error&) {
        // A first field that is not a whole number or a value that is not a number stops the step.
    }
    return 0;
}
