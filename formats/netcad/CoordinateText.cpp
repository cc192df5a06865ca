/*
 * Joins Y, X and elevation into fixed-width, three-decimal fields, ending with a comma.
 */
#include "formats/netcad/CoordinateText.h"

#include "text/Numbers.h"

namespace velkor {

std::string coordinateText(double y, double x, double elevation) {
    return formatFixed(y, 3, 11) + formatFixed(x, 3, 12) + formatFixed(elevation, 3, 10) + ",";
}

} // namespace velkor
