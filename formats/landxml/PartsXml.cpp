#include "formats/landxml/PartsXml.h"

#include "text/Encoding.h"
#include "platform/Error.h"
#include "geometry/Geometry.h"
#include "text/Numbers.h"
#include "text/Xml.h"
#include "formats/netcad/TerrainReader.h"
#include "formats/netcad/CrossSectionFile.h"

#include <charconv>
#include <cmath>
#include <future>
#include <unordered_set>

namespace velkor {

namespace {

void line(std::string& text, int tabs, std::string_view content) {
    text.append(static_cast<std::size_t>(tabs), '\t');
    text += content;
    text += "\r\n";
}

template <typename Items, typename Text> std::string joined(const Items& items, const char* separator, Text&& text) {
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += separator;
        result += text(items[i]);
    }
    return result;
}

void appendNumber(std::string& text, std::size_t number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The text of a number read back from its three-decimal text (NaN: not a number).
double need(const NumberText& number) {
    if (std::isnan(number.value))
        throw ConversionError(cp1254ToUtf8(number.text));
    return number.value;
}

} // namespace

std::string crossSectionsXml(const CrossSectionFile& file) {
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
            std::unordered_set<std::string> previous;
            for (const CrossSectionPoint& p : file.sections[k - 1].points)
                previous.insert(p.name);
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
    }
    line(xml, 3, "</CrossSects>");
    return xml;
}

namespace {

// Writes the lines of items [0, count) in order, formatting them in blocks of which two at a time are
// made at once, one in a helper thread.
template <typename Format> void writeInBlocks(std::size_t count, Format format, TextSink& sink) {
    constexpr std::size_t kBlock = 1 << 16;
    for (std::size_t start = 0; start < count; start += 2 * kBlock) {
        const std::size_t middle = std::min(count, start + kBlock);
        const std::size_t end = std::min(count, start + 2 * kBlock);
        std::future<std::string> second;
        if (middle < end)
            second = std::async(std::launch::async, [&format, middle, end] { return format(middle, end); });
        sink.write(format(start, middle));
        if (second.valid())
            sink.write(second.get());
    }
}

} // namespace

void writeSurfaceXml(const TerrainModel& model, SurfaceLayout layout, TextSink& sink) {
    const bool exact = layout == SurfaceLayout::Exact;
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
                appendNumber(block, r + 1);
                block.append("\">")
                    .append(formatFixed(p.second, 3))
                    .append(" ")
                    .append(formatFixed(p.first, 3))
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

std::vector<SlopePlanAlignment> slopePlanAlignments(const SlopePlan& plan) {
    std::vector<SlopePlanAlignment> alignments;
    const auto add = [&](std::string name, std::vector<PlanVertex> vertices) {
        SlopePlanAlignment alignment{std::move(name), std::move(vertices), {}};
        for (const PlanVertex& v : alignment.vertices) {
            need(v.y);
            need(v.x);
            need(v.z);
        }
        for (std::size_t i = 1; i < alignment.vertices.size(); ++i) {
            const PlanVertex& a = alignment.vertices[i - 1];
            const PlanVertex& b = alignment.vertices[i];
            alignment.lengths.push_back(distance(a.y.value, a.x.value, b.y.value, b.x.value));
        }
        alignments.push_back(std::move(alignment));
    };
    if (!plan.axis.empty()) {
        std::vector<PlanVertex> axis;
        for (const PlanAxisPoint& point : plan.axis)
            axis.push_back(point.vertex);
        add("Ax", std::move(axis));
    }
    for (const SlopeLine& slopeLine : plan.lines)
        add(slopeLine.label, slopeLine.vertices);
    return alignments;
}

std::string slopePlanXml(const std::vector<SlopePlanAlignment>& alignments) {
    std::string text;
    for (const SlopePlanAlignment& alignment : alignments) {
        const std::string name = xmlEscape(alignment.name);
        const auto& vertices = alignment.vertices;
        double total = 0;
        for (double length : alignment.lengths)
            total += length;
        line(text, 2, "<Alignment name=\"" + name + "\" length=\"" + formatFixed(total, 6) +
                          "\" staStart=\"0.000000\">");
        line(text, 3, "<CoordGeom>");
        double station = 0;
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            const PlanVertex& a = vertices[i - 1];
            const PlanVertex& b = vertices[i];
            const double degrees = bearing(a.y.value, a.x.value, b.y.value, b.x.value) * 9 / 10;
            line(text, 4, "<Line dir=\"" + formatFixed(degrees, 6) + "\" length=\"" +
                              formatFixed(alignment.lengths[i - 1], 3) + "\" staStart=\"" + formatFixed(station, 3) +
                              "\">");
            line(text, 5, "<Start>" + a.x.text + " " + a.y.text + " </Start>");
            line(text, 5, "<End>" + b.x.text + " " + b.y.text + " </End>");
            line(text, 4, "</Line>");
            station += alignment.lengths[i - 1];
        }
        line(text, 3, "</CoordGeom>");
        line(text, 3, "<Profile name=\"" + name + "\">");
        line(text, 4, "<ProfAlign name=\"" + name + "\">");
        station = 0;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (i > 0)
                station += alignment.lengths[i - 1];
            line(text, 5, "<PVI>" + formatFixed(station, 3) + " " + formatFixed(vertices[i].z.value, 3) + "</PVI>");
        }
        line(text, 4, "</ProfAlign>");
        line(text, 3, "</Profile>");
        line(text, 2, "</Alignment>");
    }
    return text;
}

} // namespace velkor
