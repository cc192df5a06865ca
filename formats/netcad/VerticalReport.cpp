#include "formats/netcad/VerticalReport.h"

#include "platform/Error.h"
#include "text/Encoding.h"
#include "text/Numbers.h"
#include "text/TextFields.h"
#include "text/ReportText.h"
#include "formats/netcad/WorkFile.h"
#include "text/NumberText.h"

#include <algorithm>

namespace velkor {

namespace {

// Row markers, found with exact letters; later tests override earlier ones.
const std::string kStartMarker = "P.B";
const std::string kCurveValuesMarker = "L=";
const std::string kIntersectionMarker = "\xDEK SOME"; // "ŞK SOME"
const std::string kEndMarker = "P.S";
const std::string kEntryMarker = "\xDEK G\xDDR\xDD\xDE"; // "ŞK GİRİŞ"
const std::string kExitMarker = "\xDEK \xC7IKI\xDE";     // "ŞK ÇIKIŞ"

enum class RowKind { Other, Start, CurveValues, Intersection, End, CurveEntry, CurveExit };

RowKind rowKind(const std::string& line) {
    RowKind kind = RowKind::Other;
    if (contains(line, kStartMarker))
        kind = RowKind::Start;
    if (contains(line, kCurveValuesMarker))
        kind = RowKind::CurveValues;
    if (contains(line, kIntersectionMarker))
        kind = RowKind::Intersection;
    if (contains(line, kEndMarker))
        kind = RowKind::End;
    if (contains(line, kEntryMarker))
        kind = RowKind::CurveEntry;
    if (contains(line, kExitMarker))
        kind = RowKind::CurveExit;
    return kind;
}

// The next field, which must read as a number: it is copied into the document as written, so a
// letter (82O.000) or a decimal comma (815,320, which nextField cuts into two fields) would reach the
// document while the GSI records hold another number. The original reader let both through.
std::string numberField(std::string& rest) {
    // The word up to the next blank, before nextField turns commas into blanks.
    const std::size_t start = std::min(rest.find_first_not_of(" \t"), rest.size());
    const std::size_t end = std::min(rest.find_first_of(" \t", start), rest.size());
    std::string word = rest.substr(start, end - start);
    if (word.find(',') != std::string::npos)
        throw ConversionError(cp1254ToUtf8(word));
    std::string field = nextField(word);
    // As nextField leaves it: the blank after the field goes with it.
    rest = word.empty() && end < rest.size() ? rest.substr(end + 1) : word + rest.substr(end);
    parseNumber(field);
    return field;
}

// A station field of the report ("+" already removed) in the work file's form.
std::string stationField(std::string& rest) { return stationText(parseNumber(numberField(rest))); }

// The walk over the report: the latest profile point, its curve length L and curve value V, and the
// grade where the latest vertical curve began.
class VerticalReader {
public:
    explicit VerticalReader(std::vector<ProfilePoint>& points) : m_points(points) {}

    void readRow(const std::string& line, std::size_t lineNumber) {
        m_lineNumber = lineNumber;
        // Column bars and "+" go without leaving a blank.
        std::string rest = replaceByte(replaceByte(line, '\xB3', '\0'), '+', '\0');
        switch (rowKind(rest)) {
        case RowKind::Start:
            readProfilePoint(replaceIgnoringCase(rest, kStartMarker, ""));
            break;
        case RowKind::End:
            readProfilePoint(replaceIgnoringCase(rest, kEndMarker, ""));
            break;
        case RowKind::CurveValues:
            readCurveValues(rest);
            break;
        case RowKind::Intersection:
            rest = replaceIgnoringCase(rest, kIntersectionMarker, "");
            m_pointStation = stationField(rest);
            m_pointElevation = numberField(rest);
            break;
        case RowKind::CurveEntry:
            rest = replaceIgnoringCase(rest, kEntryMarker, "");
            m_points.push_back(curveEnd(rest, m_entryGrade, ProfilePointKind::CurveStart));
            break;
        case RowKind::CurveExit:
            readCurveExit(replaceIgnoringCase(rest, kExitMarker, ""));
            break;
        case RowKind::Other:
            break;
        }
    }

private:
    // Start or end of the profile: station, elevation.
    void readProfilePoint(std::string rest) {
        m_pointStation = stationField(rest);
        m_pointElevation = numberField(rest);
        m_pointLine = m_lineNumber;
        m_curveLength = kZeroParameter;
        m_curveValue = kZeroParameter;
        appendProfilePoint();
    }

