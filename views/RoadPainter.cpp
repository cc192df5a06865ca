/*
 * Draws a road's plan and profile with QPainter through a PictureTransform, and hit-tests picture
 * points against the same geometry. The extent functions give the model rectangles that
 * PictureTransform::fitting turns into a transform. The paint functions then use that transform,
 * and elementAt and profilePointAt must be given the same one to match what is on screen. A
 * per-picture Labels object records every label box placed so later labels avoid earlier ones, so
 * the order of paint calls decides which labels survive. paintRoad stacks a title band, the plan
 * and the profile in one area.
 */
#include "views/RoadPainter.h"

#include "geometry/AlignmentGeometry.h"
#include "geometry/ProfileGeometry.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <QPainterPath>
#include <QPolygonF>

namespace velkor {

namespace {

// Ticks are drawn at multiples of this along the station, unless the scale makes them too dense;
// see paintStationTicks.
constexpr double kTickSpacing = 100.0; // metres between station ticks
constexpr double kTickLength = 8.0;    // picture units on each side of the axis

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// "0+100.000" without its decimals.
QString shortStation(double station) {
    // "0+100.000" becomes "0+100". When the text has no '.', find returns npos and the whole text
    // is kept.
    const std::string full = stationText(station);
    return text(full.substr(0, full.find('.')));
}

void paintNote(QPainter& painter, const QRectF& area, const QString& note) {
    painter.setPen(Qt::darkGray);
    painter.drawText(area, Qt::AlignCenter, note);
}

// Plan points keep their y in u and their x in v, matching the easting-as-u convention of the
// transforms.
QPolygonF planPolygon(const std::vector<GridPoint>& points, const PictureTransform& transform) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const GridPoint& p : points)
        polygon << transform.toPicture(p.y, p.x);
    return polygon;
}

