/*
 * Turns a parsed road into the data pictures are drawn from: one RoadPicture per alignment, at
 * least one. All of them share a single Surroundings, built once from the terrain model and the
 * slope plan. The terrain model contributes its convex outline and a bounded sample of its points.
 * The file also derives titles and proposed file names from the document path and alignment name,
 * and samples horizontal elements into points for drawing and extents.
 */
#include "views/RoadPicture.h"

#include "geometry/AlignmentGeometry.h"
#include "platform/Files.h"
#include "text/Encoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velkor {

namespace {

// Splitmix64's finaliser: neighbouring numbers give unrelated ones.
std::uint64_t scrambled(std::uint64_t n) {
    // The constants are fixed mixing values. What matters is that consecutive run numbers give
    // offsets with no visible pattern.
    n += 0x9E3779B97F4A7C15ULL;
    n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9ULL;
    n = (n ^ (n >> 27)) * 0x94D049BB133111EBULL;
    return n ^ (n >> 31);
}

// A point of each run of `every` points, at a place within the run that changes from run to run: a
// gridded model picked at a fixed place of each run shows stripes.
std::vector<GridPoint> thinnedTerrain(const TerrainModel& terrain, std::size_t limit) {
    const auto& points = terrain.points;
    std::vector<GridPoint> thinned;
    if (limit == 0 || points.empty())
        return thinned;
    // A ceiling division keeps the count at or under `limit`. For 10 points with limit 3, every is
    // 4, the runs start at 0, 4 and 8, and the last run holds only 2 points, so 3 points are kept.
    const std::size_t every = std::max<std::size_t>(1, (points.size() + limit - 1) / limit);
    thinned.reserve(points.size() / every + 1);
    for (std::size_t run = 0; run * every < points.size(); ++run) {
        const std::size_t length = std::min(every, points.size() - run * every);
        // The modulo uses the run's own length, so the short last run never indexes past the end.
        const TerrainPoint& p = points[run * every + scrambled(run) % length];
        thinned.push_back({p.y, p.x});
    }
    return thinned;
}

double turn(const GridPoint& o, const GridPoint& a, const GridPoint& b) {
    // The cross product of o→a and o→b with y taken as the first coordinate. It is positive for a
    // counter-clockwise turn, zero when the three points are collinear.
    return (a.y - o.y) * (b.x - o.x) - (a.x - o.x) * (b.y - o.y);
}

// Letters a file name cannot hold on Windows become "_".
std::string fileNamePart(const std::string& utf8) {
    std::string part = utf8;
    for (char& c : part)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    return part;
}

} // namespace

std::vector<GridPoint> convexHull(std::vector<GridPoint> points) {
    // Non-finite points would break the sort's ordering, so they are removed first.
    std::erase_if(points, [](const GridPoint& p) { return !std::isfinite(p.y) || !std::isfinite(p.x); });
    std::sort(points.begin(), points.end(), [](const GridPoint& a, const GridPoint& b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    // Duplicates are removed so repeated points cannot produce zero-length hull edges.
    points.erase(std::unique(points.begin(), points.end(),
                             [](const GridPoint& a, const GridPoint& b) { return a.y == b.y && a.x == b.x; }),
                 points.end());
    // Two or fewer distinct points are returned as they are, sorted.
    if (points.size() < 3)
        return points;
    // Andrew's monotone chain: the lower hull left to right, then the upper one back.
    std::vector<GridPoint> hull(2 * points.size());
    std::size_t k = 0;
    for (const GridPoint& p : points) {
        // Only strict left turns survive, so collinear points on an edge are left out of the hull.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // `lower` stops the upper pass from popping points of the finished lower hull.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The upper pass ends on the first point again; dropping it leaves each corner once.
    hull.resize(k - 1);
    return hull;
}

std::shared_ptr<const Surroundings> surroundingsOf(const Road& road, std::size_t terrainLimit) {
    auto surroundings = std::make_shared<Surroundings>();
    if (road.terrain) {
        std::vector<GridPoint> all;
        all.reserve(road.terrain->points.size());
        for (const TerrainPoint& p : road.terrain->points)
            all.push_back({p.y, p.x});
        surroundings->terrainOutline = convexHull(std::move(all));
        // The outline is built from every point; only the dots drawn inside it are thinned.
        surroundings->terrainPoints = thinnedTerrain(*road.terrain, terrainLimit);
    }
    if (road.slopePlan)
        for (const Alignment& slope : *road.slopePlan) {
            std::vector<GridPoint> line;
            // An alignment with no elements still adds an empty line, so slopeLines keeps one
            // entry per slope alignment.
            if (!slope.elements.empty())
                line.push_back(slope.elements.front().start.point());
            for (const HorizontalElement& e : slope.elements)
                line.push_back(e.end.point());
            surroundings->slopeLines.push_back(std::move(line));
        }
    return surroundings;
}

std::vector<RoadPicture> roadPictures(const Road& road, const std::filesystem::path& document,
                                      std::size_t terrainLimit) {
    const std::shared_ptr<const Surroundings> surroundings = surroundingsOf(road, terrainLimit);
    // A road without alignments still gets one picture, holding a default alignment and no
    // findings, so its surroundings can be shown.
    std::vector<RoadPicture> pictures(std::max<std::size_t>(1, road.alignments.size()));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        RoadPicture& picture = pictures[i];
        picture.document = document;
        picture.oneOfSeveral = road.alignments.size() > 1;
        picture.surroundings = surroundings;
        if (i < road.alignments.size()) {
            picture.alignment = road.alignments[i];
            picture.findings = checkGeometry(picture.alignment);
        }
    }
    return pictures;
}

std::string pictureTitle(const RoadPicture& picture) {
    std::string title = utf8Of(picture.document.stem());
    if (!picture.alignment.name.empty())
        title += (title.empty() ? "" : " — ") + std::string("Eksen ") + cp1254ToUtf8(picture.alignment.name);
    return title;
}

std::filesystem::path proposedPictureFile(const RoadPicture& picture, const std::string& view) {
    std::string name = utf8Of(picture.document.stem());
    // The alignment name is added only when there are several pictures to tell apart. For
    // "dir/road.xml", alignment "A/1" and view "plan" the result is "dir/road-A_1-plan.png".
    if (picture.oneOfSeveral && !picture.alignment.name.empty())
        name += "-" + fileNamePart(cp1254ToUtf8(picture.alignment.name));
    return picture.document.parent_path() / pathFromUtf8((name.empty() ? "" : name + "-") + view + ".png");
}

std::vector<GridPoint> elementPoints(const HorizontalElement& element, double step) {
    // Lines need only their two ends. A zero, negative or NaN length also gives one piece. Other
    // elements get one piece per `step`, capped at 2000: a 45 m curve with step 20 gives 3 pieces
    // and 4 points.
    const int pieces = element.kind == ElementKind::Line || !(element.length > 0)
                           ? 1
                           : std::clamp(static_cast<int>(std::ceil(element.length / step)), 1, 2000);
    std::vector<GridPoint> points;
    points.reserve(static_cast<std::size_t>(pieces) + 1);
    for (int i = 0; i <= pieces; ++i)
        points.push_back(poseAlong(element, element.length * i / pieces).point);
    return points;
}

} // namespace velkor
