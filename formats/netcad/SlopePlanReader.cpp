/*
 * Reads a slope-plan drawing and turns it into alignments. The entity walk hands each record to
 * one handler. That handler keeps points on K_EKS layers, in record order, as the axis, and keeps
 * open polylines on other K_ layers as slope lines, with every coordinate rounded to three
 * decimals. slopePlanAlignments then builds an alignment named Ax from the axis and one per slope
 * line, each a chain of straight elements with a profile point at every vertex.
 */
#include "formats/netcad/SlopePlanReader.h"

#include "geometry/Geometry.h"
#include "text/Numbers.h"
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace velkor {

namespace {

constexpr std::uint8_t kPolyline = 7;
// Polyline part: label length byte, label characters, flags byte at 15 (bit 0: closed), 11 bytes not
// read. A label length beyond the part is bounded to the 26 characters it holds.
constexpr std::int64_t kPolylinePart = 27;
// The label room is the part less its length byte, which is 26.
constexpr std::size_t kLabelRoom = kPolylinePart - 1;
// Polyline vertex: northing, easting, elevation, all doubles.
constexpr std::int64_t kVertex = 24;

// Drops leading and trailing blanks and control characters.
std::string trimLabel(std::string text) {
    // Every byte up to and including space counts as blank, so tabs and other control bytes are
    // trimmed as well.
    const auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    text.erase(last, text.end());
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isSpace));
    return text;
}

bool isAxisLayer(const std::string& layer) { return layer.starts_with("K_EKS"); }

bool isSlopeLayer(const std::string& layer) {
    // A K_ layer qualifies only when K_EKS appears nowhere in its name, so "K_SEV" qualifies and
    // "K_EKS1" or "K_AK_EKS" do not.
    return layer.starts_with("K_") && layer.find("K_EKS") == std::string::npos;
}

NumberText coordinate(double value) {
    NumberText number;
    // The value is parsed back from the three-decimal text, so text and value agree; text that
    // does not parse gives NaN.
    number.text = formatFixed(value, 3);
    number.value = tryParseNumber(number.text).value_or(std::nan(""));
    return number;
}

} // namespace

PlanVertex planVertex(double y, double x, double elevation) {
    return {coordinate(y), coordinate(x), coordinate(elevation)};
}

SlopePlan readSlopePlan(NczStream& stream) {
    SlopePlan plan;
    NczHeader header;
    readHeader(stream, header);
    const EntityHandler handler = [&](NczStream& s, const EntityRecord& record,
                                      const NczHeader& area) -> std::optional<std::int64_t> {
        // The 23-byte part of a point is read even when the point is not kept, so the walk stays
        // in step.
        if (record.kind == kPointKind) {
            if (!readBlock(s, kPointPart))
                return std::nullopt;
            std::string layer = layerName(area, record.layer);
            if (isAxisLayer(layer))
                plan.axis.push_back({std::move(layer), planVertex(record.y, record.x, record.elevation)});
            return kPointPart;
        }
        if (record.kind != kPolyline)
            return 0;

        const auto part = readBlock(s, kPolylinePart);
        if (!part)
            return std::nullopt;
        SlopeLine line;
        line.layer = layerName(area, record.layer);
        // For example, a length byte of 40 is bounded to 26 characters; the label starts at byte
        // 1.
        const std::size_t labelLength = std::min<std::size_t>((*part)[0], kLabelRoom);
        line.label = trimLabel(std::string(reinterpret_cast<const char*>(part->data() + 1), labelLength));
        const bool closed = ((*part)[15] & 1) != 0;
        // Closed polylines and lines off slope layers are still read vertex by vertex to stay in
        // step, but are not kept.
        const bool wanted = !closed && isSlopeLayer(line.layer);

        // Vertices follow while the bytes read are fewer than the body length; the last one is read
        // whole even when it reaches into what follows.
        std::int64_t read = kPolylinePart;
        // For example, a type 21 record (81 bytes before the part) with length 156 goes 108 < 156,
        // reading one vertex, then 132 < 156, reading a second, then stops at 156.
        while (record.partsRead + read < record.length) {
            const auto vertex = readBlock(s, kVertex);
            if (!vertex)
                return std::nullopt;
            read += kVertex;
            if (wanted)
                line.vertices.push_back(planVertex(doubleAt(*vertex, 8), doubleAt(*vertex, 0), doubleAt(*vertex, 16)));
        }
        // A line with fewer than two vertices is dropped.
        if (wanted && line.vertices.size() >= 2)
            plan.lines.push_back(std::move(line));
        return read;
    };
    plan.end = walkEntities(stream, header, handler);
    return plan;
}

SlopePlan readSlopePlan(std::span<const unsigned char> bytes) {
    NczStream stream(bytes);
    return readSlopePlan(stream);
}

namespace {

// A vertex as a point of the axis at `station`.
AxisPoint axisPoint(const PlanVertex& vertex, double station) {
    return {numberText(formatFixed(station, 3)), vertex.y, vertex.x};
}

// A chain of lines through the vertices, with a profile point at each.
Alignment slopeAlignment(std::string name, const std::vector<PlanVertex>& vertices) {
    for (const PlanVertex& v : vertices) {
        // need is applied to every coordinate before anything is built.
        need(v.y);
        need(v.x);
        need(v.z);
    }
    Alignment alignment;
    alignment.name = std::move(name);
    Profile profile;
    double station = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const PlanVertex& b = vertices[i];
        if (i > 0) {
            const PlanVertex& a = vertices[i - 1];
            HorizontalElement line;
            line.kind = ElementKind::Line;
            line.start = axisPoint(a, station);
            line.length = distance(a.y.value, a.x.value, b.y.value, b.x.value);
            // The bearing is scaled by 9/10 (for example, 100 gives 90) and used as both the start
            // and end direction of the straight element.
            line.startDirection = line.endDirection = bearing(a.y.value, a.x.value, b.y.value, b.x.value) * 9 / 10;
            station += line.length;
            line.end = axisPoint(b, station);
            alignment.elements.push_back(std::move(line));
        }
        ProfilePoint point;
        // Each vertex gets a profile point, the first at station 0; for example, two vertices 5
        // apart give stations 0.000 and 5.000.
        point.station = numberText(formatFixed(station, 3));
        point.elevation = b.z;
        profile.points.push_back(std::move(point));
    }
    // A single vertex gives no elements, one profile point, and a start and end both at station 0.
    // With no vertices, start and end stay unset.
    if (!vertices.empty()) {
        alignment.start = axisPoint(vertices.front(), 0);
        alignment.end = axisPoint(vertices.back(), station);
    }
    alignment.profile = std::move(profile);
    return alignment;
}

} // namespace

std::vector<Alignment> slopePlanAlignments(const SlopePlan& plan) {
    std::vector<Alignment> alignments;
    if (!plan.axis.empty()) {
        std::vector<PlanVertex> axis;
        for (const PlanAxisPoint& point : plan.axis)
            axis.push_back(point.vertex);
        // The axis comes first, named Ax; each slope line follows under its trimmed label.
        alignments.push_back(slopeAlignment("Ax", axis));
    }
    for (const SlopeLine& slopeLine : plan.lines)
        alignments.push_back(slopeAlignment(slopeLine.label, slopeLine.vertices));
    return alignments;
}

} // namespace velkor