    // "L= length [R= radius] K= value": V is K * 100; the radius is dropped.
    void readCurveValues(std::string rest) {
        rest = replaceIgnoringCase(rest, "L=", "");
        rest = replaceIgnoringCase(rest, "K=", "");
        m_curveLength = numberField(rest);
        if (contains(rest, "R=")) {
            rest = replaceIgnoringCase(rest, "R=", "");
            nextField(rest);
        }
        m_curveValue = formatFixed(parseNumber(rest) * 100, 3);
    }

    // The exit closes the curve: a falling grade (crest) makes V negative; L stays for the next one.
    void readCurveExit(std::string rest) {
        double exitGrade = 0;
        ProfilePoint exit = curveEnd(rest, exitGrade, ProfilePointKind::CurveEnd);
        if (exitGrade < m_entryGrade)
            m_curveValue = formatFixed(parseNumber(m_curveValue) * -1, 3);
        appendProfilePoint();
        m_points.push_back(std::move(exit));
        m_curveValue = kZeroParameter;
    }

    // Curve entry or exit row: station, elevation, and the grade as the whole remaining text.
    ProfilePoint curveEnd(std::string& rest, double& grade, ProfilePointKind kind) {
        const std::string station = stationField(rest);
        const std::string elevation = numberField(rest);
        grade = parseNumber(rest);
        return profilePoint(kind, station, elevation, kZeroParameter, kZeroParameter, m_lineNumber);
    }

    void appendProfilePoint() {
        m_points.push_back(profilePoint(ProfilePointKind::Point, m_pointStation, m_pointElevation, m_curveLength,
                                        m_curveValue, m_pointLine));
    }

    static ProfilePoint profilePoint(ProfilePointKind kind, const std::string& station, const std::string& elevation,
                                     const std::string& curveLength, const std::string& curveValue,
                                     std::size_t line) {
        ProfilePoint point;
        point.kind = kind;
        point.stationLabel = station;
        point.station = numberText(normalisedStation(station));
        point.elevation = numberText(elevation);
        point.curveLength = numberText(curveLength);
        point.curveValue = numberText(curveValue);
        point.sourceLine = line;
        return point;
    }

    std::vector<ProfilePoint>& m_points;
    std::size_t m_lineNumber = 0; // of the row being read
    std::size_t m_pointLine = 0;  // of the row that gave the latest profile point
    std::string m_pointStation;
    std::string m_pointElevation;
    std::string m_curveLength;
    std::string m_curveValue;
    double m_entryGrade = 0;
};

} // namespace

Profile readVerticalReport(const std::vector<std::string>& reportLines) {
    Profile profile = profileRows(reportLines);
    checkProfileNumbers(profile);
    return profile;
}

Profile profileRows(const std::vector<std::string>& reportLines) {
    Profile profile;
    VerticalReader reader(profile.points);
    for (std::size_t i = 0; i < reportLines.size(); ++i)
        atLine(i + 1, [&] { reader.readRow(reportLines[i], i + 1); });
    return profile;
}

void checkProfileNumbers(const Profile& profile) {
    // Numbers are needed where the profile's GSI records take them: the first point, and the start and
    // end of each vertical curve with the value on the point after the start.
    const std::vector<ProfilePoint>& points = profile.points;
    for (std::size_t r = 0; r < points.size(); ++r) {
        const ProfilePoint& point = points[r];
        atLine(point.sourceLine, [&] {
            if (point.hasCurve())
                return;
            if (r == 0 || point.kind == ProfilePointKind::CurveEnd) {
                need(point.station);
                need(point.elevation);
            }
            if (point.kind == ProfilePointKind::CurveStart) {
                // After the last point stands the section's closing brace, which holds no value.
                if (r + 1 == points.size())
                    throw ConversionError("");
                need(points[r + 1].curveValue);
                need(point.station);
                need(point.elevation);
            }
        });
    }
    if (!points.empty()) {
        need(points.back().station);
        need(points.back().elevation);
    }
}

} // namespace velkor
