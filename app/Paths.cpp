#include "app/Paths.h"

#include <QFile>

#include "formats/landxml/LandXmlReader.h"

namespace velkor {

std::filesystem::path toPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString fromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

bool isLandXmlFile(const QString& path) {
    return velkor::isLandXmlFile(toPath(path));
}

} // namespace velkor
