// Reads any text as a vertical definition report: the profile of the example road's alignment, then the
// profile's GSI records.

#include "platform/Error.h"
#include "text/Lines.h"
#include "formats/netcad/HorizontalReport.h"
#include "formats/netcad/VerticalReport.h"
#include "formats/netcad/WorkFile.h"
#include "formats/gsi/Gsi.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The example road's alignment, read once.
const velkor::Alignment& exampleAlignment() {
    static const velkor::Alignment alignment = [] {
        std::ifstream in(VELKOR_EXAMPLES "/road-horizontal.cks", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return velkor::readHorizontalReport(velkor::splitLines(text));
    }();
    return alignment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    velkor::Alignment alignment = exampleAlignment();
    try {
        alignment.profile = velkor::readVerticalReport(velkor::splitLines(text));
        velkor::profileGsi(*alignment.profile);
        velkor::workFileLines(alignment);
    } catch (const velkor::Error&) {
        // A field that is not a number.
    }
    return 0;
}
