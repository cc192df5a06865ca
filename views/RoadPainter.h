#pragma once

#include "views/PictureTransform.h"
#include "views/RoadPicture.h"

#include <cstddef>
#include <optional>

#include <QColor>
#include <QRectF>

class QFont;
class QPainter;

namespace velkor {

// Colours of the element kinds in the plan.
QColor elementColour(ElementKind kind);

// The plan's extent (u easting, v northing): the alignment's, or without one the surroundings';
// an empty rectangle when there is nothing to draw.
QRectF planExtent(const RoadPicture& picture);

// The extent of everything the plan draws: the alignment, the terrain model's outline and the slope lines.
QRectF wholePlanExtent(const RoadPicture& picture);

// The profile's extent (u station, v elevation); empty without profile points.
QRectF profileExtent(const Profile& profile);

// How many times elevations are drawn larger than stations in the profile.
inline constexpr double kProfileExaggeration = 10.0;

// The plan: the terrain model's outline lightly shaded with its thinned points, slope lines, the
// elements coloured by kind (the selected one thicker), station ticks every 100 m with labels beyond
// them, start and end marked with labels that point away from the road and stay inside `area` (the
// picture's rectangle), a scale bar and a north arrow.
void paintPlan(QPainter& painter, const RoadPicture& picture, const PictureTransform& transform, const QRectF& area,
               std::optional<std::size_t> selectedElement = std::nullopt);

// The profile: grade lines between the intersection points with their grades, the vertical curves,
// and the points (the selected one larger).
void paintProfile(QPainter& painter, const Profile& profile, const PictureTransform& transform, const QRectF& area,
                  std::optional<std::size_t> selectedPoint = std::nullopt);

// The element whose axis passes within `reach` picture units of `at`; the nearest one.
std::optional<std::size_t> elementAt(const Alignment& alignment, const PictureTransform& transform, const QPointF& at,
                                     double reach);

// The profile point nearest `at` in station, when the picture point is within `reach` of it.
std::optional<std::size_t> profilePointAt(const Profile& profile, const PictureTransform& transform, const QPointF& at,
                                          double reach);

// A scale bar of 1, 2 or 5 times a power of ten metres, about a fifth of the area wide, in its lower
// left corner; `transform` maps metres.
void paintScaleBar(QPainter& painter, const PictureTransform& transform, const QRectF& area);

// An arrow to grid north with "K" beneath it, in the upper right corner of the area.
void paintNorthArrow(QPainter& painter, const QRectF& area);

// A saved picture's title at the top of the area, on white, in the painter's font made bold.
void paintTitle(QPainter& painter, const QRectF& area, const QString& title);
// The height of the band paintTitle takes with `font`.
double titleHeight(const QFont& font);

// The whole picture for a file: a white page with the title, the plan above the profile, each fitted
// to its part of the area (the profile's part left out without one). A note when there is nothing to
// draw.
void paintRoad(QPainter& painter, const RoadPicture& picture, const QRectF& area);

} // namespace velkor
