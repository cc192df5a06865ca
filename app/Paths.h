#pragma once

#include <QString>

#include <filesystem>

namespace velkor {

// File names cross between Qt (QString) and the converter (std::filesystem::path) without loss: as
// the system's file-name bytes on Linux, as UTF-16 on Windows.
std::filesystem::path toPath(const QString& name);
QString fromPath(const std::filesystem::path& path);

} // namespace velkor
