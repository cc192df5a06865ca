#pragma once

#include <string>

namespace velkor {

// Coordinate text of a terrain vertex: "%11.3f%12.3f%10.3f," (halves away from zero). A number
// wider than its field joins the one before it without a blank. Triangle corners match points by it.
std::string coordinateText(double y, double x, double elevation);

} // namespace velkor
