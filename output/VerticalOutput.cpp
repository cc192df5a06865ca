#include "output/VerticalOutput.h"

#include "common/TextFields.h"
#include "common/Xml.h"
#include "output/Gsi.h"

namespace velkor {
namespace {

// Profile lines: station, elevation, curve length ("0.000": none), signed curve value, marker.
struct ProfileLine {
    std::string station; // normalised
    std::string elevation;
    std::string length;
    std::string parameter;
};

ProfileLine readProfileLine(const std::string& text) {
    std::string rest = text;
    ProfileLine line;
    line.station = normalisedStation(nextField(rest));
    line.elevation = nextField(rest);
    line.length = nextField(rest);
    line.parameter = nextField(rest);
    return line;
}

std::string tabs(int count) { return std::string(count, '\t'); }

// Curve entry and exit lines are marked " GİRİŞ" and " ÇIKIŞ" (Windows-1254).
const char* const kCurveEntry = "G\xDDR\xDD\xDE";
const char* const kCurveExit = "\xC7IKI\xDE";

} // namespace

SectionOutput verticalProfile(const std::vector<std::string>& lines, const SectionBounds& bounds) {
    SectionOutput out;
    out.gsi.push_back(gsiProfileHeader());
    out.xml.push_back(tabs(3) + "<Profile name=\"1\">");
    out.xml.push_back(tabs(4) + "<ProfAlign name=\"1\">");

    bool handled = false;
    ProfileLine line; // the last line handled ends the profile
    for (long r = bounds.firstProfile; r < bounds.profileEnd; ++r) {
        const std::string& text = lineAt(lines, r);
        const bool entry = text.find(kCurveEntry) != std::string::npos;
        const bool exit = text.find(kCurveExit) != std::string::npos;
        line = readProfileLine(text);
        const std::string point = xmlEscape(line.station) + " " + xmlEscape(line.elevation);
        if (line.length != "0.000") {
            out.xml.push_back(tabs(5) + "<ParaCurve length=\"" + xmlEscape(line.length) + "\" desc=\"" +
                              xmlEscape(line.parameter) + "\">" + point + "</ParaCurve>");
        } else {
            if (!entry && !exit)
                out.xml.push_back(tabs(5) + "<PVI>" + point + "</PVI>");
            if (r == bounds.firstProfile)
                out.gsi.push_back(gsiStraightGradeRecord(line.station, line.elevation));
            if (exit)
                out.gsi.push_back(gsiStraightGradeRecord(line.station, line.elevation));
            if (entry) {
                // The curve value stands on the intersection point line that follows the entry.
                const ProfileLine next = readProfileLine(lineAt(lines, r + 1));
                out.gsi.push_back(gsiVerticalCurveRecord(line.station, next.parameter, line.elevation));
            }
        }
        handled = true;
    }
    // A section without lines has no point to end the profile at: it gets no end record.
    if (handled)
        out.gsi.push_back(gsiEndOfProfileRecord(line.station, line.elevation));
    out.xml.push_back(tabs(4) + "</ProfAlign>");
    out.xml.push_back(tabs(3) + "</Profile>");
    return out;
}

} // namespace velkor
