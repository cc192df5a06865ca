/*
 * Builds the LandXML text of one alignment's plan geometry and of its profile as strings, one line
 * at a time through the shared line helper with an indent depth. alignmentXml opens the Alignment
 * tag and fills a CoordGeom block by sending each element, by its kind, to the line, curve or
 * spiral writer. Start and end points reuse the texts as they were read, escaped, while computed
 * points such as a centre or a PI are formatted to three decimals. The Alignment tag is left open,
 * so the caller must write the profile and any other parts before closing it.
 */
#include "formats/landxml/AlignmentXml.h"

#include "text/Numbers.h"
#include "text/Xml.h"
#include "formats/landxml/XmlLines.h"

namespace velkor {

namespace {

// Points in LandXML are northing first: "N E".
std::string pointText(const AxisPoint& point) { return xmlEscape(point.x.text) + " " + xmlEscape(point.y.text); }

// Computed points have no source text, so they are formatted to the millimetre, northing first
// like pointText.
std::string gridPointText(const GridPoint& point) { return formatFixed(point.x, 3) + " " + formatFixed(point.y, 3); }

// Most attribute values end in a blank before their closing quote.
std::string attribute(const char* name, const std::string& value) {
    // The blank sits inside the quotes, so attribute("length", "10") gives length="10 " with a
    // leading space before the name.
    return std::string(" ") + name + "=\"" + value + " \"";
}

// Writes the start direction, the length to eight decimals and the station text, then the start
// and end points as read.
void writeLine(std::string& xml, const HorizontalElement& e) {
    line(xml, 4, "<Line" + attribute("dir", formatGeneral(e.startDirection)) +
                     attribute("length", formatFixed(e.length, 8)) +
                     attribute("staStart", xmlEscape(e.start.station.text)) + ">");
    line(xml, 5, "<Start>" + pointText(e.start) + " </Start>");
    line(xml, 5, "<End>" + pointText(e.end) + " </End>");
    line(xml, 4, "</Line>");
}

void writeCurve(std::string& xml, const HorizontalElement& e) {
    // The rot, tangent and crvType attributes are written without the trailing blank, unlike the
    // attributes between them, which keep a fixed order.
    line(xml, 4, std::string("<Curve rot=\"") + (e.clockwise ? "cw" : "ccw") + "\"" +
                     attribute("chord", formatGeneral(e.chord)) + attribute("delta", formatGeneral(e.delta)) +
                     attribute("dirEnd", formatGeneral(e.endDirection)) +
                     attribute("dirStart", formatGeneral(e.startDirection)) +
                     attribute("length", formatFixed(e.length, 8)) + attribute("radius", formatGeneral(e.radius)) +
                     attribute("staStart", xmlEscape(e.start.station.text)) + " tangent=\"" +
                     formatGeneral(e.tangent) + "\" crvType=\"arc\">");
    line(xml, 5, "<Start>" + pointText(e.start) + " </Start>");
    line(xml, 5, "<Center>" + gridPointText(e.centre) + " </Center>");
    line(xml, 5, "<End>" + pointText(e.end) + " </End>");
    line(xml, 5, "<PI>" + gridPointText(e.pi) + " </PI>");
    line(xml, 4, "</Curve>");
}

// An entry spiral runs from INF to its radius, an exit spiral back; the exit's angle is written negative.
void writeSpiral(std::string& xml, const HorizontalElement& e) {
    const bool entry = e.isEntrySpiral();
    // The finite radius is the end radius for an entry spiral and the start radius for an exit
    // spiral.
    const double radius = entry ? e.radiusEnd : e.radiusStart;
    const std::string radii = entry ? attribute("radiusEnd", formatGeneral(radius)) + " radiusStart=\"INF\""
                                    : std::string(" radiusEnd=\"INF\"") + attribute("radiusStart", formatGeneral(radius));
    // The length attribute carries the element's parameter text as read, not the computed length.
    line(xml, 4, "<Spiral" + attribute("length", xmlEscape(e.parameter.text)) + radii + " rot=\"" +
                     (e.clockwise ? "cw" : "ccw") + "\" spiType=\"clothoid\"" +
                     attribute("chord", formatGeneral(e.chord)) + attribute("dirEnd", formatGeneral(e.endDirection)) +
                     attribute("dirStart", formatGeneral(e.startDirection)) +
                     attribute("theta", formatGeneral(entry ? e.theta : -e.theta)) +
                     attribute("staStart", xmlEscape(e.start.station.text)) + ">");
    line(xml, 5, "<Start>" + pointText(e.start) + " </Start>");
    line(xml, 5, "<PI>" + gridPointText(e.pi) + " </PI>");
    line(xml, 5, "<End>" + pointText(e.end) + " </End>");
    line(xml, 4, "</Spiral>");
}

} // namespace

std::string alignmentXml(const Alignment& alignment) {
    std::string xml;
    // Length is the end station minus the start station, so a start of 100 and an end of 1350.5
    // give 1250.50000000; the name is always "1".
    line(xml, 2, "<Alignment name=\"1\"" +
                     attribute("length", formatFixed(alignment.end.station.value - alignment.start.station.value, 8)) +
                     attribute("staStart", xmlEscape(alignment.start.station.text)) + ">");
    line(xml, 3, "<CoordGeom>");
    for (const HorizontalElement& e : alignment.elements) {
        // There is no default branch, so an element kind without a case would write nothing.
        switch (e.kind) {
        case ElementKind::Line:
            writeLine(xml, e);
            break;
        case ElementKind::Curve:
            writeCurve(xml, e);
            break;
        case ElementKind::Spiral:
            writeSpiral(xml, e);
            break;
        }
    }
    line(xml, 3, "</CoordGeom>");
    // The closing Alignment tag is not written here.
    return xml;
}

std::string profileXml(const Profile& profile) {
    std::string xml;
    // Depth 3 nests the profile inside the Alignment element that alignmentXml left open at depth
    // 2.
    line(xml, 3, "<Profile name=\"1\">");
    line(xml, 4, "<ProfAlign name=\"1\">");
    for (const ProfilePoint& p : profile.points) {
        // Station and elevation texts as read, escaped and separated by one blank.
        const std::string point = xmlEscape(p.station.text) + " " + xmlEscape(p.elevation.text);
        // Curve start and end points carry no element of their own.
        if (p.hasCurve())
            line(xml, 5, "<ParaCurve length=\"" + xmlEscape(p.curveLength.text) + "\" desc=\"" +
                             xmlEscape(p.curveValue.text) + "\">" + point + "</ParaCurve>");
        else if (p.kind == ProfilePointKind::Point)
            line(xml, 5, "<PVI>" + point + "</PVI>");
    }
    line(xml, 4, "</ProfAlign>");
    line(xml, 3, "</Profile>");
    return xml;
}

} // namespace velkor
