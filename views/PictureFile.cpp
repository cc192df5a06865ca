#include "views/PictureFile.h"

#include "platform/Error.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

namespace velkor {

void savePicture(const std::filesystem::path& path, const QSize& size, const PicturePainter& paint) {
    const QString name = QString::fromStdString(path.string());
    const QRectF area(QPointF(0, 0), QSizeF(size));
    bool written = false;
    if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(name);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle(QStringLiteral("VELKOR"));
        QPainter painter;
        if (painter.begin(&svg)) {
            paint(painter, area);
            written = painter.end();
        }
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, area);
        painter.end();
        written = image.save(name, "PNG");
    }
    if (!written)
        throw Error("Resim yazılamadı: " + path.string());
}

} // namespace velkor
