// The plan and profile pictures: where the road is painted, thinning, and an empty model.

#include "FakeServices.h"
#include "Conversions.h"
#include "app/RoadViews.h"
#include "geometry/AlignmentGeometry.h"
#include "views/RoadPainter.h"

#include <gtest/gtest.h>

#include <QImage>

namespace velkor {
namespace {

std::shared_ptr<const RoadPicture> examplePicture() {
    const test::TemporaryFolder folder;
    return std::make_shared<const RoadPicture>(
        roadPicture(test::convertReports(test::exampleReports(), folder).road));
}

// True when a pixel within one of `at` has exactly `colour`.
bool colourNear(const QImage& image, const QPointF& at, const QColor& colour) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(at.toPoint() + QPoint(dx, dy)).rgb() == colour.rgb())
                return true;
    return false;
}

TEST(PlanView, PaintsEachElementInItsKindsColourWhereTheModelPutsIt) {
    test::FakeFileChooser files;
    test::FakeMessageSink messages;
    PlanView plan(files, messages);
    plan.resize(800, 600);
    const auto picture = examplePicture();
    plan.setPicture(picture);
    const QImage image = plan.grab().toImage();
    ASSERT_EQ(picture->alignment.elements.size(), 7u);
    for (const HorizontalElement& e : picture->alignment.elements) {
        SCOPED_TRACE(e.start.station.text);
        // Away from the station ticks (every 100 m) and the element's ends.
        const GridPoint p = poseAlong(e, 0.4 * e.length).point;
        const QPointF at = plan.transform().toPicture(p.y, p.x);
        ASSERT_TRUE(image.rect().contains(at.toPoint()));
        EXPECT_TRUE(colourNear(image, at, elementColour(e.kind)));
    }
    // The road's start is the report's first point; far from the road the plan is blank.
    const GridPoint start = picture->alignment.elements.front().start.point();
    const QPointF startAt = plan.transform().toPicture(start.y, start.x);
    EXPECT_TRUE(colourNear(image, startAt, Qt::green));
    EXPECT_EQ(image.pixelColor(3, 3).rgb(), QColor(Qt::white).rgb());
}

TEST(PlanView, AModelWithoutElementsShowsOnlyANote) {
    test::FakeFileChooser files;
    test::FakeMessageSink messages;
    PlanView plan(files, messages);
    plan.resize(400, 300);
    plan.setPicture(std::make_shared<const RoadPicture>());
    const QImage image = plan.grab().toImage();
    int written = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            written += image.pixelColor(x, y).rgb() != QColor(Qt::white).rgb() ? 1 : 0;
    EXPECT_GT(written, 0);               // the note's letters
    EXPECT_LT(written, 400 * 300 / 20);  // and nothing else
}

TEST(RoadPicture, ThinsAMillionTerrainPointsEvenlyForDrawing) {
    Road road;
    road.terrain.emplace();
    for (int i = 0; i < 1000000; ++i)
        road.terrain->points.push_back({static_cast<double>(i), 0.0, 0.0F});
    const RoadPicture picture = roadPicture(road);
    EXPECT_LE(picture.terrain.size(), kTerrainPointsDrawn);
    EXPECT_GE(picture.terrain.size(), kTerrainPointsDrawn * 9 / 10);
    EXPECT_EQ(picture.terrain.front().y, 0);
    EXPECT_GT(picture.terrain.back().y, 990000); // the whole model, not its beginning
    EXPECT_TRUE(picture.alignment.elements.empty());
    EXPECT_TRUE(picture.findings.empty());
}

} // namespace
} // namespace velkor
