// The geometry check on the example road as converted: clean it gives nothing; with one fault planted
// in its model the fault is found at its station with its size.

#include "Conversions.h"
#include "ReportRoad.h"
#include "geometry/GeometryCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::TemporaryFolder;

const Alignment& exampleAlignment() {
    static const Alignment kExample = [] {
        const TemporaryFolder folder;
        return test::convertReports(test::exampleReports(), folder).road.alignments.front();
    }();
    return kExample;
}

std::string allLines(const std::vector<GeometryFinding>& findings) {
    std::string text;
    for (const auto& finding : findings)
        text += findingLine(finding) + "\n";
    return text;
}

TEST(GeometryCheck, ExampleRoadWithEveryElementKindAndTwoVerticalCurvesIsClean) {
    const Alignment& road = exampleAlignment();
    ASSERT_EQ(road.elements.size(), 7u);
    ASSERT_TRUE(road.profile);
    EXPECT_EQ(allLines(checkGeometry(road)), "");
}

TEST(GeometryCheck, EmptyModelGivesNoFindings) {
    EXPECT_TRUE(checkGeometry(Alignment{}).empty());
    Alignment onlyProfile;
    onlyProfile.profile = Profile{};
    EXPECT_TRUE(checkGeometry(onlyProfile).empty());
}

// Faults are found to within what the clean road already has (half a millimetre, 0.05 mgon).
// Example road: Doğru 1 at 0+000, Klotoid 2 at 0+160 (L 60), Yay 3 at 0+220 (R 350, L 120), Klotoid 4
// at 0+340, Doğru 5 at 0+400, Yay 6 at 0+550 (R 250), Doğru 7 at 0+660 to 1+060. Profile points: PB 0+000,
// curve 0+240 / PVI 0+300 (L 120, K 27.907) / 0+360, curve 0+490 / PVI 0+560 (L 140, K 46.667) / 0+630,
// PS 1+060.
struct PlantedFault {
    const char* name;
    std::function<void(Alignment&)> plant;
    FindingPart part;
    std::size_t index;
    double station;
    const char* what;
    double value; // as found, in the finding's unit
    double within;
};

const double kPi = 3.14159265358979323846;

const PlantedFault kFaults[] = {
    {"end point moved 10 cm", [](Alignment& a) { a.end.x.value += 0.1; }, FindingPart::Element, 6, 1060,
     "hesaplanan bitiş ile sonraki başlangıç", 0.1, 1e-3},
    // Half a metre more radius on the same central angle (120 / 350 rad): the arc is 0.171 m longer.
    {"curve radius 350.5", [](Alignment& a) { a.elements[2].radius = 350.5; }, FindingPart::Element, 2, 220,
     "uzunluk ile istasyon farkı", 0.5 * 120 / 350, 2e-3},
    {"line turned by 0.01 degrees", [](Alignment& a) { a.elements[4].startDirection += 0.01; },
     FindingPart::Element, 4, 400, "birleşimde kırılma açısı", 0.01 * 400 / 360 * 1000, 0.1},
    // A turned line ends 150 m * 0.01 degrees to the side.
    {"line turned: its end misses the next curve", [](Alignment& a) { a.elements[4].startDirection += 0.01; },
     FindingPart::Element, 4, 550, "hesaplanan bitiş ile sonraki başlangıç", 150 * 0.01 * kPi / 180, 2e-3},
    {"clothoid A 145 for sqrt(60 * 350)", [](Alignment& a) { a.elements[1].clothoidA.value = 145; },
     FindingPart::Element, 1, 160, "A ile √(L·R)", 145 - 144.9137674618944, 1e-6},
    {"exit spiral starts with radius 360", [](Alignment& a) { a.elements[3].radiusStart = 360; },
     FindingPart::Element, 3, 340, "klotoid ucundaki yarıçap ile komşu elemanınki", 10, 1e-9},
    {"station going back", [](Alignment& a) { a.elements[5].length = -1; }, FindingPart::Element, 5, 550,
     "istasyon artmıyor", -1, 0},
    {"vertical curve value 5000 (K 50)", [](Alignment& a) { a.profile->points[5].curveValue.value = 5000; },
     FindingPart::ProfilePoint, 5, 560, "L / K ile eğim farkı", 140.0 / 50 - 3.0, 1e-6},
    {"crest given as a sag", [](Alignment& a) { a.profile->points[2].curveValue.value = 2790.698; },
     FindingPart::ProfilePoint, 2, 300, "L / K ile eğim farkı", 4.3 + 4.3, 1e-3},
    {"curve end 1 cm above the grade", [](Alignment& a) { a.profile->points[3].elevation.value += 0.01; },
     FindingPart::ProfilePoint, 2, 360, "kurp ucunun kotu ile eğim çizgisi", 0.01, 1e-6},
    // 400 m long at 0+300 reaches 0+500; the next curve starts at 0+490.
    {"vertical curves overlapping by 10 m", [](Alignment& a) { a.profile->points[2].curveLength.value = 400; },
     FindingPart::ProfilePoint, 5, 560, "düşey kurp öncekiyle çakışıyor", 10, 1e-9},
    {"vertical curve past the profile end", [](Alignment& a) { a.profile->points[5].curveLength.value = 1100; },
     FindingPart::ProfilePoint, 7, 1060, "düşey kurp profil sonunu aşıyor", 1110 - 1060, 1e-9},
    {"PVI station going back", [](Alignment& a) { a.profile->points[5].station.value = 250; },
     FindingPart::ProfilePoint, 5, 250, "istasyon artmıyor", 250 - 300, 1e-9},
    // 0+300 at 820.000 to 0+560 at 915.320: 95.32 m over 260 m.
    {"a ground line's climb: PVI 0+560 100 m higher", [](Alignment& a) { a.profile->points[5].elevation.value += 100; },
     FindingPart::ProfilePoint, 2, 300, "yol için fazla dik eğim", 95.32 / 260 * 100, 1e-9},
    {"a vertical step: the end at 0+560, 6 m above the PVI there", [](Alignment& a) { a.profile->points[7].station.value = 560; },
     FindingPart::ProfilePoint, 7, 560, "düşey basamak", 821.32 - 815.32, 1e-9},
};

