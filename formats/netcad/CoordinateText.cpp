#include "formats/netcad/CoordinateText.h"

#include "text/Numbers.h"

namespace velkor {

std::string coordinateText(double first, double second, double elevation) {
    return formatFixed(first, 3, 11) + formatFixed(second, 3, 12) + formatFixed(elevation, 3, 10) + ",";
}

} // namespace velkor
