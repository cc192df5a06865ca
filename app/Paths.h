#pragma once

#include <QString>

#include <filesystem>

namespace velkor {

// File names cross between Qt (QString) and the converter (std::filesystem::path) as UTF-8.
std::filesystem::path toPath(const QString& name);
QString fromPath(const std::filesystem::path& path);

// True for a readable file that starts like a LandXML document (always false in a build without
// LandXML input).
bool isLandXmlFile(const QString& path);

} // namespace velkor
