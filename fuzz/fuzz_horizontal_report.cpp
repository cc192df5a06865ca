// Reads any text as a horizontal report (the element table): its rows, the spiral pass and the
// alignment of the rows, then the work file written from the alignment.

#include "platform/Error.h"
#include "text/Lines.h"
#include "formats/netcad/HorizontalReport.h"
#include "formats/netcad/WorkFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        velkor::workFileLines(velkor::readHorizontalReport(velkor::splitLines(text)));
    } catch (const velkor::Error&) {
        // A field that is not a number or an element whose geometry cannot be built.
    }
    return 0;
}
