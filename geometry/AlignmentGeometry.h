#pragma once

#include "model/Alignment.h"

#include <vector>

namespace velkor {

// A place on the axis: the point and the direction of travel there (degrees clockwise from north).
struct AxisPose {
    GridPoint point;
    double direction = 0;
};

// The place `distance` metres along an element from its start, computed from its start point, start
// direction, length, radius and turning sense alone (not from its end point): a line straight on, a
// curve on its circle, a spiral with its curvature changing evenly from 1/radiusStart to 1/radiusEnd
// (a clothoid), integrated numerically to far below a millimetre.
AxisPose poseAlong(const HorizontalElement& element, double distance);

// The place at the element's end: poseAlong(element, element.length).
AxisPose endPose(const HorizontalElement& element);

// Curvature (1/m) at `distance` along the element; positive when it turns clockwise.
double curvatureAt(const HorizontalElement& element, double distance);

// The element that holds `station`: the first one that ends beyond it (the last one beyond the end);
// none without elements.
const HorizontalElement* elementAtStation(const Alignment& alignment, double station);

// The place on the axis at `station`, computed along the element that holds it (poseAlong); beyond
// the ends the first or the last element goes on. The alignment must have elements.
AxisPose poseAtStation(const Alignment& alignment, double station);

// The point `offset` metres square to the right of the place (negative: to the left, looking along
// the direction of travel).
GridPoint offsetPoint(const AxisPose& pose, double offset);

// How far element `index`, computed from its own start (endPose), ends from where the alignment goes
// on: the next element's start, or the alignment's end after the last element.
double gapAfter(const Alignment& alignment, std::size_t index);

// The farthest an element may start from where the one before it ended (metres) and still join it.
constexpr double kLargestJoin = 0.001;

// The runs of an alignment between its breaks (an element that starts more than kLargestJoin from
// where the one before it ended), each an alignment of its own that ends where its last element
// does; the alignment itself when it has none.
std::vector<Alignment> splitAtBreaks(const Alignment& alignment);

} // namespace velkor
