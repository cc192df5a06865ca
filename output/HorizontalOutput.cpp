/*
 * Turns the element lines of the horizontal section into a LandXML CoordGeom block and the
 * matching aln.gsi records. Each pair of consecutive lines forms one element, running from the
 * first line's point to the second's. The first line's point code picks a line, arc or clothoid
 * writer. Each writer computes the geometry from the two points plus a radius or length parameter.
 * It then hands its end direction, turning sense and radius to the next element through shared
 * writer state. Impossible geometry, such as a zero radius, a chord longer than the diameter or a
 * non-finite result, throws Error naming the raw station.
 */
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

// Equal to 180 divided by pi; it turns the radian results of asin, tan and atan2 into degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

enum class ElementKind { Straight, Curve, EntrySpiral, ExitSpiral };

// Point codes name the element kind; an unknown code continues the kind of the element before.
ElementKind kindOf(const std::string& code, ElementKind previous) {
    // The first element starts from Straight in write, so a line with an unknown code there is
    // written as a line.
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

// Fields are read in order, so a short line leaves its later fields as whatever nextField gives at
// the end. The raw station is kept for error messages, while the normalised one is used for
// arithmetic and output.
ElementLine readElementLine(const std::string& text) {
    std::string rest = text;
    ElementLine line;
    line.code = nextField(rest);
    line.rawStation = nextField(rest);
    line.station = normalisedStation(line.rawStation);
    line.easting = nextField(rest);
    line.northing = nextField(rest);
    line.parameter = nextField(rest);
    line.a = nextField(rest);
    return line;
}

// LandXML points are written northing first.
std::string pointText(const std::string& northing, const std::string& easting) {
    return xmlEscape(northing) + " " + xmlEscape(easting);
}

// Computed points (centre, PI) are written x then y with three decimals, whereas read points keep
// the exact text of the file.
std::string gridPointText(const GridPoint& point) {
    return formatFixed(point.x, 3) + " " + formatFixed(point.y, 3);
}

// Scales the result of bearing by 9/10, so 200 becomes 180 and 100 becomes 90.
double degreesOfBearing(double y1, double x1, double y2, double x2) { return bearing(y1, x1, y2, x2) * 9 / 10; }

// Keeps a reference to the lines, which must outlive it. write moves its output out, so each
// writer is used for one write call.
class HorizontalWriter {
public:
    explicit HorizontalWriter(const std::vector<std::string>& lines) : m_lines(lines) {}

    SectionOutput write(const SectionBounds& bounds) {
        // The alignment length is the end station minus the start station at 8 decimals; start 100
        // and end 1350.5 give "1250.50000000".
        const std::string start = normalisedStation(readElementLine(bounds.firstElementText).rawStation);
        const std::string end = normalisedStation(readElementLine(bounds.lastElementText).rawStation);
        const double endValue = parseNumber(end);
        const std::string length = formatFixed(endValue - parseNumber(start), 8);
        xml(2, "<Alignment name=\"1\" length=\"" + length + " \" staStart=\"" + xmlEscape(start) + " \">");
        xml(3, "<CoordGeom>");
        m_out.gsi.push_back(gsiAlignmentHeader());

        ElementKind kind = ElementKind::Straight;
        // Line i opens and line i + 1 closes each element, so n element lines give n - 1 elements,
        // and the last line only ends the final one.
        for (long i = bounds.firstElement; i < bounds.lastElement; ++i) {
            const ElementLine from = readElementLine(lineAt(m_lines, i));
            const ElementLine to = readElementLine(lineAt(m_lines, i + 1));
            kind = kindOf(from.code, kind);
            const double toStation = parseNumber(to.station);
            const std::string elementLength = formatFixed(toStation - parseNumber(from.station), 8);
            switch (kind) {
            case ElementKind::Straight:
                writeStraight(from, to, elementLength);
                break;
            case ElementKind::Curve:
                writeCurve(from, to, elementLength);
                break;
            case ElementKind::EntrySpiral:
                writeEntrySpiral(from, to);
                break;
            case ElementKind::ExitSpiral:
                // An exit spiral needs the line after its end line. When i + 1 is already the last
                // element line, no such line exists and nullptr is passed.
                writeExitSpiral(from, to, i + 1 >= bounds.lastElement ? nullptr : &lineAt(m_lines, i + 2));
                break;
            }
        }

        // The end record takes the station and point of the last element line, which no element
        // opens.
        const ElementLine endLine = readElementLine(lineAt(m_lines, bounds.lastElement));
        m_out.gsi.push_back(gsiEndOfAlignmentRecord(endLine.station, endLine.easting, endLine.northing));
        xml(3, "</CoordGeom>");
        return std::move(m_out);
    }

private:
    void xml(int tabs, const std::string& text) { m_out.xml.push_back(std::string(tabs, '\t') + text); }

    // Station text is read as Windows-1254 and turned into UTF-8 for the message; the reason texts
    // are fixed.
    [[noreturn]] static void invalid(const ElementLine& line, const std::string& reason) {
        throw Error("Geçersiz eleman (istasyon " + cp1254ToUtf8(line.rawStation) + "): " + reason);
    }

    // Written numbers must be real numbers; overflowing input must not put "inf" or "nan" in a file.
    static void checkFinite(const ElementLine& line, std::initializer_list<double> values) {
        for (double value : values)
            if (!std::isfinite(value))
                invalid(line, "hesaplanamayan değer");
    }

    static double checkedRadius(const ElementLine& line, double radius) {
        if (radius == 0)
            invalid(line, "yarıçap 0 olamaz");
        return radius;
    }

    // Written as !(length > 0) so that a NaN length is rejected along with zero and negative ones.
    static double spiralLength(const ElementLine& line) {
        const double length = parseNumber(line.parameter);
        if (!(length > 0))
            invalid(line, "klotoid uzunluğu sıfırdan büyük olmalı");
        return length;
    }

    // The direction is stored so that a curve or spiral that follows starts on this line's
    // tangent.
    void writeStraight(const ElementLine& from, const ElementLine& to, const std::string& length) {
        const double dir = degreesOfBearing(parseNumber(from.easting), parseNumber(from.northing),
                                            parseNumber(to.easting), parseNumber(to.northing));
        checkFinite(from, {dir});
        xml(4, "<Line dir=\"" + formatGeneral(dir) + " \" length=\"" + length + " \" staStart=\"" +
                   xmlEscape(from.station) + " \">");
        xml(5, "<Start>" + pointText(from.northing, from.easting) + " </Start>");
        xml(5, "<End>" + pointText(to.northing, to.easting) + " </End>");
        xml(4, "</Line>");
        m_out.gsi.push_back(gsiStraightRecord(from.station, from.easting, from.northing));
        m_direction = dir;
    }

    void writeCurve(const ElementLine& from, const ElementLine& to, const std::string& length) {
        // The sign of the file's radius gives the turning sense: zero or positive is clockwise,
        // negative is counter-clockwise. A zero radius is then rejected by checkedRadius.
        double radius = parseNumber(from.parameter);
        const bool clockwise = radius >= 0;
        radius = checkedRadius(from, std::fabs(radius));
        const double ys = parseNumber(from.easting), xs = parseNumber(from.northing);
        const double ye = parseNumber(to.easting), xe = parseNumber(to.northing);
        const double chord = distance(ys, xs, ye, xe);
        // A chord longer than the diameter has no arc and would put asin outside its domain.
        if (chord > 2 * radius)
            invalid(from, "kiriş (" + formatGeneral(chord) + ") çaptan (" + formatGeneral(2 * radius) +
                              ") uzun");
        // Worked example with radius 100 and chord 100: halfDelta = asin(0.5) gives 30 degrees, so
        // delta is 60. The tangent is 100·tan 30 ≈ 57.735, toCentre is √(10000 − 2500) ≈ 86.603,
        // and toPi is √(3333.3 − 2500) ≈ 28.868.
        const double halfDelta = std::asin(chord / (2 * radius)); // radians
        const double delta = 2 * halfDelta * kDegreesPerRadian;
        const double turn = clockwise ? delta : -delta;
        // A curve that opens the alignment has no direction before it: its chord runs at half the
        // central angle from the start tangent.
        const double dirStart = m_direction ? *m_direction : degreesOfBearing(ys, xs, ye, xe) - turn / 2;
        const double dirEnd = dirStart + turn;
        const double tangent = radius * std::tan(halfDelta);
        const double halfChord = chord / 2;
        const double toCentre = std::sqrt(radius * radius - halfChord * halfChord);
        // The tangent is never shorter than half the chord; rounding must not make the root negative.
        const double toPi = std::sqrt(std::fmax(0.0, tangent * tangent - halfChord * halfChord));
        // The centre and PI get opposite offset signs, and the turning sense flips both, keeping
        // them on opposite sides of the chord.
        const GridPoint centre = polarPoint(ys, xs, ye, xe, halfChord, clockwise ? toCentre : -toCentre);
        const GridPoint pi = polarPoint(ys, xs, ye, xe, halfChord, clockwise ? -toPi : toPi);
        checkFinite(from, {chord, delta, dirStart, dirEnd, tangent, centre.x, centre.y, pi.x, pi.y});

        xml(4, std::string("<Curve rot=\"") + (clockwise ? "cw" : "ccw") + "\" chord=\"" + formatGeneral(chord) +
                   " \" delta=\"" + formatGeneral(delta) + " \" dirEnd=\"" + formatGeneral(dirEnd) +
                   " \" dirStart=\"" + formatGeneral(dirStart) + " \" length=\"" + length + " \" radius=\"" +
                   formatGeneral(radius) + " \" staStart=\"" + xmlEscape(from.station) + " \" tangent=\"" +
                   formatGeneral(tangent) + "\" crvType=\"arc\">");
        xml(5, "<Start>" + pointText(from.northing, from.easting) + " </Start>");
        xml(5, "<Center>" + gridPointText(centre) + " </Center>");
        xml(5, "<End>" + pointText(to.northing, to.easting) + " </End>");
        xml(5, "<PI>" + gridPointText(pi) + " </PI>");
        xml(4, "</Curve>");
        // The GSI record carries the parameter text as read, sign included, not the absolute
        // radius used for the geometry.
        m_out.gsi.push_back(gsiCurveRecord(from.station, from.parameter, from.easting, from.northing));
        turned(dirEnd, clockwise, radius);
    }

    void writeEntrySpiral(const ElementLine& from, const ElementLine& to) {
        // The radius and sense of an entry spiral come from the line that closes it, which opens
        // the curve it leads into. The length comes from the opening line's parameter, and its "a"
        // field goes to GSI.
        double radius = parseNumber(to.parameter); // the curve that follows
        const bool clockwise = radius >= 0;
        radius = checkedRadius(from, std::fabs(radius));
        const double length = spiralLength(from);
        const double ys = parseNumber(from.easting), xs = parseNumber(from.northing);
        double dirStart = 0;
        if (m_direction) {
            dirStart = *m_direction;
        } else {
            // A spiral that opens the alignment: its chord leaves the start tangent at atan(Y / X).
            const Clothoid shape = clothoidPoint(radius, length, ys, xs, 0);
            const double chordAngle = std::atan2(shape.y, shape.x) * kDegreesPerRadian;
            const double chordDir =
                degreesOfBearing(ys, xs, parseNumber(to.easting), parseNumber(to.northing));
            dirStart = clockwise ? chordDir - chordAngle : chordDir + chordAngle;
        }
        const Clothoid spiral = clothoidPoint(radius, length, ys, xs, dirStart);
        // A clockwise spiral adds its angle to the direction and a counter-clockwise one subtracts
        // it, the same rule curves use for turn.
        const double dirEnd = clockwise ? dirStart + spiral.angle : dirStart - spiral.angle;
        const double chord = std::sqrt(spiral.x * spiral.x + spiral.y * spiral.y);
        checkFinite(from, {radius, chord, dirStart, dirEnd, spiral.angle, spiral.point.x, spiral.point.y});

        xml(4, "<Spiral length=\"" + xmlEscape(from.parameter) + " \" radiusEnd=\"" + formatGeneral(radius) +
                   " \" radiusStart=\"INF\" rot=\"" + (clockwise ? "cw" : "ccw") +
                   "\" spiType=\"clothoid\" chord=\"" + formatGeneral(chord) + " \" dirEnd=\"" +
                   formatGeneral(dirEnd) + " \" dirStart=\"" + formatGeneral(dirStart) + " \" theta=\"" +
                   formatGeneral(spiral.angle) + " \" staStart=\"" + xmlEscape(from.station) + " \">");
        writeSpiralPoints(from, spiral.point, to);
        m_out.gsi.push_back(gsiEntryTransitionRecord(from.station, from.a, from.easting, from.northing));
        turned(dirEnd, clockwise, radius);
    }

    // `afterEnd` is the line after the spiral's end line; none when the spiral ends the alignment.
    void writeExitSpiral(const ElementLine& from, const ElementLine& to, const std::string* afterEnd) {
        // Only turned sets m_clockwise, and it sets m_direction at the same time. So after this
        // check, *m_direction below always holds a value from an earlier curve or spiral.
        if (!m_clockwise)
            invalid(from, "çıkış klotoidinden önce kurp ya da klotoid yok");
        if (!afterEnd)
            invalid(from, "çıkış klotoidi son eleman olamaz, ardından bir doğru gelmeli");
        // "0.000" after the spiral: a straight follows, the radius of the curve before stays.
        double radius = to.parameter == "0.000" ? m_radius : std::fabs(parseNumber(to.parameter));
        radius = checkedRadius(from, radius);
        const bool clockwise = *m_clockwise;
        const double length = spiralLength(from);
        // The exit straight runs from the spiral's end to the point after it; its direction is taken back.
        const ElementLine after = readElementLine(*afterEnd);
        const double y2 = parseNumber(after.easting), x2 = parseNumber(after.northing);
        const double ye = parseNumber(to.easting), xe = parseNumber(to.northing);
        // The straight after the spiral is followed backwards, from the point after the end line
        // to the end line. The clothoid is then computed from the spiral's end, pointing back
        // along that straight.
        const double back = degreesOfBearing(y2, x2, ye, xe);
        const Clothoid spiral = clothoidPoint(radius, length, ye, xe, back);
        const double dirStart = *m_direction;
        const double dirEnd = clockwise ? dirStart + spiral.angle : dirStart - spiral.angle;
        const double chord = std::sqrt(spiral.x * spiral.x + spiral.y * spiral.y);
        checkFinite(from, {radius, chord, dirStart, dirEnd, spiral.angle, spiral.point.x, spiral.point.y});

        xml(4, "<Spiral length=\"" + xmlEscape(from.parameter) + " \" radiusEnd=\"INF\" radiusStart=\"" +
                   formatGeneral(radius) + " \" rot=\"" + (clockwise ? "cw" : "ccw") +
                   "\" spiType=\"clothoid\" chord=\"" + formatGeneral(chord) + " \" dirEnd=\"" +
                   formatGeneral(dirEnd) + " \" dirStart=\"" + formatGeneral(dirStart) + " \" theta=\"" +
                   formatGeneral(-spiral.angle) + " \" staStart=\"" + xmlEscape(from.station) + " \">");
        writeSpiralPoints(from, spiral.point, to);
        m_out.gsi.push_back(gsiExitTransitionRecord(from.station, from.a, from.easting, from.northing));
        turned(dirEnd, clockwise, radius);
    }

    // Writes the start, PI and end points and closes the Spiral element that the caller opened.
    // The PI is the point computed by clothoidPoint, not a point read from the file.
    void writeSpiralPoints(const ElementLine& from, const GridPoint& pi, const ElementLine& to) {
        xml(5, "<Start>" + pointText(from.northing, from.easting) + " </Start>");
        xml(5, "<PI>" + gridPointText(pi) + " </PI>");
        xml(5, "<End>" + pointText(to.northing, to.easting) + " </End>");
        xml(4, "</Spiral>");
    }

    // Every curve and spiral ends here, so the next element sees its end direction, sense and
    // radius.
    void turned(double direction, bool clockwise, double radius) {
        m_direction = direction;
        m_clockwise = clockwise;
        m_radius = radius;
    }

    const std::vector<std::string>& m_lines;
    SectionOutput m_out;
    // Empty until the first element is written; an opening curve or spiral then derives its start
    // direction from its own chord.
    std::optional<double> m_direction; // direction at the end of the element just written, degrees
    std::optional<bool> m_clockwise;   // turning sense of the last curve or spiral
    // Read only by an exit spiral whose closing line has parameter "0.000".
    double m_radius = 0;               // radius of the last curve or spiral
};

} // namespace

// A fresh writer per call, so no direction or radius carries over between alignments.
SectionOutput horizontalAlignment(const std::vector<std::string>& lines, const SectionBounds& bounds) {
    return HorizontalWriter(lines).write(bounds);
}

} // namespace velkor
