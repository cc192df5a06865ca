// Recomputes the end of every line and curve of written alignments from their start, direction,
// length, radius and central angle, and compares it with the End that was written.

#include "ExampleRoad.h"
#include "TestFiles.h"
#include "common/TextFile.h"
#include "output/G2X.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::OutputFixture;
using test::WorkFolder;

// Allows for a millimetre of rounding in the written start and another in the written end, so a
// correct element can miss by up to about two millimetres.
constexpr double kTolerance = 0.002; // metres: coordinates are given to the millimetre
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

struct Point {
    double easting = 0;
    double northing = 0;
};

// The leading space and the trailing =" keep "dir" from matching dirStart or dirEnd. The offset
// skips the space, the name, the equals sign and the quote, and std::stod stops at the closing
// quote or trailing space. It throws when the attribute is absent, which fails the test.
double AttributeValue(const std::string& line, const std::string& name) {
    const auto at = line.find(" " + name + "=\"");
    if (at == std::string::npos)
        throw std::runtime_error("no " + name + " in " + line);
    return std::stod(line.substr(at + name.size() + 3));
}

// "<Start>N E </Start>": LandXML points are northing first.
Point PointValue(const std::string& line) {
    // Reads the two numbers after the first '>'; the stream stops at the '<' of the closing tag.
    std::istringstream in(line.substr(line.find('>') + 1));
    Point point;
    in >> point.northing >> point.easting;
    return point;
}

// Directions are degrees clockwise from north, so sin gives the east part and cos the north part.
// For example, direction 90 and distance 10 from (0, 0) gives easting 10 and northing 0.
Point Ahead(const Point& from, double directionDegrees, double distance) {
    const double a = directionDegrees * kRadiansPerDegree;
    return {from.easting + distance * std::sin(a), from.northing + distance * std::cos(a)};
}

void ExpectSamePoint(const Point& computed, const Point& written) {
    EXPECT_NEAR(computed.easting, written.easting, kTolerance);
    EXPECT_NEAR(computed.northing, written.northing, kTolerance);
}

// Checks every Line and Curve of the document; returns how many elements were checked.
int CheckElements(const std::string& document) {
    const std::vector<std::string> lines = SplitLines(document);
    int checked = 0;
    // The bound keeps lines[i + 1] to lines[i + 3] in range. A Line is read as header, Start, End,
    // and a Curve as header, Start, Center, End.
    for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find("<Line ") != std::string::npos) {
            SCOPED_TRACE(line);
            const Point start = PointValue(lines[i + 1]);
            ExpectSamePoint(Ahead(start, AttributeValue(line, "dir"), AttributeValue(line, "length")),
                            PointValue(lines[i + 2]));
            ++checked;
        } else if (line.find("<Curve ") != std::string::npos) {
            SCOPED_TRACE(line);
            const bool clockwise = line.find("rot=\"cw\"") != std::string::npos;
            const double radius = AttributeValue(line, "radius");
            const double dirStart = AttributeValue(line, "dirStart");
            const double delta = AttributeValue(line, "delta");
            // The centre lies 90 degrees right of the start direction on a clockwise curve and
            // left on a counter-clockwise one. For example, start (0, 0), dirStart 0, cw, radius
            // 100 gives a centre at easting 100. With delta 60 the end is seen from the centre at
            // 0 + 60 - 90 = -30 degrees, which puts it at easting 50, northing 86.603.
            const double side = clockwise ? 90 : -90;
            const Point centre = Ahead(PointValue(lines[i + 1]), dirStart + side, radius);
            ExpectSamePoint(centre, PointValue(lines[i + 2]));
            const Point end = Ahead(centre, dirStart + (clockwise ? delta : -delta) - side, radius);
            ExpectSamePoint(end, PointValue(lines[i + 3]));
            // The comparison is unwrapped, so dirEnd must be written as dirStart plus or minus
            // delta, not reduced modulo 360.
            EXPECT_NEAR(AttributeValue(line, "dirEnd"), dirStart + (clockwise ? delta : -delta), 1e-9);
            // Arc length is radius times delta in radians: 100 × 60° gives 104.72.
            EXPECT_NEAR(radius * delta * kRadiansPerDegree, AttributeValue(line, "length"), kTolerance);
            ++checked;
        }
    }
    return checked;
}

TEST(AlignmentGeometry, EndsFollowFromStartDirectionLengthRadiusAndDelta) {
    for (const char* name : {"curve_right.gec", "curve_left.gec", "spirals_right.gec", "spirals_left.gec"}) {
        SCOPED_TRACE(name);
        WorkFolder temp;
        std::filesystem::copy_file(OutputFixture(name), temp / "tmp.gec");
        // Only Line and Curve elements are recomputed. Spirals in the spiral fixtures are passed
        // over, so the count covers the lines and curves around them.
        EXPECT_GE(CheckElements(G2X(temp.path(), {})), 2);
    }
}

TEST(AlignmentGeometry, EndsOfTheExampleRoadFollowFromItsElements) {
    WorkFolder temp;
    const std::string document = test::ExampleRoadDocument(temp);
    if (document.empty())
        GTEST_SKIP() << "the example road reports are not in " << VELKOR_EXAMPLES;
    EXPECT_GE(CheckElements(document), 5);
}

} // namespace
} // namespace velkor
