/*
 * Holds the interaction shared by road pictures: subclasses give the extents, the painting and the
 * click, and this base keeps the PictureTransform that fitting, zooming and panning change before
 * each repaint. m_fit records which fit the picture still follows, so resizes refit it until the
 * wheel or a drag takes over. A press becomes a pan only after moving a few pixels; otherwise its
 * release counts as a click. Saving paints the same picture into a file below a title band.
 */
#include "app/PictureView.h"

#include "app/ApplicationMessages.h"
#include "app/Paths.h"
#include "views/RoadPainter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace velkor {

namespace {
constexpr double kDragStart = 4; // pixels a press moves before it is a drag
}

PictureView::PictureView(FileChooser& files, MessageSink& messages, QWidget* parent)
    : QWidget(parent), m_files(files), m_messages(messages) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
}

void PictureView::fit() { fitTo(Fit::Road); }

void PictureView::fitAll() { fitTo(Fit::All); }

void PictureView::fitTo(Fit fit) {
    // Fit::All uses wholeExtent, which by default is the road's extent, so both fits match unless
    // a subclass widens it.
    m_transform = PictureTransform::fitting(fit == Fit::All ? wholeExtent() : extent(), QRectF(rect()), exaggeration());
    m_fit = fit;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPicture(painter, m_transform, QRectF(rect()));
}

void PictureView::resizeEvent(QResizeEvent*) {
    if (m_fit != Fit::None)
        fitTo(m_fit);
}

void PictureView::wheelEvent(QWheelEvent* event) {
    // Each wheel unit scales by 1.0015 around the cursor. A usual notch of 120 gives 1.0015^120,
    // about 1.20, and a notch back gives its inverse, so opposite steps cancel.
    m_transform.zoom(std::pow(1.0015, event->angleDelta().y()), event->position());
    m_fit = Fit::None;
    update();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->position();
        m_dragged = false;
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressedAt)
        return;
    const QPointF moved = event->position() - *m_pressedAt;
    // Moves closer than four pixels to the press do nothing. Once past that, every move pans,
    // however short, because m_dragged stays true until the next press.
    if (!m_dragged && std::hypot(moved.x(), moved.y()) < kDragStart)
        return;
    m_dragged = true;
    m_transform.pan(moved);
    // The press point follows the cursor, so the next move pans only by the new offset.
    m_pressedAt = event->position();
    m_fit = Fit::None;
    update();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    if (!m_dragged)
        clicked(event->position());
    m_pressedAt.reset();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F || event->key() == Qt::Key_Home)
        fit();
    else if (event->key() == Qt::Key_T)
        fitAll();
    else
        QWidget::keyPressEvent(event);
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QString::fromUtf8("&Yolu göster (F)"), this, &PictureView::fit);
    menu.addAction(QString::fromUtf8("&Tümünü göster (T)"), this, &PictureView::fitAll);
    menu.addSeparator();
    menu.addAction(QString::fromUtf8("Resmi &kaydet..."), this, &PictureView::save);
    menu.exec(event->globalPos());
}

void PictureView::save() {
    FileRequest request;
    request.title = QString::fromUtf8("Resmi kaydet");
    request.filter = canWriteSvg() ? QStringLiteral("PNG (*.png);;SVG (*.svg)") : QStringLiteral("PNG (*.png)");
    request.defaultSuffix = QStringLiteral("png");
    request.fileName = proposedFile();
    const QString name = m_files.saveFile(this, request);
    if (name.isEmpty())
        return;
    // The picture as shown, below a band for the title.
    const double band = titleHeight(font());
    PictureTransform shown = m_transform;
    // The copy is shifted down by the band, so the picture keeps its on-screen place below the
    // title.
    shown.pan(QPointF(0, band));
    runGuarded(m_messages, this, [&] {
        savePicture(toPath(name), size() + QSize(0, static_cast<int>(band)), [&](QPainter& painter, const QRectF& area) {
            painter.setFont(font());
            painter.fillRect(area, Qt::white);
            paintPicture(painter, shown, area.adjusted(0, band, 0, 0));
            paintTitle(painter, area, title());
        });
    });
}

} // namespace velkor
