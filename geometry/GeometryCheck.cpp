/*
 * Compares the values of a read alignment against each other and collects each disagreement as a
 * GeometryFinding. checkGeometry builds one Checker over its result vector and runs checkElements,
 * then checkProfile when a profile exists. The Checker keeps the part, index and label of the
 * current element or PVI in members, so exceeds and add can stamp them onto each finding. exceeds
 * records a value only when its magnitude is above the tolerance, while add records it
 * unconditionally. findingText and findingLine turn a finding back into one Turkish line, with the
 * decimals chosen by its unit.
 */
#include "geometry/GeometryCheck.h"

#include "geometry/AlignmentGeometry.h"
#include "geometry/ContinuousChain.h"
#include "geometry/Geometry.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <cmath>

namespace velkor {

namespace {

// Turns degree differences into milligon. One degree is 400000/360 ≈ 1111.1 mgon, so a 0.001° kink
// gives 1.1 mgon, just over kDirectionTolerance.
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kMilligonPerDegree = 400000.0 / 360.0;

// The radius at one end of an element; kInfiniteRadius on a line.
double radiusAtStart(const HorizontalElement& e) {
    switch (e.kind) {
    case ElementKind::Line:
        return kInfiniteRadius;
    case ElementKind::Curve:
        return e.radius;
    case ElementKind::Spiral:
        return e.radiusStart;
    }
    return kInfiniteRadius;
}

// Only a spiral's radius changes along it, so any other element's end radius equals its start
// radius.
double radiusAtEnd(const HorizontalElement& e) { return e.kind == ElementKind::Spiral ? e.radiusEnd : radiusAtStart(e); }

// The element's length from its own values: a line's from its points, a curve's from its radius and
// central angle, a spiral's as the report gives it.
double ownLength(const HorizontalElement& e) {
    switch (e.kind) {
    case ElementKind::Line:
        return distanceBetween(e.start.point(), e.end.point());
    case ElementKind::Curve:
        return e.radius * e.delta * kRadiansPerDegree;
    case ElementKind::Spiral:
        return e.parameter.value;
    }
    return e.length;
}

// Holds a reference to the caller's vector, which must outlive it. m_part, m_index and m_label
// describe the item being checked and must be set before each add or exceeds.
class Checker {
public:
    explicit Checker(std::vector<GeometryFinding>& findings) : m_findings(findings) {}

    void checkElements(const Alignment& alignment) {
        const auto& elements = alignment.elements;
        const ContinuousChain chain = continuousChain(alignment);
        // The kinks are walked with one iterator beside the element loop, so they are expected in
        // increasing element order. A kink is reported only when the loop reaches its index.
        auto kink = chain.kinks.begin();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const HorizontalElement& e = elements[i];
            m_part = FindingPart::Element;
            m_index = i;
            m_label = elementKindName(e.kind) + " " + std::to_string(i + 1);
            const double station = e.start.station.value;
            // A length that is zero, negative or NaN makes the other checks meaningless. The
            // element gets one error and the loop moves on.
            if (!(e.length > 0)) {
                add(FindingSeverity::Error, station, "istasyon artmıyor", e.length, 0, "m");
                continue;
            }
            exceeds(FindingSeverity::Warning, station, "uzunluk ile istasyon farkı", ownLength(e) - e.length,
                    kLengthTolerance, "m");
            // The gap after element i is reported at its end station as an error, since a gap
            // changes the road itself.
            exceeds(FindingSeverity::Error, e.end.station.value, "hesaplanan bitiş ile sonraki başlangıç",
                    gapAfter(alignment, i), kLengthTolerance, "m");
            // This runs only from the second element on. The turn in degrees times 1111.1 gives
            // milligon, and turnBetween keeps it in (-180, 180], so running directions past 360
            // still compare.
            if (i > 0)
                exceeds(FindingSeverity::Warning, station, "birleşimde kırılma açısı",
                        turnBetween(elements[i - 1].endDirection, e.startDirection) * kMilligonPerDegree,
                        kDirectionTolerance, "mgon");
            // A kink is reported with add rather than exceeds, because the chain kept it. Its
            // allowance is shown as the tolerance.
            if (kink != chain.kinks.end() && kink->index == i) {
                add(FindingSeverity::Warning, station, "kırık noktada korunan açı",
                    kink->angle * kMilligonPerDegree, kink->allowance * kMilligonPerDegree, "mgon");
                ++kink;
            }
            if (e.kind == ElementKind::Spiral)
                checkSpiral(e, i > 0 ? &elements[i - 1] : nullptr,
                            i + 1 < elements.size() ? &elements[i + 1] : nullptr);
        }
        // largestDrift is in metres; times 1000 compares it with the millimetre tolerance. The
        // finding is placed on the element where the chain strays most, at its start or end
        // station.
        if (chain.largestDrift * 1000 > kDriftTolerance) {
            const HorizontalElement& e = elements[chain.driftElement];
            m_index = chain.driftElement;
            m_label = elementKindName(e.kind) + " " + std::to_string(m_index + 1);
            add(FindingSeverity::Warning, chain.driftAtEnd ? e.end.station.value : e.start.station.value,
                "sürekli eksenin rapor noktasından en büyük sapması", chain.largestDrift * 1000, kDriftTolerance,
                "mm");
        }
    }

