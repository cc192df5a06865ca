#pragma once

#include <QString>

#include <filesystem>

namespace velkor {

// File names cross between Qt (QString) and the converter (std::filesystem::path) as UTF-8.
std::filesystem::path ToPath(const QString& name);
QString FromPath(const std::filesystem::path& path);

} // namespace velkor
