// Recomputes the end of every line and curve of written alignments from their start, direction,
// length, radius and central angle, and compares it with the End that was written.

#include "Conversions.h"
#include "WorkFileRoad.h"
#include "TestFiles.h"
#include "text/Lines.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::outputFixture;
using test::TemporaryFolder;

constexpr double kTolerance = 0.002; // metres: coordinates are given to the millimetre
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// Filled by pointValue, which reads northing before easting.
struct Point {
    double easting = 0;
    double northing = 0;
};

// The leading space and the trailing =" keep dir from matching dirStart or dirEnd; stod reads the
// number after the opening quote, and a missing attribute throws, failing the test.
double attributeValue(const std::string& line, const std::string& name) {
    const auto at = line.find(" " + name + "=\"");
    if (at == std::string::npos)
        throw std::runtime_error("no " + name + " in " + line);
    return std::stod(line.substr(at + name.size() + 3));
}

// "<Start>N E </Start>": LandXML points are northing first.
Point pointValue(const std::string& line) {
    std::istringstream in(line.substr(line.find('>') + 1));
    Point point;
    in >> point.northing >> point.easting;
    return point;
}

// Directions are degrees clockwise from north: easting grows by sin, northing by cos, so 90
// degrees and 10 m moves 10 m east.
Point ahead(const Point& from, double directionDegrees, double distance) {
    const double a = directionDegrees * kRadiansPerDegree;
    return {from.easting + distance * std::sin(a), from.northing + distance * std::cos(a)};
}

void expectSamePoint(const Point& computed, const Point& written) {
    EXPECT_NEAR(computed.easting, written.easting, kTolerance);
    EXPECT_NEAR(computed.northing, written.northing, kTolerance);
}

// Checks every Line and Curve of the document; returns how many elements were checked.
int checkElements(const std::string& document) {
    const std::vector<std::string> lines = splitLines(document);
    int checked = 0;
    for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("<Line ") != std::string::npos) {
            SCOPED_TRACE(line);
            const Point start = pointValue(lines[i + 1]);
            expectSamePoint(ahead(start, attributeValue(line, "dir"), attributeValue(line, "length")),
                            pointValue(lines[i + 2]));
            ++checked;
        } else if (line.find("<Curve ") != std::string::npos) {
            SCOPED_TRACE(line);
            const bool clockwise = line.find("rot=\"cw\"") != std::string::npos;
            const double radius = attributeValue(line, "radius");
            const double dirStart = attributeValue(line, "dirStart");
            const double delta = attributeValue(line, "delta");
            // The centre lies a radius to the right of the start direction for a clockwise curve,
            // to the left otherwise.
            const double side = clockwise ? 90 : -90;
            const Point centre = ahead(pointValue(lines[i + 1]), dirStart + side, radius);
            expectSamePoint(centre, pointValue(lines[i + 2]));
            // From the centre the end lies along the end direction less side: dirStart 0,
            // clockwise, delta 90, radius 100 from the origin gives the centre at easting 100 and
            // the end at easting 100, northing 100.
            const Point end = ahead(centre, dirStart + (clockwise ? delta : -delta) - side, radius);
            expectSamePoint(end, pointValue(lines[i + 3]));
            // dirEnd is expected unwrapped, dirStart plus or minus delta.
            EXPECT_NEAR(attributeValue(line, "dirEnd"), dirStart + (clockwise ? delta : -delta), 1e-9);
            // Arc length is the radius times delta in radians.
            EXPECT_NEAR(radius * delta * kRadiansPerDegree, attributeValue(line, "length"), kTolerance);
            ++checked;
        }
    }
    return checked;
}

TEST(AlignmentGeometry, EndsFollowFromStartDirectionLengthRadiusAndDelta) {
    for (const char* name : {"curve_right.gec", "curve_left.gec", "spirals_right.gec", "spirals_left.gec"}) {
        SCOPED_TRACE(name);
        // At least two checked elements per file, so a document with no Line or Curve cannot pass
        // by checking nothing.
        EXPECT_GE(checkElements(test::convertWorkFile(test::fileBytes(outputFixture(name))).document), 2);
    }
}

TEST(AlignmentGeometry, EndsOfTheExampleRoadFollowFromItsElements) {
    TemporaryFolder temp;
    const std::string document = test::convertReports(test::exampleReports(), temp).document;
    EXPECT_GE(checkElements(document), 5);
}

} // namespace
} // namespace velkor
