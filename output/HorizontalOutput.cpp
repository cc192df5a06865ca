#include "output/HorizontalOutput.h"

#include "common/Encoding.h"
#include "common/Error.h"
#include "common/Geometry.h"
#include "common/Numbers.h"
#include "common/TextFields.h"
#include "common/Xml.h"
#include "output/Gsi.h"

#include <cmath>
#include <initializer_list>
#include <optional>

namespace velkor {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

enum class ElementKind { Straight, Curve, EntrySpiral, ExitSpiral };

// Point codes name the element kind; an unknown code continues the kind of the element before.
ElementKind KindOf(const std::string& code, ElementKind previous) {
    if (code == "TF" || code == "CT" || code == "ST")
        return ElementKind::Straight;
    if (code == "TO" || code == "TC" || code == "SC" || code == "CC")
        return ElementKind::Curve;
    if (code == "TS" || code == "SS")
        return ElementKind::EntrySpiral;
    if (code == "CS")
        return ElementKind::ExitSpiral;
    return previous;
}

// Element line fields: point code, station, Y (easting), X (northing), parameter, clothoid A.
struct ElementLine {
    std::string code;
    std::string rawStation;
    std::string station; // normalised
    std::string easting;
    std::string northing;
    std::string parameter;
    std::string a;
};

ElementLine ReadElementLine(const std::string& text) {
    std::string rest = text;
    ElementLine line;
    line.code = NextField(rest);
    line.rawStation = NextField(rest);
    line.station = NormalisedStation(line.rawStation);
    line.easting = NextField(rest);
    line.northing = NextField(rest);
    line.parameter = NextField(rest);
    line.a = NextField(rest);
    return line;
}

// LandXML points are written northing first.
std::string PointText(const std::string& northing, const std::string& easting) {
    return XmlEscape(northing) + " " + XmlEscape(easting);
}

std::string GridPointText(const GridPoint& point) {
    return FormatFixed(point.x, 3) + " " + FormatFixed(point.y, 3);
}

double DegreesOfBearing(double y1, double x1, double y2, double x2) { return Bearing(y1, x1, y2, x2) * 9 / 10; }

class HorizontalWriter {
public:
    explicit HorizontalWriter(const std::vector<std::string>& lines) : m_lines(lines) {}

    SectionOutput Write(const SectionBounds& bounds) {
        const std::string start = NormalisedStation(ReadElementLine(bounds.firstElementText).rawStation);
        const std::string end = NormalisedStation(ReadElementLine(bounds.lastElementText).rawStation);
        const double endValue = ParseNumber(end);
        const std::string length = FormatFixed(endValue - ParseNumber(start), 8);
        Xml(2, "<Alignment name=\"1\" length=\"" + length + " \" staStart=\"" + XmlEscape(start) + " \">");
        Xml(3, "<CoordGeom>");
        m_out.gsi.push_back(GsiAlignmentHeader());

        ElementKind kind = ElementKind::Straight;
        for (long i = bounds.firstElement; i < bounds.lastElement; ++i) {
            const ElementLine from = ReadElementLine(LineAt(m_lines, i));
            const ElementLine to = ReadElementLine(LineAt(m_lines, i + 1));
            kind = KindOf(from.code, kind);
            const double toStation = ParseNumber(to.station);
            const std::string elementLength = FormatFixed(toStation - ParseNumber(from.station), 8);
            switch (kind) {
            case ElementKind::Straight:
                WriteStraight(from, to, elementLength);
                break;
            case ElementKind::Curve:
                WriteCurve(from, to, elementLength);
                break;
            case ElementKind::EntrySpiral:
                WriteEntrySpiral(from, to);
                break;
            case ElementKind::ExitSpiral:
                WriteExitSpiral(from, to, i + 1 >= bounds.lastElement ? nullptr : &LineAt(m_lines, i + 2));
                break;
            }
        }

        const ElementLine endLine = ReadElementLine(LineAt(m_lines, bounds.lastElement));
        m_out.gsi.push_back(GsiEndOfAlignmentRecord(endLine.station, endLine.easting, endLine.northing));
        Xml(3, "</CoordGeom>");
        return std::move(m_out);
    }

private:
    void Xml(int tabs, const std::string& text) { m_out.xml.push_back(std::string(tabs, '\t') + text); }

    [[noreturn]] static void Invalid(const ElementLine& line, const std::string& reason) {
        throw Error("Geçersiz eleman (istasyon " + Cp1254ToUtf8(line.rawStation) + "): " + reason);
    }

    // Written numbers must be real numbers; overflowing input must not put "inf" or "nan" in a file.
    static void CheckFinite(const ElementLine& line, std::initializer_list<double> values) {
        for (double value : values)
            if (!std::isfinite(value))
                Invalid(line, "hesaplanamayan değer");
    }

    static double CheckedRadius(const ElementLine& line, double radius) {
        if (radius == 0)
            Invalid(line, "yarıçap 0 olamaz");
        return radius;
    }

