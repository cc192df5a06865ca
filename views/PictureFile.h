#pragma once

#include <filesystem>
#include <functional>

#include <QRectF>
#include <QSize>

class QPainter;

namespace velkor {

// Paints a picture into the given rectangle.
using PicturePainter = std::function<void(QPainter&, const QRectF&)>;

// Writes the picture of `size` to `path`: SVG for a name ending in ".svg" (any case), PNG otherwise.
// Throws Error naming the file when it cannot be written.
void savePicture(const std::filesystem::path& path, const QSize& size, const PicturePainter& paint);

} // namespace velkor
