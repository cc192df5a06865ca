#include "formats/gsi/InstrumentGsi.h"

#include "geometry/AlignmentGeometry.h"
#include "geometry/ContinuousChain.h"
#include "text/Encoding.h"
#include "platform/Error.h"
#include "text/Numbers.h"
#include "text/TextFields.h"
#include "formats/gsi/Gsi.h"
#include "model/CrossSections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace velkor {

namespace {

// A word's 16 digits hold the value times 1000 below 10^16.
void needWordRoom(double value, const std::string& what) {
    if (!std::isfinite(value) || std::fabs(value) * 1000 >= 9999999999999999.5)
        throw Error("Cihaz GSI dosyası yazılamadı: " + what + " (" + formatGeneral(value) +
                    ") 16 haneli bir GSI sözcüğüne sığmıyor.");
}

std::string elementName(const HorizontalElement& e) {
    return cp1254ToUtf8(e.stationLabel.empty() ? e.start.station.text : e.stationLabel) + " istasyonundaki eleman";
}

bool bothRadiiFinite(const HorizontalElement& e) { return !std::isinf(e.radiusStart) && !std::isinf(e.radiusEnd); }

// A report's spiral that meets an arc at its infinite end: the report gives one radius of a spiral
// between two arcs.
bool betweenArcs(const std::vector<HorizontalElement>& elements, std::size_t i) {
    const HorizontalElement& e = elements[i];
    if (e.radiiStated)
        return false;
    const bool curveBefore = i > 0 && elements[i - 1].kind == ElementKind::Curve;
    const bool curveAfter = i + 1 < elements.size() && elements[i + 1].kind == ElementKind::Curve;
    return e.isEntrySpiral() ? curveBefore : curveAfter;
}

// The station as a record writes it (thousandths, half to even).
double writtenStation(double station) {
    return static_cast<double>(roundHalfEven(station * 1000)) / 1000;
}

// The point at the station a record writes rather than at `point`, the exact place of `station`: a
// station that is not a whole millimetre (a design in feet) would otherwise put the point up to half a
// millimetre along the road from where the instrument stakes the written station. Within half a
// millimetre the road is straight on in `direction` (degrees clockwise from north).
GridPoint pointAtWrittenStation(GridPoint point, double station, double direction) {
    const double along = writtenStation(station) - station;
    const double radians = direction * std::numbers::pi / 180;
    return {point.y + along * std::sin(radians), point.x + along * std::cos(radians)};
}

// The part of spiral `e` from `from` to `to` metres along it, which starts at `point`.
HorizontalElement spiralPart(const HorizontalElement& e, double from, double to, GridPoint point) {
    HorizontalElement part = e;
    const double start = curvatureAt(e, 0), kFrom = curvatureAt(e, from), kTo = curvatureAt(e, to);
    part.start.y.value = point.y;
    part.start.x.value = point.x;
    part.startDirection = e.startDirection + (start + kFrom) / 2 * from * 180 / std::numbers::pi;
    part.radiusStart = 1 / std::fabs(kFrom);
    part.radiusEnd = 1 / std::fabs(kTo);
    part.length = to - from;
    return part;
}

// The road format's spirals start or end at an infinite radius. A clothoid between two radii is written
// as short arcs instead: each runs through the clothoid's points at its ends, with the radius that turns
// it as far as the clothoid turns there. Pieces are short enough that the arcs stay within 0.1 mm of
// the clothoid and meet at less than 1 mgon.
std::vector<std::string> spiralAsArcRecords(const HorizontalElement& e, const std::string& what) {
    const double change = std::fabs(1 / e.radiusEnd - 1 / e.radiusStart) / e.length; // 1/m per m
    const double byOffset = std::cbrt(0.0001 / (0.008 * change));
    const double byKink = std::sqrt(12 * (0.001 * std::numbers::pi / 200) / change);
    const double needed = std::ceil(e.length / std::max(0.1, std::min(byOffset, byKink)));
    if (!(needed <= 100000))
        throw Error("Cihaz GSI dosyası yazılamadı: " + what + " iki kurp arasında kısa kurplarla yazılamayacak kadar "
                    "uzun bir klotoid.");
    const auto pieces = std::max<std::size_t>(1, static_cast<std::size_t>(needed));
    const double sign = e.clockwise ? 1 : -1;
    std::vector<std::string> records;
    GridPoint point = e.start.point();
    double at = 0; // where `point` lies along the spiral
    for (std::size_t k = 0; k < pieces; ++k) {
        const double from = e.length * static_cast<double>(k) / static_cast<double>(pieces);
        const double to = e.length * static_cast<double>(k + 1) / static_cast<double>(pieces);
        const double station = writtenStation(e.start.station.value + from);
        const double along = station - e.start.station.value;
        if (along != at) // integrated piece by piece, not from the start each time
            point = poseAlong(spiralPart(e, at, along, point), along - at).point;
        at = along;
        const double radius = 1 / std::fabs(curvatureAt(e, (from + to) / 2)); // the mean over the piece
        needWordRoom(radius, what + "in yarıçapı");
        for (double value : {station, point.y, point.x})
            needWordRoom(value, what);
        records.push_back(gsiCurveRecord(station, sign * radius, point.y, point.x));
    }
    return records;
}

// The records of element i; `atAnglePoint`: it starts at an angle point, whose record holds the vertex
// itself (moved along the element after it, the point would bend the element before it).
std::vector<std::string> elementRecords(const std::vector<HorizontalElement>& elements, std::size_t i,
                                        bool atAnglePoint) {
    const HorizontalElement& e = elements[i];
    const std::string what = elementName(e);
    const double station = writtenStation(e.start.station.value);
    const GridPoint point =
        atAnglePoint ? e.start.point() : pointAtWrittenStation(e.start.point(), e.start.station.value, e.startDirection);
    const double y = point.y, x = point.x;
    for (double value : {station, y, x})
        needWordRoom(value, what);
    const double sign = e.clockwise ? 1 : -1;
    switch (e.kind) {
    case ElementKind::Line:
        return {gsiStraightRecord(station, y, x)};
    case ElementKind::Curve:
        needWordRoom(e.radius, what + "in yarıçapı");
        return {gsiCurveRecord(station, sign * e.radius, y, x)};
    case ElementKind::Spiral:
        break;
    }
    if (bothRadiiFinite(e))
        return spiralAsArcRecords(e, what);
    if (betweenArcs(elements, i))
        throw Error("Cihaz GSI dosyası yazılamadı: " + what + " iki kurp arasında bir klotoid; yol biçiminde "
                    "klotoidin bir ucu sonsuz yarıçapta olmalı.");
    const double a = std::fabs(e.clothoidA.value);
    needWordRoom(a, what + "in klotoid parametresi");
    return {e.isEntrySpiral() ? gsiEntryTransitionRecord(station, sign * a, y, x)
                              : gsiExitTransitionRecord(station, sign * a, y, x)};
}

// The end record in the place of a record: its station and point, the end keyword, no parameter.
std::string endRecordFrom(std::string record) {
    constexpr std::size_t kWord = 23;
    for (std::size_t at = 1; at + kWord <= record.size(); at += kWord + 1) {
        const std::string_view index(record.data() + at, 2);
        if (index == "71")
            record.replace(at, kWord, "71....+0000000000000EOP");
        else if (index == "72")
            record.replace(at, kWord, "72....+0000000000000NON");
        else if (index == "73")
            record.replace(at, kWord, "73....+0000000000000000");
    }
    return record;
}

double grade(const ProfilePoint& from, const ProfilePoint& to) {
    return (to.elevation.value - from.elevation.value) / (to.station.value - from.station.value);
}

// The height at the station a profile record writes rather than at the point's own station: on the
// grade line towards the written station (a curve's start and end lie on the grade lines they leave
// and join), or on the one from the other side where none leaves towards it (the profile's ends, a
// neighbour closer than a millimetre). A station that is not a whole millimetre on a steep grade would
// otherwise shift the whole grade line.
double heightAtWrittenStation(const std::vector<ProfilePoint>& points, std::size_t r) {
    const ProfilePoint& p = points[r];
    const double along = writtenStation(p.station.value) - p.station.value;
    if (along == 0)
        return p.elevation.value;
    const auto gradeTowards = [&](bool ahead) -> std::optional<double> {
        if (ahead ? r + 1 == points.size() : r == 0)
            return std::nullopt;
        const ProfilePoint& q = points[ahead ? r + 1 : r - 1];
        if (std::fabs(q.station.value - p.station.value) < 0.001)
            return std::nullopt;
        return grade(p, q);
    };
    const std::optional<double> g = gradeTowards(along > 0) ? gradeTowards(along > 0) : gradeTowards(along < 0);
    return p.elevation.value + along * g.value_or(0);
}

} // namespace