    static double SpiralLength(const ElementLine& line) {
        const double length = ParseNumber(line.parameter);
        if (!(length > 0))
            Invalid(line, "klotoid uzunluğu sıfırdan büyük olmalı");
        return length;
    }

    void WriteStraight(const ElementLine& from, const ElementLine& to, const std::string& length) {
        const double dir = DegreesOfBearing(ParseNumber(from.easting), ParseNumber(from.northing),
                                            ParseNumber(to.easting), ParseNumber(to.northing));
        CheckFinite(from, {dir});
        Xml(4, "<Line dir=\"" + FormatGeneral(dir) + " \" length=\"" + length + " \" staStart=\"" +
                   XmlEscape(from.station) + " \">");
        Xml(5, "<Start>" + PointText(from.northing, from.easting) + " </Start>");
        Xml(5, "<End>" + PointText(to.northing, to.easting) + " </End>");
        Xml(4, "</Line>");
        m_out.gsi.push_back(GsiStraightRecord(from.station, from.easting, from.northing));
        m_direction = dir;
    }

    void WriteCurve(const ElementLine& from, const ElementLine& to, const std::string& length) {
        double radius = ParseNumber(from.parameter);
        const bool clockwise = radius >= 0;
        radius = CheckedRadius(from, std::fabs(radius));
        const double ys = ParseNumber(from.easting), xs = ParseNumber(from.northing);
        const double ye = ParseNumber(to.easting), xe = ParseNumber(to.northing);
        const double chord = Distance(ys, xs, ye, xe);
        if (chord > 2 * radius)
            Invalid(from, "kiriş (" + FormatGeneral(chord) + ") çaptan (" + FormatGeneral(2 * radius) +
                              ") uzun");
        const double halfDelta = std::asin(chord / (2 * radius)); // radians
        const double delta = 2 * halfDelta * kDegreesPerRadian;
        const double turn = clockwise ? delta : -delta;
        // A curve that opens the alignment has no direction before it: its chord runs at half the
        // central angle from the start tangent.
        const double dirStart = m_direction ? *m_direction : DegreesOfBearing(ys, xs, ye, xe) - turn / 2;
        const double dirEnd = dirStart + turn;
        const double tangent = radius * std::tan(halfDelta);
        const double halfChord = chord / 2;
        const double toCentre = std::sqrt(radius * radius - halfChord * halfChord);
        // The tangent is never shorter than half the chord; rounding must not make the root negative.
        const double toPi = std::sqrt(std::fmax(0.0, tangent * tangent - halfChord * halfChord));
        const GridPoint centre = PolarPoint(ys, xs, ye, xe, halfChord, clockwise ? toCentre : -toCentre);
        const GridPoint pi = PolarPoint(ys, xs, ye, xe, halfChord, clockwise ? -toPi : toPi);
        CheckFinite(from, {chord, delta, dirStart, dirEnd, tangent, centre.x, centre.y, pi.x, pi.y});

        Xml(4, std::string("<Curve rot=\"") + (clockwise ? "cw" : "ccw") + "\" chord=\"" + FormatGeneral(chord) +
                   " \" delta=\"" + FormatGeneral(delta) + " \" dirEnd=\"" + FormatGeneral(dirEnd) +
                   " \" dirStart=\"" + FormatGeneral(dirStart) + " \" length=\"" + length + " \" radius=\"" +
                   FormatGeneral(radius) + " \" staStart=\"" + XmlEscape(from.station) + " \" tangent=\"" +
                   FormatGeneral(tangent) + "\" crvType=\"arc\">");
        Xml(5, "<Start>" + PointText(from.northing, from.easting) + " </Start>");
        Xml(5, "<Center>" + GridPointText(centre) + " </Center>");
        Xml(5, "<End>" + PointText(to.northing, to.easting) + " </End>");
        Xml(5, "<PI>" + GridPointText(pi) + " </PI>");
        Xml(4, "</Curve>");
        m_out.gsi.push_back(GsiCurveRecord(from.station, from.parameter, from.easting, from.northing));
        Turned(dirEnd, clockwise, radius);
    }

