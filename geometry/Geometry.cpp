/*
 * Plane survey helpers on (y, x) grid points, where y grows with the sine of a direction: bearings
 * in gon, distances, directions in degrees clockwise, signed turns, a point set out by along and
 * offset from a baseline, and the tangent point of a clothoid. Division and square root go through
 * helpers that throw FloatingPointError where an unmasked floating-point unit would trap, so bad
 * clothoid input raises an exception instead of giving NaN.
 */
#include "geometry/Geometry.h"

#include "platform/Error.h"
#include "text/TextFields.h"

#include <cmath>
#include <numbers>

namespace velkor {

namespace {

constexpr double kGonPerRadian = 63.66197723675813;    // 200 / pi
constexpr double kDegreesPerRadian = 57.29577951308232; // 180 / pi

// Division that fails as the floating-point unit does when exceptions are unmasked.
double divide(double a, double b) {
    // 0/0 or NaN/0 is an invalid operation; any other value over zero is a division by zero.
    if (b == 0)
        throw FloatingPointError(a == 0 || std::isnan(a) ? kInvalidOperation : kDivisionByZero);
    return a / b;
}

double squareRoot(double v) {
    if (v < 0 || std::isnan(v))
        throw FloatingPointError(kInvalidOperation);
    return std::sqrt(v);
}

} // namespace

double bearing(double y1, double x1, double y2, double x2) {
    const double dY = y2 - y1;
    double dX = x2 - x1;
    // With dX zero the tiny divisor sends atan to ±100 gon: dY > 0 gives 100, dY < 0 gives -100
    // and then 300.
    if (dX == 0)
        dX = 1e-21;
    double t = std::atan(dY / dX) * kGonPerRadian;
    if (dX < 0)
        t += 200;
    if (t < 0)
        t += 400;
    // Adding 400 to a tiny negative angle can round to exactly 400, which is folded to 0 to keep
    // the result in [0, 400).
    if (t == 400)
        t = 0;
    return t;
}

double distance(double y1, double x1, double y2, double x2) {
    const double dy = y1 - y2;
    const double dx = x1 - x2;
    return roundDecimals(3, std::sqrt(dy * dy + dx * dx));
}

double distanceBetween(const GridPoint& a, const GridPoint& b) { return std::hypot(b.y - a.y, b.x - a.x); }

double directionDegrees(const GridPoint& from, const GridPoint& to) {
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

double turnBetween(double from, double to) {
    // fmod keeps the sign of its first argument; from 350 to 10 it gives -340, which becomes +20.
    double turn = std::fmod(to - from, 360.0);
    if (turn <= -180)
        turn += 360;
    else if (turn > 180)
        turn -= 360;
    return turn;
}

GridPoint polarPoint(double y1, double x1, double y2, double x2, double along, double offset) {
    if (along == 0)
        along = 1e-17;
    double a = std::atan(offset / along);
    if (a < 0)
        a += 2 * kPi;
    a += bearing(y1, x1, y2, x2) / kGonPerRadian;
    if (a > 2 * kPi)
        a -= 2 * kPi;
    double d = std::sqrt(along * along + offset * offset);
    // atan only knows the angle modulo pi, so a negative along points back: along -3, offset 4
    // gives distance -5.
    if (along < 0)
        d = -d;
    return {y1 + d * std::sin(a), x1 + d * std::cos(a)};
}

Clothoid clothoidPoint(double radius, double length, double y0, double x0, double directionDegrees) {
    Clothoid c;
    c.radius = radius;
    c.length = length;
    const double r = std::fabs(radius);
    c.angle = divide(length, 2 * r) * kDegreesPerRadian;
    c.a = squareRoot(length * r);
    c.x = length - divide(std::pow(length, 5), 40 * std::pow(c.a, 4));
    c.y = divide(std::pow(length, 3), 6 * std::pow(c.a, 2)) - divide(std::pow(length, 7), 336 * std::pow(c.a, 6));
    // The end tangent meets the start tangent k metres along the start direction, and c.point is
    // that meeting point.
    const double k = c.x - divide(c.y, std::tan(c.angle / kDegreesPerRadian));
    const double direction = directionDegrees / kDegreesPerRadian;
    c.point = {y0 + k * std::sin(direction), x0 + k * std::cos(direction)};
    return c;
}

} // namespace velkor
