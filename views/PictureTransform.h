#pragma once

#include <QPointF>
#include <QRectF>

namespace velkor {

// Maps model coordinates (u to the right, v up: easting and northing, or station and elevation) onto
// a picture, v scaled `exaggeration` times as much as u. Zooming and panning change it.
class PictureTransform {
public:
    PictureTransform() = default;

    // Shows `model` (u, v ranges; may be empty) whole and centred in `target`, with a margin.
    static PictureTransform fitting(const QRectF& model, const QRectF& target, double exaggeration = 1.0);

    QPointF toPicture(double u, double v) const { return {u * m_scale + m_offset.x(), -v * m_scale * m_exaggeration + m_offset.y()}; }
    QPointF toModel(const QPointF& picture) const;

    // Zooms by `factor` keeping the model point under `around` where it is.
    void zoom(double factor, const QPointF& around);
    void pan(const QPointF& delta) { m_offset += delta; }
    double scale() const { return m_scale; } // picture units per model unit along u

private:
    double m_scale = 1;
    double m_exaggeration = 1;
    QPointF m_offset;
};

} // namespace velkor
