#pragma once

#include "model/Road.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor {

// What a stakeout point marks.
enum class StakeoutPointKind {
    Interval,      // a station on the axis at a multiple of the interval
    ElementStart,  // where a horizontal element begins (TS, SC, CS, ST ...)
    AlignmentEnd,  // the end of the axis
    ProfilePoint,  // a vertical curve's start or end, or an intersection point of the profile
    CrossSection,  // a point of a cross section
};

// A point to stake out: its name (UTF-8, without blanks or commas), its station and offset (metres,
// negative to the left looking along increasing stations), its position (y easting, x northing) and
// its design height, when there is one.
struct StakeoutPoint {
    std::string name;
    StakeoutPointKind kind = StakeoutPointKind::Interval;
    double station = 0;
    double offset = 0;
    GridPoint position;
    std::optional<double> height;
};

// The points of one alignment in station order: the axis every `interval` metres (the multiples of it),
// at every element's start, at the end and at each vertical curve's start, intersection point and end;
// with `sections`, every point of every cross section at its station and offset. Positions come from
// the elements' geometry (poseAtStation), axis heights from the profile (none without one), a cross
// section's heights from the section. Names: "E0+120" every interval, the element's point code with
// its station ("SC0+392.013"), "PS" at the end, "DKB", "KN" and "DKS" at a vertical curve's start,
// intersection point and end, a cross-section point's own name with its section's station. An interval
// point where a named point of the axis stands is left out. Sections beyond the axis's ends are left
// out too, and their stations given back in `sectionsOffAxis`.
struct StakeoutList {
    std::vector<StakeoutPoint> points;
    std::vector<double> sectionsOffAxis;
};
StakeoutList alignmentStakeoutPoints(const Alignment& alignment, const CrossSections* sections, double interval);

// The points of the road's alignments, one alignment after the other; with more than one, each name
// begins with its alignment's name and "/". The cross sections go with the first alignment.
StakeoutList stakeoutPoints(const Road& road, double interval);

// The point code that names an element's start: the one the report gave, or for a design the letters
// of the kinds it joins (T straight, C curve, S spiral: "TS", "SC", "CS", "ST" ...; "PB" at the start).
std::string elementStartCode(const Alignment& alignment, std::size_t element);

} // namespace velkor
