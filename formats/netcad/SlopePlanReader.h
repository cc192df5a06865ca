#pragma once

#include "model/Alignment.h"
#include "formats/netcad/NczStream.h"

#include <span>
#include <string>
#include <vector>

namespace velkor {

// A vertex of the slope plan: its coordinates with three decimals ("%.3f"), as texts and the values
// read back from them (NaN for a coordinate that is not finite).
struct PlanVertex {
    NumberText y; // easting
    NumberText x; // northing
    NumberText z; // elevation

    // "Y X Z", the vertex text.
    std::string text() const { return y.text + " " + x.text + " " + z.text; }
};

// A point on a layer whose name begins with "K_EKS".
struct PlanAxisPoint {
    std::string layer; // Windows-1254
    PlanVertex vertex;
};

// An open slope polyline of two or more vertices on another "K_" layer.
struct SlopeLine {
    std::string layer; // Windows-1254
    std::string label; // trimmed, Windows-1254
    std::vector<PlanVertex> vertices;
};

// What a slope-plan drawing holds for the conversion, in file order.
struct SlopePlan {
    std::vector<PlanAxisPoint> axis;
    std::vector<SlopeLine> lines;
    WalkEnd end; // how far the drawing could be read
};

// Reads the axis points and slope polylines of a NetCAD drawing. Throws Error (with the file and byte)
// when it cannot be opened, is no NetCAD drawing or changes while it is read.
SlopePlan readSlopePlan(NczStream& stream);
SlopePlan readSlopePlan(std::span<const unsigned char> bytes);

// The slope plan's alignments: the axis "Ax" through the axis points when there are any, then one per
// slope line (named by its label), each a chain of lines from vertex to vertex with the lengths rounded
// to millimetres and a profile point at every vertex. Throws ConversionError for a vertex that is not a
// number and FloatingPointError for a distance too large to round.
std::vector<Alignment> slopePlanAlignments(const SlopePlan& plan);

// The vertex of three coordinates.
PlanVertex planVertex(double y, double x, double elevation);

} // namespace velkor
