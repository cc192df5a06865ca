/*
 * Builds an exact road from element lengths and curvatures plus a profile of intersection points,
 * and serves it to tests both as geometry and as text. The constructor integrates every element
 * once, in order, and caches where and at what station each one starts. `at` then integrates only
 * inside the element that holds a station, and `height` reads the profile directly. The report and
 * LandXML writers reuse the same cached starts and the same `walk`, so every text agrees with `at`
 * to the integration step. The profile is stored as given and must have at least two points with
 * increasing stations.
 */
#pragma once

// A road known exactly, for checking what VELKOR computes along it: its elements by length and
// curvature, its profile by intersection points and curve lengths, evaluated here by Simpson's rule
// and the parabola's own formula. It shares no code with the model's geometry. It writes itself as the
// NetCAD reports and as the LandXML design that describe it.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace velkor::test {

// One element: a straight (both curvatures 0), an arc (equal) or a clothoid (changing evenly);
// curvature in 1/m, positive turning clockwise.
struct TrueElement {
    double length;
    double curvatureStart;
    double curvatureEnd;
};

// An intersection point of the profile with the length of its parabola (0: none).
struct TrueIntersection {
    double station;
    double height;
    // The parabola is centred on the intersection station: it runs from station - curveLength/2 to
    // station + curveLength/2.
    double curveLength;
};

struct TruePlace {
    double y = 0, x = 0, azimuth = 0; // easting, northing, radians clockwise from north
};

class TrueRoad {
public:
    // Walks the elements once, so `at` never integrates across element boundaries. Example:
    // startStation 1000 and lengths 100 and 50 give m_stations {1000, 1100} and m_endStation 1150.
    TrueRoad(double y, double x, double azimuthDegrees, double startStation, std::vector<TrueElement> elements,
             std::vector<TrueIntersection> profile)
        : m_elements(std::move(elements)), m_profile(std::move(profile)), m_startStation(startStation) {
        TruePlace place{y, x, azimuthDegrees * kPi / 180};
        double station = startStation;
        for (const TrueElement& e : m_elements) {
            m_starts.push_back(place);
            m_stations.push_back(station);
            // Each element starts at the integrated end of the one before, so its start place
            // carries the integration error of all earlier elements.
            place = walk(e, place, e.length);
            station += e.length;
        }
        // The road's end place and station feed the closing row of the horizontal report and the
        // LandXML length.
        m_end = place;
        m_endStation = station;
    }

    const std::vector<TrueElement>& elements() const { return m_elements; }
    const std::vector<TrueIntersection>& profile() const { return m_profile; }
    double startStation(std::size_t element) const { return m_stations[element]; }
    double endStation() const { return m_endStation; }

    // The place on the axis at `station`.
    TruePlace at(double station) const {
        // Picks the last element starting at or before `station`. A station before the start stays
        // in element 0 with a negative distance, and one past the end stays in the last element,
        // so both extrapolate that element's shape.
        std::size_t i = 0;
        while (i + 1 < m_elements.size() && station >= m_stations[i + 1])
            ++i;
        return walk(m_elements[i], m_starts[i], station - m_stations[i]);
    }

    // The point `offset` metres to the right of the axis at `station` (negative: left).
    TruePlace at(double station, double offset) const {
        TruePlace p = at(station);
        // The right-hand normal of azimuth a is a + 90°, whose easting and northing parts are cos
        // a and -sin a.
        p.y += offset * std::cos(p.azimuth);
        p.x -= offset * std::sin(p.azimuth);
        return p;
    }

    // The design height: the grade lines, and inside a curve the parabola from its start.
    double height(double station) const {
        // Only interior intersection points can carry a curve, and they are tested first. Where
        // two curves overlap, the earlier one wins.
        for (std::size_t i = 1; i + 1 < m_profile.size(); ++i) {
            const TrueIntersection& p = m_profile[i];
            const double in = grade(i), out = grade(i + 1), begin = p.station - p.curveLength / 2;
            if (p.curveLength > 0 && station >= begin && station <= begin + p.curveLength) {
                const double along = station - begin;
                // The parabola starts on the incoming grade line and has slope `in` at its start
                // and `out` at its end. Example: height 50, in 0.02, out -0.01, L 100: at along 50
                // it gives 49 + 1 - 0.375 = 49.625.
                return p.height - in * p.curveLength / 2 + in * along + (out - in) / (2 * p.curveLength) * along * along;
            }
        }
        // Outside every curve, uses the grade segment ending at the first intersection at or past
        // `station`. Stations before the first or after the last point extrapolate the first or
        // last segment.
        std::size_t i = 1;
        while (i + 1 < m_profile.size() && station > m_profile[i].station)
            ++i;
        return m_profile[i - 1].height + grade(i) * (station - m_profile[i - 1].station);
    }

