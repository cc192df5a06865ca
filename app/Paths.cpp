#include "app/Paths.h"

#include <QFile>

#ifdef VELKOR_LANDXML
#include "landxml/LandXmlReader.h"
#endif

namespace velkor {

std::filesystem::path toPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString fromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

bool isLandXmlFile(const QString& path) {
#ifdef VELKOR_LANDXML
    return velkor::isLandXmlFile(toPath(path));
#else
    (void)path;
    return false;
#endif
}

} // namespace velkor
