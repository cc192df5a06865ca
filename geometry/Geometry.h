#pragma once

#include "model/GridPoint.h"

namespace velkor {

inline constexpr double kPi = 3.14159265358979323846;

// Grid bearing from point 1 to point 2 in gon, clockwise from north, in [0, 400).
double bearing(double y1, double x1, double y2, double x2);

// Distance between two points, rounded to 3 decimals with halves to even.
double distance(double y1, double x1, double y2, double x2);

// Distance between two points, not rounded.
double distanceBetween(const GridPoint& a, const GridPoint& b);

// Direction from `from` to `to` in degrees clockwise from north, in [0, 360), not rounded.
double directionDegrees(const GridPoint& from, const GridPoint& to);

// The turn from direction `from` to direction `to` in degrees, positive clockwise, in (-180, 180].
double turnBetween(double from, double to);

// The point `along` metres from point 1 towards point 2 and `offset` metres to the right of that
// direction (negative: to the left).
GridPoint polarPoint(double y1, double x1, double y2, double x2, double along, double offset);

// Clothoid values of a spiral from infinite radius to `radius` over `length`.
struct Clothoid {
    double radius = 0; // as given, with its sign
    double length = 0;
    double angle = 0;  // spiral angle tau, degrees
    double a = 0;      // clothoid parameter A
    double x = 0;      // tangent distance of the spiral end
    double y = 0;      // tangent offset of the spiral end
    GridPoint point;   // intersection of the start and end tangents
};

// Clothoid values and the long-tangent point from (y0, x0) along `directionDegrees`.
// Throws FloatingPointError for radius 0 (division by zero) and length 0 (invalid operation).
Clothoid clothoidPoint(double radius, double length, double y0, double x0, double directionDegrees);

} // namespace velkor
