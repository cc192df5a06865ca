#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velkor {

// Coordinate text of a terrain vertex: "%11.3f%12.3f%10.3f," (halves away from zero). A number
// wider than its field joins the one before it without a blank.
std::string coordinateText(double first, double second, double elevation);

// The three numbers of a coordinate text without their fill, in stored order. Each number has
// three decimals, so numbers that run together are still told apart.
std::array<std::string_view, 3> splitCoordinateText(std::string_view text);

// Vertex text of a slope-plan point: "first second elevation", three decimals each, no fill.
std::string vertexText(double first, double second, double elevation);

} // namespace velkor
