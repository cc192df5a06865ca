/*
 * Turns an alignment and its optional profile into the text lines of the work file. The helper
 * column right-aligns one field, and elementLine, spiralLine and verticalLine join fields into
 * records. workFileLines writes the horizontal section and, only when a profile exists, the
 * vertical section after it. cleanedWorkFile then takes those lines and trims or drops them by
 * marker to make the saved copy.
 */
#include "formats/netcad/WorkFile.h"

#include "text/ReportText.h"
#include "text/TextFields.h"

#include <algorithm>

namespace velkor {

namespace {

// A column is the text right-aligned in 15 characters. A text that fills the column or is longer is
// written whole after one blank, so it never runs into the field before it.
std::string column(const std::string& text) {
    // With a width of 15, "1234.567" (8 characters) gets 7 leading blanks. A 15-character text
    // gets one blank and takes 16 characters, shifting later columns by one.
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

std::vector<std::string> workFileLines(const Alignment& alignment) {
    std::vector<std::string> lines{kHorizontalHeader, kSectionOpen};
    // The choice of line rests only on whether clothoidA has text, so an A of "0.000" still yields
    // a spiral line.
    const auto rowLine = [](const std::string& code, const std::string& station, const AxisPoint& point,
                            const NumberText& parameter, const NumberText& clothoidA) {
        // Rows that the spiral pass gave an A are spiral lines.
        return clothoidA.text.empty()
                   ? elementLine(code, station, point.y.text, point.x.text, parameter.text)
                   : spiralLine(code, station, point.y.text, point.x.text, parameter.text, clothoidA.text);
    };
    for (const HorizontalElement& e : alignment.elements)
        lines.push_back(rowLine(e.pointCode, e.stationLabel, e.start, e.parameter, e.clothoidA));
    // The end line comes from the alignment's own end fields, so the section always has one row
    // more than there are elements.
    lines.push_back(rowLine(alignment.endPointCode, alignment.endStationLabel, alignment.end, alignment.endParameter,
                            alignment.endClothoidA));
    lines.push_back(kSectionClose);
    // Without a profile the file ends after the horizontal section's closing brace.
    if (!alignment.profile)
        return lines;
    lines.push_back(kVerticalHeader);
    lines.push_back(kSectionOpen);
    for (const ProfilePoint& p : alignment.profile->points) {
        // Only curve starts and ends get their own markers; the start, intersection and end points
        // all take the profile point marker.
        const char* marker = p.kind == ProfilePointKind::CurveStart ? kCurveEntryMarker
                             : p.kind == ProfilePointKind::CurveEnd ? kCurveExitMarker
                                                                    : kProfilePointMarker;
        lines.push_back(verticalLine(p.stationLabel, p.elevation.text, p.curveLength.text, p.curveValue.text, marker));
    }
    lines.push_back(kSectionClose);
    return lines;
}

std::vector<std::string> cleanedWorkFile(std::vector<std::string> lines) {
    // Markers without their leading blank: "ORTA", "GİRİ", "ÇIKI", "MENE".
    std::erase_if(lines, [](std::string& line) {
        // Each test overwrites the previous one, so a line holding both "ORTA" and "MENE" is cut
        // to 40 rather than 64.
        enum { Keep, Cut64, Remove, Cut40 } treatment = Keep;
        if (contains(line, "ORTA"))
            treatment = Cut64;
        if (contains(line, "G\xDDR\xDD"))
            treatment = Remove;
        if (contains(line, "\xC7IKI"))
            treatment = Remove;
        if (contains(line, "MENE"))
            treatment = Cut40;
        if (treatment == Cut64)
            line.resize(std::min<std::size_t>(line.size(), 64));
        if (treatment == Cut40)
            line.resize(std::min<std::size_t>(line.size(), 40));
        return treatment == Remove;
    });
    return lines;
}

// All minus signs are removed and a single one is put in front, so "1-2-3" gives "-123".
std::string normalisedStation(const std::string& station) {
    std::string text = station;
    std::erase(text, '+');
    if (text.find('-') != std::string::npos) {
        std::erase(text, '-');
        text.insert(text.begin(), '-');
    }
    return text;
}

} // namespace velkor
