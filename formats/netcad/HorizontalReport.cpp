#include "formats/netcad/HorizontalReport.h"

#include "platform/Error.h"
#include "geometry/Geometry.h"
#include "text/Numbers.h"
#include "text/TextFields.h"
#include "text/ReportText.h"
#include "formats/netcad/WorkFile.h"

#include <cmath>

namespace velkor {

namespace {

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
std::string elementRowLine(const std::string& row, LineCursor& cursor) {
    std::string rest = cleanRow(row);
    rest = replaceIgnoringCase(rest, "L=", " ");
    rest = replaceIgnoringCase(rest, "R=", " ");
    const std::string kind = nextField(rest);
    const std::string pointCode = nextField(rest);
    const std::string station = stationText(parseNumber(nextField(rest)));
    const std::string y = nextField(rest);
    const std::string x = nextField(rest);
    std::string parameter = nextField(rest);
    // The report's word for straight holds Ğ or ğ.
    if (contains(kind, "\xD0") || contains(kind, "\xF0"))
        parameter = kZeroParameter;
    if (kind == "YAY") {
        const GridPoint p1{parseNumber(y), parseNumber(x)};
        const GridPoint p2 = continuationPoint(cursor.next(), 3);
        const GridPoint p3 = continuationPoint(cursor.next(), 1);
        parameter = formatFixed(parseNumber(parameter) * arcTurningSign(p1, p2, p3), 3);
    }
    return elementLine(pointCode, station, y, x, parameter);
}

// End row fields: point code PS (written PE), station, Y, X.
std::string endRowLine(const std::string& row) {
    std::string rest = cleanRow(replaceIgnoringCase(row, "PS", "PE"));
    const std::string pointCode = nextField(rest);
    const std::string station = stationText(parseNumber(nextField(rest)));
    const std::string y = nextField(rest);
    const std::string x = nextField(rest);
    return elementLine(pointCode, station, y, x, kZeroParameter);
}

// The parameter of an element line: the whole text after its first four fields.
double neighbourParameter(const std::string& line) {
    std::string rest = line;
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

} // namespace

bool isElementTable(const std::vector<std::string>& reportLines) {
    return reportLines.size() >= 3 && contains(reportLines[2], "ELEMAN");
}

void appendElementSection(const std::vector<std::string>& reportLines, WorkLines& workLines) {
    if (!isElementTable(reportLines))
        return;
    workLines.add(kHorizontalHeader);
    workLines.add(kSectionOpen);
    LineCursor cursor(reportLines, 3);
    while (!cursor.atEnd()) {
        const std::size_t lineNumber = cursor.nextLineNumber();
        const std::string line = cursor.next();
        if (contains(line, kEndRowMarker)) {
            workLines.add(atLine(lineNumber, [&] { return endRowLine(line); }), lineNumber);
            break;
        }
        if (!line.empty() && line[0] == kRowSeparator) {
            const std::size_t rowNumber = cursor.nextLineNumber();
            const std::string row = cursor.next();
            workLines.add(atLine(rowNumber, [&] { return elementRowLine(row, cursor); }), rowNumber);
        }
    }
    workLines.add(kSectionClose);
}

void completeSpiralLines(WorkLines& workLines) {
    // Element lines lie between the header with "{" and the closing "}".
    std::vector<std::string>& lines = workLines.text;
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        atLine(workLines.reportLine[i], [&] {
            std::string rest = lines[i];
            const std::string pointCode = nextField(rest);
            const std::string station = nextField(rest);
            const std::string y = nextField(rest);
            const std::string x = nextField(rest);
            const std::string parameter = nextField(rest);
            // Every element line's coordinates and parameter must read as numbers.
            parseNumber(y);
            parseNumber(x);
            const double length = parseNumber(parameter);
            std::size_t arcLine = 0;
            if (pointCode == "TS" || pointCode == "SS")
                arcLine = i + 1;
            else if (pointCode == "CS")
                arcLine = i - 1;
            else
                return;
            const double radius = neighbourParameter(lines[arcLine]);
            lines[i] = spiralLine(pointCode, station, y, x, parameter, clothoidParameterText(radius, length));
        });
    }
}

WorkLines horizontalSection(const std::vector<std::string>& reportLines) {
    WorkLines workLines;
    appendElementSection(reportLines, workLines);
    completeSpiralLines(workLines);
    return workLines;
}

} // namespace velkor
