/*
 * Draws a picture into memory through the caller's paint callback and returns the encoded bytes.
 * The output is SVG when the extension is ".svg" in any letter case and the build has SVG support,
 * and PNG on a white background otherwise. savePicture writes those bytes through StagedFiles and
 * commits them. canWriteSvg reports the same build option, so callers can tell in advance whether
 * an .svg name will work.
 */
#include "views/PictureFile.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/StagedFiles.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QString>
#ifdef VELKOR_SVG
#include <QSvgGenerator>
#endif

namespace velkor {

namespace {

bool isSvgName(const std::filesystem::path& path) {
    // The extension includes its dot, hence size 4. OR-ing 0x20 lower-cases ASCII letters, so
    // ".SvG" counts as well.
    const std::string extension = utf8Of(path.extension());
    return extension.size() == 4 && (extension[1] | 0x20) == 's' && (extension[2] | 0x20) == 'v' &&
           (extension[3] | 0x20) == 'g';
}

} // namespace

std::string pictureBytes(const std::filesystem::path& path, const QSize& size, const PicturePainter& paint) {
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (isSvgName(path)) {
#ifdef VELKOR_SVG
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(area);
        svg.setTitle(QStringLiteral("VELKOR"));
        QPainter painter;
        if (painter.begin(&svg)) {
            paint(painter, area);
            // `drawn` becomes true only when the painter both began and ended successfully. If
            // begin() fails, the Error below is thrown.
            drawn = painter.end();
        }
#else
        // Without SVG support an .svg name fails before anything is drawn.
        throw Error("Bu yapı resimleri SVG olarak yazamıyor: " + utf8Of(path.filename()) + " yerine .png ile biten bir ad verin.");
#endif
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // Filled white so that areas the callback leaves unpainted are not transparent in the PNG.
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter, area);
        painter.end();
        // A failed PNG encoding leaves `drawn` false, which leads to the Error below.
        drawn = image.save(&buffer, "PNG");
    }
    if (!drawn)
        throw Error("Resim çizilemedi: " + utf8Of(path));
    return buffer.data().toStdString();
}

bool canWriteSvg() {
#ifdef VELKOR_SVG
    return true;
#else
    return false;
#endif
}

void savePicture(const std::filesystem::path& path, const QSize& size, const PicturePainter& paint) {
    // As every saved file: complete under a temporary name first, the picture before it kept until then.
    StagedFiles staged;
    // The picture is fully encoded inside this statement, so an Error while drawing means commit()
    // is never reached.
    staged.open(path).write(pictureBytes(path, size, paint));
    staged.commit();
}

} // namespace velkor
