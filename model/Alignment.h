#pragma once

#include "model/GridPoint.h"
#include "text/NumberText.h"

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// The radius at the straight end of a spiral.
inline constexpr double kInfiniteRadius = std::numeric_limits<double>::infinity();

// A station with its point on the axis: y is the easting, x the northing.
struct AxisPoint {
    NumberText station; // metres, as "1234.567" ("+" removed, a minus sign in front)
    NumberText y;
    NumberText x;

    GridPoint point() const { return {y.value, x.value}; }
};

enum class ElementKind { Line, Curve, Spiral };

// One element of a horizontal alignment, from its start point to the start of the next element.
struct HorizontalElement {
    ElementKind kind = ElementKind::Line;
    std::string pointCode;      // the work file's point code at the start (TF, TC, TS, CS ...)
    std::string stationLabel;   // the start station as the report writes it ("0+204.720")
    std::size_t sourceLine = 0; // 1-based line of the input that gave the element; 0 when none
    AxisPoint start;
    AxisPoint end;
    NumberText parameter; // as read: the signed radius of a curve, the length of a spiral, 0 for a line
    NumberText clothoidA; // spirals: the clothoid parameter A as read

    double length = 0;     // end station minus start station
    bool clockwise = true; // turning sense of a curve or spiral
    double radius = 0;     // curves: the radius (positive)
    double radiusStart = kInfiniteRadius; // spirals: radius at the start and end (kInfiniteRadius at
    double radiusEnd = kInfiniteRadius;   // the straight end)
    bool radiiStated = false; // spirals: both radii come from the input (LandXML); a report states only
                              // the radius at the curve, so a spiral between two arcs shows by its neighbours
    double startDirection = 0; // degrees clockwise from north; curves and spirals carry the running
    double endDirection = 0;   // direction on, so these are not brought into [0, 360)
    double chord = 0;
    double delta = 0;   // curves: central angle, degrees
    double tangent = 0; // curves: tangent length
    double theta = 0;   // spirals: spiral angle, degrees (positive)
    GridPoint centre;   // curves
    GridPoint pi;       // curves and spirals: intersection of the start and end tangents

    bool isEntrySpiral() const { return kind == ElementKind::Spiral && std::isinf(radiusStart); }
    bool isExitSpiral() const { return kind == ElementKind::Spiral && std::isinf(radiusEnd); }
};

enum class ProfilePointKind {
    Point,      // start and end of the profile, and each vertical intersection point
    CurveStart, // where a vertical curve begins
    CurveEnd,   // where it ends
};

// A point of the design profile. A vertical intersection point with a curve carries the curve's
// length and value; the curve's start and end come as points of their own before and after it.
struct ProfilePoint {
    ProfilePointKind kind = ProfilePointKind::Point;
    NumberText station; // as AxisPoint::station
    NumberText elevation;
    NumberText curveLength; // "0.000" where there is no vertical curve
    NumberText curveValue;  // K times 100, negative for a crest; "0.000" where there is none
    std::string stationLabel; // the station as the report writes it ("0+204.720"); empty from other inputs
    std::size_t sourceLine = 0;

    bool hasCurve() const { return curveLength.text != "0.000"; }
};

struct Profile {
    std::vector<ProfilePoint> points;
    std::filesystem::path source; // the file it was read from, for messages about it
};

// Where the stations shown to people jump: at the continuous station `internal` the station shown
// changes from `back` to `ahead` (metres).
struct StationEquation {
    double internal = 0;
    double back = 0;
    double ahead = 0;
};

// A road axis: its horizontal elements and, when there is one, its design profile. Element stations
// are continuous; station equations, where a design has them, are kept beside.
struct Alignment {
    std::string name = "1";
    AxisPoint start; // where the alignment starts
    AxisPoint end;   // where it ends
    // The report's end row as the work file copies it: point code (PE), station as written, parameter and
    // clothoid A; empty from other inputs.
    std::string endPointCode;
    std::string endStationLabel;
    NumberText endParameter;
    NumberText endClothoidA;
    std::vector<HorizontalElement> elements;
    std::optional<Profile> profile;
    // The names of a design's design profiles for it (UTF-8), when it gives more than one: `profile` is
    // the one at profileChoice.
    std::vector<std::string> profileNames;
    std::size_t profileChoice = 0;
    std::vector<StationEquation> stationEquations;
    std::filesystem::path source; // the file it was read from, for messages about it
};

} // namespace velkor