// Grows `extent` to hold (u, v). QRectF::united skips rectangles without area, so the corners are
// taken by hand.
void extend(QRectF& extent, bool& empty, double u, double v) {
    // Non-finite coordinates are skipped so one bad point cannot make the extent infinite or NaN.
    if (!std::isfinite(u) || !std::isfinite(v))
        return;
    if (empty) {
        // The first finite point gives a zero-size rectangle. Later points widen it corner by
        // corner.
        extent = QRectF(u, v, 0, 0);
        empty = false;
        return;
    }
    extent.setCoords(std::min(extent.left(), u), std::min(extent.top(), v), std::max(extent.right(), u),
                     std::max(extent.bottom(), v));
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // t is the projection of p onto ab, clamped to the segment. A zero-length segment falls back
    // to the distance from a.
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// The labels of a picture, none over another: a label whose box would meet one placed before is left out.
class Labels {
public:
    Labels(QPainter& painter, const QRectF& area) : m_painter(painter), m_area(area) {}

    // The box of `words` set against `at` on the side `towards` points to (a unit vector in picture
    // units): beyond `at` to the right for (1, 0), above it for (0, -1), a corner on it when diagonal.
    QRectF beyond(const QPointF& at, const QPointF& towards, const QString& words) const {
        // Four units of padding across and two down around the text's bounding box.
        const QSizeF size = m_painter.fontMetrics().boundingRect(words).size().toSizeF() + QSizeF(4, 2);
        const double reach = std::max(std::fabs(towards.x()), std::fabs(towards.y()));
        // Dividing by the larger component makes diagonal unit vectors reach a full half-size on
        // both axes. For a 40×14 box with towards (0.707, −0.707), the centre moves by (20, −7),
        // putting the box's lower-left corner on `at`. A zero vector centres the box on `at`.
        const QPointF centre = reach > 0 ? at + QPointF(towards.x() * size.width() / 2, towards.y() * size.height() / 2) / reach
                                         : at;
        return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
    }

    // Draws `words` in `box` unless it meets a label placed before or leaves the area.
    bool place(const QRectF& box, const QString& words) {
        // The box must lie wholly inside the area and meet no recorded box, whether label or mark.
        if (!m_area.contains(box) || !isFree(box))
            return false;
        m_placed.push_back(box);
        m_painter.drawText(box, Qt::AlignCenter, words);
        return true;
    }

    // Draws `words` `gap` beyond `at` on the first of the sides `towards` where it lies inside the area
    // and meets no other label; else on the first side where, moved into the area, it meets none; else on
    // the `last` side moved into the area, whatever it meets. Nothing when `at` lies outside the area.
    void placeInside(const QPointF& at, double gap, const std::vector<QPointF>& towards, const QPointF& last,
                     const QString& words) {
        if (!m_area.contains(at))
            return;
        // First pass: each side as is, with no moving.
        for (const QPointF& side : towards)
            if (place(beyond(at + side * gap, side, words), words))
                return;
        // Second pass: each side pulled into the area, still refusing overlaps.
        for (const QPointF& side : towards)
            if (place(movedInside(beyond(at + side * gap, side, words)), words))
                return;
        // Last resort: drawn and recorded even if it overlaps, so this label always appears once
        // `at` is inside.
        const QRectF box = movedInside(beyond(at + last * gap, last, words));
        m_placed.push_back(box);
        m_painter.drawText(box, Qt::AlignCenter, words);
    }

    // Keeps labels off a mark.
    void keepClear(const QRectF& box) { m_placed.push_back(box); }

private:
    QRectF movedInside(QRectF box) const {
        // The max keeps the clamp's upper bound at or above its lower bound. A box wider or taller
        // than the area is pinned to the left or top edge instead of breaking std::clamp's
        // precondition.
        box.moveLeft(std::clamp(box.left(), m_area.left(), std::max(m_area.left(), m_area.right() - box.width())));
        box.moveTop(std::clamp(box.top(), m_area.top(), std::max(m_area.top(), m_area.bottom() - box.height())));
        return box;
    }

    bool isFree(const QRectF& box) const {
        return std::none_of(m_placed.begin(), m_placed.end(), [&](const QRectF& placed) { return placed.intersects(box); });
    }

    QPainter& m_painter;
    QRectF m_area;
    std::vector<QRectF> m_placed;
};

// The unit vector of a direction (degrees clockwise from north) on the picture, where y runs down.
QPointF pictureDirection(double degrees) {
    const double radians = qDegreesToRadians(degrees);
    // 0° gives (0, −1), which is up on the picture, and 90° gives (1, 0), which is right.
    return {std::sin(radians), -std::cos(radians)};
}

// Labels stay apart when zoomed out: every 100 m, or 200, 500, 1000 m ... so that neighbouring labels
// are at least this far apart on the picture.
constexpr double kLabelGap = 70.0; // picture units

double labelSpacing(double scale) {
    for (double spacing = kTickSpacing;; spacing *= 10)
        for (double step : {1.0, 2.0, 5.0})
            if (spacing * step * scale >= kLabelGap || spacing * step > 1e9)
                return spacing * step;
}

void paintStationTicks(QPainter& painter, const Alignment& alignment, const PictureTransform& transform, Labels& labels) {
    const double first = alignment.elements.front().start.station.value;
    const double last = alignment.end.station.value;
    const double labelled = labelSpacing(transform.scale());
    // Ticks as close as labels when even the 100 m ticks would crowd together.
    const double spacing = kTickSpacing * transform.scale() >= kLabelGap / 10 ? kTickSpacing : labelled;
    painter.setPen(QPen(Qt::black, 1));
    // Starts at the first multiple of the spacing at or after the first station. The 1e-9 slack
    // keeps a last station that lies exactly on a multiple.
    for (double station = std::ceil(first / spacing) * spacing; station <= last + 1e-9; station += spacing) {
        const AxisPose pose = poseAtStation(alignment, station);
        const QPointF at = transform.toPicture(pose.point.y, pose.point.x);
        // The tick crosses the axis at right angles, on the direction turned 90° clockwise.
        const QPointF right = pictureDirection(pose.direction + 90);
        painter.drawLine(at - right * kTickLength, at + right * kTickLength);
        // A station is labelled only when it lies within 1e-6 of a multiple of the label spacing.
        // Both remainders are tested because fmod of an accumulated sum can land just below the
        // spacing.
        const double fromLabel = std::fmod(std::fabs(station), labelled);
        if (fromLabel < 1e-6 || labelled - fromLabel < 1e-6) {
            const QString words = shortStation(station);
            // place drops a label that would meet an earlier one, including the end labels, which
            // are placed before any tick.
            labels.place(labels.beyond(at + right * (kTickLength + 2), right, words), words);
        }
    }
}

// A mark at an end of the road and its label, set beyond the mark away from the road (`outward`) and
// kept inside the picture.
void paintEnd(QPainter& painter, Labels& labels, const QPointF& at, const QPointF& outward, bool start) {
    constexpr double kMark = 6;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(start ? Qt::green : Qt::red);
    if (start)
        painter.drawEllipse(at, kMark, kMark);
    else
        painter.drawRect(QRectF(at - QPointF(kMark, kMark), QSizeF(2 * kMark, 2 * kMark)));
    painter.setBrush(Qt::NoBrush);
    // The mark's box is recorded so no later label covers it.
    labels.keepClear(QRectF(at - QPointF(kMark, kMark), QSizeF(2 * kMark, 2 * kMark)));
    // Away from the road, else to either side of it, else back along it.
    const QPointF left(outward.y(), -outward.x());
    labels.placeInside(at, kMark + 3, {outward, left, -left}, -outward,
                       start ? QStringLiteral("Başlangıç") : QStringLiteral("Bitiş"));
}

// The terrain model: its outline lightly shaded, its thinned points lighter still.
void paintTerrain(QPainter& painter, const Surroundings& surroundings, const PictureTransform& transform,
                  const QRectF& area) {
    // A hull needs at least three points to enclose an area; fewer leave only the dots.
    if (surroundings.terrainOutline.size() >= 3) {
        painter.setPen(QPen(QColor(0x8a, 0x9a, 0x70), 1.5));
        painter.setBrush(QColor(0xee, 0xf2, 0xe4));
        painter.drawPolygon(planPolygon(surroundings.terrainOutline, transform));
        painter.setBrush(Qt::NoBrush);
    }
    QPolygonF inside;
    for (const GridPoint& p : surroundings.terrainPoints) {
        const QPointF at = transform.toPicture(p.y, p.x);
        // Points outside the area are dropped before drawing, so a large model off screen costs
        // only the transform.
        if (area.contains(at))
            inside << at;
    }
    painter.setPen(QPen(QColor(0xc4, 0xc8, 0xb8), 1.2));
    painter.drawPoints(inside);
}

// Everything the plan draws besides the alignment.
void extendBySurroundings(QRectF& extent, bool& empty, const Surroundings& surroundings) {
    for (const GridPoint& p : surroundings.terrainOutline)
        extend(extent, empty, p.y, p.x);
    for (const GridPoint& p : surroundings.terrainPoints)
        extend(extent, empty, p.y, p.x);
    for (const auto& line : surroundings.slopeLines)
        for (const GridPoint& p : line)
            extend(extent, empty, p.y, p.x);
}

// Curves and spirals are sampled every 20 m, so the extent follows their bulge and not just their
// ends.
void extendByAlignment(QRectF& extent, bool& empty, const Alignment& alignment) {
    for (const HorizontalElement& e : alignment.elements)
        for (const GridPoint& p : elementPoints(e, 20.0))
            extend(extent, empty, p.y, p.x);
}

// The length of a scale bar about a fifth of `width` picture units: 1, 2 or 5 times a power of ten metres.
double scaleBarLength(double unitsPerMetre, double width) {
    // The wanted length in metres is then rounded down to 1, 2 or 5 times a power of ten. For a
    // width of 500 at 2 units per metre, wanted is 50 and the bar is 50 m. For wanted 37, 50 is
    // too long and 20 is taken.
    const double wanted = width / 5 / unitsPerMetre;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= wanted)
            return step * power;
    return power;
}

} // namespace

