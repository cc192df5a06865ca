#include "reports/WorkFile.h"

#include "common/TextFields.h"

namespace velkor {

std::string elementLine(const std::string& pointCode, const std::string& station, const std::string& y,
                        const std::string& x, const std::string& parameter) {
    return "  " + pointCode + PadLeft(station, kColumnWidth) + PadLeft(y, kColumnWidth) +
           PadLeft(x, kColumnWidth) + PadLeft(parameter, kColumnWidth);
}

std::string spiralLine(const std::string& pointCode, const std::string& station, const std::string& y,
                       const std::string& x, const std::string& parameter, const std::string& a) {
    return elementLine(pointCode, station, y, x, parameter) + PadLeft(a, kColumnWidth) + kSpiralMarker;
}

std::string verticalLine(const std::string& station, const std::string& elevation, const std::string& third,
                         const std::string& fourth, const std::string& marker) {
    return station + PadLeft(elevation, kColumnWidth) + PadLeft(third, kColumnWidth) +
           PadLeft(fourth, kColumnWidth) + marker;
}

} // namespace velkor
