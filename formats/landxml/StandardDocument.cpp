/*
 * Builds a LandXML 1.2 document as one string of CR LF lines and hands it to a TextSink.
 * writeStandardDocument writes the header and gathers every alignment's name, making them unique
 * with uniqueNames. It then writes each alignment through standardAlignmentXml, which checks its
 * numbers, rebuilds its elements as a continuous chain and adds station equations, profile and
 * cross sections. The slope plan's alignments follow, written as straight lines with their own
 * profiles. All of that goes to the sink in one write, then the terrain surface is written
 * directly to the sink, and the root is closed last. A value that is not a finite number throws an
 * Error before that first write, so nothing reaches the sink.
 */
#include "formats/landxml/StandardDocument.h"

#include "model/Alignment.h"
#include "geometry/ContinuousChain.h"
#include "geometry/Geometry.h"
#include "text/Encoding.h"
#include "platform/Error.h"
#include "text/Numbers.h"
#include "platform/Version.h"
#include "text/Xml.h"
#include "model/Terrain.h"
#include "model/CrossSections.h"

#include <cmath>
#include <map>
#include <set>
#include "formats/landxml/XmlLines.h"

namespace velkor {

namespace {

// Lengths and coordinates to the micrometre, angles to the nano-degree (under 0.02 mm at 1 km).
constexpr int kLinearDecimals = 6;
constexpr int kAngleDecimals = 9;

// Every length, coordinate, station and radius goes through linear, and every direction and angle
// through angle, so changing a decimals constant changes all of them.
std::string linear(double value) { return formatFixed(value, kLinearDecimals); }
std::string angle(double value) { return formatFixed(value, kAngleDecimals); }

// The value is inserted as given, so callers run names through xmlEscape first; numbers and fixed
// words need no escaping.
std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

// Points in LandXML are northing first: "N E".
std::string pointText(const GridPoint& point) { return linear(point.x) + " " + linear(point.y); }

// Every failed number check ends here, so the first value that is not a number abandons the whole
// document.
[[noreturn]] void notANumber(const std::string& what) {
    throw Error("Standart LandXML yazılamadı: " + what + " sayı değil.");
}

// The values an element is written from must be numbers.
void needNumbers(const HorizontalElement& e, std::initializer_list<double> values) {
    // isfinite rejects infinity as well as NaN, so both stop the writing.
    for (double value : values)
        if (!std::isfinite(value))
            notANumber(e.stationLabel.empty() ? "bir elemanın değeri"
                                              : cp1254ToUtf8(e.stationLabel) + " istasyonundaki elemanın bir değeri");
}

// An infinite radius, the straight end of a spiral, is written as the word INF instead of a
// number.
std::string radiusText(double radius) { return std::isinf(radius) ? "INF" : linear(radius); }

// The values an element of the design is written from.
void needElementNumbers(const HorizontalElement& e) {
    // Start coordinates, station, length and start direction are checked for every kind; radii are
    // checked only for the kinds that have them.
    needNumbers(e, {e.start.y.value, e.start.x.value, e.start.station.value, e.length, e.startDirection});
    if (e.kind == ElementKind::Curve)
        needNumbers(e, {e.radius});
    // A spiral end marked kInfiniteRadius is checked as 0, so only its finite radius must be a
    // number.
    if (e.kind == ElementKind::Spiral)
        needNumbers(e, {e.radiusStart == kInfiniteRadius ? 0 : e.radiusStart,
                        e.radiusEnd == kInfiniteRadius ? 0 : e.radiusEnd});
}

// An element of the continuous chain, with the values that follow from its start, direction, length
// and radii.
void writeElement(std::string& xml, const HorizontalElement& e) {
    // Curves and spirals take their turning sense from clockwise; lines never write it.
    const std::string rot = e.clockwise ? "cw" : "ccw";
    const std::string station = linear(e.start.station.value);
    const std::string start = "<Start>" + pointText(e.start.point()) + "</Start>";
    const std::string end = "<End>" + pointText(e.end.point()) + "</End>";
    switch (e.kind) {
    case ElementKind::Line:
        // A line keeps one direction, so only its start direction is written.
        line(xml, 4, "<Line" + attribute("dir", angle(e.startDirection)) + attribute("length", linear(e.length)) +
                         attribute("staStart", station) + ">");
        line(xml, 5, start);
        line(xml, 5, end);
        line(xml, 4, "</Line>");
        break;
    case ElementKind::Curve:
        // After rot, the curve's attributes are in alphabetical order.
        line(xml, 4, "<Curve" + attribute("rot", rot) + attribute("chord", linear(e.chord)) +
                         attribute("crvType", "arc") + attribute("delta", angle(e.delta)) +
                         attribute("dirEnd", angle(e.endDirection)) + attribute("dirStart", angle(e.startDirection)) +
                         attribute("length", linear(e.length)) + attribute("radius", linear(e.radius)) +
                         attribute("staStart", station) + attribute("tangent", linear(e.tangent)) + ">");
        line(xml, 5, start);
        line(xml, 5, "<Center>" + pointText(e.centre) + "</Center>");
        line(xml, 5, end);
        line(xml, 5, "<PI>" + pointText(e.pi) + "</PI>");
        line(xml, 4, "</Curve>");
        break;
    case ElementKind::Spiral:
        line(xml, 4, "<Spiral" + attribute("length", linear(e.length)) + attribute("radiusEnd", radiusText(e.radiusEnd)) +
                         attribute("radiusStart", radiusText(e.radiusStart)) + attribute("rot", rot) +
                         attribute("spiType", "clothoid") + attribute("chord", linear(e.chord)) +
                         attribute("dirEnd", angle(e.endDirection)) + attribute("dirStart", angle(e.startDirection)) +
                         attribute("theta", angle(e.theta)) + attribute("staStart", station) + ">");
        line(xml, 5, start);
        line(xml, 5, "<PI>" + pointText(e.pi) + "</PI>");
        line(xml, 5, end);
        line(xml, 4, "</Spiral>");
        break;
    }
}

// Returns the value only when it is finite; the error quotes the number's own text beside what, so
// the user sees the field as it was typed.
double need(const NumberText& number, const std::string& what) {
    if (!std::isfinite(number.value))
        notANumber(what + " (" + cp1254ToUtf8(number.text) + ")");
    return number.value;
}

std::string standardProfileXml(const Profile& profile, const std::string& name) {
    std::string xml;
    line(xml, 3, "<Profile" + attribute("name", name) + ">");
    line(xml, 4, "<ProfAlign" + attribute("name", name) + ">");
    for (const ProfilePoint& p : profile.points) {
        if (p.kind != ProfilePointKind::Point)
            continue; // curve ends follow from the intersection point and the curve's length
        const std::string what = "boy kesitte " + cp1254ToUtf8(p.station.text) + " istasyonu";
        const std::string point = linear(need(p.station, what)) + " " + linear(need(p.elevation, what));
        // A point with a vertical curve becomes a ParaCurve carrying the curve length; any other
        // point becomes a PVI. Both give station, then elevation.
        if (p.hasCurve())
            line(xml, 5, "<ParaCurve" + attribute("length", linear(need(p.curveLength, what))) + ">" + point + "</ParaCurve>");
        else
            line(xml, 5, "<PVI>" + point + "</PVI>");
    }
    line(xml, 4, "</ProfAlign>");
    line(xml, 3, "</Profile>");
    return xml;
}

// One CrossSects per run of distinct stations: readers key sections by station within one.
std::string standardCrossSectionsXml(const CrossSections& file) {
    std::string xml;
    std::set<double> stations;
    for (const CrossSection& section : file.sections) {
        const double station = need(section.station, "enkesit istasyonu");
        // A new CrossSects starts with the first section, or when a station repeats one already in
        // the current run; the set is then reset to that station. Example: stations 0, 20, 20, 40
        // give one CrossSects with 0 and 20 and a second with 20 and 40.
        if (stations.empty() || !stations.insert(station).second) {
            if (!stations.empty())
                line(xml, 3, "</CrossSects>");
            line(xml, 3, "<CrossSects>");
            stations = {station};
        }
        line(xml, 4, "<CrossSect" + attribute("sta", linear(station)) + ">");
        // Every section is written as a design surface with the fixed name Cst.
        line(xml, 5, "<DesignCrossSectSurf" + attribute("name", "Cst") + ">");
        for (const CrossSectionPoint& p : section.points) {
            const std::string what = cp1254ToUtf8(section.station.text) + " istasyonundaki enkesitte " +
                                     cp1254ToUtf8(p.name) + " noktası";
            // Unnamed points get no name attribute rather than an empty one.
            line(xml, 6, "<CrossSectPnt" + (p.name.empty() ? std::string() : attribute("name", xmlEscape(p.name))) + ">" +
                             linear(need(p.offset, what)) + " " + linear(need(p.height, what)) + "</CrossSectPnt>");
        }
        line(xml, 5, "</DesignCrossSectSurf>");
        line(xml, 4, "</CrossSect>");
    }
    // Closes the last run; with no sections this function returns an empty string.
    if (!stations.empty())
        line(xml, 3, "</CrossSects>");
    return xml;
}

std::string standardAlignmentXml(const Alignment& alignment, const std::string& name,
                                const CrossSections* crossSections) {
    std::string xml;
    // Start and end stations are checked before any element, so a bad station is reported ahead of
    // a bad element.
    const double start = need(alignment.start.station, "eksen başlangıç istasyonu");
    double length = need(alignment.end.station, "eksen bitiş istasyonu") - start;
    for (const HorizontalElement& e : alignment.elements)
        needElementNumbers(e);
    const ContinuousChain chain = continuousChain(alignment);
    // When the chain has elements, its last end station sets the length instead of the stored end
    // station: start 100 and a chain ending at 1350 give a length of 1250.
    if (!chain.elements.empty())
        length = chain.elements.back().end.station.value - start;
    line(xml, 2, "<Alignment" + attribute("name", xmlEscape(name)) + attribute("length", linear(length)) +
                     attribute("staStart", linear(start)) + ">");
    line(xml, 3, "<CoordGeom>");
    for (const HorizontalElement& e : chain.elements)
        writeElement(xml, e);
    line(xml, 3, "</CoordGeom>");
    // Station equations come after CoordGeom and before the profile, each with its ahead, back and
    // internal station.
    for (const StationEquation& equation : chain.stationEquations)
        line(xml, 3, "<StaEquation" + attribute("staAhead", linear(equation.ahead)) +
                         attribute("staBack", linear(equation.back)) + attribute("staInternal", linear(equation.internal)) +
                         "/>");
    if (alignment.profile)
        xml += standardProfileXml(*alignment.profile, xmlEscape(name));
    if (crossSections)
        xml += standardCrossSectionsXml(*crossSections);
    line(xml, 2, "</Alignment>");
    return xml;
}

} // namespace

// Each name is tried as it is, then with numbers counted on from where its last repeat stopped, so
// no number is retried. A name made this way can itself clash and is numbered in turn. Example: A,
// A, A (2), A give A, A (2), A (2) (2), A (3).
std::vector<std::string> uniqueNames(const std::vector<std::string>& wanted) {
    std::set<std::string> used;
    std::map<std::string, int> nextNumber; // per repeated name: the number its next repeat tries first
    std::vector<std::string> names;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // A blank counts its place in the whole list from 1: a blank third name becomes Eksen 3,
        // or a numbered form of it if that name is taken.
        const std::string base = wanted[i].empty() ? "Eksen " + std::to_string(i + 1) : wanted[i];
        std::string name = base;
        if (!used.insert(name).second) {
            int& n = nextNumber.try_emplace(base, 2).first->second;
            do
                name = base + " (" + std::to_string(n++) + ")";
            while (!used.insert(name).second);
        }
        names.push_back(name);
    }
    return names;
}

