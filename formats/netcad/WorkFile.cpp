#include "formats/netcad/WorkFile.h"

#include "text/Encoding.h"
#include "platform/Error.h"
#include "geometry/Geometry.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace velkor {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// A column is the text right-aligned in 15 characters. A text that fills the column or is longer is
// written whole after one blank, so it never runs into the field before it.
std::string column(const std::string& text) {
    return text.size() >= kColumnWidth ? " " + text : padLeft(text, kColumnWidth);
}

bool contains(const std::string& line, const char* marker) { return line.find(marker) != std::string::npos; }

// Where the sections lie: a line holding "Horizontal" or "Vertical" starts one, the next "{" and "}"
// bound its lines. Braces count as vertical ones only once both marker lines have been seen.
struct SectionBounds {
    bool horizontal = false;
    bool vertical = false;
    long firstElement = 0; // line after the horizontal "{"
    long lastElement = 0;  // line before the horizontal "}" (the end line)
    long firstProfile = 0; // line after the vertical "{"
    long profileEnd = 0;   // the vertical "}" line itself
    std::string firstElementText;
    std::string lastElementText;
};

const std::string& lineAt(const std::vector<std::string>& lines, long index) {
    static const std::string kNone;
    if (index < 0 || index >= static_cast<long>(lines.size()))
        return kNone;
    return lines[index];
}

SectionBounds findSections(const std::vector<std::string>& lines) {
    SectionBounds bounds;
    for (long i = 0; i < static_cast<long>(lines.size()); ++i) {
        const std::string& line = lines[i];
        if (contains(line, "Horizontal"))
            bounds.horizontal = true;
        if (contains(line, "Vertical"))
            bounds.vertical = true;
        if (bounds.horizontal && bounds.vertical) {
            if (contains(line, "{"))
                bounds.firstProfile = i + 1;
            if (contains(line, "}"))
                bounds.profileEnd = i;
        } else if (bounds.horizontal) {
            if (contains(line, "{")) {
                bounds.firstElement = i + 1;
                bounds.firstElementText = lineAt(lines, i + 1);
            }
            if (contains(line, "}")) {
                bounds.lastElement = i - 1;
                bounds.lastElementText = lineAt(lines, i - 1);
            }
        }
    }
    return bounds;
}

// A text with its value; NaN until it is needed as a number, see need().
NumberText numberText(std::string text) {
    NumberText number;
    number.value = tryParseNumber(text).value_or(std::nan(""));
    number.text = std::move(text);
    return number;
}

// The value of a text that must be a number here. Throws ConversionError when it is not one.
double need(const NumberText& number) {
    if (std::isnan(number.value))
        throw ConversionError(cp1254ToUtf8(number.text));
    return number.value;
}

// Element line fields: point code, station, Y (easting), X (northing), parameter, clothoid A.
struct ElementFields {
    std::string code;
    std::string rawStation;
    AxisPoint point;
    NumberText parameter;
    NumberText a;
};

ElementFields elementFields(const std::string& text) {
    std::string rest = text;
    ElementFields fields;
    fields.code = nextField(rest);
    fields.rawStation = nextField(rest);
    fields.point.station = numberText(normalisedStation(fields.rawStation));
    fields.point.y = numberText(nextField(rest));
    fields.point.x = numberText(nextField(rest));
    fields.parameter = numberText(nextField(rest));
    fields.a = numberText(nextField(rest));
    return fields;
}

enum class CodeKind { Straight, Curve, EntrySpiral, ExitSpiral };

// Point codes name the element kind; an unknown code continues the kind of the element before.
CodeKind kindOf(const std::string& code, CodeKind previous) {
    if (code == "TF" || code == "CT" || code == "ST")
        return CodeKind::Straight;
    if (code == "TO" || code == "TC" || code == "SC" || code == "CC")
        return CodeKind::Curve;
    if (code == "TS" || code == "SS")
        return CodeKind::EntrySpiral;
    if (code == "CS")
        return CodeKind::ExitSpiral;
    return previous;
}

double degreesOfBearing(double y1, double x1, double y2, double x2) { return bearing(y1, x1, y2, x2) * 9 / 10; }

// Builds the elements in order, carrying the running direction, turning sense and radius from one
// element to the next. Numbers are needed where the geometry or the GSI records need them, so the
// first bad field met is the one reported.
class HorizontalReader {
public:
    explicit HorizontalReader(const std::vector<std::string>& lines) : m_lines(lines) {}

