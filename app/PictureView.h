#pragma once

#include "app/FileChooser.h"
#include "app/MessageSink.h"
#include "views/PictureFile.h"
#include "views/PictureTransform.h"

#include <QWidget>

#include <optional>

namespace velkor {

// A picture of the road that the user zooms with the wheel, pans by dragging, fits to the road with F
// or Home and to everything drawn with T, clicks into, and saves as PNG or SVG from its pop-up menu
// (white, with its title).
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(FileChooser& files, MessageSink& messages, QWidget* parent = nullptr);

    // Shows the whole road again.
    void fit();
    // Shows everything the picture draws: the road and what lies around it.
    void fitAll();
    const PictureTransform& transform() const { return m_transform; }
    // A saved picture's title, and the file proposed for it.
    virtual QString title() const = 0;
    virtual QString proposedFile() const = 0;

protected:
    // The road's extent (empty: nothing to show), everything's, and how many times v is drawn larger than u.
    virtual QRectF extent() const = 0;
    virtual QRectF wholeExtent() const { return extent(); }
    virtual double exaggeration() const { return 1.0; }
    virtual void paintPicture(QPainter& painter, const PictureTransform& transform, const QRectF& area) const = 0;
    // A click (press and release without dragging) at a point of the widget.
    virtual void clicked(const QPointF& at) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void save();

    FileChooser& m_files;
    MessageSink& m_messages;
    PictureTransform m_transform;
    enum class Fit { None, Road, All };
    void fitTo(Fit fit);

    Fit m_fit = Fit::Road; // until the user zooms or pans, a resize fits the picture again
    std::optional<QPointF> m_pressedAt;
    bool m_dragged = false;
};

} // namespace velkor