bool isInstrumentGsiFileName(const std::string& name) {
    if (name.size() != 12)
        return false;
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const std::string prefix = upper.substr(0, 3);
    return (prefix == "ALN" || prefix == "PRF" || prefix == "CRS") && upper.ends_with(".GSI") &&
           std::all_of(upper.begin() + 3, upper.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
}

std::string instrumentGsiFileName(const char* prefix, std::size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05zu.GSI", prefix, number);
    return name;
}

std::vector<std::string> instrumentAlignmentGsi(const Alignment& alignment) {
    std::vector<std::string> records{gsiAlignmentHeader()};
    const std::vector<Kink> anglePoints = kinksOf(alignment);
    auto anglePoint = anglePoints.begin();
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const bool atAnglePoint = anglePoint != anglePoints.end() && anglePoint->index == i;
        if (atAnglePoint)
            ++anglePoint;
        for (std::string& record : atLine(alignment.elements[i].sourceLine,
                                          [&] { return elementRecords(alignment.elements, i, atAnglePoint); }))
            records.push_back(std::move(record));
    }
    const AxisPoint& end = alignment.end;
    const double station = writtenStation(end.station.value);
    const double direction = alignment.elements.empty() ? 0 : alignment.elements.back().endDirection;
    const GridPoint point = pointAtWrittenStation(end.point(), end.station.value, direction);
    for (double value : {station, point.y, point.x})
        needWordRoom(value, "eksenin sonu");
    records.push_back(gsiEndOfAlignmentRecord(station, point.y, point.x));
    return records;
}

