#include "reports/WorkFile.h"

#include "common/TextFields.h"

namespace velkor {

namespace {

// A column is the text right-aligned in 15 characters. A text that fills the column or is longer is
// written whole after one blank, so it never runs into the field before it.
std::string column(const std::string& text) {
    return text.size() >= kColumnWidth ? " " + text : padLeft(text, kColumnWidth);
}

} // namespace

std::string elementLine(const std::string& pointCode, const std::string& station, const std::string& y,
                        const std::string& x, const std::string& parameter) {
    return "  " + pointCode + column(station) + column(y) + column(x) + column(parameter);
}

std::string spiralLine(const std::string& pointCode, const std::string& station, const std::string& y,
                       const std::string& x, const std::string& parameter, const std::string& a) {
    return elementLine(pointCode, station, y, x, parameter) + column(a) + kSpiralMarker;
}

std::string verticalLine(const std::string& station, const std::string& elevation, const std::string& third,
                         const std::string& fourth, const std::string& marker) {
    return station + column(elevation) + column(third) + column(fourth) + marker;
}

} // namespace velkor
