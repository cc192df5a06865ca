// Every element of a standard document holds together by its own numbers: the end of each line,
// curve and clothoid recomputed from its start, direction, radius and length, here with closed forms
// and the clothoid series, agrees with the End it was written with to 0.01 mm; a curve's Center and PI
// and a spiral's end direction too.

#include "Conversions.h"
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

} // namespace
} // namespace velkor
