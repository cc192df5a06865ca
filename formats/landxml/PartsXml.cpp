/*
 * Writes three parts of a LandXML document: the cross sections, the TIN surface and the alignments
 * of a slope plan after the first. The cross-section and surface writers hand their text to a
 * TextSink piece by piece, so the whole part is never held at once. writeCrossSectionsXml writes
 * after each section. writeSurfaceXml writes its opening tags, then the point and face lines in
 * blocks, then its closing tags. slopePlanXml builds and returns its whole text instead.
 */
#include "formats/landxml/PartsXml.h"

#include "text/Numbers.h"
#include "text/Xml.h"
#include "model/Terrain.h"
#include "model/CrossSections.h"

#include <charconv>
#include <future>
#include <unordered_set>
#include "formats/landxml/XmlLines.h"

namespace velkor {

namespace {

// Concatenates text(item) for each item, with the separator only between neighbours: an empty list
// gives an empty string, and three names give "a,b,c".
template <typename Items, typename Text> std::string joined(const Items& items, const char* separator, Text&& text) {
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += separator;
        result += text(items[i]);
    }
    return result;
}

// Puts the decimal digits straight into `text` without a temporary string; 24 characters hold any
// 64-bit value (at most 20 digits), so to_chars has room for every number.
void appendNumber(std::string& text, std::size_t number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace

void writeCrossSectionsXml(const CrossSections& file, TextSink& sink) {
    std::string xml;
    line(xml, 3, "<CrossSects>");
    for (std::size_t k = 0; k < file.sections.size(); ++k) {
        const CrossSection& section = file.sections[k];
        line(xml, 4, "<CrossSect sta=\"" + xmlEscape(section.station.text) + "\">");
        line(xml, 5, "<CrossSectSurf name=\"Cst\">");
        line(xml, 6, "<PntList2D>" + joined(section.points, " ", [](const CrossSectionPoint& p) {
                         return p.offset.text + " " + p.height.text;
                     }) + "</PntList2D>");
        line(xml, 6, "<Feature code=\"RR Vertex Name\">" +
                         joined(section.points, ",", [](const CrossSectionPoint& p) { return xmlEscape(p.name); }) +
                         "</Feature>");
        // Names shared with the section before, in this section's order, each as a pair.
        if (k > 0 && !file.sections[k - 1].points.empty()) {
            // The previous section's names, kept as a set so each lookup in the loop below is
            // quick.
            std::unordered_set<std::string> previous;
            for (const CrossSectionPoint& p : file.sections[k - 1].points)
                previous.insert(p.name);
            // A name that appears twice in this section is paired twice; shared names A and B give
            // "A,A,B,B".
            std::vector<std::string> pairs;
            for (const CrossSectionPoint& p : section.points)
                if (previous.contains(p.name)) {
                    pairs.push_back(xmlEscape(p.name));
                    pairs.push_back(xmlEscape(p.name));
                }
            line(xml, 7, "<Feature code=\"RR Vertex Connections\">");
            line(xml, 7, "<Feature code=\"RR Vertex Interpolate\">" +
                             joined(pairs, ",", [](const std::string& name) { return name; }) + "</Feature>");
            line(xml, 6, "</Feature>");
        }
        line(xml, 5, "</CrossSectSurf>");
        line(xml, 4, "</CrossSect>");
        // Writing after each section keeps the buffer at one section's size, and clear keeps its
        // capacity for the next section.
        sink.write(xml);
        xml.clear();
    }
    line(xml, 3, "</CrossSects>");
    sink.write(xml);
}

namespace {

// Writes the lines of items [0, count) in order, formatting them in blocks of which two at a time are
// made at once, one in a helper thread.
template <typename Format> void writeInBlocks(std::size_t count, Format format, TextSink& sink) {
    // With 150000 items, the first pass formats [0,65536) here and [65536,131072) in the helper;
    // the second pass has middle == end == 150000, so it only formats [131072,150000) here.
    constexpr std::size_t kBlock = 1 << 16;
    for (std::size_t start = 0; start < count; start += 2 * kBlock) {
        const std::size_t middle = std::min(count, start + kBlock);
        const std::size_t end = std::min(count, start + 2 * kBlock);
        // A future from std::async waits in its destructor, so the helper never outlives `format`,
        // which it captures by reference, even when sink.write throws.
        std::future<std::string> second;
        if (middle < end)
            second = std::async(std::launch::async, [&format, middle, end] { return format(middle, end); });
        sink.write(format(start, middle));
        // The helper's block is written after this thread's block, so the lines keep item order.
        if (second.valid())
            sink.write(second.get());
    }
}

} // namespace

void writeSurfaceXml(const TerrainModel& model, SurfaceLayout layout, TextSink& sink) {
    const bool exact = layout == SurfaceLayout::Exact;
    // Exact nests Surfaces two levels deeper, inside the first alignment; the point and face lines
    // follow that depth through `tabs`.
    const int depth = exact ? 3 : 1; // the Surfaces element's
    std::string text;
    line(text, depth, "<Surfaces>");
    line(text, depth + 1, "<Surface name=\"1\" desc=\"Proje1\">");
    line(text, depth + 2, "<Definition surfType=\"TIN\">");
    line(text, depth + 3, "<Pnts>");
    sink.write(text);
    const auto tabs = static_cast<std::size_t>(depth + 4);
    // LandXML points are northing first: second coordinate, first coordinate, elevation.
    writeInBlocks(
        model.points.size(),
        [&model, tabs](std::size_t from, std::size_t to) {
            std::string block;
            block.reserve((to - from) * 64);
            for (std::size_t r = from; r < to; ++r) {
                const TerrainPoint& p = model.points[r];
                block.append(tabs, '\t').append("<P id=\"");
                // Point ids count from 1, because a face corner of 0 marks a corner that matched
                // no point.
                appendNumber(block, r + 1);
                block.append("\">")
                    .append(formatFixed(p.x, 3))
                    .append(" ")
                    .append(formatFixed(p.y, 3))
                    .append(" ")
                    .append(formatFixed(p.elevation, 3))
                    .append("</P>\r\n");
            }
            return block;
        },
        sink);
    text.clear();
    line(text, depth + 3, "</Pnts>");
    line(text, depth + 3, "<Faces>");
    sink.write(text);
    // A triangle with a corner that matched no point is left out; the others keep their numbers.
    writeInBlocks(
        model.faces.size(),
        [&model, tabs, exact](std::size_t from, std::size_t to) {
            std::string block;
            block.reserve((to - from) * 48);
            for (std::size_t f = from; f < to; ++f) {
                const auto& face = model.faces[f];
                if (face[0] == 0 || face[1] == 0 || face[2] == 0)
                    continue;
                block.append(tabs, '\t');
                // In Exact, n is the face's place in model.faces counted from 1, so a face left
                // out leaves a gap: if face 2 is skipped, the numbers go 1, 3.
                if (exact) {
                    block.append("<F n=\"");
                    appendNumber(block, f + 1);
                    block.append("\">");
                } else {
                    block.append("<F>");
                }
                appendNumber(block, face[0]);
                block += ' ';
                appendNumber(block, face[1]);
                block += ' ';
                appendNumber(block, face[2]);
                block.append("</F>\r\n");
            }
            return block;
        },
        sink);
    text.clear();
    line(text, depth + 3, "</Faces>");
    line(text, depth + 2, "</Definition>");
    line(text, depth + 1, "</Surface>");
    line(text, depth, "</Surfaces>");
    sink.write(text);
}

std::string slopePlanXml(const std::vector<Alignment>& alignments) {
    std::string text;
    for (const Alignment& alignment : alignments) {
        const std::string name = xmlEscape(alignment.name);
        // The alignment's length is the sum of its element lengths.
        double total = 0;
        for (const HorizontalElement& e : alignment.elements)
            total += e.length;
        line(text, 2, "<Alignment name=\"" + name + "\" length=\"" + formatFixed(total, 6) +
                          "\" staStart=\"0.000000\">");
        line(text, 3, "<CoordGeom>");
        // Each element is written as a Line whose staStart is the running station: lengths 10 and
        // 25 give 0.000 and 10.000.
        double station = 0;
        for (const HorizontalElement& e : alignment.elements) {
            line(text, 4, "<Line dir=\"" + formatFixed(e.startDirection, 6) + "\" length=\"" + formatFixed(e.length, 3) +
                              "\" staStart=\"" + formatFixed(station, 3) + "\">");
            // Coordinates are written from their text, not formatted again.
            line(text, 5, "<Start>" + e.start.x.text + " " + e.start.y.text + " </Start>");
            line(text, 5, "<End>" + e.end.x.text + " " + e.end.y.text + " </End>");
            line(text, 4, "</Line>");
            station += e.length;
        }
        line(text, 3, "</CoordGeom>");
        line(text, 3, "<Profile name=\"" + name + "\">");
        line(text, 4, "<ProfAlign name=\"" + name + "\">");
        station = 0;
        // An alignment without a profile gets an empty ProfAlign.
        const std::vector<ProfilePoint> vertices = alignment.profile ? alignment.profile->points : std::vector<ProfilePoint>();
        // Vertex i stands at the sum of the first i element lengths, so there can be at most one
        // more vertex than there are elements; lengths 10 and 25 put three vertices at 0, 10 and
        // 35.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (i > 0)
                station += alignment.elements[i - 1].length;
            line(text, 5, "<PVI>" + formatFixed(station, 3) + " " + formatFixed(vertices[i].elevation.value, 3) + "</PVI>");
        }
        line(text, 4, "</ProfAlign>");
        line(text, 3, "</Profile>");
        line(text, 2, "</Alignment>");
    }
    return text;
}

} // namespace velkor
