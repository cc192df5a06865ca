// The places of the example road's elements and profile points in its document.

#include "Conversions.h"
#include "pipeline/DocumentPlaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

TEST(DocumentPlaces, FindEachElementAndProfilePointOfTheExampleRoad) {
    const test::TemporaryFolder folder;
    const test::Converted converted = test::convertReports(test::exampleReports(), folder);
    const std::string& document = converted.document;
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
        EXPECT_THAT(text(elementRange(document, c.element)), StartsWith(c.start));
        EXPECT_THAT(text(elementRange(document, c.element)), EndsWith(c.end));
    }
    EXPECT_EQ(text(elementRange(document, 7)), "none");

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
        EXPECT_EQ(text(profilePointRange(document, profile, point)), expected);
    }
}

} // namespace
} // namespace velkor