    // Grade from intersection point i - 1 to i.
    double grade(std::size_t i) const {
        // Needs increasing stations; equal stations divide by zero.
        return (m_profile[i].height - m_profile[i - 1].height) / (m_profile[i].station - m_profile[i - 1].station);
    }

    // The NetCAD horizontal report (element table) of the road: Windows-1254, CR LF, coordinates and
    // stations to the millimetre, as NetCAD writes them.
    std::string horizontalReport() const {
        std::vector<std::string> lines = {"NetCAD  G\xdcZERGAH RAPORU - ELEMAN TABLOSU    G\xfczergah: DENEME",
                                          "\xda" + std::string(70, '\xc4') + "\xbf",
                                          row("ELEMAN", "NK", "KM", "Y", "X", "PARAMETRE")};
        const std::string separator = "\xc3" + std::string(70, '\xc4') + "\xb4";
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            const TrueElement& e = m_elements[i];
            const std::string code = pointCode(i);
            const TruePlace start = m_starts[i];
            lines.push_back(separator);
            // The kind follows from the curvatures: both zero is a straight, unequal is a
            // clothoid, and equal and nonzero is an arc.
            if (e.curvatureStart == 0 && e.curvatureEnd == 0) {
                lines.push_back(row("DO\xd0RU", code, station(m_stations[i]), number(start.y), number(start.x),
                                    "L=" + number(e.length, 9)));
            } else if (e.curvatureStart != e.curvatureEnd) {
                lines.push_back(row("KLOTO\xdd" "D", code, station(m_stations[i]), number(start.y), number(start.x),
                                    "L=" + number(e.length, 9)));
            } else {
                // An arc takes three rows: its start with the radius, its middle at half its
                // length, and its end with no station.
                const TruePlace middle = walk(e, start, e.length / 2), end = walk(e, start, e.length);
                lines.push_back(row("YAY", code, station(m_stations[i]), number(start.y), number(start.x),
                                    "R=" + number(1 / std::fabs(e.curvatureStart), 9)));
                lines.push_back(row("Orta", "OR", station(m_stations[i] + e.length / 2), number(middle.y),
                                    number(middle.x), "L=" + number(e.length, 9)));
                lines.push_back(row("Son", "", "", number(end.y), number(end.x), ""));
            }
        }
        lines.push_back("\xc6" + std::string(70, '\xcd') + "\xb5");
        // Closing row: the road's end station and place.
        lines.push_back(row("", "PS", station(m_endStation), number(m_end.y), number(m_end.x), ""));
        lines.push_back("\xc0" + std::string(70, '\xc4') + "\xd9");
        return joined(lines);
    }

    // The NetCAD vertical definition report: the profile's start and end, and per curve its entry,
    // intersection point with L and K, and exit.
    std::string verticalReport() const {
        std::vector<std::string> lines = {"NetCAD  D\xdc\xde" "EY TANIM RAPORU    G\xfczergah: DENEME",
                                          "\xda" + std::string(50, '\xc4') + "\xbf",
                                          "\xb3   Nokta    \xb3     Km      \xb3    Kot    \xb3  E\xf0im (%)  \xb3"};
        const auto verticalRow = [](const std::string& name, double s, double h, const std::string& g) {
            char text[160];
            std::snprintf(text, sizeof text, "\xb3 %-11s\xb3 %11s \xb3 %9.3f \xb3 %9s  \xb3", name.c_str(),
                          station(s).c_str(), h, g.c_str());
            return std::string(text);
        };
        // Width 0 means no padding, with three decimals; a grade of 0.025 prints as "2.500".
        const auto percent = [](double g) { return number(g * 100, 0); };
        lines.push_back(verticalRow("P.B", m_profile.front().station, m_profile.front().height, percent(grade(1))));
        for (std::size_t i = 1; i + 1 < m_profile.size(); ++i) {
            const TrueIntersection& p = m_profile[i];
            const double in = grade(i), out = grade(i + 1), half = p.curveLength / 2;
            lines.push_back("\xc3" + std::string(50, '\xc4') + "\xb4");
            // The entry point lies half the curve length back along the incoming grade; the exit
            // lies half forward along the outgoing grade.
            lines.push_back(verticalRow("\xdeK G\xddR\xdd\xde", p.station - half, p.height - in * half, percent(in)));
            lines.push_back(verticalRow("\xdeK SOME", p.station, p.height, ""));
            // K is the curve length per percent of grade change. Example: L 100, in 0.02, out
            // -0.01 gives 100 / 0.03 / 100 = 33.333.
            lines.push_back("\xb3            \xb3 L= " + number(p.curveLength, 0) +
                            "  K= " + number(p.curveLength / std::fabs(out - in) / 100, 0) + "   \xb3");
            lines.push_back(verticalRow("\xdeK \xc7IKI\xde", p.station + half, p.height + out * half, percent(out)));
        }
        lines.push_back("\xc3" + std::string(50, '\xc4') + "\xb4");
        lines.push_back(verticalRow("P.S", m_profile.back().station, m_profile.back().height,
                                    percent(grade(m_profile.size() - 1))));
        lines.push_back("\xc0" + std::string(50, '\xc4') + "\xd9");
        return joined(lines);
    }

    // A LandXML 1.2 design of the road (alignment `name`), coordinates to the micrometre.
    std::string landXml(const std::string& name) const {
        // Start station and length are written with width 0, so they carry no padding.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
                          "<Units><Metric linearUnit=\"meter\"/></Units>\n<Alignments>\n<Alignment name=\"" +
                          name + "\" staStart=\"" + number(m_startStation, 0) + "\" length=\"" +
                          number(m_endStation - m_startStation, 0) + "\"><CoordGeom>\n";
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            const TrueElement& e = m_elements[i];
            const TruePlace s = m_starts[i], end = walk(e, s, e.length);
            const std::string ends = "<Start>" + point(s) + "</Start>";
            // The sign of the curvature sum gives the turning direction. For a clothoid, one end
            // may be zero, and the other end's sign decides.
            const std::string rot = (e.curvatureStart + e.curvatureEnd > 0) ? "cw" : "ccw";
            if (e.curvatureStart == 0 && e.curvatureEnd == 0) {
                xml += "<Line>" + ends + "<End>" + point(end) + "</End></Line>\n";
            } else if (e.curvatureStart == e.curvatureEnd) {
                // The centre lies r along the right-hand normal, the same normal as in
                // `at(station, offset)`. A negative r places it to the left.
                const double r = 1 / e.curvatureStart; // signed: the centre lies to the right when positive
                TruePlace centre = s;
                centre.y += r * std::cos(s.azimuth);
                centre.x -= r * std::sin(s.azimuth);
                xml += "<Curve rot=\"" + rot + "\" radius=\"" + number(std::fabs(r), 6) + "\" length=\"" +
                       number(e.length, 6) + "\">" + ends + "<Center>" + point(centre) + "</Center><End>" + point(end) +
                       "</End></Curve>\n";
            } else {
                // The tangents at the ends meet at the PI.
                const double a1 = s.azimuth, a2 = end.azimuth;
                // Distance t along the start tangent to where it meets the end tangent: the cross
                // product of the chord with the end direction, divided by sin(a1 - a2). This is
                // nonzero only when the spiral turns.
                const double t = ((end.y - s.y) * std::cos(a2) - (end.x - s.x) * std::sin(a2)) / std::sin(a1 - a2);
                TruePlace pi = s;
                pi.y += t * std::sin(a1);
                pi.x += t * std::cos(a1);
                // A zero-curvature end, where the clothoid meets a straight, is written as INF.
                const auto radius = [](double k) { return k == 0 ? std::string("INF") : number(1 / std::fabs(k), 6); };
                xml += "<Spiral spiType=\"clothoid\" rot=\"" + rot + "\" length=\"" + number(e.length, 6) +
                       "\" radiusStart=\"" + radius(e.curvatureStart) + "\" radiusEnd=\"" + radius(e.curvatureEnd) +
                       "\">" + ends + "<PI>" + point(pi) + "</PI><End>" + point(end) + "</End></Spiral>\n";
            }
        }
        xml += "</CoordGeom><Profile><ProfAlign name=\"tasarim\">\n";
        for (std::size_t i = 0; i < m_profile.size(); ++i) {
            const TrueIntersection& p = m_profile[i];
            const std::string at = number(p.station, 6) + " " + number(p.height, 6);
            // An intersection with a curve length becomes a ParaCurve; one without becomes a plain
            // PVI.
            xml += p.curveLength > 0 ? "<ParaCurve length=\"" + number(p.curveLength, 6) + "\">" + at + "</ParaCurve>\n"
                                     : "<PVI>" + at + "</PVI>\n";
        }
        return xml + "</ProfAlign></Profile></Alignment>\n</Alignments>\n</LandXML>\n";
    }

