// Any bytes as a LandXML file: the reader returns a design or throws Error, and never crashes,
// hangs or reads outside what it was given. A design it returns is written as the conversion writes
// it: the instrument GSI files of every alignment and the LandXML 1.2 document.

#include "platform/Error.h"
#include "formats/landxml/LandXmlReader.h"
#include "formats/gsi/InstrumentGsi.h"
#include "formats/landxml/StandardDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const velkor::LandXmlDesign design = velkor::readLandXml(std::string(reinterpret_cast<const char*>(data), size));
        std::vector<const velkor::Alignment*> alignments;
        for (const velkor::Alignment& alignment : design.alignments)
            alignments.push_back(&alignment);
        velkor::StringSink document;
        velkor::writeStandardDesignDocument(alignments, {"2026-12-14", "12:00:00"}, document);
        velkor::instrumentGsiFiles(alignments, nullptr, 0);
    } catch (const velkor::Error&) {
    }
    return 0;
}
