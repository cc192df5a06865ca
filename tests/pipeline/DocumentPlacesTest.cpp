// The places of the example road's elements and profile points in its document.

#include "Conversions.h"
#include "pipeline/DocumentPlaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// elementRange takes the document, an alignment index and an element index, and gives the
// half-open range of that element's text, or nothing.
TEST(DocumentPlaces, FindEachElementAndProfilePointOfTheExampleRoad) {
    const test::TemporaryFolder folder;
    const test::Converted converted = test::convertReports(test::exampleReports(), folder);
    const std::string& document = converted.document;
    // Turns a missing range into "none", so a missing place and a wrong place fail the same string
    // comparison.
    const auto text = [&](std::optional<DocumentRange> range) {
        return range ? document.substr(range->begin, range->end - range->begin) : std::string("none");
    };
    struct Case {
        std::size_t element;
        const char* start;
        const char* end;
    };
    // Doğru, Klotoid, Yay, Klotoid, Doğru, Yay, Doğru.
    const Case elements[] = {{0, "<Line dir=\"62.49", "</Line>"},     {1, "<Spiral ", "</Spiral>"},
                             {2, "<Curve ", "</Curve>"},                     {3, "<Spiral ", "</Spiral>"},
                             {5, "<Curve ", "</Curve>"},                     {6, "<Line dir=\"66.75", "</Line>"}};
    for (const Case& c : elements) {
        SCOPED_TRACE(c.element);
        // The range must start at the element's opening tag and end at its closing tag, with
        // nothing around them.
        EXPECT_THAT(text(elementRange(document, 0, c.element)), StartsWith(c.start));
        EXPECT_THAT(text(elementRange(document, 0, c.element)), EndsWith(c.end));
    }
    // There are seven elements, so index 7 is one past the end and must give no range.
    EXPECT_EQ(text(elementRange(document, 0, 7)), "none");

    // profilePointRange is given the Profile so it can map a point index to the element holding it
    // in the document.
    const Profile& profile = *converted.road.alignments.front().profile;
    // PB, curve start, PVI with curve, curve end, ..., PS: a curve's ends give their curve's line.
    const std::pair<std::size_t, const char*> points[] = {
        {0, "<PVI>0000.000 812.500</PVI>"},
        {1, "<ParaCurve length=\"120.000\" desc=\"-2790.700\">0300.000 820.000</ParaCurve>"},
        {2, "<ParaCurve length=\"120.000\" desc=\"-2790.700\">0300.000 820.000</ParaCurve>"},
        {3, "<ParaCurve length=\"120.000\" desc=\"-2790.700\">0300.000 820.000</ParaCurve>"},
        {4, "<ParaCurve length=\"140.000\" desc=\"4666.700\">0560.000 815.320</ParaCurve>"},
        {7, "<PVI>1060.000 821.320</PVI>"},
        {8, "none"}};
    for (const auto& [point, expected] : points) {
        SCOPED_TRACE(point);
        EXPECT_EQ(text(profilePointRange(document, 0, profile, point)), expected);
    }
}

// Each alignment's parts are found within that alignment, not in the first one.
TEST(DocumentPlaces, FindThePartsOfTheAlignmentAsked) {
    const test::TemporaryFolder folder;
    const std::filesystem::path design = folder / "two.xml";
    test::writeBytes(design,
                     "<?xml version=\"1.0\"?><LandXML><Units><Metric linearUnit=\"meter\"/></Units><Alignments>"
                     "<Alignment name=\"A\" staStart=\"0\" length=\"100\"><CoordGeom>"
                     "<Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom>"
                     "<Profile><ProfAlign name=\"PA\"><PVI>0 10</PVI><PVI>100 11</PVI></ProfAlign></Profile></Alignment>"
                     "<Alignment name=\"B\" staStart=\"0\" length=\"60\"><CoordGeom>"
                     "<Line><Start>0 0</Start><End>0 50</End></Line><Line><Start>0 50</Start><End>0 60</End></Line>"
                     "</CoordGeom><Profile><ProfAlign name=\"PB\"><PVI>0 20</PVI><PVI>60 23</PVI></ProfAlign>"
                     "</Profile></Alignment></Alignments></LandXML>");
    // Alignment A has one Line and alignment B has two, so an element index of 1 exists only in B.
    const test::Converted converted = test::convertReports({design}, folder, {}, "standard");
    const std::string& document = converted.document;
    const auto text = [&](std::optional<DocumentRange> range) {
        return range ? document.substr(range->begin, range->end - range->begin) : std::string("none");
    };
    ASSERT_EQ(converted.road.alignments.size(), 2u);
    // Element 1 of A must not be found, even though the search could run on into B's Lines.
    EXPECT_EQ(text(elementRange(document, 0, 1)), "none");
    const std::string second = text(elementRange(document, 1, 1));
    EXPECT_THAT(second, StartsWith("<Line "));
    // The written End of B's second line, in six decimals, proves the range is B's and not its
    // first line's.
    EXPECT_NE(second.find("<End>0.000000 60.000000</End>"), std::string::npos) << second;
    const Profile& profile = *converted.road.alignments[1].profile;
    // Point 1 of B's profile is its PVI at station 60, not A's PVI at station 100.
    EXPECT_THAT(text(profilePointRange(document, 1, profile, 1)), StartsWith("<PVI>60"));
    // There is no third alignment, so any element in it gives no range.
    EXPECT_EQ(text(elementRange(document, 2, 0)), "none");
}

} // namespace
} // namespace velkor
