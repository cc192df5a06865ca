#include "views/RoadPainter.h"

#include "geometry/AlignmentGeometry.h"
#include "geometry/ProfileGeometry.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QtMath>
#include <QPainterPath>
#include <QPolygonF>

namespace velkor {

namespace {

constexpr double kTickSpacing = 100.0; // metres between station ticks
constexpr double kTickLength = 8.0;    // picture units on each side of the axis

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// "0+100.000" without its decimals.
QString shortStation(double station) {
    const std::string full = stationText(station);
    return text(full.substr(0, full.find('.')));
}

void paintNote(QPainter& painter, const QRectF& area, const QString& note) {
    painter.setPen(Qt::darkGray);
    painter.drawText(area, Qt::AlignCenter, note);
}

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
    if (!std::isfinite(u) || !std::isfinite(v))
        return;
    if (empty) {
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
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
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

void paintStationTicks(QPainter& painter, const Alignment& alignment, const PictureTransform& transform) {
    const double first = alignment.elements.front().start.station.value;
    const double last = alignment.end.station.value;
    const double labelled = labelSpacing(transform.scale());
    // Ticks as close as labels when even the 100 m ticks would crowd together.
    const double spacing = kTickSpacing * transform.scale() >= kLabelGap / 10 ? kTickSpacing : labelled;
    painter.setPen(QPen(Qt::black, 1));
    for (double station = std::ceil(first / spacing) * spacing; station <= last + 1e-9; station += spacing) {
        const AxisPose pose = poseAtStation(alignment, station);
        const QPointF at = transform.toPicture(pose.point.y, pose.point.x);
        const double right = qDegreesToRadians(pose.direction + 90); // picture y runs down
        const QPointF across(std::sin(right) * kTickLength, -std::cos(right) * kTickLength);
        painter.drawLine(at - across, at + across);
        const double fromLabel = std::fmod(std::fabs(station), labelled);
        if (fromLabel < 1e-6 || labelled - fromLabel < 1e-6)
            painter.drawText(at + across * 1.4 + QPointF(2, 4), shortStation(station));
    }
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
    return Qt::black;
}

QRectF planExtent(const RoadPicture& picture) {
    QRectF extent;
    bool empty = true;
    for (const HorizontalElement& e : picture.alignment.elements)
        for (const GridPoint& p : elementPoints(e, 20.0))
            extend(extent, empty, p.y, p.x);
    if (!empty)
        return extent;
    for (const GridPoint& p : picture.terrain)
        extend(extent, empty, p.y, p.x);
    for (const auto& line : picture.slopeLines)
        for (const GridPoint& p : line)
            extend(extent, empty, p.y, p.x);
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
    if (alignment.elements.empty()) {
        paintNote(painter, area, QStringLiteral("Yatay eleman yok: çizilecek güzergah bulunmadı"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    if (!picture.terrain.empty()) {
        QPolygonF inside;
        for (const GridPoint& p : picture.terrain) {
            const QPointF at = transform.toPicture(p.y, p.x);
            if (area.contains(at))
                inside << at;
        }
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
        painter.drawPoints(inside);
    }
    painter.setPen(QPen(QColor(0x80, 0x60, 0x20), 1));
    for (const auto& line : picture.slopeLines)
        painter.drawPolyline(planPolygon(line, transform));
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const HorizontalElement& e = alignment.elements[i];
        painter.setPen(QPen(elementColour(e.kind), selectedElement == i ? 6 : 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(planPolygon(elementPoints(e), transform));
    }
    paintStationTicks(painter, alignment, transform);
    const GridPoint start = alignment.elements.front().start.point();
    const GridPoint end = endPose(alignment.elements.back()).point;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::green);
    painter.drawEllipse(transform.toPicture(start.y, start.x), 6, 6);
    painter.drawText(transform.toPicture(start.y, start.x) + QPointF(8, -8), QStringLiteral("Başlangıç"));
    painter.setBrush(Qt::red);
    const QPointF endAt = transform.toPicture(end.y, end.x);
    painter.drawRect(QRectF(endAt - QPointF(6, 6), QSizeF(12, 12)));
    painter.drawText(endAt + QPointF(8, -8), QStringLiteral("Bitiş"));
    painter.setBrush(Qt::NoBrush);
}

void paintProfile(QPainter& painter, const Profile& profile, const PictureTransform& transform, const QRectF& area,
                  std::optional<std::size_t> selectedPoint) {
    painter.fillRect(area, Qt::white);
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
    std::vector<QRectF> labels;
    const auto label = [&](const QPointF& at, const QString& words) {
        const QRectF box = painter.fontMetrics().boundingRect(words).toRectF().translated(at);
        for (const QRectF& drawn : labels)
            if (drawn.intersects(box))
                return;
        labels.push_back(box);
        painter.drawText(at, words);
    };
    painter.setPen(Qt::black);
    for (std::size_t i = 1; i < pvis.size(); ++i) {
        const double grade = (pvis[i]->elevation.value - pvis[i - 1]->elevation.value) /
                             (pvis[i]->station.value - pvis[i - 1]->station.value) * 100;
        if (std::isfinite(grade)) // a vertical step has none
            label((tangents[static_cast<qsizetype>(i - 1)] + tangents[static_cast<qsizetype>(i)]) / 2 + QPointF(0, -10),
                  text(formatFixed(grade, 3)) + QStringLiteral(" %"));
    }
    const double first = pvis.front()->station.value, last = pvis.back()->station.value;
    const int pieces = std::clamp(static_cast<int>(transform.scale() * (last - first) / 2), 2, 4000);
    QPolygonF design;
    for (int i = 0; i <= pieces; ++i) {
        const double station = first + (last - first) * i / pieces;
        design << transform.toPicture(station, profileHeight(profile, station).value_or(0));
    }
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    painter.drawPolyline(design);
    for (std::size_t i = 0; i < profile.points.size(); ++i) {
        const ProfilePoint& p = profile.points[i];
        const QPointF at = transform.toPicture(p.station.value, p.elevation.value);
        const double size = (selectedPoint == i ? 6 : 3) * (p.kind == ProfilePointKind::Point ? 1.0 : 0.7);
        painter.setPen(QPen(p.kind == ProfilePointKind::Point ? Qt::black : Qt::darkRed, 1));
        painter.drawEllipse(at, size, size);
        if (p.hasCurve())
            label(at + QPointF(6, -6), QStringLiteral("L=") + text(p.curveLength.text));
    }
}

std::optional<std::size_t> elementAt(const Alignment& alignment, const PictureTransform& transform, const QPointF& at,
                                     double reach) {
    std::optional<std::size_t> nearest;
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

void paintRoad(QPainter& painter, const RoadPicture& picture, const QRectF& area) {
    const bool withProfile = picture.alignment.profile && picture.alignment.profile->points.size() >= 2;
    const QRectF planArea = withProfile ? QRectF(area.topLeft(), QSizeF(area.width(), area.height() * 0.65)) : area;
    paintPlan(painter, picture, PictureTransform::fitting(planExtent(picture), planArea), planArea);
    if (!withProfile)
        return;
    const QRectF profileArea(planArea.bottomLeft(), QSizeF(area.width(), area.height() - planArea.height()));
    const Profile& profile = *picture.alignment.profile;
    paintProfile(painter, profile,
                 PictureTransform::fitting(profileExtent(profile), profileArea, kProfileExaggeration), profileArea);
}

} // namespace velkor