private:
    static constexpr double kPi = 3.14159265358979323846;

    // Simpson's rule over the heading, which is quadratic in the distance, in steps of at most 2 cm.
    static TruePlace walk(const TrueElement& e, const TruePlace& from, double distance) {
        // Curvature changes linearly along the element, so the heading below is its integral,
        // quadratic in s.
        const double rate = e.length > 0 ? (e.curvatureEnd - e.curvatureStart) / e.length : 0;
        const auto heading = [&](double s) { return from.azimuth + e.curvatureStart * s + rate * s * s / 2; };
        // The step count is even, as Simpson's rule needs, and at least 2. Example: distance 100
        // gives 2 × 2500 = 5000 steps of 2 cm. A negative distance gives a negative h and
        // integrates backwards from `from`.
        const int steps = 2 * std::max(1, static_cast<int>(std::ceil(std::fabs(distance) / 0.04)));
        const double h = distance / steps;
        double y = 0, x = 0;
        for (int k = 0; k <= steps; ++k) {
            const double weight = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2);
            y += weight * std::sin(heading(k * h));
            x += weight * std::cos(heading(k * h));
        }
        // Easting sums sines and northing sums cosines, because azimuth is measured clockwise from
        // north.
        return {from.y + y * h / 3, from.x + x * h / 3, heading(distance)};
    }

    // The NetCAD point code where element i starts: the kinds it joins.
    std::string pointCode(std::size_t i) const {
        // One letter per element kind, by the same curvature tests as the reports. A code joins
        // the previous element's letter with this one's, so an arc after a straight starts at
        // "TC". The first element is always "TF".
        const auto letter = [&](std::size_t k) {
            const TrueElement& e = m_elements[k];
            return e.curvatureStart == 0 && e.curvatureEnd == 0 ? 'T' : e.curvatureStart == e.curvatureEnd ? 'C' : 'S';
        };
        if (i == 0)
            return "TF";
        return {letter(i - 1), letter(i)};
    }

    // Fixed three decimals, right-aligned in `width`; width 0 adds no padding.
    static std::string number(double value, int width = 13) {
        char text[64];
        std::snprintf(text, sizeof text, "%*.3f", width, value);
        return text;
    }

    static std::string point(const TruePlace& p) {
        char text[96];
        // Writes northing before easting, the point order LandXML uses.
        std::snprintf(text, sizeof text, "%.6f %.6f", p.x, p.y);
        return text;
    }

    // Whole kilometres, then metres zero-padded to seven characters. Example: 1234.5 gives
    // "1+234.500". A negative station floors down: -0.5 gives "-1+999.500".
    static std::string station(double s) {
        char text[32];
        const double km = std::floor(s / 1000);
        std::snprintf(text, sizeof text, "%.0f+%07.3f", km, s - km * 1000);
        return text;
    }

    static std::string row(const std::string& kind, const std::string& code, const std::string& km, const std::string& y,
                           const std::string& x, const std::string& parameter) {
        char text[200];
        // Fixed column widths. A text longer than its width is printed whole and shifts the
        // columns after it.
        std::snprintf(text, sizeof text, "\xb3%-7s\xb3%-2s\xb3 %11s \xb3 %13s \xb3 %13s \xb3 %-12s\xb3", kind.c_str(),
                      code.c_str(), km.c_str(), y.c_str(), x.c_str(), parameter.c_str());
        return text;
    }

    // Every line, the last included, ends with CR LF.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    std::vector<TrueElement> m_elements;
    std::vector<TrueIntersection> m_profile;
    // Start places and start stations, one per element, in element order; filled only by the
    // constructor.
    std::vector<TruePlace> m_starts;
    std::vector<double> m_stations;
    TruePlace m_end;
    double m_startStation;
    double m_endStation = 0;
};

} // namespace velkor::test
