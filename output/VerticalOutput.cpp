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

ProfileLine ReadProfileLine(const std::string& text) {
    std::string rest = text;
    ProfileLine line;
    line.station = NormalisedStation(NextField(rest));
    line.elevation = NextField(rest);
    line.length = NextField(rest);
    line.parameter = NextField(rest);
    return line;
}

std::string Tabs(int count) { return std::string(count, '\t'); }

// Curve entry and exit lines are marked " GİRİŞ" and " ÇIKIŞ" (Windows-1254).
const char* const kCurveEntry = "G\xDDR\xDD\xDE";
const char* const kCurveExit = "\xC7IKI\xDE";

} // namespace

SectionOutput VerticalProfile(const std::vector<std::string>& lines, const SectionBounds& bounds) {
    SectionOutput out;
    out.gsi.push_back(GsiProfileHeader());
    out.xml.push_back(Tabs(3) + "<Profile name=\"1\">");
    out.xml.push_back(Tabs(4) + "<ProfAlign name=\"1\">");

    bool handled = false;
    ProfileLine line; // the last line handled ends the profile
    for (long r = bounds.firstProfile; r < bounds.profileEnd; ++r) {
        const std::string& text = LineAt(lines, r);
        const bool entry = text.find(kCurveEntry) != std::string::npos;
        const bool exit = text.find(kCurveExit) != std::string::npos;
        line = ReadProfileLine(text);
        const std::string point = XmlEscape(line.station) + " " + XmlEscape(line.elevation);
        if (line.length != "0.000") {
            out.xml.push_back(Tabs(5) + "<ParaCurve length=\"" + XmlEscape(line.length) + "\" desc=\"" +
                              XmlEscape(line.parameter) + "\">" + point + "</ParaCurve>");
        } else {
            if (!entry && !exit)
                out.xml.push_back(Tabs(5) + "<PVI>" + point + "</PVI>");
            if (r == bounds.firstProfile)
                out.gsi.push_back(GsiStraightGradeRecord(line.station, line.elevation));
            if (exit)
                out.gsi.push_back(GsiStraightGradeRecord(line.station, line.elevation));
            if (entry) {
                // The curve value stands on the intersection point line that follows the entry.
                const ProfileLine next = ReadProfileLine(LineAt(lines, r + 1));
                out.gsi.push_back(GsiVerticalCurveRecord(line.station, next.parameter, line.elevation));
            }
        }
        handled = true;
    }
    // A section without lines has no point to end the profile at: it gets no end record.
    if (handled)
        out.gsi.push_back(GsiEndOfProfileRecord(line.station, line.elevation));
    out.xml.push_back(Tabs(4) + "</ProfAlign>");
    out.xml.push_back(Tabs(3) + "</Profile>");
    return out;
}

} // namespace velkor
