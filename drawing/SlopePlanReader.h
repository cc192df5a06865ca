#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velkor {

// An axis point: a point on a layer whose name begins with "K_EKS".
struct AxisPoint {
    std::string layer;  // Windows-1254
    std::string vertex; // "Y X Z" with three decimals each, no fill
};

// An open slope polyline of two or more vertices on another "K_" layer.
struct SlopePolyline {
    std::string layer;                 // Windows-1254
    std::string label;                 // trimmed, Windows-1254
    std::vector<std::string> vertices; // "Y X Z" each
};

// The two lists of the slope-plan window.
struct SlopePlan {
    std::vector<AxisPoint> LB0;
    std::vector<SlopePolyline> LB;
};

// Reads the axis points and slope polylines of a NetCAD drawing. Throws Error when the file exists
// but cannot be opened; a missing file gives empty lists.
SlopePlan readSlopePlan(const std::filesystem::path& path);

// The same over the bytes of a drawing.
SlopePlan readSlopePlanDrawing(std::span<const unsigned char> bytes);

} // namespace velkor
