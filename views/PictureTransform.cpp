/*
 * Maps model coordinates to picture coordinates, with v pointing up and stretched by the
 * exaggeration. The mapping is `picture = (u·scale + offset.x, −v·scale·exaggeration + offset.y)`.
 * fitting builds it from two rectangles, and zoom and pan later change only the scale and the
 * offset.
 */
#include "views/PictureTransform.h"

#include <algorithm>

namespace velkor {

PictureTransform PictureTransform::fitting(const QRectF& model, const QRectF& target, double exaggeration) {
    constexpr double kMargin = 0.05; // of the target on each side
    PictureTransform transform;
    transform.m_exaggeration = exaggeration;
    // The 1e-9 floor stops a zero-width or zero-height extent, such as a single point, from
    // dividing by zero. Example: a model of 100×50 and a target of 200×200 give scale =
    // min(180/100, 180/50) = 1.8.
    const double width = std::max(model.width(), 1e-9);
    const double height = std::max(model.height() * exaggeration, 1e-9);
    transform.m_scale = std::min(target.width() * (1 - 2 * kMargin) / width,
                                 target.height() * (1 - 2 * kMargin) / height);
    const QPointF centre = model.center();
    // The model centre goes to the target centre. With the example, centre (50, 25) gives offset
    // (100, 100) − (90, −45) = (10, 145).
    transform.m_offset = target.center() - QPointF(centre.x() * transform.m_scale,
                                                   -centre.y() * transform.m_scale * exaggeration);
    return transform;
}

QPointF PictureTransform::toModel(const QPointF& picture) const {
    // Inverse of toPicture. A zero scale or exaggeration divides by zero.
    return {(picture.x() - m_offset.x()) / m_scale, -(picture.y() - m_offset.y()) / (m_scale * m_exaggeration)};
}

void PictureTransform::zoom(double factor, const QPointF& around) {
    // Remember the model point under `around`, then shift the offset by however far the new scale
    // moved it. This keeps that point under the cursor.
    const QPointF model = toModel(around);
    m_scale *= factor;
    m_offset += around - toPicture(model.x(), model.y());
}

} // namespace velkor
