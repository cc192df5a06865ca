#pragma once

#include "model/Alignment.h"

#include <string>

namespace velkor {

// The first alignment of the document: its start tag (left open for what it holds) and the CoordGeom
// element with one Line, Curve or Spiral per element. Lines end in CR LF.
std::string alignmentXml(const Alignment& alignment);

// The alignment's Profile element: a PVI per point without a curve, a ParaCurve per point with one.
std::string profileXml(const Profile& profile);

} // namespace velkor
