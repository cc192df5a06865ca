#pragma once

#include "ChainedRoad.h"
#include "WorkFileRoad.h"
#include "model/Alignment.h"
#include "formats/netcad/WorkFile.h"
#include "text/Numbers.h"
#include "text/TextFields.h"

#include <cmath>
#include <limits>
#include <string>

namespace velkor::test {

// The work file (tmp.gec) that NetCAD's reports of `road` give: each element's start station and point
// and the road's end to the millimetre, a curve's signed radius, a spiral's length and clothoid
// parameter A (from its radius at the curve), and the point code an element has after the one before.
inline std::string reportedWorkFile(const Alignment& road) {
    const auto mm = [](double value) { return formatFixed(value, 3); };
    const auto code = [&](std::size_t i) -> std::string {
        const HorizontalElement& e = road.elements[i];
        const ElementKind before = i > 0 ? road.elements[i - 1].kind : ElementKind::Line;
        switch (e.kind) {
        case ElementKind::Line:
            return i == 0 || before == ElementKind::Line ? "TF" : before == ElementKind::Spiral ? "ST" : "CT";
        case ElementKind::Curve:
            return before == ElementKind::Line ? "TC" : before == ElementKind::Spiral ? "SC" : "CC";
        case ElementKind::Spiral:
            return e.isEntrySpiral() ? "TS" : "CS";
        }
        return "";
    };
    std::string text = std::string(kHorizontalHeader) + "\r\n" + kSectionOpen + "\r\n";
    for (std::size_t i = 0; i < road.elements.size(); ++i) {
        const HorizontalElement& e = road.elements[i];
        const std::string station = stationText(e.start.station.value);
        const std::string y = mm(e.start.y.value), x = mm(e.start.x.value);
        if (e.kind == ElementKind::Spiral) {
            const double radius = e.isEntrySpiral() ? e.radiusEnd : e.radiusStart;
            text += spiralLine(code(i), station, y, x, mm(e.length), mm(std::sqrt(e.length * radius)));
        } else {
            text += elementLine(code(i), station, y, x,
                                e.kind == ElementKind::Curve ? mm(e.clockwise ? e.radius : -e.radius) : kZeroParameter);
        }
        text += "\r\n";
    }
    text += elementLine("PE", stationText(road.end.station.value), mm(road.end.y.value), mm(road.end.x.value),
                        kZeroParameter);
    return text + "\r\n" + kSectionClose + "\r\n";
}

// The road `road`'s reports describe, as the converter reads them.
inline Alignment reportedRoad(const Alignment& road) { return *alignmentOfWorkFile(reportedWorkFile(road)); }

// A road of 2.4 km chained exactly: spirals, arcs turning both ways, an arc of radius 300 running into
// one of 500 (a compound curve) and an angle point of 7.3 degrees, where element 7 starts.
inline Alignment windingRoad() {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    using enum ElementKind;
    return chainedRoad({{Line, 183.4567, kInfinite, kInfinite, true},
                        {Spiral, 70, kInfinite, 420, true},
                        {Curve, 133.7712, 420, 420, true},
                        {Spiral, 70, 420, kInfinite, true},
                        {Line, 240.4189, kInfinite, kInfinite, true},
                        {Curve, 155.1234, 600, 600, false},
                        {Line, 95.6543, kInfinite, kInfinite, true},
                        {Line, 201.2871, kInfinite, kInfinite, true},
                        {Spiral, 55, kInfinite, 300, false},
                        {Curve, 80.3337, 300, 300, false},
                        {Curve, 60.6666, 500, 500, false},
                        {Spiral, 45, 500, kInfinite, false},
                        {Line, 150.2222, kInfinite, kInfinite, true},
                        {Spiral, 45, kInfinite, 250, true},
                        {Curve, 90.0099, 250, 250, true},
                        {Spiral, 45, 250, kInfinite, true},
                        {Line, 320.777, kInfinite, kInfinite, true},
                        {Curve, 250, 1500, 1500, false},
                        {Line, 130.3, kInfinite, kInfinite, true}},
                       {{7, 7.3}});
}

} // namespace velkor::test
