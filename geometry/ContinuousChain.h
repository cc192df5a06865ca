#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <vector>

namespace velkor {

// An angle point: element `index` starts turned away from the direction the element before it ends in,
// by more than the rounding of the design's points can turn a joint.
struct Kink {
    std::size_t index = 0; // the element after the joint
    double angle = 0;      // degrees, positive turning clockwise
    double allowance = 0;  // degrees: the largest turn that rounding explains at this joint
};

// The angle points of an alignment, in order. Rounding the points to the millimetre turns a line by up
// to a millimetre and a half over its length, and curves and spirals carry the direction of the line
// before them on; so a joint that turns by more than twice a millimetre over the element after it plus
// a millimetre over the last line before it (or the first element) is turned on purpose. The ends of a
// break (splitAtBreaks) are no joint.
std::vector<Kink> kinksOf(const Alignment& alignment);

// An alignment as one chain of elements without gaps, as strict LandXML readers evaluate it.
struct ContinuousChain {
    // Each element starts exactly at the end point and station of the one before, in its end direction
    // turned by the angle at an angle point, and carries the values that follow from its start,
    // direction, length and radii: end point, direction and station, chord, central angle, tangent,
    // centre, PI. Texts are the design's.
    std::vector<HorizontalElement> elements;
    std::vector<Kink> kinks; // with the angles the chain turns by
    // The design's own equations, and one at each element start whose station in the chain is off the
    // design's by more than the millimetre a report gives stations to.
    std::vector<StationEquation> stationEquations;
    // Metres: the farthest a joint of the chain lies from the design's point there, where the element
    // before reaches that point by its own values (elsewhere the check tells of the gap); at the start
    // of element driftElement, or at its end when driftAtEnd.
    double largestDrift = 0;
    std::size_t driftElement = 0;
    bool driftAtEnd = false;
};

// The alignment as a continuous chain. Every element keeps its kind, turning sense and radii, a spiral
// its length too (its parameter: a report rounds stations, not spiral lengths), and the alignment its
// start station. The millimetres a report rounds points and stations to are taken up by the chain's
// start point and direction, the lengths of lines and curves (kept to the micrometre) and the angles
// at angle points, fitted by least squares to the design's points and stations at the joints (each
// allowed half a millimetre, each angle half its allowance); a joint the fit misses by more than
// kLengthTolerance is a mistake of the design's and is let go. After a break the chain starts afresh
// at the next element's own start. Never throws: a fit that cannot be made keeps the design's values.
ContinuousChain continuousChain(const Alignment& alignment);

} // namespace velkor
