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
    NumberText y; // first coordinate, easting
    NumberText x; // second coordinate, northing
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
};

// Reads the axis points and slope polylines of a NetCAD drawing. Throws Error (with the file) when
// it cannot be opened or changes while it is read.
SlopePlan readSlopePlan(NczStream& stream);
SlopePlan readSlopePlan(std::span<const unsigned char> bytes);

// The vertex of three coordinates.
PlanVertex planVertex(double first, double second, double elevation);

} // namespace velkor
