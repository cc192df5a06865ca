#pragma once

#include "formats/driver/OutputDriver.h"

namespace velkor {

// The stakeout list (--stakeout FILE): the road's points with station, offset, coordinates and height,
// as CSV, plain text or a GSI point file, by the file's extension.
const OutputDriver& stakeoutDriver();

// Metres between the axis points of the stakeout list: the default, and the shortest and longest taken.
constexpr double kDefaultInterval = 20;
constexpr double kShortestInterval = 0.01;
constexpr double kLongestInterval = 100000;

// The interval between the axis points of the stakeout list (setting "stakeout-interval", metres,
// default 20); the printed report's list takes it too. Throws UsageError for a value that is not a
// distance from 0.01 to 100000 m.
double stakeoutInterval(const OutputOptions& options);

} // namespace velkor