namespace {

std::string standardSlopePlanXml(const std::vector<Alignment>& alignments, const std::vector<std::string>& names) {
    std::string xml;
    for (std::size_t k = 0; k < alignments.size(); ++k) {
        const Alignment& alignment = alignments[k];
        const std::string name = xmlEscape(names[k]);
        // Stations start at 0 and add the straight distance from each element's start to its end,
        // whatever the element's kind. Elements of 30 and 40 give 0, 30, 70 and a length of 70.
        std::vector<double> stations{0};
        for (const HorizontalElement& e : alignment.elements)
            stations.push_back(stations.back() + distanceBetween(e.start.point(), e.end.point()));
        line(xml, 2, "<Alignment" + attribute("name", name) + attribute("length", linear(stations.back())) +
                         attribute("staStart", linear(0)) + ">");
        line(xml, 3, "<CoordGeom>");
        // Each element is written as a Line between its start and end points, with its direction
        // computed from them.
        for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
            const GridPoint a = alignment.elements[i].start.point();
            const GridPoint b = alignment.elements[i].end.point();
            line(xml, 4, "<Line" + attribute("dir", angle(directionDegrees(a, b))) +
                             attribute("length", linear(stations[i + 1] - stations[i])) +
                             attribute("staStart", linear(stations[i])) + ">");
            line(xml, 5, "<Start>" + pointText(a) + "</Start>");
            line(xml, 5, "<End>" + pointText(b) + "</End>");
            line(xml, 4, "</Line>");
        }
        line(xml, 3, "</CoordGeom>");
        line(xml, 3, "<Profile" + attribute("name", name) + ">");
        line(xml, 4, "<ProfAlign" + attribute("name", name) + ">");
        // Without a profile the Profile block is still written, but empty.
        const std::vector<ProfilePoint> vertices = alignment.profile ? alignment.profile->points : std::vector<ProfilePoint>();
        for (std::size_t i = 0; i < vertices.size(); ++i)
            line(xml, 5, "<PVI>" + linear(stations[i]) + " " + linear(vertices[i].elevation.value) + "</PVI>");
        line(xml, 4, "</ProfAlign>");
        line(xml, 3, "</Profile>");
        line(xml, 2, "</Alignment>");
    }
    return xml;
}