std::vector<std::string> instrumentProfileGsi(const Profile& profile) {
    const auto& points = profile.points;
    if (points.empty())
        return {};
    std::vector<std::string> records{gsiProfileHeader()};
    // The intersection points, whose grades a curve's parameter comes from.
    std::vector<std::size_t> pvis;
    for (std::size_t r = 0; r < points.size(); ++r)
        if (points[r].kind == ProfilePointKind::Point)
            pvis.push_back(r);
    for (std::size_t r = 0; r < points.size(); ++r) atLine(points[r].sourceLine, [&] {
        const ProfilePoint& p = points[r];
        const std::string what = "boy kesitte " + cp1254ToUtf8(p.station.text) + " istasyonu";
        const double height = heightAtWrittenStation(points, r);
        needWordRoom(p.station.value, what);
        needWordRoom(height, what + " kotu");
        if (r + 1 == points.size()) {
            records.push_back(gsiEndOfProfileRecord(p.station.value, height));
        } else if (p.kind == ProfilePointKind::CurveStart) {
            // The curve's intersection point follows its start, between two other intersection points.
            const auto at = std::find(pvis.begin(), pvis.end(), r + 1);
            if (at == pvis.end() || at == pvis.begin() || at + 1 == pvis.end())
                throw Error("Cihaz GSI dosyası yazılamadı: " + what + "ndaki düşey kurbun kırık noktası yok.");
            const ProfilePoint& pvi = points[*at];
            const double parameter =
                pvi.curveLength.value / (grade(pvi, points[*(at + 1)]) - grade(points[*(at - 1)], pvi));
            needWordRoom(parameter, what + "ndaki düşey kurbun parametresi");
            records.push_back(gsiVerticalCurveRecord(p.station.value, parameter, height));
        } else if (r == 0 || p.kind == ProfilePointKind::CurveEnd || !p.hasCurve()) {
            // Curves that meet (the halves of an unsymmetrical curve) have no grade between them.
            const ProfilePoint& next = points[r + 1];
            if (next.kind != ProfilePointKind::CurveStart ||
                writtenStation(next.station.value) != writtenStation(p.station.value))
                records.push_back(gsiStraightGradeRecord(p.station.value, height));
        }
    });
    return records;
}

