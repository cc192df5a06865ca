/*
 * Slope plans, built by hand or read from drawings, are turned into LandXML alignment text through
 * slopePlanAlignments and then slopePlanXml. The result is compared with fixture files or searched
 * for expected lines. The helpers build each vertex from "Y X Z" text, keeping both the written
 * text and its parsed number, so tests reach both how values are written and how they are
 * computed. Cases cover the empty plan, empty labels, directions clockwise from north with lengths
 * to three decimals, northing-first coordinates, and the errors raised for text that is not a
 * number or coordinates too large to measure.
 */
#include "formats/landxml/PartsXml.h"
#include "formats/netcad/SlopePlanReader.h"

#include "TestFiles.h"
#include "platform/Error.h"
#include "text/Numbers.h"
#include "text/Lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace velkor {
namespace {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Expected output files live in the roads fixture folder.
const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "roads";

// A vertex from its text "Y X Z".
PlanVertex vertex(const std::string& text) {
    // Only the first three fields are read; a missing field stays an empty string.
    std::istringstream in(text);
    std::string fields[3];
    in >> fields[0] >> fields[1] >> fields[2];
    // Each field keeps its text as written. A field that tryParseNumber rejects gets NaN as its
    // number, so the text still reaches the conversion, which VertexThatIsNotANumberStops expects
    // to report it by that text.
    const auto number = [](const std::string& field) {
        return NumberText{field, tryParseNumber(field).value_or(std::nan(""))};
    };
    return {number(fields[0]), number(fields[1]), number(fields[2])};
}

PlanAxisPoint axisPoint(const std::string& text) { return {"K_EKS", vertex(text)}; }

SlopeLine slopeLine(const std::string& label, const std::vector<std::string>& vertices) {
    // Every line gets the fixed first field "K_" and the given label, with vertices appended in
    // the order given.
    SlopeLine line{"K_", label, {}};
    for (const auto& text : vertices)
        line.vertices.push_back(vertex(text));
    return line;
}

// This runs both steps: plan to alignments, then alignments to XML text.
std::string slopePlanText(const SlopePlan& plan) { return slopePlanXml(slopePlanAlignments(plan)); }

TEST(SlopePlanText, AxisAndOnePolyline) {
    SlopePlan plan;
    plan.axis = {axisPoint("500100.000 4400200.000 95.500")};
    // The label holds <, > and &, so the comparison with the fixture also covers how such
    // characters are written.
    plan.lines = {slopeLine("S<1>&", {"0.000 0.000 10.000", "0.000 10.000 11.000", "20.000 10.000 12.500",
                                    "20.000 -20.000 9.000"})};
    EXPECT_EQ(slopePlanText(plan), test::fileBytes(kFixtures / "slope_plan_axis_and_line.xml"));
}

// With no axis and no lines, the output is empty rather than an empty wrapper element.
TEST(SlopePlanText, EmptyPlanGivesEmptyText) { EXPECT_EQ(slopePlanText({}), ""); }

TEST(SlopePlanText, PolylinesWithoutAxisAndEmptyLabel) {
    SlopePlan plan;
    // The first line has two equal vertices and an empty label; the second runs from (0, 0) to (3,
    // 4).
    plan.lines = {slopeLine("", {"1.000 2.000 3.000", "1.000 2.000 4.000"}), slopeLine("B", {"0.000 0.000 0.000", "3.000 4.000 0.000"})};
    const std::string text = slopePlanText(plan);
    // rfind at position 0 returning 0 means the text begins with this line: the unlabelled line
    // keeps an empty name and comes first.
    EXPECT_EQ(text.rfind("\t\t<Alignment name=\"\" length=\"0.000000\" staStart=\"0.000000\">\r\n", 0), 0u) << text;
    // Two equal vertices: direction 0 and length 0.
    EXPECT_THAT(text, HasSubstr("\t\t\t\t<Line dir=\"0.000000\" length=\"0.000\" staStart=\"0.000\">\r\n"));
    EXPECT_THAT(text, HasSubstr("\t\t<Alignment name=\"B\" length=\"5.000000\" staStart=\"0.000000\">\r\n"));
    // Worked example: 3 east and 4 north give a length of sqrt(9 + 16) = 5 and a direction of
    // atan2(3, 4) = 36.869898 degrees clockwise from north.
    EXPECT_THAT(text, HasSubstr("<Line dir=\"36.869898\" length=\"5.000\" staStart=\"0.000\">"));
    // With no axis in the plan, no alignment named Ax appears.
    EXPECT_EQ(text.find("Ax"), std::string::npos);
}

TEST(SlopePlanText, DirectionsAndRoundedLengths) {
    struct Case { const char* name; const char* from; const char* to; const char* line; };
    // The first field runs east and the second north. For the north-west case, -10 east and 10
    // north give 315 degrees and 10·sqrt(2) = 14.1421, written as 14.142.
    const Case kCases[] = {
        {"north", "0.000 0.000 0", "0.000 10.000 0", "dir=\"0.000000\" length=\"10.000\""},
        {"east", "0.000 0.000 0", "10.000 0.000 0", "dir=\"90.000000\" length=\"10.000\""},
        {"south", "0.000 0.000 0", "0.000 -10.000 0", "dir=\"180.000000\" length=\"10.000\""},
        {"west", "0.000 0.000 0", "-10.000 0.000 0", "dir=\"270.000000\" length=\"10.000\""},
        {"north-west", "0.000 0.000 0", "-10.000 10.000 0", "dir=\"315.000000\" length=\"14.142\""},
        {"half at the third decimal goes to even", "0.000 0.000 0", "0.063 0.000 0", "length=\"0.063\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SlopePlan plan;
        plan.lines = {slopeLine("L", {c.from, c.to})};
        EXPECT_THAT(slopePlanText(plan), HasSubstr(c.line));
    }
}

TEST(SlopePlanText, StartAndEndAreNorthingFirstAsWritten) {
    SlopePlan plan;
    // The two axis points are 10 m apart in easting at the same northing.
    plan.axis = {axisPoint("500100.250 4400200.125 95.000"), axisPoint("500110.250 4400200.125 96.000")};
    const std::string text = slopePlanText(plan);
    // Each coordinate is written as its original text, northing first and each followed by a
    // space.
    EXPECT_THAT(text, HasSubstr("\t\t\t\t\t<Start>4400200.125 500100.250 </Start>\r\n"
                                "\t\t\t\t\t<End>4400200.125 500110.250 </End>\r\n"));
    // The PVI holds station 10.000, the distance to the second axis point, with that point's
    // elevation 96.000.
    EXPECT_THAT(text, HasSubstr("<PVI>10.000 96.000</PVI>"));
}

TEST(SlopePlanText, VertexThatIsNotANumberStops) {
    SlopePlan plan;
    plan.lines = {slopeLine("L", {"1.000 NAN 3.000", "1.000 2.000 3.000"})};
    // The error message quotes the field's original text.
    EXPECT_THAT([&] { slopePlanText(plan); },
                ThrowsMessage<ConversionError>(StrEq("'NAN' is not a valid floating point value")));
}

TEST(SlopePlanText, CoordinateTooLargeForARoundedDistanceStops) {
    SlopePlan plan;
    plan.lines = {slopeLine("L", {"0.000 0.000 0.000", "1e300 0.000 0.000"})};
    // This error is a FloatingPointError carrying kInvalidOperation, not a ConversionError quoting
    // the text.
    EXPECT_THAT([&] { slopePlanText(plan); }, ThrowsMessage<FloatingPointError>(StrEq(kInvalidOperation)));
}

SlopePlan readDrawing(const std::filesystem::path& path) {
    NczStream stream(path);
    return readSlopePlan(stream);
}

// Found by the fuzzer: a drawing whose slope line reaches 10^300 and more.
TEST(SlopePlanAlignments, HugeCoordinateStopsWithAnError) {
    const SlopePlan plan = readDrawing(kFixtures / "slope_plan_huge_coordinate.ncz");
    // The fixture must still yield slope lines, so that the throw comes from converting them.
    ASSERT_FALSE(plan.lines.empty());
    EXPECT_THAT([&] { slopePlanAlignments(plan); }, ThrowsMessage<FloatingPointError>(StrEq(kInvalidOperation)));
}

TEST(SlopePlanText, ExampleDrawing) {
    const auto lines = splitLines(slopePlanText(readDrawing(std::filesystem::path(VELKOR_EXAMPLES) / "slope-plan.ncz")));
    ASSERT_FALSE(lines.empty());
    // Only the first line is checked: the axis alignment, named Ax, with length 284.269.
    EXPECT_EQ(lines[0], "\t\t<Alignment name=\"Ax\" length=\"284.269000\" staStart=\"0.000000\">");
}

} // namespace
} // namespace velkor