// Writes the XML declaration, the root element with the stamp's date and time, metric units, and
// the project and application entries, each line ended by CR LF. The root stays open for
// writeStandardDocument to close.
std::string head(const DocumentStamp& stamp) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.2 "
           "http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd\" date=\"" +
           stamp.date + "\" time=\"" + stamp.time +
           "\" version=\"1.2\">\r\n"
           "\t<Units>\r\n"
           "\t\t<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
           "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" angularUnit=\"decimal degrees\" "
           "directionUnit=\"decimal degrees\"/>\r\n"
           "\t</Units>\r\n"
           "\t<Project name=\"Proje1\"/>\r\n"
           "\t<Application name=\"VELKOR\" manufacturer=\"VELKOR\" version=\"" +
           std::string(kVersion) + "\"/>\r\n";
}

} // namespace


void writeStandardDocument(const DocumentContent& content, const DocumentStamp& stamp, TextSink& sink) {
    std::string xml = head(stamp);
    // Every alignment in the order written: the first, the further ones, the slope plan's.
    std::vector<const Alignment*> alignments;
    // Without a main alignment the further alignments move up, and the first of them takes the
    // cross sections.
    if (content.alignment)
        alignments.push_back(content.alignment);
    alignments.insert(alignments.end(), content.furtherAlignments.begin(), content.furtherAlignments.end());
    std::vector<std::string> wanted;
    for (const Alignment* alignment : alignments)
        wanted.push_back(alignment->name);
    // A slope line without a label is "Şev N", N its place among the slope plan's alignments.
    if (content.slopePlan)
        for (std::size_t i = 0; i < content.slopePlan->size(); ++i) {
            const std::string& label = (*content.slopePlan)[i].name;
            // A blank slope label is numbered from 1 by its place in the slope plan; uniqueNames
            // then keeps it apart from the other names.
            wanted.push_back(label.empty() ? "\xDE" "ev " + std::to_string(i + 1) : label);
        }
    // names holds the regular alignments' names first and the slope lines' names after them, in
    // the order of wanted; the slice below depends on this.
    const std::vector<std::string> names = uniqueNames(wanted);
    // With no alignments of any kind, the Alignments element is left out.
    if (!wanted.empty()) {
        line(xml, 1, "<Alignments name=\"Proje1\">");
        for (std::size_t k = 0; k < alignments.size(); ++k)
            xml += standardAlignmentXml(*alignments[k], names[k], k == 0 ? content.crossSections : nullptr);
        if (content.slopePlan)
            xml += standardSlopePlanXml(*content.slopePlan,
                                        std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(alignments.size()),
                                                                 names.end()));
        line(xml, 1, "</Alignments>");
    }
    // Everything collected so far goes out in one write, ahead of the terrain, which writes itself
    // to the sink.
    sink.write(xml);
    // An empty terrain writes no surface.
    if (content.terrain && !content.terrain->points.empty())
        writeSurfaceXml(*content.terrain, SurfaceLayout::Standard, sink);
    sink.write("</LandXML>\r\n");
}

} // namespace velkor
