/*
 * Builds the text of tmps.xml: one Alignment element for the axis points and one for each slope
 * polyline. Each holds straight Line elements between consecutive vertices and a Profile with a
 * PVI per vertex at its running station. readVertex splits each "Y X Z" text. appendAlignment
 * measures every segment first, because the Alignment's total length is written before its
 * children. slopePlanText joins the alignments, and writeSlopePlan stores the result in the temp
 * folder.
 */
#include "output/SlopePlanOutput.h"

#include "common/Geometry.h"
#include "common/Numbers.h"
#include "common/TextFields.h"
#include "common/TextFile.h"
#include "common/Xml.h"

namespace velkor {

namespace {

// A vertex text "Y X Z": the coordinate texts as written, and their values.
struct PlanVertex {
    // The texts are kept so that Start and End show the coordinates exactly as read, not
    // reformatted.
    std::string yText;
    std::string xText;
    double y = 0;
    double x = 0;
    double z = 0;
};

PlanVertex readVertex(const std::string& vertexText) {
    std::string rest = vertexText;
    PlanVertex v;
    v.yText = nextField(rest);
    v.xText = nextField(rest);
    v.y = parseNumber(v.yText);
    v.x = parseNumber(v.xText);
    // The elevation is read from everything left after the first two fields.
    v.z = parseNumber(rest);
    return v;
}

void line(std::string& text, int tabs, const std::string& content) {
    text.append(tabs, '\t');
    text += content;
    text += "\r\n";
}

// One alignment: a line element between each two consecutive vertices and a profile with a PVI per
// vertex at its station along the chain. `name` is already escaped.
void appendAlignment(std::string& text, const std::string& name, const std::vector<std::string>& vertexTexts) {
    std::vector<PlanVertex> vertices;
    vertices.reserve(vertexTexts.size());
    for (const auto& vertexText : vertexTexts)
        vertices.push_back(readVertex(vertexText));

    std::vector<double> lengths; // d(i) between vertex i-1 and i, rounded to three decimals
    double total = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        lengths.push_back(distance(vertices[i - 1].y, vertices[i - 1].x, vertices[i].y, vertices[i].x));
        total += lengths.back();
    }

    // The total is the sum of the segment lengths: segments of 5 and 6 give length "11.000000".
    // One vertex gives no Line and a single PVI at station 0; no vertices give an empty CoordGeom
    // and ProfAlign.
    line(text, 2, "<Alignment name=\"" + name + "\" length=\"" + formatFixed(total, 6) + "\" staStart=\"0.000000\">");
    line(text, 3, "<CoordGeom>");
    double station = 0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const PlanVertex& a = vertices[i - 1];
        const PlanVertex& b = vertices[i];
        // The bearing value is scaled by 9/10 before it is written as dir, so a bearing of 100 is
        // written as 90.000000.
        const double degrees = bearing(a.y, a.x, b.y, b.x) * 9 / 10;
        line(text, 4, "<Line dir=\"" + formatFixed(degrees, 6) + "\" length=\"" + formatFixed(lengths[i - 1], 3) +
                          "\" staStart=\"" + formatFixed(station, 3) + "\">");
        // Start and End put the x text before the y text, the reverse of the vertex order "Y X".
        line(text, 5, "<Start>" + a.xText + " " + a.yText + " </Start>");
        line(text, 5, "<End>" + b.xText + " " + b.yText + " </End>");
        line(text, 4, "</Line>");
        station += lengths[i - 1];
    }
    line(text, 3, "</CoordGeom>");
    line(text, 3, "<Profile name=\"" + name + "\">");
    line(text, 4, "<ProfAlign name=\"" + name + "\">");
    station = 0;
    // Vertex i sits at the sum of the first i segment lengths, so the first PVI is always at
    // 0.000.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (i > 0)
            station += lengths[i - 1];
        line(text, 5, "<PVI>" + formatFixed(station, 3) + " " + formatFixed(vertices[i].z, 3) + "</PVI>");
    }
    line(text, 4, "</ProfAlign>");
    line(text, 3, "</Profile>");
    line(text, 2, "</Alignment>");
}

} // namespace

std::string slopePlanText(const SlopePlan& plan) {
    std::string text;
    // The axis alignment is written only when there are axis points, and always before the slope
    // lines. Its name "Ax" is a fixed text with no characters to escape; labels are escaped.
    if (!plan.LB0.empty()) {
        std::vector<std::string> axis;
        axis.reserve(plan.LB0.size());
        for (const auto& point : plan.LB0)
            axis.push_back(point.vertex);
        appendAlignment(text, "Ax", axis);
    }
    for (const auto& line : plan.LB)
        appendAlignment(text, xmlEscape(line.label), line.vertices);
    return text;
}

void writeSlopePlan(const SlopePlan& plan, const std::filesystem::path& tempPath) {
    // The whole text is built in memory and then written with a single call.
    writeFile(tempPath / "tmps.xml", slopePlanText(plan));
}

} // namespace velkor
