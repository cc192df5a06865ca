/*
 * Builds the GSI-16 text records of a road: fixed headers, horizontal element records, profile
 * records, template points and named points, each made of 23-character words whose numbers come
 * from gsiNumber. alignmentGsi and profileGsi walk a model's elements or profile points and
 * collect records in a vector, while writeTemplateGsi streams cross-section records to a sink.
 * gsiParts cuts a record list into header-led parts and gsiFileName names each part after the
 * document.
 */
#include "formats/gsi/Gsi.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <cmath>
#include "model/CrossSections.h"

namespace velkor {

// A GSI-16 word is 23 characters: two-digit index, four-character information field ("...." or
// "..10" on offset, coordinate and height words), sign, 16 data characters. Words are joined by one
// blank; a record starts with '*'.
namespace {

// Word 72 for elements without a parameter; each word constant starts with the blank that
// separates it from the word before.
const char* const kNoParameter = " 72....+0000000000000NON";
const char* const kZeroWord = " 73....+0000000000000000";

// Six-word horizontal record: station, element keyword word, parameter word, zero word, point.
std::string horizontalRecord(double station, const char* elementWord, const std::string& parameterWord,
                             double easting, double northing) {
    // Word 11 takes 7 + 17 = 24 characters and each following word a blank plus 23, so six words
    // and the trailing blank make 24 + 5 × 24 + 1 = 145 characters.
    return "*11...." + gsiNumber(station) + elementWord + parameterWord + kZeroWord + " 81..10" +
           gsiNumber(easting) + " 82..10" + gsiNumber(northing) + " ";
}

// Four-word profile record: station, element keyword word, parameter word, height.
std::string profileRecord(double station, const char* elementWord, const std::string& parameterWord,
                          double height) {
    // Word 83 takes the place of words 73, 81 and 82, giving 4 × 24 + 1 = 97 characters.
    return "*11...." + gsiNumber(station) + elementWord + parameterWord + " 83..10" + gsiNumber(height) + " ";
}

// The parameter word; `minus` turns a "+0" field into "-0".
std::string parameterWord(double parameter, bool minus = false) {
    std::string field = gsiNumber(parameter);
    // Only a field with a leading zero digit is flipped, so a full 16-digit field keeps its '+';
    // 250 gives +0000000000250000 and then -0000000000250000.
    if (minus && field.starts_with("+0"))
        field[0] = '-';
    return " 72...." + field;
}

bool isCounterClockwiseCurveRecord(const HorizontalElement& element) {
    // Counter-clockwise means the curve's formatted parameter starts with "-0", a negative radius
    // below 16 digits: -300 gives -0000000000300000.
    return element.kind == ElementKind::Curve && gsiNumber(element.parameter.value).starts_with("-0");
}

} // namespace

std::string gsiAlignmentHeader() {
    return "*41....+0000000000000ALN 42....+00000000HZALIGNM 43....+00000000STACOORD ";
}

std::string gsiProfileHeader() {
    return "*41....+0000000000000ALN 42....+000000000VALIGNM 43....+00000000STACOORD ";
}

// No trailing blank here, unlike the two headers above: 2 × 24 = 48 characters.
std::string gsiCrossSectionHeader() { return "*41....+000000000SECTION 42....+00000000TEMPLATE"; }

std::string gsiStraightRecord(double station, double easting, double northing) {
    return horizontalRecord(station, " 71....+00000000STRAIGHT", kNoParameter, easting, northing);
}

std::string gsiCurveRecord(double station, double radius, double easting, double northing) {
    return horizontalRecord(station, " 71....+00000000000CURVE", parameterWord(radius), easting, northing);
}

std::string gsiEntryTransitionRecord(double station, double parameter, double easting, double northing,
                                     bool minus) {
    return horizontalRecord(station, " 71....+0000000000SPIRIN", parameterWord(parameter, minus), easting,
                            northing);
}

std::string gsiExitTransitionRecord(double station, double parameter, double easting, double northing,
                                    bool minus) {
    return horizontalRecord(station, " 71....+000000000SPIROUT", parameterWord(parameter, minus), easting,
                            northing);
}

std::string gsiEndOfAlignmentRecord(double station, double easting, double northing) {
    return horizontalRecord(station, " 71....+0000000000000EOP", kNoParameter, easting, northing);
}

std::string gsiStraightGradeRecord(double station, double height) {
    return profileRecord(station, " 71....+00000000STRAIGHT", kNoParameter, height);
}

std::string gsiVerticalCurveRecord(double station, double parameter, double height) {
    return profileRecord(station, " 71....+00000000PARABOLA", parameterWord(parameter), height);
}

std::string gsiEndOfProfileRecord(double station, double height) {
    return profileRecord(station, " 71....+0000000000000EOP", kNoParameter, height);
}

std::string gsiTemplatePointRecord(double station, double offset, double height) {
    return "*11...." + gsiNumber(station) + " 35..10" + gsiNumber(offset) + " 36..10" + gsiNumber(height);
}

std::string gsiPointRecord(const std::string& name, double easting, double northing, std::optional<double> height) {
    // A name shorter than 16 characters is left-padded with '0', so "P7" becomes 00000000000000P7;
    // a longer name goes in unchanged and makes the word longer than 23 characters.
    std::string field = name.size() < kGsiWordCharacters ? std::string(kGsiWordCharacters - name.size(), '0') + name : name;
    std::string record = "*11....+" + field + " 81..10" + gsiNumber(easting) + " 82..10" + gsiNumber(northing);
    if (height)
        record += " 83..10" + gsiNumber(*height);
    return record + " ";
}

namespace {

// The record of element i.
std::string elementRecord(const std::vector<HorizontalElement>& elements, std::size_t i, bool transferSigns) {
    const HorizontalElement& e = elements[i];
    // The model's y is passed as easting and x as northing to every builder below.
    const double station = e.start.station.value, y = e.start.y.value, x = e.start.x.value;
    switch (e.kind) {
    case ElementKind::Line:
        return gsiStraightRecord(station, y, x);
    case ElementKind::Curve:
        return gsiCurveRecord(station, e.parameter.value, y, x);
    case ElementKind::Spiral:
        break;
    }
    if (e.isEntrySpiral()) {
        // An entry spiral takes its sign from the element after it and an exit spiral from the
        // element before; the index checks keep the first and last elements from reading outside
        // the list.
        const bool minus = transferSigns && i + 1 < elements.size() && isCounterClockwiseCurveRecord(elements[i + 1]);
        return gsiEntryTransitionRecord(station, e.clothoidA.value, y, x, minus);
    }
    const bool minus = transferSigns && i > 0 && isCounterClockwiseCurveRecord(elements[i - 1]);
    return gsiExitTransitionRecord(station, e.clothoidA.value, y, x, minus);
}

// The records of profile point r: a straight grade at the start and at each curve's end, a vertical
// curve at each curve's start (its value stands on the intersection point that follows it).
void addProfileRecords(const std::vector<ProfilePoint>& points, std::size_t r, std::vector<std::string>& records) {
    const ProfilePoint& p = points[r];
    // A point carrying curve data writes nothing; the curve start before it reads its value.
    // Points start, curve start, intersection, curve end and a plain last point give a straight
    // grade, a parabola with the intersection's value and a straight grade, and profileGsi then
    // adds the end record.
    if (p.hasCurve())
        return;
    if (r == 0 || p.kind == ProfilePointKind::CurveEnd)
        records.push_back(gsiStraightGradeRecord(p.station.value, p.elevation.value));
    // A curve start that is the last point has no value after it and writes no parabola.
    if (p.kind == ProfilePointKind::CurveStart && r + 1 < points.size())
        records.push_back(gsiVerticalCurveRecord(p.station.value, points[r + 1].curveValue.value, p.elevation.value));
}

} // namespace

std::vector<std::string> alignmentGsi(const Alignment& alignment, bool transferSigns) {
    const auto& elements = alignment.elements;
    std::vector<std::string> records{gsiAlignmentHeader()};
    inFile(alignment.source, [&] {
        for (std::size_t i = 0; i < elements.size(); ++i)
            atLine(elements[i].sourceLine, [&] { records.push_back(elementRecord(elements, i, transferSigns)); });
        // The end record takes the alignment's own end point, not the last element's start.
        records.push_back(gsiEndOfAlignmentRecord(alignment.end.station.value, alignment.end.y.value,
                                                  alignment.end.x.value));
    });
    return records;
}

std::vector<std::string> profileGsi(const Profile& profile) {
    std::vector<std::string> records{gsiProfileHeader()};
    const auto& points = profile.points;
    inFile(profile.source, [&] {
        for (std::size_t r = 0; r < points.size(); ++r)
            atLine(points[r].sourceLine, [&] { addProfileRecords(points, r, records); });
        // An empty profile yields the header alone.
        if (!points.empty())
            atLine(points.back().sourceLine, [&] {
                records.push_back(gsiEndOfProfileRecord(points.back().station.value, points.back().elevation.value));
            });
    });
    return records;
}

void writeTemplateGsi(const CrossSections& file, TextSink& sink) {
    // Records go to the sink as they are built, each followed by CR LF, instead of being gathered
    // like the aln and prf records.
    sink.write(gsiCrossSectionHeader() + "\r\n");
    inFile(file.source, [&] {
        for (const CrossSection& section : file.sections)
            atLine(section.sourceLine, [&] {
                for (const CrossSectionPoint& point : section.points)
                    sink.write(gsiTemplatePointRecord(section.station.value, point.offset.value, point.height.value) +
                               "\r\n");
            });
    });
}

std::string gsiNumber(const std::string& numberText) { return gsiNumber(parseNumber(numberText)); }

std::string gsiNumber(double value) {
    // Sign, then |value| * 1000 rounded half-to-even, zero-filled to 16 digits (never cut).
    const double v = value * 1000;
    // The magnitude is rounded and the sign is taken from v: 12.3456 gives v = 12345.6, digits
    // 12346 and +0000000000012346. A negative value that rounds to zero still gets '-'.
    std::string digits = std::to_string(roundHalfEven(std::fabs(v)));
    // This only pads: a magnitude of 16 or more digits is kept whole, so the field grows past 17
    // characters.
    if (digits.size() < 16)
        digits.insert(0, 16 - digits.size(), '0');
    return (v < 0 ? "-" : "+") + digits;
}

std::filesystem::path gsiFileName(const std::filesystem::path& document, const std::string& prefix, int number) {
    // D:\p\yol.XML with "prf_" and 1 gives D:\p\prf_1yol.gsi.
    const std::string name = replaceAll(utf8Of(document.filename()), ".xml", ".gsi", true);
    return document.parent_path() / pathFromUtf8(prefix + std::to_string(number) + name);
}

// A saved GSI part holds the header record and at most 91 data records.
constexpr std::size_t kRecordsPerPart = 91;

std::vector<std::vector<std::string>> gsiParts(const std::vector<std::string>& records) {
    std::vector<std::vector<std::string>> parts;
    // The first record is the header copied to the head of every part; an empty input gives an
    // empty header and a single empty part.
    const std::vector<std::string> header(records.begin(), records.begin() + (records.empty() ? 0 : 1));
    std::vector<std::string> part = header;
    std::size_t count = 0;
    for (std::size_t i = header.size(); i < records.size(); ++i) {
        part.push_back(records[i]);
        // A part closes at 91 data records, so a header and 182 data records give two full parts
        // and a third holding the header only.
        if (++count == kRecordsPerPart) {
            parts.push_back(std::move(part));
            part = header;
            count = 0;
        }
    }
    // The last part is pushed even when it holds only the header, so the result is never empty.
    parts.push_back(std::move(part));
    return parts;
}

} // namespace velkor