    void checkProfile(const Profile& profile) {
        // Works on the Point entries only, and curve starts and ends are looked up beside their
        // PVI. PVI labels count from 0, so the profile start is PVI 0.
        m_part = FindingPart::ProfilePoint;
        const auto& points = profile.points;
        std::vector<std::size_t> pvis; // the intersection points: start, end and each PVI
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].kind == ProfilePointKind::Point)
                pvis.push_back(i);
        // Starting at the first PVI station means a curve reaching back before the profile start
        // counts as an overlap.
        double previousCurveEnd = pvis.empty() ? 0 : points[pvis.front()].station.value;
        for (std::size_t n = 0; n < pvis.size(); ++n) {
            const ProfilePoint& p = points[pvis[n]];
            m_index = pvis[n];
            m_label = "PVI " + std::to_string(n);
            if (n > 0) {
                const ProfilePoint& before = points[pvis[n - 1]];
                // Exact equality marks a step. The continue skips the grade and curve checks for
                // this PVI.
                if (p.station.value == before.station.value) {
                    // A vertical step: two heights at one station, as no road has.
                    add(FindingSeverity::Warning, p.station.value, "düşey basamak",
                        p.elevation.value - before.elevation.value, 0, "m");
                    continue;
                }
                // Decreasing or NaN stations end the whole profile check, the end-of-profile check
                // included.
                if (!(p.station.value > before.station.value)) {
                    add(FindingSeverity::Error, p.station.value, "istasyon artmıyor",
                        p.station.value - before.station.value, 0, "m");
                    return; // grades are meaningless beyond this point
                }
                const double climb = grade(before, p);
                // A 10 m climb over 25 m gives 40 %, over the 30 % limit. The finding goes on the
                // segment's first PVI, then the index and label are set back for the curve checks.
                if (!(std::fabs(climb) <= kSteepestGrade)) {
                    m_index = pvis[n - 1];
                    m_label = "PVI " + std::to_string(n - 1);
                    add(FindingSeverity::Warning, before.station.value, "yol için fazla dik eğim", climb,
                        kSteepestGrade, "%");
                    m_index = pvis[n];
                    m_label = "PVI " + std::to_string(n);
                }
            }
            // The first and last PVIs lack a grade on one side, so they get no curve check.
            if (n == 0 || n + 1 == pvis.size() || !p.hasCurve())
                continue;
            const ProfilePoint& before = points[pvis[n - 1]];
            const ProfilePoint& after = points[pvis[n + 1]];
            if (!(after.station.value > p.station.value) || !(p.station.value > before.station.value))
                continue; // a step beside the curve: told as a step
            const double gradeIn = grade(before, p);
            const double gradeOut = grade(p, after);
            checkVerticalCurve(points, pvis[n], gradeIn, gradeOut, previousCurveEnd);
            // A PVI at 500 with L = 100 gives 550, the bound the next checked curve's start must
            // not cross.
            previousCurveEnd = p.station.value + p.curveLength.value / 2;
        }
        if (!pvis.empty()) {
            const ProfilePoint& last = points[pvis.back()];
            m_index = pvis.back();
            m_label = "PVI " + std::to_string(pvis.size() - 1);
            exceeds(FindingSeverity::Error, last.station.value, "düşey kurp profil sonunu aşıyor",
                    std::fmax(0.0, previousCurveEnd - last.station.value), kLengthTolerance, "m");
        }
    }

