// Reads any text as a vertical definition report and its section as the profile of the example road's
// alignment.

#include "platform/Error.h"
#include "text/Lines.h"
#include "formats/netcad/HorizontalReport.h"
#include "formats/netcad/VerticalReport.h"
#include "formats/netcad/WorkFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The example road's horizontal section, read once.
const velkor::WorkFileAlignment& exampleAlignment() {
    static const velkor::WorkFileAlignment alignment = [] {
        std::ifstream in(VELKOR_EXAMPLES "/road-horizontal.cks", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return velkor::readHorizontalSection(velkor::horizontalSection(velkor::splitLines(text)));
    }();
    return alignment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    velkor::WorkFileAlignment result = exampleAlignment();
    try {
        velkor::readVerticalSection(velkor::verticalSection(velkor::splitLines(text)), result);
    } catch (const velkor::Error&) {
        // A field that is not a number.
    }
    return 0;
}