QColor elementColour(ElementKind kind) {
    switch (kind) {
    case ElementKind::Line:
        return QColor(0x1f, 0x5f, 0xbf);
    case ElementKind::Curve:
        return QColor(0xd0, 0x30, 0x30);
    case ElementKind::Spiral:
        return QColor(0x20, 0xa0, 0x40);
    }
    // Reached only by a kind value outside the three handled.
    return Qt::black;
}

QRectF planExtent(const RoadPicture& picture) {
    QRectF extent;
    bool empty = true;
    extendByAlignment(extent, empty, picture.alignment);
    // Surroundings count only when the alignment adds no finite point.
    if (empty)
        extendBySurroundings(extent, empty, *picture.surroundings);
    return extent;
}

QRectF wholePlanExtent(const RoadPicture& picture) {
    QRectF extent;
    bool empty = true;
    extendByAlignment(extent, empty, picture.alignment);
    extendBySurroundings(extent, empty, *picture.surroundings);
    return extent;
}

QRectF profileExtent(const Profile& profile) {
    QRectF extent;
    bool empty = true;
    for (const ProfilePoint& p : profile.points)
        extend(extent, empty, p.station.value, p.elevation.value);
    return extent;
}

void paintPlan(QPainter& painter, const RoadPicture& picture, const PictureTransform& transform, const QRectF& area,
               std::optional<std::size_t> selectedElement) {
    painter.fillRect(area, Qt::white);
    const Alignment& alignment = picture.alignment;
    // Returns before save(), so the note is the only thing drawn and no state needs restoring.
    if (alignment.elements.empty()) {
        paintNote(painter, area, QStringLiteral("Yatay eleman yok: çizilecek güzergah bulunmadı"));
        return;
    }
    // save/restore undo the clip and antialiasing set here, along with pen and brush changes made
    // by the helpers.
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    // Terrain, slope lines and then elements are painted in that order, so each layer lies over
    // the one before.
    paintTerrain(painter, *picture.surroundings, transform, area);
    painter.setPen(QPen(QColor(0x80, 0x60, 0x20), 1));
    for (const auto& line : picture.surroundings->slopeLines)
        painter.drawPolyline(planPolygon(line, transform));
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const HorizontalElement& e = alignment.elements[i];
        painter.setPen(QPen(elementColour(e.kind), selectedElement == i ? 6 : 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(planPolygon(elementPoints(e), transform));
    }
    // The ends' labels first: they matter most.
    Labels labels(painter, area);
    const HorizontalElement& first = alignment.elements.front();
    const AxisPose end = endPose(alignment.elements.back());
    // The start mark's outward side is opposite the first element's initial direction; the end's
    // is the last element's final direction.
    paintEnd(painter, labels, transform.toPicture(first.start.y.value, first.start.x.value),
             -pictureDirection(poseAlong(first, 0).direction), true);
    paintEnd(painter, labels, transform.toPicture(end.point.y, end.point.x), pictureDirection(end.direction), false);
    // Ticks come after the ends so their labels give way to the end labels.
    paintStationTicks(painter, alignment, transform, labels);
    paintScaleBar(painter, transform, area);
    paintNorthArrow(painter, area);
    painter.restore();
}

void paintProfile(QPainter& painter, const Profile& profile, const PictureTransform& transform, const QRectF& area,
                  std::optional<std::size_t> selectedPoint) {
    painter.fillRect(area, Qt::white);
    // The grade line and design curve are built from the intersection points alone. The point
    // markers below are drawn for every profile point.
    const std::vector<const ProfilePoint*> pvis = intersectionPoints(profile);
    if (pvis.size() < 2) {
        paintNote(painter, area, QStringLiteral("Düşey profil yok"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF tangents;
    for (const ProfilePoint* p : pvis)
        tangents << transform.toPicture(p->station.value, p->elevation.value);
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawPolyline(tangents);
    // A label that would overlap one already drawn is left out (intersection points close together,
    // as a circular curve's pieces are, would otherwise pile their labels up).
    Labels labels(painter, area);
    const auto label = [&](const QPointF& at, const QString& words) {
        labels.place(labels.beyond(at, QPointF(1, -1), words), words);
    };
    painter.setPen(Qt::black);
    for (std::size_t i = 1; i < pvis.size(); ++i) {
        // The grade as a percentage. From (100, 50) to (200, 52) it is 2 / 100 × 100 = 2.000 %.
        const double grade = (pvis[i]->elevation.value - pvis[i - 1]->elevation.value) /
                             (pvis[i]->station.value - pvis[i - 1]->station.value) * 100;
        // Equal stations make the division infinite or NaN, and such grades get no label.
        if (std::isfinite(grade)) // a vertical step has none
            label((tangents[static_cast<qsizetype>(i - 1)] + tangents[static_cast<qsizetype>(i)]) / 2 + QPointF(0, -4),
                  text(formatFixed(grade, 3)) + QStringLiteral(" %"));
    }
    const double first = pvis.front()->station.value, last = pvis.back()->station.value;
    // About one piece per two picture units, clamped to between 2 and 4000. For example, 1000 m at
    // 0.5 units per metre gives 250 pieces.
    const int pieces = std::clamp(static_cast<int>(transform.scale() * (last - first) / 2), 2, 4000);
    QPolygonF design;
    for (int i = 0; i <= pieces; ++i) {
        const double station = first + (last - first) * i / pieces;
        // Stations where profileHeight gives no height are drawn at elevation 0.
        design << transform.toPicture(station, profileHeight(pvis, station).value_or(0));
    }
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    painter.drawPolyline(design);
    for (std::size_t i = 0; i < profile.points.size(); ++i) {
        const ProfilePoint& p = profile.points[i];
        const QPointF at = transform.toPicture(p.station.value, p.elevation.value);
        // The selected point has radius 6 and the others 3. Kinds other than Point are drawn at
        // 0.7 of that.
        const double size = (selectedPoint == i ? 6 : 3) * (p.kind == ProfilePointKind::Point ? 1.0 : 0.7);
        painter.setPen(QPen(p.kind == ProfilePointKind::Point ? Qt::black : Qt::darkRed, 1));
        painter.drawEllipse(at, size, size);
        if (p.hasCurve())
            label(at + QPointF(4, -4), QStringLiteral("L=") + text(p.curveLength.text));
    }
}

std::optional<std::size_t> elementAt(const Alignment& alignment, const PictureTransform& transform, const QPointF& at,
                                     double reach) {
    std::optional<std::size_t> nearest;
    // Starting at `reach` means nothing farther is ever chosen; with no hit the result is empty.
    // Because the test is <=, the later element wins a tie.
    double best = reach;
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const QPolygonF polygon = planPolygon(elementPoints(alignment.elements[i]), transform);
        for (qsizetype k = 1; k < polygon.size(); ++k) {
            const double d = distanceToSegment(at, polygon[k - 1], polygon[k]);
            if (d <= best) {
                best = d;
                nearest = i;
            }
        }
    }
    return nearest;
}

std::optional<std::size_t> profilePointAt(const Profile& profile, const PictureTransform& transform, const QPointF& at,
                                          double reach) {
    std::optional<std::size_t> nearest;
    // Uses the straight picture distance to each point's mark, with the same reach and tie rules
    // as elementAt.
    double best = reach;
    for (std::size_t i = 0; i < profile.points.size(); ++i) {
        const QPointF d = transform.toPicture(profile.points[i].station.value, profile.points[i].elevation.value) - at;
        if (std::hypot(d.x(), d.y()) <= best) {
            best = std::hypot(d.x(), d.y());
            nearest = i;
        }
    }
    return nearest;
}

void paintScaleBar(QPainter& painter, const PictureTransform& transform, const QRectF& area) {
    const double metres = scaleBarLength(transform.scale(), area.width());
    // A zero scale makes the length infinite, and an infinite scale makes it 0. Either way no bar
    // is drawn.
    if (!std::isfinite(metres) || !(metres > 0))
        return;
    const double length = metres * transform.scale();
    const QPointF origin = area.bottomLeft() + QPointF(20, -20);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    // The bar is half black and half white, with "0" centred over its left end and the length
    // centred over its right.
    painter.drawRect(QRectF(origin + QPointF(0, -5), QSizeF(length / 2, 5)));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(origin + QPointF(length / 2, -5), QSizeF(length / 2, 5)));
    const QFontMetricsF metrics = painter.fontMetrics();
    painter.drawText(origin + QPointF(-metrics.horizontalAdvance(QStringLiteral("0")) / 2, -9), QStringLiteral("0"));
    const QString words = text(formatGeneral(metres)) + QStringLiteral(" m");
    painter.drawText(origin + QPointF(length - metrics.horizontalAdvance(words) / 2, -9), words);
    painter.restore();
}

void paintNorthArrow(QPainter& painter, const QRectF& area) {
    // A fixed 30 units in from the right and 18 down; the arrow points up the picture.
    const QPointF tip = area.topRight() + QPointF(-30, 18);
    QPolygonF arrow;
    arrow << tip << tip + QPointF(9, 30) << tip + QPointF(0, 22) << tip + QPointF(-9, 30);
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
    painter.setBrush(Qt::NoBrush);
    painter.drawText(QRectF(tip + QPointF(-15, 32), QSizeF(30, 16)), Qt::AlignCenter, QStringLiteral("K"));
    painter.restore();
}

double titleHeight(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    // The extra 8 units is padding around the bold text. paintTitle sizes its band with this same
    // function, so callers that reserve space agree with it.
    return QFontMetricsF(bold).height() + 8;
}

void paintTitle(QPainter& painter, const QRectF& area, const QString& title) {
    painter.save();
    const QRectF box(area.topLeft(), QSizeF(area.width(), titleHeight(painter.font())));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideMiddle, static_cast<int>(box.width() - 20)));
    painter.restore();
}