    Alignment read(const SectionBounds& bounds, const WorkLines& source) {
        Alignment alignment;
        alignment.start.station = elementFields(bounds.firstElementText).point.station;
        alignment.end = elementFields(bounds.lastElementText).point;
        need(alignment.end.station);
        need(alignment.start.station);

        CodeKind kind = CodeKind::Straight;
        for (long i = bounds.firstElement; i < bounds.lastElement; ++i) {
            const std::size_t reportLine = static_cast<std::size_t>(i) < source.reportLine.size()
                                               ? source.reportLine[static_cast<std::size_t>(i)]
                                               : 0;
            atLine(reportLine, [&] {
                const ElementFields from = elementFields(lineAt(m_lines, i));
                const ElementFields to = elementFields(lineAt(m_lines, i + 1));
                kind = kindOf(from.code, kind);
                HorizontalElement element;
                element.pointCode = from.code;
                element.stationLabel = from.rawStation;
                element.sourceLine = reportLine;
                element.start = from.point;
                element.end = to.point;
                element.parameter = from.parameter;
                element.clothoidA = from.a;
                element.length = need(to.point.station) - need(from.point.station);
                switch (kind) {
                case CodeKind::Straight:
                    readStraight(element);
                    break;
                case CodeKind::Curve:
                    readCurve(element);
                    break;
                case CodeKind::EntrySpiral:
                    readEntrySpiral(element, to);
                    break;
                case CodeKind::ExitSpiral:
                    readExitSpiral(element, to, i + 1 >= bounds.lastElement ? nullptr : &lineAt(m_lines, i + 2));
                    break;
                }
                alignment.elements.push_back(std::move(element));
            });
        }
        need(alignment.end.station);
        need(alignment.end.y);
        need(alignment.end.x);
        return alignment;
    }

private:
    [[noreturn]] static void invalid(const HorizontalElement& element, const std::string& reason) {
        throw Error("Geçersiz eleman (istasyon " + cp1254ToUtf8(element.stationLabel) + "): " + reason);
    }

    // Written numbers must be real numbers; overflowing input must not put "inf" or "nan" in a file.
    static void checkFinite(const HorizontalElement& element, std::initializer_list<double> values) {
        for (double value : values)
            if (!std::isfinite(value))
                invalid(element, "hesaplanamayan değer");
    }

    static double checkedRadius(const HorizontalElement& element, double radius) {
        if (radius == 0)
            invalid(element, "yarıçap 0 olamaz");
        return radius;
    }

    static double spiralLength(const HorizontalElement& element) {
        const double length = need(element.parameter);
        if (!(length > 0))
            invalid(element, "klotoid uzunluğu sıfırdan büyük olmalı");
        return length;
    }

    void readStraight(HorizontalElement& e) {
        e.kind = ElementKind::Line;
        const double dir = degreesOfBearing(need(e.start.y), need(e.start.x), need(e.end.y), need(e.end.x));
        checkFinite(e, {dir});
        e.startDirection = e.endDirection = dir;
        m_direction = dir;
    }

    void readCurve(HorizontalElement& e) {
        e.kind = ElementKind::Curve;
        double radius = need(e.parameter);
        const bool clockwise = radius >= 0;
        radius = checkedRadius(e, std::fabs(radius));
        const double ys = need(e.start.y), xs = need(e.start.x);
        const double ye = need(e.end.y), xe = need(e.end.x);
        const double chord = distance(ys, xs, ye, xe);
        if (chord > 2 * radius)
            invalid(e, "kiriş (" + formatGeneral(chord) + ") çaptan (" + formatGeneral(2 * radius) + ") uzun");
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
        const GridPoint centre = polarPoint(ys, xs, ye, xe, halfChord, clockwise ? toCentre : -toCentre);
        const GridPoint pi = polarPoint(ys, xs, ye, xe, halfChord, clockwise ? -toPi : toPi);
        checkFinite(e, {chord, delta, dirStart, dirEnd, tangent, centre.x, centre.y, pi.x, pi.y});
        e.clockwise = clockwise;
        e.radius = radius;
        e.chord = chord;
        e.delta = delta;
        e.startDirection = dirStart;
        e.endDirection = dirEnd;
        e.tangent = tangent;
        e.centre = centre;
        e.pi = pi;
        turned(dirEnd, clockwise, radius);
    }

