/*
 * Writes the fixed-layout document straight to the sink in order: the constant head, then, when
 * there is a first alignment, its geometry followed by its profile, cross sections and surface
 * inside that Alignment element, and finally the slope plan and the closing tags. Each present
 * part is written once, and absent ones are simply skipped.
 */
#include "formats/landxml/ExactDocument.h"

#include "model/Alignment.h"
#include "formats/landxml/AlignmentXml.h"

namespace velkor {

namespace {

// The fixed head of every document; date and time are fixed values, not the time of the conversion.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.0\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.0 "
    "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd\"\r\n"
    "date=\"2014-09-10\" time=\"09:04:48\" version=\"1.0\">\r\n"
    "\t<Units>\r\n"
    "\t\t<Metric areaUnit=\"hectare\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" pressureUnit=\"mmHG\" "
    "angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\" temperatureUnit=\"celsius\"></Metric>\r\n"
    "\t</Units>\r\n"
    "\t<Project name=\"Proje1\"></Project>\r\n"
    "\t<Application name=\"TarveloCAD\" manufacturer=\"Tarvelo Software, Inc.\" version=\" 6.0.9.7\" "
    "manufacturerURL=\"https://www.landxml.org\"></Application>\r\n"
    "\t<Alignments name=\"Proje1\">\r\n";

} // namespace

void writeExactDocument(const DocumentContent& content, TextSink& sink) {
    // The head ends with the Alignments element still open; the last write closes it.
    sink.write(kHead);
    if (content.alignment) {
        sink.write(alignmentXml(*content.alignment));
        if (content.alignment->profile)
            sink.write(profileXml(*content.alignment->profile));
        if (content.crossSections)
            writeCrossSectionsXml(*content.crossSections, sink);
        if (content.terrain)
            writeSurfaceXml(*content.terrain, SurfaceLayout::Exact, sink);
        // Closes the tag that alignmentXml left open, so it must come after every part nested
        // inside it.
        sink.write("\t\t</Alignment>\r\n");
    }
    // The slope plan is written whether or not there is a first alignment, as a sibling inside
    // Alignments.
    if (content.slopePlan)
        sink.write(slopePlanXml(*content.slopePlan));
    sink.write("\t</Alignments>\r\n</LandXML>\r\n");
}

} // namespace velkor