void paintRoad(QPainter& painter, const RoadPicture& picture, const QRectF& area) {
    painter.fillRect(area, Qt::white);
    // The title band is reserved first, and plan and profile share what is left.
    const QRectF drawing = area.adjusted(0, titleHeight(painter.font()), 0, 0);
    // The profile gets a share only when the alignment has one with at least two points.
    const bool withProfile = picture.alignment.profile && picture.alignment.profile->points.size() >= 2;
    // With a profile, the plan takes the upper 65% of the drawing and the profile the rest below
    // it.
    const QRectF planArea = withProfile ? QRectF(drawing.topLeft(), QSizeF(drawing.width(), drawing.height() * 0.65))
                                        : drawing;
    paintPlan(painter, picture, PictureTransform::fitting(planExtent(picture), planArea), planArea);
    if (withProfile) {
        const QRectF profileArea(planArea.bottomLeft(), QSizeF(drawing.width(), drawing.height() - planArea.height()));
        const Profile& profile = *picture.alignment.profile;
        paintProfile(painter, profile,
                     PictureTransform::fitting(profileExtent(profile), profileArea, kProfileExaggeration), profileArea);
    }
    // The title is painted last, onto its reserved band.
    paintTitle(painter, area, text(pictureTitle(picture)));
}

} // namespace velkor