    void readEntrySpiral(HorizontalElement& e, const ElementFields& to) {
        e.kind = ElementKind::Spiral;
        double radius = need(to.parameter); // the curve that follows
        const bool clockwise = radius >= 0;
        radius = checkedRadius(e, std::fabs(radius));
        const double length = spiralLength(e);
        const double ys = need(e.start.y), xs = need(e.start.x);
        double dirStart = 0;
        if (m_direction) {
            dirStart = *m_direction;
        } else {
            // A spiral that opens the alignment: its chord leaves the start tangent at atan(Y / X).
            const Clothoid shape = clothoidPoint(radius, length, ys, xs, 0);
            const double chordAngle = std::atan2(shape.y, shape.x) * kDegreesPerRadian;
            const double chordDir = degreesOfBearing(ys, xs, need(to.point.y), need(to.point.x));
            dirStart = clockwise ? chordDir - chordAngle : chordDir + chordAngle;
        }
        finishSpiral(e, clothoidPoint(radius, length, ys, xs, dirStart), clockwise, dirStart, true);
    }

    // `afterEnd` is the line after the spiral's end line; none when the spiral ends the alignment.
    void readExitSpiral(HorizontalElement& e, const ElementFields& to, const std::string* afterEnd) {
        e.kind = ElementKind::Spiral;
        if (!m_clockwise)
            invalid(e, "çıkış klotoidinden önce kurp ya da klotoid yok");
        if (!afterEnd)
            invalid(e, "çıkış klotoidi son eleman olamaz, ardından bir doğru gelmeli");
        // "0.000" after the spiral: a straight follows, the radius of the curve before stays.
        double radius = to.parameter.text == kZeroParameter ? m_radius : std::fabs(need(to.parameter));
        radius = checkedRadius(e, radius);
        const bool clockwise = *m_clockwise;
        const double length = spiralLength(e);
        // The exit straight runs from the spiral's end to the point after it; its direction is taken back.
        const ElementFields after = elementFields(*afterEnd);
        const double y2 = need(after.point.y), x2 = need(after.point.x);
        const double ye = need(e.end.y), xe = need(e.end.x);
        const double back = degreesOfBearing(y2, x2, ye, xe);
        finishSpiral(e, clothoidPoint(radius, length, ye, xe, back), clockwise, *m_direction, false);
    }

    // The spiral's directions, chord and radii from its clothoid values; an entry spiral runs from the
    // straight (infinite radius) to the curve, an exit spiral back.
    void finishSpiral(HorizontalElement& e, const Clothoid& spiral, bool clockwise, double dirStart, bool entry) {
        const double radius = std::fabs(spiral.radius);
        const double dirEnd = clockwise ? dirStart + spiral.angle : dirStart - spiral.angle;
        const double chord = std::sqrt(spiral.x * spiral.x + spiral.y * spiral.y);
        checkFinite(e, {radius, chord, dirStart, dirEnd, spiral.angle, spiral.point.x, spiral.point.y});
        e.clockwise = clockwise;
        e.startDirection = dirStart;
        e.endDirection = dirEnd;
        e.chord = chord;
        e.theta = spiral.angle;
        e.pi = spiral.point;
        e.radiusStart = entry ? kInfiniteRadius : radius;
        e.radiusEnd = entry ? radius : kInfiniteRadius;
        need(e.clothoidA);
        turned(dirEnd, clockwise, radius);
    }

    void turned(double direction, bool clockwise, double radius) {
        m_direction = direction;
        m_clockwise = clockwise;
        m_radius = radius;
    }

    const std::vector<std::string>& m_lines;
    std::optional<double> m_direction; // direction at the end of the element just read, degrees
    std::optional<bool> m_clockwise;   // turning sense of the last curve or spiral
    double m_radius = 0;               // radius of the last curve or spiral
};

