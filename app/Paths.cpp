/*
 * Converts file names between QString and std::filesystem::path. On Windows it goes through wide
 * strings with native separators; elsewhere it goes through QFile's encodeName and decodeName.
 */
#include "app/Paths.h"

#include <QDir>
#include <QFile>

namespace velkor {

std::filesystem::path toPath(const QString& name) {
#ifdef _WIN32
    // Native separators are used here too, so a name from a Qt dialog becomes a backslash path.
    return std::filesystem::path(QDir::toNativeSeparators(name).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QString fromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    // Qt's dialogs give "C:/Yol/road.xml"; people on Windows read "C:\Yol\road.xml".
    return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
#endif
}

} // namespace velkor
