// The plan and profile pictures: where the road is painted, thinning, and an empty model.

#include "FakeServices.h"
#include "Conversions.h"
#include "app/RoadViews.h"
#include "geometry/AlignmentGeometry.h"
#include "views/RoadPainter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <set>

namespace velkor {
namespace {

std::shared_ptr<const RoadPicture> examplePicture() {
    const test::TemporaryFolder folder;
    return std::make_shared<const RoadPicture>(
        roadPictures(test::convertReports(test::exampleReports(), folder).road, folder / "road.xml").front());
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

// A gridded model of a million points, row by row: the drawn points reach its every part and most of
// its columns (a pick at the same place of every run of 50 points would draw 20 columns: stripes).
TEST(RoadPicture, ThinsAMillionTerrainPointsEvenlyForDrawing) {
    Road road;
    road.terrain.emplace();
    for (int row = 0; row < 1000; ++row)
        for (int column = 0; column < 1000; ++column)
            road.terrain->points.push_back({static_cast<double>(column), static_cast<double>(row), 0.0F});
    const std::vector<RoadPicture> pictures = roadPictures(road, "arazi.xml");
    ASSERT_EQ(pictures.size(), 1u);
    const Surroundings& surroundings = *pictures.front().surroundings;
    const auto& drawn = surroundings.terrainPoints;
    EXPECT_LE(drawn.size(), kTerrainPointsDrawn);
    EXPECT_GE(drawn.size(), kTerrainPointsDrawn * 9 / 10);
    EXPECT_LT(drawn.front().x, 1);
    EXPECT_GT(drawn.back().x, 998); // the whole model, not its beginning
    std::set<double> columns;
    for (const GridPoint& p : drawn)
        columns.insert(p.y);
    EXPECT_GT(columns.size(), 900u);
    // The outline is the model's four corners, counter-clockwise from the lower left one.
    const std::vector<std::pair<double, double>> corners = {{0, 0}, {999, 0}, {999, 999}, {0, 999}};
    std::vector<std::pair<double, double>> outline;
    for (const GridPoint& p : surroundings.terrainOutline)
        outline.emplace_back(p.y, p.x);
    EXPECT_EQ(outline, corners);
    EXPECT_TRUE(pictures.front().alignment.elements.empty());
    EXPECT_TRUE(pictures.front().findings.empty());
}

TEST(ConvexHull, KeepsTheCornersOfAnyShape) {
    using Points = std::vector<GridPoint>;
    const auto pairs = [](const Points& points) {
        std::vector<std::pair<double, double>> out;
        for (const GridPoint& p : points)
            out.emplace_back(p.y, p.x);
        return out;
    };
    struct Case { const char* name; Points points; std::vector<std::pair<double, double>> hull; };
    const Case kCases[] = {
        {"triangle with points inside and on its edges",
         {{0, 0}, {4, 0}, {2, 3}, {2, 1}, {2, 0}, {1, 1.5}}, {{0, 0}, {4, 0}, {2, 3}}},
        {"points on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {3, 3}}},
        {"one point repeated", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}}},
        {"a coordinate that is no number is passed over",
         {{0, 0}, {1, 0}, {0, 1}, {std::nan(""), 7}}, {{0, 0}, {1, 0}, {0, 1}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pairs(convexHull(c.points)), c.hull);
    }
}

// A road and the pictures' names: the title and the proposed files carry the document's name, and the
// alignment's when the road has several; letters a file name cannot hold become "_".
TEST(RoadPicture, TitlesAndProposedFiles) {
    Road road;
    road.alignments.resize(2);
    road.alignments[0].name = "Ana yol";
    road.alignments[1].name = "Kol 2/B"; // Windows-1254: no letters beyond ASCII here
    const std::filesystem::path document = std::filesystem::path("proje") / "Yol.xml";
    const std::vector<RoadPicture> pictures = roadPictures(road, document);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictureTitle(pictures[0]), "Yol — Eksen Ana yol");
    EXPECT_EQ(proposedPictureFile(pictures[0], "plan"), std::filesystem::path("proje") / "Yol-Ana yol-plan.png");
    EXPECT_EQ(proposedPictureFile(pictures[1], "profil"), std::filesystem::path("proje") / "Yol-Kol 2_B-profil.png");
    road.alignments.resize(1);
    EXPECT_EQ(proposedPictureFile(roadPictures(road, document).front(), "plan"),
              std::filesystem::path("proje") / "Yol-plan.png");
}

} // namespace
} // namespace velkor
