// Every element of a standard document holds together by its own numbers: the end of each line,
// curve and clothoid recomputed from its start, direction, radius and length, here with closed forms
// and the clothoid series, agrees with the End it was written with to 0.01 mm; a curve's Center and PI
// and a spiral's end direction too. And the elements hold together as one road: a road as reports
// describe it, to the millimetre, is written as a chain without gaps or turns but at its angle point,
// and evaluated here from the written numbers alone it runs within a millimetre of the road itself.

#include "Conversions.h"
#include "ReportRoad.h"
#include "TestFiles.h"
#include "WorkFileRoad.h"
#include "text/Lines.h"
#include "formats/landxml/StandardDocument.h"
#include "formats/netcad/WorkFile.h"

#include <cmath>
#include <map>
#include <numbers>
#include <regex>

#include <gtest/gtest.h>

namespace velkor {
namespace {

constexpr double kTolerance = 0.00001; // metres

struct Point {
    double n = 0, e = 0;
};

// One Line, Curve or Spiral element as written: its attributes and its points by tag.
struct WrittenElement {
    std::string kind;
    std::map<std::string, std::string> attributes;
    std::map<std::string, Point> points;
    double number(const std::string& name) const {
        const std::string& text = attributes.at(name);
        return text == "INF" ? INFINITY : std::stod(text);
    }
};

std::vector<WrittenElement> writtenElements(const std::string& document) {
    static const std::regex kOpen("^\\t*<(Line|Curve|Spiral) (.*)>$");
    static const std::regex kAttribute("(\\w+)=\"([^\"]*)\"");
    static const std::regex kPoint("^\\t*<(Start|End|Center|PI)>(\\S+) (\\S+)</\\w+>$");
    std::vector<WrittenElement> elements;
    std::smatch m;
    for (const std::string& line : splitLines(document)) {
        if (std::regex_match(line, m, kOpen)) {
            elements.push_back({m[1], {}, {}});
            const std::string attributes = m[2];
            for (std::sregex_iterator a(attributes.begin(), attributes.end(), kAttribute), end; a != end; ++a)
                elements.back().attributes[(*a)[1]] = (*a)[2];
        } else if (std::regex_match(line, m, kPoint) && !elements.empty()) {
            elements.back().points[m[1]] = {std::stod(m[2]), std::stod(m[3])};
        }
    }
    return elements;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// `distance` along `direction` (degrees clockwise from north), then `offset` to the right.
Point moved(const Point& from, double direction, double distance, double offset = 0) {
    const double r = radians(direction);
    return {from.n + distance * std::cos(r) - offset * std::sin(r), from.e + distance * std::sin(r) + offset * std::cos(r)};
}

void expectNear(const Point& a, const Point& b, const char* what) {
    EXPECT_NEAR(a.n, b.n, kTolerance) << what;
    EXPECT_NEAR(a.e, b.e, kTolerance) << what;
}

// The clothoid from infinite radius over length L with A^2 = R L: the end in tangent coordinates.
Point clothoidEnd(double length, double radius) {
    const double a2 = radius * length, l = length;
    const double x = l - std::pow(l, 5) / (40 * a2 * a2) + std::pow(l, 9) / (3456 * std::pow(a2, 4));
    const double y = std::pow(l, 3) / (6 * a2) - std::pow(l, 7) / (336 * std::pow(a2, 3)) +
                     std::pow(l, 11) / (42240 * std::pow(a2, 5));
    return {x, y};
}

void checkElement(const WrittenElement& w) {
    const Point start = w.points.at("Start"), end = w.points.at("End");
    const double length = w.number("length");
    if (w.kind == "Line") {
        expectNear(moved(start, w.number("dir"), length), end, "line end");
        return;
    }
    const double turn = w.attributes.at("rot") == "cw" ? 1 : -1;
    const double dirStart = w.number("dirStart"), dirEnd = w.number("dirEnd");
    if (w.kind == "Curve") {
        const double radius = w.number("radius");
        const double delta = length / radius * 180 / std::numbers::pi;
        EXPECT_NEAR(w.number("delta"), delta, 1e-7);
        EXPECT_NEAR(dirEnd, dirStart + turn * delta, 1e-7);
        const Point centre = moved(start, dirStart, 0, turn * radius);
        expectNear(w.points.at("Center"), centre, "curve centre");
        // The end: the chord at half the central angle from the start tangent.
        const double chord = 2 * radius * std::sin(radians(delta) / 2);
        expectNear(moved(start, dirStart + turn * delta / 2, chord), end, "curve end");
        expectNear(moved(start, dirStart, radius * std::tan(radians(delta) / 2)), w.points.at("PI"), "curve PI");
        return;
    }
    // A spiral from the straight: its end from its start; one back to the straight: its start from its
    // end, driving it the other way.
    const bool entry = std::isinf(w.number("radiusStart"));
    const double radius = entry ? w.number("radiusEnd") : w.number("radiusStart");
    const double theta = length / (2 * radius) * 180 / std::numbers::pi;
    EXPECT_NEAR(dirEnd, dirStart + turn * theta, 1e-7);
    const Point local = clothoidEnd(length, radius);
    if (entry)
        expectNear(moved(start, dirStart, local.n, turn * local.e), end, "spiral end");
    else
        expectNear(moved(end, dirEnd + 180, local.n, -turn * local.e), start, "spiral start");
}

std::string standardDocumentOf(const std::string& workFile) {
    const Alignment alignment = *test::alignmentOfWorkFile(workFile);
    DocumentContent content;
    content.alignment = &alignment;
    StringSink sink;
    writeStandardDocument(content, {"2026-12-14", "10:00:00"}, sink);
    return sink.text();
}

TEST(StandardGeometry, EveryElementAgreesWithItsOwnNumbers) {
    std::vector<std::pair<std::string, std::string>> documents;
    {
        test::TemporaryFolder temp;
        documents.emplace_back("example road",
                               test::convertReports(test::exampleReports(), temp, {}, "standard").document);
    }
    for (const char* name : {"straight_east.gec", "curve_left.gec", "curve_right.gec", "spirals_left.gec",
                             "spirals_right.gec"})
        documents.emplace_back(name, standardDocumentOf(test::fileBytes(test::outputFixture(name))));
    for (const auto& [name, document] : documents) {
        SCOPED_TRACE(name);
        const auto elements = writtenElements(document);
        ASSERT_FALSE(elements.empty());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i + 1) + " " + elements[i].kind);
            checkElement(elements[i]);
        }
    }
}

