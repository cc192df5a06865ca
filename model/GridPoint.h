#pragma once

namespace velkor {

// A grid point: y is the easting, x the northing, in metres.
struct GridPoint {
    double y = 0;
    double x = 0;
};

} // namespace velkor
