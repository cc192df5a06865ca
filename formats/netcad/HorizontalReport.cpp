#include "formats/netcad/HorizontalReport.h"

#include "formats/netcad/ReportKind.h"
#include "formats/netcad/WorkFile.h"
#include "geometry/Geometry.h"
#include "platform/Error.h"
#include "text/Encoding.h"
#include "text/Numbers.h"
#include "text/ReportText.h"
#include "text/TextFields.h"

#include <cmath>
#include <initializer_list>
#include <optional>

namespace velkor {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Report table bytes (DOS box drawing): column bar and the first byte of a row separator line.
constexpr char kColumnBar = '\xB3';
constexpr char kRowSeparator = '\xC3';
// The end row: "³PS³".
const std::string kEndRowMarker = "\xB3PS\xB3";

// Walks the report lines as a text file is read: reading past the end gives empty lines.
class LineCursor {
public:
    LineCursor(const std::vector<std::string>& lines, std::size_t first) : m_lines(lines), m_next(first) {}
    bool atEnd() const { return m_next >= m_lines.size(); }
    // 1-based number of the line next() gives.
    std::size_t nextLineNumber() const { return m_next + 1; }
    std::string next() { return atEnd() ? std::string() : m_lines[m_next++]; }

private:
    const std::vector<std::string>& m_lines;
    std::size_t m_next;
};

// Column bars become blanks, "+" signs of the stations go.
std::string cleanRow(const std::string& line) {
    return replaceByte(replaceByte(line, kColumnBar, ' '), '+', '\0');
}

// Two numbers of a continuation line after `skip` fields, as a point (Y, X).
GridPoint continuationPoint(const std::string& line, int skip) {
    std::string rest = cleanRow(line);
    for (int i = 0; i < skip; ++i)
        nextField(rest);
    GridPoint point;
    point.y = parseNumber(nextField(rest));
    point.x = parseNumber(nextField(rest));
    return point;
}

// +1 for an arc turning clockwise, -1 counter-clockwise. P2 and P3 are points on the arc after its
// start P1: the arc turns counter-clockwise when P3 lies more than 200 gon clockwise of P2 seen from P1.
int arcTurningSign(const GridPoint& p1, const GridPoint& p2, const GridPoint& p3) {
    double d = bearing(p1.y, p1.x, p3.y, p3.x) - bearing(p1.y, p1.x, p2.y, p2.x);
    if (d < 0)
        d += 400;
    return d > 200 ? -1 : 1;
}

// Element row fields: kind, point code, station, Y, X, parameter ("L=" / "R=" prefixes dropped).
// An arc ("YAY") row takes its two continuation lines from the cursor.
ElementRow elementRow(const std::string& line, LineCursor& cursor) {
    std::string rest = cleanRow(line);
    rest = replaceIgnoringCase(rest, "L=", " ");
    rest = replaceIgnoringCase(rest, "R=", " ");
    const std::string kind = nextField(rest);
    ElementRow row;
    row.pointCode = nextField(rest);
    row.station = stationText(parseNumber(nextField(rest)));
    row.y = nextField(rest);
    row.x = nextField(rest);
    row.parameter = nextField(rest);
    // The report's word for straight holds Ğ or ğ.
    if (contains(kind, "\xD0") || contains(kind, "\xF0"))
        row.parameter = kZeroParameter;
    if (kind == "YAY") {
        const GridPoint p1{parseNumber(row.y), parseNumber(row.x)};
        const GridPoint p2 = continuationPoint(cursor.next(), 3);
        const GridPoint p3 = continuationPoint(cursor.next(), 1);
        row.parameter = formatFixed(parseNumber(row.parameter) * arcTurningSign(p1, p2, p3), 3);
    }
    return row;
}

// End row fields: point code PS (written PE), station, Y, X.
ElementRow endRow(const std::string& line) {
    std::string rest = cleanRow(replaceIgnoringCase(line, "PS", "PE"));
    ElementRow row;
    row.pointCode = nextField(rest);
    row.station = stationText(parseNumber(nextField(rest)));
    row.y = nextField(rest);
    row.x = nextField(rest);
    row.parameter = kZeroParameter;
    return row;
}

// The row as the work file writes it.
std::string workLine(const ElementRow& row) {
    return row.clothoidA.empty() ? elementLine(row.pointCode, row.station, row.y, row.x, row.parameter)
                                 : spiralLine(row.pointCode, row.station, row.y, row.x, row.parameter, row.clothoidA);
}

// The radius a spiral row takes from its neighbour: the whole text of the neighbour's work line after
// its first four fields. A neighbour that is itself a completed spiral row has its A and " ORTA" there
// and is no number; beyond the first and the last row stand the section's braces.
double neighbourRadius(const std::vector<ElementRow>& rows, std::size_t row, bool next) {
    std::string rest = next ? (row + 1 < rows.size() ? workLine(rows[row + 1]) : std::string(kSectionClose))
                            : (row > 0 ? workLine(rows[row - 1]) : std::string(kSectionOpen));
    for (int i = 0; i < 4; ++i)
        nextField(rest);
    return parseNumber(rest);
}

// A = sqrt(|R| * L), three decimals.
std::string clothoidParameterText(double radius, double length) {
    const double product = std::fabs(radius) * length;
    if (product < 0)
        throw FloatingPointError(kInvalidOperation);
    return formatFixed(std::sqrt(product), 3);
}

// A row's fields as values: point code, station, Y (easting), X (northing), parameter, clothoid A.
struct ElementFields {
    std::string code;
    std::string rawStation;
    AxisPoint point;
    NumberText parameter;
    NumberText a;
};

ElementFields fieldsOf(const ElementRow& row) {
    ElementFields fields;
    fields.code = row.pointCode;
    fields.rawStation = row.station;
    fields.point.station = numberText(normalisedStation(row.station));
    fields.point.y = numberText(row.y);
    fields.point.x = numberText(row.x);
    fields.parameter = numberText(row.parameter);
    fields.a = numberText(row.clothoidA);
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
class AlignmentBuilder {
public:
    explicit AlignmentBuilder(const std::vector<ElementRow>& rows) : m_rows(rows) {}

    Alignment build() {
        // No rows at all: the section's braces stand where the first and the last row would.
        if (m_rows.empty())
            throw ConversionError("");
        Alignment alignment;
        const ElementFields first = fieldsOf(m_rows.front());
        const ElementFields last = fieldsOf(m_rows.back());
        alignment.start.station = first.point.station;
        alignment.end = last.point;
        alignment.endPointCode = last.code;
        alignment.endStationLabel = last.rawStation;
        alignment.endParameter = last.parameter;
        alignment.endClothoidA = last.a;
        need(alignment.end.station);
        need(alignment.start.station);

        CodeKind kind = CodeKind::Straight;
        const std::size_t lastRow = m_rows.size() - 1;
        for (std::size_t i = 0; i < lastRow; ++i) {
            const std::size_t reportLine = m_rows[i].line;
            atLine(reportLine, [&] {
                const ElementFields from = fieldsOf(m_rows[i]);
                const ElementFields to = fieldsOf(m_rows[i + 1]);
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
                    readExitSpiral(element, to, i + 1 >= lastRow ? nullptr : &m_rows[i + 2]);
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

    // `afterEnd` is the row after the spiral's end row; none when the spiral ends the alignment.
    void readExitSpiral(HorizontalElement& e, const ElementFields& to, const ElementRow* afterEnd) {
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
        const ElementFields after = fieldsOf(*afterEnd);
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

    const std::vector<ElementRow>& m_rows;
    std::optional<double> m_direction; // direction at the end of the element just read, degrees
    std::optional<bool> m_clockwise;   // turning sense of the last curve or spiral
    double m_radius = 0;               // radius of the last curve or spiral
};

} // namespace

std::vector<ElementRow> elementRows(const std::vector<std::string>& reportLines) {
    std::vector<ElementRow> rows;
    if (!isElementTable(reportLines))
        return rows;
    LineCursor cursor(reportLines, 3);
    while (!cursor.atEnd()) {
        const std::size_t lineNumber = cursor.nextLineNumber();
        const std::string line = cursor.next();
        if (contains(line, kEndRowMarker)) {
            rows.push_back(atLine(lineNumber, [&] { return endRow(line); }));
            rows.back().line = lineNumber;
            break;
        }
        if (!line.empty() && line[0] == kRowSeparator) {
            const std::size_t rowNumber = cursor.nextLineNumber();
            const std::string text = cursor.next();
            rows.push_back(atLine(rowNumber, [&] { return elementRow(text, cursor); }));
            rows.back().line = rowNumber;
        }
    }
    return rows;
}

void completeSpiralRows(std::vector<ElementRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ElementRow& row = rows[i];
        atLine(row.line, [&] {
            // Every row's coordinates and parameter must read as numbers.
            parseNumber(row.y);
            parseNumber(row.x);
            const double length = parseNumber(row.parameter);
            if (row.pointCode == "TS" || row.pointCode == "SS")
                row.clothoidA = clothoidParameterText(neighbourRadius(rows, i, true), length);
            else if (row.pointCode == "CS")
                row.clothoidA = clothoidParameterText(neighbourRadius(rows, i, false), length);
        });
    }
}

Alignment alignmentOfRows(const std::vector<ElementRow>& rows) { return AlignmentBuilder(rows).build(); }

Alignment readHorizontalReport(const std::vector<std::string>& reportLines) {
    if (!isElementTable(reportLines))
        throw Error(kOnlyReportsAccepted);
    std::vector<ElementRow> rows = elementRows(reportLines);
    completeSpiralRows(rows);
    return alignmentOfRows(rows);
}

} // namespace velkor
