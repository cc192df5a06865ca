/*
 * Computes design heights from a profile's intersection points. intersectionPoints keeps pointers
 * to the finite Point entries, usable while the profile's point vector is unchanged. profileHeight
 * interpolates on the grade line of the station's segment, then adds the parabola offset of each
 * vertical curve whose span strictly contains the station.
 */
#include "geometry/ProfileGeometry.h"

#include <cmath>

namespace velkor {

namespace {

// How far beyond its ends a profile still gives heights: its points are written to the millimetre.
constexpr double kProfileReach = 0.001;

} // namespace

std::vector<const ProfilePoint*> intersectionPoints(const Profile& profile) {
    std::vector<const ProfilePoint*> pvis;
    for (const ProfilePoint& p : profile.points)
        if (p.kind == ProfilePointKind::Point && std::isfinite(p.station.value) && std::isfinite(p.elevation.value))
            pvis.push_back(&p);
    return pvis;
}

std::optional<double> profileHeight(const Profile& profile, double station) {
    return profileHeight(intersectionPoints(profile), station);
}

std::optional<double> profileHeight(const std::vector<const ProfilePoint*>& pvis, double station) {
    if (pvis.size() < 2 || station < pvis.front()->station.value - kProfileReach ||
        station > pvis.back()->station.value + kProfileReach)
        return std::nullopt;
    // A vertical step (two points at one station) has no grade between them: none, not infinity.
    const auto grade = [&](std::size_t i) {
        // The grade here is a ratio (0.02 for 2 %), not a percent.
        const double run = pvis[i]->station.value - pvis[i - 1]->station.value;
        return run > 0 ? (pvis[i]->elevation.value - pvis[i - 1]->elevation.value) / run : 0.0;
    };
    // n ends at the first PVI at or beyond the station, or at the last PVI. Stations within the 1
    // mm reach past the end therefore extend the last grade.
    std::size_t n = 1;
    while (n + 1 < pvis.size() && station > pvis[n]->station.value)
        ++n;
    double height = pvis[n - 1]->elevation.value + grade(n) * (station - pvis[n - 1]->station.value);
    for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
        const double length = pvis[i]->curveLength.value;
        const double into = station - (pvis[i]->station.value - length / 2);
        if (pvis[i]->hasCurve() && length > 0 && into > 0 && into < length) {
            const double g1 = grade(i), g2 = grade(i + 1);
            // Past the PVI the base height already follows the outgoing grade, so this term takes
            // it back to the incoming line. Example: with g1 = 0.02, g2 = −0.02 and L = 100, at
            // the PVI into = 50 and the offset is −0.04/200 · 2500 = −0.5 m.
            const double tangent = station <= pvis[i]->station.value ? 0 : (g2 - g1) * (station - pvis[i]->station.value);
            height += (g2 - g1) / (2 * length) * into * into - tangent;
        }
    }
    return height;
}

} // namespace velkor
