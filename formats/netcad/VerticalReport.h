#pragma once

#include "model/Alignment.h"

#include <string>
#include <vector>

namespace velkor {

// The design profile of a vertical definition report: the profile start, per vertical curve its entry
// point, intersection point (with the curve's length and K times 100, negative for a crest) and exit
// point, the profile end. Throws ConversionError, with the report line, on a field that is not a
// number: while reading the rows, then where the profile's GSI records need a value (the first point,
// each curve's entry and exit, the value on the point after an entry, the last point).
Profile readVerticalReport(const std::vector<std::string>& reportLines);

// The first step of reading: the report's rows as profile points, every field that must be a number
// read as one (ConversionError with the report line otherwise).
Profile profileRows(const std::vector<std::string>& reportLines);

// The second step of reading: the values the profile's GSI records need are numbers. Throws
// ConversionError with the point's report line.
void checkProfileNumbers(const Profile& profile);

} // namespace velkor