double startDirection(const WrittenElement& w) { return w.number(w.kind == "Line" ? "dir" : "dirStart"); }
double endDirection(const WrittenElement& w) { return w.number(w.kind == "Line" ? "dir" : "dirEnd"); }

// An element as the evaluation reads it: from its start point and direction, its curvature changing
// evenly from its start to its end (1/m, positive turning clockwise).
struct Course {
    double station = 0, length = 0;
    Point start;
    double direction = 0; // degrees
    double curvatureStart = 0, curvatureEnd = 0;
};

double curvature(double radius, bool clockwise) { return std::isinf(radius) ? 0 : (clockwise ? 1 : -1) / radius; }

Course writtenCourse(const WrittenElement& w) {
    const bool clockwise = w.kind != "Line" && w.attributes.at("rot") == "cw";
    const double start = w.kind == "Line" ? INFINITY : w.number(w.kind == "Curve" ? "radius" : "radiusStart");
    const double end = w.kind == "Line" ? INFINITY : w.number(w.kind == "Curve" ? "radius" : "radiusEnd");
    return {w.number("staStart"), w.number("length"), w.points.at("Start"), startDirection(w),
            curvature(start, clockwise), curvature(end, clockwise)};
}

Course designCourse(const HorizontalElement& e) {
    const bool curve = e.kind == ElementKind::Curve;
    return {e.start.station.value,
            e.length,
            {e.start.x.value, e.start.y.value},
            e.startDirection,
            curvature(curve ? e.radius : e.radiusStart, e.clockwise),
            curvature(curve ? e.radius : e.radiusEnd, e.clockwise)};
}

// The point at `station`, on the course that holds it: the direction integrated with Simpson's rule in
// steps of at most a quarter metre.
Point pointAt(const std::vector<Course>& courses, double station) {
    std::size_t i = 0;
    while (i + 1 < courses.size() && station >= courses[i + 1].station)
        ++i;
    const Course& c = courses[i];
    const double distance = station - c.station;
    const auto heading = [&](double t) {
        const double change = (c.curvatureEnd - c.curvatureStart) / c.length;
        return radians(c.direction) + c.curvatureStart * t + change * t * t / 2;
    };
    const int steps = 2 * std::max(1, static_cast<int>(std::ceil(std::fabs(distance) / 0.5)));
    const double h = distance / steps;
    Point p = c.start;
    for (int k = 0; k <= steps; ++k) {
        const double weight = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2);
        p.n += weight * std::cos(heading(k * h)) * h / 3;
        p.e += weight * std::sin(heading(k * h)) * h / 3;
    }
    return p;
}

TEST(StandardGeometry, ReportedRoadIsOneChainWithinAMillimetreOfTheRoad) {
    const Alignment road = test::windingRoad();
    const Alignment reported = test::reportedRoad(road);
    DocumentContent content;
    content.alignment = &reported;
    StringSink sink;
    writeStandardDocument(content, {"2026-12-14", "10:00:00"}, sink);
    const auto written = writtenElements(sink.text());
    ASSERT_EQ(written.size(), road.elements.size());
    EXPECT_EQ(sink.text().find("<StaEquation"), std::string::npos) << "stations within a millimetre of the reports'";
    for (std::size_t i = 1; i < written.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i + 1) + " " + written[i].kind);
        const WrittenElement& before = written[i - 1];
        const WrittenElement& e = written[i];
        const Point end = before.points.at("End"), start = e.points.at("Start");
        EXPECT_LE(std::hypot(start.n - end.n, start.e - end.e), kTolerance);
        const double turn = std::remainder(startDirection(e) - endDirection(before), 360);
        if (i == 7)
            EXPECT_NEAR(turn, 7.3, 0.002) << "the angle point";
        else
            EXPECT_NEAR(turn, 0, 1e-9);
        EXPECT_NEAR(e.number("staStart"), before.number("staStart") + before.number("length"), 1e-6);
    }
    std::vector<Course> writtenCourses, designCourses;
    for (const WrittenElement& w : written)
        writtenCourses.push_back(writtenCourse(w));
    for (const HorizontalElement& e : road.elements)
        designCourses.push_back(designCourse(e));
    for (double station = road.start.station.value; station <= road.end.station.value; station += 5) {
        const Point a = pointAt(writtenCourses, station), b = pointAt(designCourses, station);
        EXPECT_LE(std::hypot(a.n - b.n, a.e - b.e), 0.001) << "at station " << station;
    }
}

} // namespace
} // namespace velkor