private:
    // Grade in percent. Callers have already checked that the stations strictly increase, so the
    // run is never zero.
    static double grade(const ProfilePoint& from, const ProfilePoint& to) {
        return (to.elevation.value - from.elevation.value) / (to.station.value - from.station.value) * 100;
    }

    void checkSpiral(const HorizontalElement& e, const HorizontalElement* before, const HorizontalElement* after) {
        // This picks the radius at the curved end. With L = 60 and R = 240, √(L·R) = 120 must
        // match the read A; a non-finite A is not checked.
        const double radius = e.isEntrySpiral() ? e.radiusEnd : e.radiusStart;
        if (std::isfinite(e.clothoidA.value))
            exceeds(FindingSeverity::Warning, e.start.station.value, "A ile √(L·R)",
                    e.clothoidA.value - std::sqrt(e.parameter.value * radius), kLengthTolerance, "m");
        // The spiral's curved end meets the radius of its neighbour there.
        const HorizontalElement* neighbour = e.isEntrySpiral() ? after : before;
        if (!neighbour)
            return;
        // An entry spiral meets the next element's start, an exit spiral the previous element's
        // end. A line's infinite radius is not compared.
        const double theirs = e.isEntrySpiral() ? radiusAtStart(*neighbour) : radiusAtEnd(*neighbour);
        if (std::isfinite(theirs))
            exceeds(FindingSeverity::Warning, e.isEntrySpiral() ? e.end.station.value : e.start.station.value,
                    "klotoid ucundaki yarıçap ile komşu elemanınki", radius - theirs, kLengthTolerance, "m");
    }

    // `at` is the PVI's index among the points; its curve start and end are the points beside it.
    void checkVerticalCurve(const std::vector<ProfilePoint>& points, std::size_t at, double gradeIn,
                            double gradeOut, double previousCurveEnd) {
        // Checks overlap with the previous curve, L / K against the grade change, and the curve's
        // start and end points. For example, a 100 m curve with value 2000 has K = 20 and gives
        // 100 / 20 = 5 %. A value of 0 marks no curve and is skipped rather than divided by.
        const ProfilePoint& p = points[at];
        const double length = p.curveLength.value;
        const double station = p.station.value;
        // Curves are centred on their PVI, so a 100 m curve at station 500 starts at 450.
        const double curveStart = station - length / 2;
        exceeds(FindingSeverity::Error, station, "düşey kurp öncekiyle çakışıyor",
                std::fmax(0.0, previousCurveEnd - curveStart), kLengthTolerance, "m");
        // The curve value is K times 100 with the sign of the grade change: L = K * (g2 - g1).
        if (p.curveValue.value != 0)
            exceeds(FindingSeverity::Warning, station, "L / K ile eğim farkı",
                    length / (p.curveValue.value / 100) - (gradeOut - gradeIn), kGradeTolerance, "%");
        // The curve's start and end are checked only when they sit directly before and after the
        // PVI in the point list.
        if (at > 0 && points[at - 1].kind == ProfilePointKind::CurveStart)
            checkCurveEnd(points[at - 1], p, -length / 2, gradeIn);
        if (at + 1 < points.size() && points[at + 1].kind == ProfilePointKind::CurveEnd)
            checkCurveEnd(points[at + 1], p, length / 2, gradeOut);
    }

    // A curve's start or end lies `offset` metres from the PVI, on the grade line through it.
    void checkCurveEnd(const ProfilePoint& end, const ProfilePoint& pvi, double offset, double gradePercent) {
        // Example: a PVI at 500, elevation 100, L = 100 and incoming grade 2 %. The start is
        // expected at station 450 and height 100 − 50 · 2/100 = 99.
        const double station = pvi.station.value + offset;
        exceeds(FindingSeverity::Warning, end.station.value, "kurp ucunun istasyonu ile L / 2",
                end.station.value - station, kLengthTolerance, "m");
        exceeds(FindingSeverity::Warning, end.station.value, "kurp ucunun kotu ile eğim çizgisi",
                end.elevation.value - (pvi.elevation.value + offset * gradePercent / 100), kLengthTolerance, "m");
    }

    void exceeds(FindingSeverity severity, double station, const std::string& what, double value, double tolerance,
                 const std::string& unit) {
        // Written as !(|v| <= tol) so that a NaN value is reported instead of passed over.
        if (!(std::fabs(value) <= tolerance))
            add(severity, station, what, value, tolerance, unit);
    }

    void add(FindingSeverity severity, double station, const std::string& what, double value, double tolerance,
             const std::string& unit) {
        m_findings.push_back({severity, m_part, m_index, station, m_label, what, value, tolerance, unit});
    }

    std::vector<GeometryFinding>& m_findings;
    FindingPart m_part = FindingPart::Element;
    std::size_t m_index = 0;
    std::string m_label;
};

// mgon are shown to 0.1 and mm to 0.01. Percent gets 4 decimals, and metres or any other unit get
// 3.
int decimalsOf(const std::string& unit) {
    if (unit == "mgon")
        return 1;
    if (unit == "mm")
        return 2;
    return unit == "%" ? 4 : 3;
}

} // namespace

// Element findings come first, then profile findings, each in the order checked.
std::vector<GeometryFinding> checkGeometry(const Alignment& alignment) {
    std::vector<GeometryFinding> findings;
    Checker checker(findings);
    checker.checkElements(alignment);
    if (alignment.profile)
        checker.checkProfile(*alignment.profile);
    return findings;
}

std::string findingLine(const GeometryFinding& finding, const std::string& alignment) {
    // An empty alignment name leaves out the "Eksen" part.
    return "kontrol: " + (alignment.empty() ? "" : "Eksen " + alignment + ": ") + findingText(finding);
}

std::string findingText(const GeometryFinding& finding) {
    // Value and tolerance share the unit's decimals, and an error gets " (hata)" appended.
    const int decimals = decimalsOf(finding.unit);
    return stationText(finding.station) + " " + finding.label + ": " + finding.what + ", " +
           formatFixed(finding.value, decimals) + " " + finding.unit + ", tolerans " +
           formatFixed(finding.tolerance, decimals) + " " + finding.unit +
           (finding.severity == FindingSeverity::Error ? " (hata)" : "");
}

// A kind outside the three gives an empty name.
std::string elementKindName(ElementKind kind) {
    switch (kind) {
    case ElementKind::Line:
        return "Doğru";
    case ElementKind::Curve:
        return "Yay";
    case ElementKind::Spiral:
        return "Klotoid";
    }
    return "";
}

} // namespace velkor