TEST(GeometryCheck, FindsEachPlantedFaultAtItsStationWithItsSize) {
    for (const PlantedFault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        Alignment road = exampleAlignment();
        fault.plant(road);
        const auto findings = checkGeometry(road);
        SCOPED_TRACE(allLines(findings));
        const auto found = std::find_if(findings.begin(), findings.end(), [&](const GeometryFinding& f) {
            return f.what == fault.what && f.part == fault.part && f.index == fault.index;
        });
        ASSERT_NE(found, findings.end());
        EXPECT_NEAR(found->station, fault.station, 1e-9);
        EXPECT_NEAR(found->value, fault.value, fault.within);
        EXPECT_GT(std::fabs(found->value), found->tolerance);
    }
}

// The road's angle point of 7.3 degrees, as a report rounds it: the joint turns, and the continuous
// chain keeps the turn; nothing else is found.
TEST(GeometryCheck, TellsTheAnglePointTheContinuousChainKeeps) {
    const Alignment road = test::reportedRoad(test::windingRoad());
    const auto findings = checkGeometry(road);
    SCOPED_TRACE(allLines(findings));
    ASSERT_EQ(findings.size(), 2u);
    const double milligon = 7.3 * 400000 / 360;
    for (const GeometryFinding& finding : findings) {
        EXPECT_EQ(finding.index, 7u);
        EXPECT_EQ(finding.label, "Doğru 8");
        EXPECT_NEAR(finding.station, road.elements[7].start.station.value, 1e-9);
        EXPECT_NEAR(finding.value, milligon, 2);
        EXPECT_EQ(finding.unit, "mgon");
    }
    EXPECT_EQ(findings[0].what, "birleşimde kırılma açısı");
    EXPECT_EQ(findings[1].what, "kırık noktada korunan açı");
    EXPECT_LT(findings[1].tolerance, 2);
}

// The continuous chain keeps a spiral's length, so with the winding road's first spiral 4 mm shorter
// than its stations the arc after it starts 4 mm before its point: the largest drift, in millimetres.
TEST(GeometryCheck, TellsTheLargestDriftOfTheContinuousChain) {
    Alignment road = test::reportedRoad(test::windingRoad());
    road.elements[1].parameter.value -= 0.004;
    const auto findings = checkGeometry(road);
    SCOPED_TRACE(allLines(findings));
    const auto found = std::find_if(findings.begin(), findings.end(), [](const GeometryFinding& f) {
        return f.what == "sürekli eksenin rapor noktasından en büyük sapması";
    });
    ASSERT_NE(found, findings.end());
    EXPECT_EQ(found->severity, FindingSeverity::Warning);
    EXPECT_EQ(found->index, 2u);
    EXPECT_EQ(found->label, "Yay 3");
    EXPECT_NEAR(found->station, road.elements[2].start.station.value, 1e-9);
    EXPECT_NEAR(found->value, 4, 0.5);
    EXPECT_EQ(found->tolerance, 1);
    EXPECT_EQ(found->unit, "mm");
    EXPECT_THAT(findingLine(*found), ::testing::MatchesRegex("kontrol: 0\\+265\\.802 Yay 3: sürekli eksenin rapor "
                                                             "noktasından en büyük sapması, [34]\\.[0-9]{2} mm, "
                                                             "tolerans 1\\.00 mm"));
}

TEST(GeometryCheck, FindingLineGivesStationPartWhatValueAndTolerance) {
    Alignment road = exampleAlignment();
    road.end.x.value += 0.1;
    const auto findings = checkGeometry(road);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findingLine(findings[0]),
              "kontrol: 1+060.000 Doğru 7: hesaplanan bitiş ile sonraki başlangıç, 0.100 m, tolerans 0.002 m (hata)");
    EXPECT_EQ(findingLine(findings[0], "Kol B"),
              "kontrol: Eksen Kol B: 1+060.000 Doğru 7: hesaplanan bitiş ile sonraki başlangıç, 0.100 m, tolerans "
              "0.002 m (hata)");
}

} // namespace
} // namespace velkor