// Profile lines: station, elevation, curve length ("0.000": none), signed curve value; the kind by
// its marker.
ProfilePoint profilePoint(const std::string& text, std::size_t reportLine) {
    std::string rest = text;
    ProfilePoint point;
    if (contains(text, kCurveEntryMarker + 1))
        point.kind = ProfilePointKind::CurveStart;
    else if (contains(text, kCurveExitMarker + 1))
        point.kind = ProfilePointKind::CurveEnd;
    point.station = numberText(normalisedStation(nextField(rest)));
    point.elevation = numberText(nextField(rest));
    point.curveLength = numberText(nextField(rest));
    point.curveValue = numberText(nextField(rest));
    point.sourceLine = reportLine;
    return point;
}

} // namespace

void WorkLines::add(std::string line, std::size_t fromReportLine) {
    text.push_back(std::move(line));
    reportLine.push_back(fromReportLine);
}

void WorkLines::append(const WorkLines& more) {
    text.insert(text.end(), more.text.begin(), more.text.end());
    reportLine.insert(reportLine.end(), more.reportLine.begin(), more.reportLine.end());
}

std::string elementLine(const std::string& pointCode, const std::string& station, const std::string& y,
                        const std::string& x, const std::string& parameter) {
    return "  " + pointCode + column(station) + column(y) + column(x) + column(parameter);
}

std::string spiralLine(const std::string& pointCode, const std::string& station, const std::string& y,
                       const std::string& x, const std::string& parameter, const std::string& a) {
    return elementLine(pointCode, station, y, x, parameter) + column(a) + kSpiralMarker;
}

std::string verticalLine(const std::string& station, const std::string& elevation, const std::string& third,
                         const std::string& fourth, const std::string& marker) {
    return station + column(elevation) + column(third) + column(fourth) + marker;
}

std::vector<std::string> cleanedWorkFile(std::vector<std::string> lines) {
    // Markers without their leading blank: "ORTA", "GİRİ", "ÇIKI", "MENE".
    std::erase_if(lines, [](std::string& line) {
        enum { Keep, Cut64, Remove, Cut40 } treatment = Keep;
        if (contains(line, "ORTA"))
            treatment = Cut64;
        if (contains(line, "G\xDDR\xDD"))
            treatment = Remove;
        if (contains(line, "\xC7IKI"))
            treatment = Remove;
        if (contains(line, "MENE"))
            treatment = Cut40;
        if (treatment == Cut64)
            line.resize(std::min<std::size_t>(line.size(), 64));
        if (treatment == Cut40)
            line.resize(std::min<std::size_t>(line.size(), 40));
        return treatment == Remove;
    });
    return lines;
}

std::string normalisedStation(const std::string& station) {
    std::string text = station;
    std::erase(text, '+');
    if (text.find('-') != std::string::npos) {
        std::erase(text, '-');
        text.insert(text.begin(), '-');
    }
    return text;
}

WorkFileAlignment readHorizontalSection(const WorkLines& lines) {
    const SectionBounds bounds = findSections(lines.text);
    WorkFileAlignment result;
    result.hasHorizontal = bounds.horizontal;
    if (bounds.horizontal)
        result.alignment = HorizontalReader(lines.text).read(bounds, lines);
    return result;
}

void readVerticalSection(const WorkLines& lines, WorkFileAlignment& result) {
    const SectionBounds bounds = findSections(lines.text);
    if (!bounds.horizontal || !bounds.vertical)
        return;
    // Numbers are needed where the profile's GSI records take them: the first point, and the start
    // and end of each vertical curve with the value on the point after the start.
    Profile profile;
    for (long r = bounds.firstProfile; r < bounds.profileEnd; ++r) {
        const std::size_t reportLine = static_cast<std::size_t>(r) < lines.reportLine.size()
                                           ? lines.reportLine[static_cast<std::size_t>(r)]
                                           : 0;
        atLine(reportLine, [&] {
            ProfilePoint point = profilePoint(lineAt(lines.text, r), reportLine);
            if (!point.hasCurve()) {
                if (r == bounds.firstProfile || point.kind == ProfilePointKind::CurveEnd) {
                    need(point.station);
                    need(point.elevation);
                }
                if (point.kind == ProfilePointKind::CurveStart) {
                    need(profilePoint(lineAt(lines.text, r + 1), 0).curveValue);
                    need(point.station);
                    need(point.elevation);
                }
            }
            profile.points.push_back(std::move(point));
        });
    }
    if (!profile.points.empty()) {
        need(profile.points.back().station);
        need(profile.points.back().elevation);
    }
    result.alignment.profile = std::move(profile);
}

} // namespace velkor