    void WriteEntrySpiral(const ElementLine& from, const ElementLine& to) {
        double radius = ParseNumber(to.parameter); // the curve that follows
        const bool clockwise = radius >= 0;
        radius = CheckedRadius(from, std::fabs(radius));
        const double length = SpiralLength(from);
        const double ys = ParseNumber(from.easting), xs = ParseNumber(from.northing);
        double dirStart = 0;
        if (m_direction) {
            dirStart = *m_direction;
        } else {
            // A spiral that opens the alignment: its chord leaves the start tangent at atan(Y / X).
            const Clothoid shape = ClothoidPoint(radius, length, ys, xs, 0);
            const double chordAngle = std::atan2(shape.y, shape.x) * kDegreesPerRadian;
            const double chordDir =
                DegreesOfBearing(ys, xs, ParseNumber(to.easting), ParseNumber(to.northing));
            dirStart = clockwise ? chordDir - chordAngle : chordDir + chordAngle;
        }
        const Clothoid spiral = ClothoidPoint(radius, length, ys, xs, dirStart);
        const double dirEnd = clockwise ? dirStart + spiral.angle : dirStart - spiral.angle;
        const double chord = std::sqrt(spiral.x * spiral.x + spiral.y * spiral.y);
        CheckFinite(from, {radius, chord, dirStart, dirEnd, spiral.angle, spiral.point.x, spiral.point.y});

        Xml(4, "<Spiral length=\"" + XmlEscape(from.parameter) + " \" radiusEnd=\"" + FormatGeneral(radius) +
                   " \" radiusStart=\"INF\" rot=\"" + (clockwise ? "cw" : "ccw") +
                   "\" spiType=\"clothoid\" chord=\"" + FormatGeneral(chord) + " \" dirEnd=\"" +
                   FormatGeneral(dirEnd) + " \" dirStart=\"" + FormatGeneral(dirStart) + " \" theta=\"" +
                   FormatGeneral(spiral.angle) + " \" staStart=\"" + XmlEscape(from.station) + " \">");
        WriteSpiralPoints(from, spiral.point, to);
        m_out.gsi.push_back(GsiEntryTransitionRecord(from.station, from.a, from.easting, from.northing));
        Turned(dirEnd, clockwise, radius);
    }

    // `afterEnd` is the line after the spiral's end line; none when the spiral ends the alignment.
    void WriteExitSpiral(const ElementLine& from, const ElementLine& to, const std::string* afterEnd) {
        if (!m_clockwise)
            Invalid(from, "çıkış klotoidinden önce kurp ya da klotoid yok");
        if (!afterEnd)
            Invalid(from, "çıkış klotoidi son eleman olamaz, ardından bir doğru gelmeli");
        // "0.000" after the spiral: a straight follows, the radius of the curve before stays.
        double radius = to.parameter == "0.000" ? m_radius : std::fabs(ParseNumber(to.parameter));
        radius = CheckedRadius(from, radius);
        const bool clockwise = *m_clockwise;
        const double length = SpiralLength(from);
        // The exit straight runs from the spiral's end to the point after it; its direction is taken back.
        const ElementLine after = ReadElementLine(*afterEnd);
        const double y2 = ParseNumber(after.easting), x2 = ParseNumber(after.northing);
        const double ye = ParseNumber(to.easting), xe = ParseNumber(to.northing);
        const double back = DegreesOfBearing(y2, x2, ye, xe);
        const Clothoid spiral = ClothoidPoint(radius, length, ye, xe, back);
        const double dirStart = *m_direction;
        const double dirEnd = clockwise ? dirStart + spiral.angle : dirStart - spiral.angle;
        const double chord = std::sqrt(spiral.x * spiral.x + spiral.y * spiral.y);
        CheckFinite(from, {radius, chord, dirStart, dirEnd, spiral.angle, spiral.point.x, spiral.point.y});

        Xml(4, "<Spiral length=\"" + XmlEscape(from.parameter) + " \" radiusEnd=\"INF\" radiusStart=\"" +
                   FormatGeneral(radius) + " \" rot=\"" + (clockwise ? "cw" : "ccw") +
                   "\" spiType=\"clothoid\" chord=\"" + FormatGeneral(chord) + " \" dirEnd=\"" +
                   FormatGeneral(dirEnd) + " \" dirStart=\"" + FormatGeneral(dirStart) + " \" theta=\"" +
                   FormatGeneral(-spiral.angle) + " \" staStart=\"" + XmlEscape(from.station) + " \">");
        WriteSpiralPoints(from, spiral.point, to);
        m_out.gsi.push_back(GsiExitTransitionRecord(from.station, from.a, from.easting, from.northing));
        Turned(dirEnd, clockwise, radius);
    }

    void WriteSpiralPoints(const ElementLine& from, const GridPoint& pi, const ElementLine& to) {
        Xml(5, "<Start>" + PointText(from.northing, from.easting) + " </Start>");
        Xml(5, "<PI>" + GridPointText(pi) + " </PI>");
        Xml(5, "<End>" + PointText(to.northing, to.easting) + " </End>");
        Xml(4, "</Spiral>");
    }

    void Turned(double direction, bool clockwise, double radius) {
        m_direction = direction;
        m_clockwise = clockwise;
        m_radius = radius;
    }

    const std::vector<std::string>& m_lines;
    SectionOutput m_out;
    std::optional<double> m_direction; // direction at the end of the element just written, degrees
    std::optional<bool> m_clockwise;   // turning sense of the last curve or spiral
    double m_radius = 0;               // radius of the last curve or spiral
};

} // namespace

SectionOutput HorizontalAlignment(const std::vector<std::string>& lines, const SectionBounds& bounds) {
    return HorizontalWriter(lines).Write(bounds);
}

} // namespace velkor
