#pragma once

#include "model/Alignment.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

// What a finding is about: a horizontal element (index into Alignment::elements) or a point of the
// design profile (index into Profile::points).
enum class FindingPart { Element, ProfilePoint };

// Error: the road in the field would not be the designed one (a gap, a station going back).
// Warning: the values disagree with each other by more than they are rounded to.
enum class FindingSeverity { Warning, Error };

// One disagreement in the model: at `station`, on `label` ("Yay 3"), `what` was measured as `value`
// (in `unit`) where `tolerance` was allowed.
struct GeometryFinding {
    FindingSeverity severity = FindingSeverity::Warning;
    FindingPart part = FindingPart::Element;
    std::size_t index = 0;
    double station = 0;
    std::string label;
    std::string what;
    double value = 0;
    double tolerance = 0;
    std::string unit; // "m", "mm", "mgon", "%"
};

// The tolerances, each in the unit its findings give: coordinates and lengths are reported to the
// millimetre, directions to the milligon, grades to the thousandth of a percent.
inline constexpr double kLengthTolerance = 0.002;    // m: two values each rounded to the millimetre
inline constexpr double kDirectionTolerance = 1.0;   // mgon
inline constexpr double kGradeTolerance = 0.001;     // %
inline constexpr double kDriftTolerance = 1.0;       // mm: the continuous chain (ContinuousChain.h) stays
                                                     // within a millimetre of the design's points
inline constexpr double kSteepestGrade = 30.0;       // %: no road climbs steeper; a "design" profile that
                                                     // does is a ground line or a mistake

// Checks the alignment's elements and profile against each other, and tells the angle points its
// continuous chain keeps and how far that chain strays from the design's points where it strays more
// than kDriftTolerance. Never throws for what it finds; a model without elements or profile gives no
// findings.
std::vector<GeometryFinding> checkGeometry(const Alignment& alignment);

// "0+220.000 Yay 3: konum farkı 0.012 m, tolerans 0.002 m" (UTF-8, no line end).
std::string findingText(const GeometryFinding& finding);
// The same as the command line prints it: "kontrol: " and the text; for one of several alignments
// the alignment named first ("kontrol: Eksen A: 0+220.000 Yay 3: ...", the name UTF-8).
std::string findingLine(const GeometryFinding& finding, const std::string& alignment = {});

// Turkish name of an element kind: "Doğru", "Yay", "Klotoid".
std::string elementKindName(ElementKind kind);

} // namespace velkor
