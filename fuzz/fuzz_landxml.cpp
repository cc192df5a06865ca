// Any bytes as a LandXML file: the reader returns a design or throws Error, and never crashes,
// hangs or reads outside what it was given. A design it returns is written as the conversion writes
// it: the instrument GSI files of every alignment and the LandXML 1.2 document.

#include "formats/driver/Feedback.h"
#include "formats/driver/OutputDriver.h"
#include "formats/gsi/InstrumentGsi.h"
#include "formats/landxml/LandXmlDrivers.h"
#include "formats/landxml/LandXmlReader.h"
#include "platform/Error.h"
#include "platform/TextSink.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        velkor::Road road;
        road.source = velkor::RoadSource::LandXmlDesign;
        road.alignments = velkor::readLandXml(std::string(reinterpret_cast<const char*>(data), size)).alignments;
        velkor::OutputOptions options;
        options.stamp = {"2026-12-14", "12:00:00"};
        velkor::Feedback feedback;
        velkor::StringSink document;
        velkor::writeDocument(road, options, document, feedback);
        std::vector<const velkor::Alignment*> alignments;
        for (const velkor::Alignment& alignment : road.alignments)
            alignments.push_back(&alignment);
        velkor::instrumentGsiFiles(alignments, nullptr, 0);
    } catch (const velkor::Error&) {
    }
    return 0;
}
