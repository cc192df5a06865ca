#pragma once

#include "model/Alignment.h"

#include <optional>
#include <vector>

namespace velkor {

// The intersection points of a profile (its start and end included), those with finite numbers.
std::vector<const ProfilePoint*> intersectionPoints(const Profile& profile);

// The design height at `station`: the grade lines through the intersection points, rounded off by the
// vertical curves (parabolas over each curve's length, centred on its intersection point). Nothing
// more than a millimetre before the profile's first point or after its last, nor for a profile of
// fewer than two intersection points.
std::optional<double> profileHeight(const Profile& profile, double station);
// The same from the profile's intersectionPoints, for many stations of one profile.
std::optional<double> profileHeight(const std::vector<const ProfilePoint*>& pvis, double station);

} // namespace velkor
