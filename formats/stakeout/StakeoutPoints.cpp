/*
 * Collects the points that stake out one alignment: every element start, the end, the inner points
 * of the profile, the interval stations not already named, and every cross-section point. All of
 * them pass through PointCollector, which takes each position from poseAtStation or offsetPoint
 * and each axis height from the profile. Only at the end are the points sorted by station and
 * their names made field-safe. stakeoutPoints runs this once per alignment and prefixes the names
 * when there is more than one alignment.
 */
#include "formats/stakeout/StakeoutPoints.h"

#include "geometry/AlignmentGeometry.h"
#include "geometry/ProfileGeometry.h"
#include "text/Encoding.h"
#include "text/TextFields.h"

#include <algorithm>
#include <cmath>

namespace velkor {

namespace {

// Two places on the axis closer than this are one: stations are written to the millimetre.
constexpr double kSameStation = 0.0005;

// Names go into comma- and blank-separated lines: what would split a field becomes "_".
std::string fieldSafe(std::string name) {
    for (char& c : name)
        if (c == ' ' || c == ',' || c == '"' || c == ';' || c == '\t' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return name;
}

// "0+120" for 120 m, "0+012.5" for 12.5 m: the station without trailing zeros.
std::string shortStation(double station) {
    std::string text = stationText(station);
    // Trailing zeros go first, then a bare point, so a text ending ".500" keeps ".5" and one
    // ending ".000" loses its decimals entirely.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

char kindLetter(ElementKind kind) {
    switch (kind) {
    case ElementKind::Line:
        return 'T';
    case ElementKind::Curve:
        return 'C';
    case ElementKind::Spiral:
        return 'S';
    }
    // Reached only for a value outside the three kinds.
    return 'T';
}

class PointCollector {
public:
    explicit PointCollector(const Alignment& alignment)
        : m_alignment(alignment),
          m_pvis(alignment.profile ? intersectionPoints(*alignment.profile) : std::vector<const ProfilePoint*>()) {}

    void axisPoint(StakeoutPointKind kind, const std::string& name, double station) {
        StakeoutPoint point;
        point.kind = kind;
        point.name = name;
        point.station = station;
        point.position = poseAtStation(m_alignment, station).point;
        // Without a profile the height stays empty, and the GSI and text forms write no height.
        if (m_alignment.profile)
            point.height = profileHeight(m_pvis, station);
        m_points.push_back(std::move(point));
    }

    // A point of the cross section at `station`, whose axis pose is `axis`.
    void sectionPoint(const CrossSectionPoint& given, double station, const AxisPose& axis) {
        StakeoutPoint point;
        point.kind = StakeoutPointKind::CrossSection;
        // The section point's Windows-1254 name is converted to UTF-8 and followed by the
        // section's station text.
        point.name = cp1254ToUtf8(given.name) + stationText(station);
        point.station = station;
        point.offset = given.offset.value + 0.0; // -0 is 0
        // The axis pose comes from the caller, computed once for the whole section.
        point.position = offsetPoint(axis, given.offset.value);
        point.height = given.height.value;
        m_points.push_back(std::move(point));
    }

    // The stations of the named points of the axis so far, in order.
    std::vector<double> namedStations() const {
        std::vector<double> stations;
        for (const StakeoutPoint& p : m_points)
            if (p.kind != StakeoutPointKind::CrossSection && p.kind != StakeoutPointKind::Interval)
                stations.push_back(p.station);
        // Sorted so the interval loop can search it with lower_bound.
        std::sort(stations.begin(), stations.end());
        return stations;
    }

    std::vector<StakeoutPoint> sorted() {
        // The sort is stable, so points at one station keep their order of addition: element
        // starts, end, profile points, interval points, then cross sections.
        std::stable_sort(m_points.begin(), m_points.end(),
                         [](const StakeoutPoint& a, const StakeoutPoint& b) { return a.station < b.station; });
        for (StakeoutPoint& point : m_points)
            point.name = fieldSafe(point.name);
        // Moves the points out and leaves the collector empty, so call this once.
        return std::move(m_points);
    }

private:
    const Alignment& m_alignment;
    std::vector<const ProfilePoint*> m_pvis; // of its profile
    std::vector<StakeoutPoint> m_points;
};

} // namespace

std::string elementStartCode(const Alignment& alignment, std::size_t element) {
    const HorizontalElement& e = alignment.elements[element];
    // A point code given by the report takes precedence over the derived letters.
    if (!e.pointCode.empty())
        return e.pointCode;
    if (element == 0)
        return "PB";
    // Two letters, the previous element's kind then this one's; a line followed by a spiral gives
    // "TS".
    return {kindLetter(alignment.elements[element - 1].kind), kindLetter(e.kind)};
}

StakeoutList alignmentStakeoutPoints(const Alignment& alignment, const CrossSections* sections, double interval) {
    StakeoutList list;
    if (alignment.elements.empty())
        return list;
    PointCollector points(alignment);
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const double station = alignment.elements[i].start.station.value;
        points.axisPoint(StakeoutPointKind::ElementStart, elementStartCode(alignment, i) + stationText(station), station);
    }
    const double first = alignment.elements.front().start.station.value;
    const double last = alignment.end.station.value;
    points.axisPoint(StakeoutPointKind::AlignmentEnd, "PS" + stationText(last), last);
    if (alignment.profile) {
        for (const ProfilePoint& p : alignment.profile->points) {
            const double station = p.station.value;
            // The profile's own start and end are no curve and no break of grade.
            const bool inner = &p != &alignment.profile->points.front() && &p != &alignment.profile->points.back();
            if (!inner || station < first - kSameStation || station > last + kSameStation)
                continue;
            const char* code = p.kind == ProfilePointKind::CurveStart ? "DKB"
                               : p.kind == ProfilePointKind::CurveEnd ? "DKS"
                                                                      : "KN";
            points.axisPoint(StakeoutPointKind::ProfilePoint, code + stationText(station), station);
        }
    }
    const std::vector<double> named = points.namedStations();
    // Example: first 0, last 100, interval 20 gives k from 0 to 5 and stations 0 to 100; 0 and 100
    // are skipped because PB and PS stand there. The -1e-9 stops a first station lying exactly on
    // a multiple from being rounded up past it, and the +kSameStation keeps a multiple lying
    // within half a millimetre past the end.
    for (double k = std::ceil(first / interval - 1e-9); k * interval <= last + kSameStation; ++k) {
        const double station = k * interval;
        // Finds the first named station not below station - 0.5 mm. If that one is also not above
        // station + 0.5 mm, a named point stands here and no interval point is added.
        const auto next = std::lower_bound(named.begin(), named.end(), station - kSameStation);
        if (next == named.end() || *next > station + kSameStation)
            points.axisPoint(StakeoutPointKind::Interval, "E" + shortStation(station), station);
    }
    if (sections)
        for (const CrossSection& section : sections->sections) {
            const double station = section.station.value;
            // An off-axis section contributes no points; only its station is returned, for the
            // driver's warning.
            if (station < first - kSameStation || station > last + kSameStation) {
                list.sectionsOffAxis.push_back(station);
                continue;
            }
            const AxisPose axis = poseAtStation(alignment, station);
            for (const CrossSectionPoint& point : section.points)
                points.sectionPoint(point, station, axis);
        }
    list.points = points.sorted();
    return list;
}

StakeoutList stakeoutPoints(const Road& road, double interval) {
    StakeoutList list;
    for (std::size_t a = 0; a < road.alignments.size(); ++a) {
        const Alignment& alignment = road.alignments[a];
        // Only the first alignment receives the cross sections; the others get nullptr.
        const CrossSections* sections = a == 0 && road.crossSections ? &*road.crossSections : nullptr;
        StakeoutList one = alignmentStakeoutPoints(alignment, sections, interval);
        if (road.alignments.size() > 1)
            for (StakeoutPoint& point : one.points)
                point.name = fieldSafe(cp1254ToUtf8(alignment.name)) + "/" + point.name;
        // The combined list is not re-sorted, so it runs alignment by alignment, each in station
        // order.
        list.points.insert(list.points.end(), one.points.begin(), one.points.end());
        list.sectionsOffAxis.insert(list.sectionsOffAxis.end(), one.sectionsOffAxis.begin(), one.sectionsOffAxis.end());
    }
    return list;
}

} // namespace velkor
