/*
 * Paints the idle background in a single paint pass. It draws a vertical two-colour gradient with
 * a border, then a road curve with a dashed centre line and five labelled stations, then a bold
 * title near the top. All geometry is taken from the widget's rect, so the picture scales with the
 * window.
 */
#include "app/GradientBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velkor {

GradientBackground::GradientBackground(QWidget* parent) : QWidget(parent) {}

void GradientBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor(0x2F, 0x4F, 0x7F));
    gradient.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
    painter.fillRect(area, gradient);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
    // The 2-pixel pen is centred on the rect's edge, so the rect is inset by one pixel on each
    // side to keep the whole border inside the widget.
    painter.drawRect(area.adjusted(1, 1, -1, -1));

    // A road: a straight, an arc and a straight, with the centre line dashed and a few stations.
    const QPointF centre = area.center();
    const double w = area.width() * 0.32;
    const double h = area.height() * 0.18;
    QPainterPath road;
    road.moveTo(centre.x() - w, centre.y() + h);
    // One cubic curve runs from lower left to upper right. It spans 32% of the width and 18% of
    // the height either side of the centre.
    road.cubicTo(centre.x() - w * 0.2, centre.y() + h, centre.x() + w * 0.2, centre.y() - h, centre.x() + w,
                 centre.y() - h);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50, 200), 22, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(road);
    // The wide grey round-capped stroke goes first and the thin dashed stroke over it, so the
    // centre line shows on top of the road.
    painter.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 2, Qt::DashLine));
    painter.drawPath(road);
    painter.setPen(QPen(QColor(0xFF, 0xD7, 0x00), 2));
    for (int i = 0; i <= 4; ++i) {
        const QPointF p = road.pointAtPercent(i / 4.0);
        painter.drawEllipse(p, 4, 4);
        // Stations fall at 0, 25, 50, 75 and 100% of the path length, labelled in kilometre+metre
        // form. For example, i = 3 gives 750 and "0+750", and i = 4 gives 1000 and "1+000".
        const int metres = i * 250;
        painter.drawText(
            p + QPointF(-20, -18),
            QStringLiteral("%1+%2").arg(metres / 1000).arg(metres % 1000, 3, 10, QLatin1Char('0')));
    }

    QFont title = font();
    title.setPixelSize(28);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0xF5, 0xF5, 0xF5));
    painter.drawText(QRectF(area.left(), area.top() + area.height() * 0.08, area.width(), 40),
                     Qt::AlignCenter, QStringLiteral("NetCAD > XML"));
}

} // namespace velkor
