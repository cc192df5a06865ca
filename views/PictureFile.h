#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <QRectF>
#include <QSize>

class QPainter;

namespace velkor {

// Paints a picture into the given rectangle.
using PicturePainter = std::function<void(QPainter&, const QRectF&)>;

// The picture of `size` in the form its file name asks for: SVG for a name ending in ".svg" (any case),
// PNG otherwise. Throws Error naming the file when it cannot be drawn (or asks for SVG where
// canWriteSvg() is false).
std::string pictureBytes(const std::filesystem::path& path, const QSize& size, const PicturePainter& paint);

// True when pictures can be written as SVG (the build has QtSvg).
bool canWriteSvg();

// Writes the picture to `path`, replacing a file there only once the picture is complete. Throws Error
// naming the file when it cannot be drawn or written.
void savePicture(const std::filesystem::path& path, const QSize& size, const PicturePainter& paint);

} // namespace velkor