std::vector<std::string> instrumentTemplateGsi(const CrossSections& file) {
    std::vector<std::string> records{gsiCrossSectionHeader() + " "};
    for (std::size_t k = 0; k < file.sections.size(); ++k) atLine(file.sections[k].sourceLine, [&] {
        std::vector<CrossSectionPoint> points = file.sections[k].points;
        std::stable_sort(points.begin(), points.end(), [](const CrossSectionPoint& a, const CrossSectionPoint& b) {
            return a.offset.value < b.offset.value;
        });
        const std::string what = cp1254ToUtf8(file.sections[k].station.text) + " istasyonundaki enkesit";
        for (const CrossSectionPoint& p : points) {
            needWordRoom(p.offset.value, what);
            needWordRoom(p.height.value, what);
            // Word 11 holds the section number itself, not thousandths.
            char number[24];
            std::snprintf(number, sizeof number, "+%016zu", k + 1);
            records.push_back(std::string("*11....") + number + " 35..10" + gsiNumber(p.offset.value) + " 36..10" +
                              gsiNumber(p.height.value) + " ");
        }
    });
    return records;
}

std::vector<std::vector<std::string>> completePieces(const std::vector<std::string>& records, std::size_t maxRecords) {
    if (maxRecords == 0 || records.size() <= maxRecords)
        return {records};
    if (maxRecords < 3)
        throw Error("GSI dosyası en az 3 kayıt almalı (başlık, bir eleman, bitiş); sınır " +
                    std::to_string(maxRecords) + ".");
    const std::size_t first = 1, last = records.size() - 1; // element records [first, last)
    const std::size_t perPiece = maxRecords - 2;
    std::vector<std::vector<std::string>> pieces;
    for (std::size_t from = first; from < last; from += perPiece) {
        const std::size_t to = std::min(last, from + perPiece);
        std::vector<std::string> piece{records.front()};
        piece.insert(piece.end(), records.begin() + static_cast<std::ptrdiff_t>(from),
                     records.begin() + static_cast<std::ptrdiff_t>(to));
        piece.push_back(to == last ? records.back() : endRecordFrom(records[to]));
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<GsiFile> instrumentGsiFiles(const std::vector<const Alignment*>& given, const CrossSections* sections,
                                        std::size_t maxRecords) {
    // A road format alignment has no gaps: an alignment with breaks is written as one per run.
    std::vector<Alignment> runs;
    for (const Alignment* alignment : given)
        for (Alignment& run : splitAtBreaks(*alignment))
            runs.push_back(std::move(run));
    std::vector<const Alignment*> alignments;
    for (const Alignment& run : runs)
        alignments.push_back(&run);
    std::vector<GsiFile> files;
    std::size_t next = 1; // the first number of the alignment's files
    const auto add = [&](const char* prefix, const std::vector<std::vector<std::string>>& pieces) {
        for (std::size_t n = 0; n < pieces.size(); ++n)
            files.push_back({instrumentGsiFileName(prefix, next + n), pieces[n]});
    };
    for (const Alignment* alignment : alignments) {
        const auto horizontal =
            completePieces(inFile(alignment->source, [&] { return instrumentAlignmentGsi(*alignment); }), maxRecords);
        std::vector<std::vector<std::string>> vertical;
        if (alignment->profile && !alignment->profile->points.empty())
            vertical = completePieces(
                inFile(alignment->profile->source, [&] { return instrumentProfileGsi(*alignment->profile); }),
                maxRecords);
        add("ALN", horizontal);
        add("PRF", vertical);
        next += std::max(horizontal.size(), vertical.size());
    }
    if (sections)
        files.push_back({instrumentGsiFileName("CRS", 1),
                         inFile(sections->source, [&] { return instrumentTemplateGsi(*sections); })});
    return files;
}

} // namespace velkor
