// Any bytes as a LandXML file: the reader returns a design or throws Error, and never crashes,
// hangs or reads outside what it was given.

#include "common/Error.h"
#include "landxml/LandXmlReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        velkor::readLandXml(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const velkor::Error&) {
    }
    return 0;
}
