// LandXML files written by other design systems, read into the model and written as instrument files:
// the position along each alignment, from the model's elements, from their continuous chain and from
// the instrument records alone, matches what an independent LandXML reader gives at every element
// start, every 20 m and the end, within 1 mm. The files and the reader's positions live in the shared
// test data, not in this repository.

#include "GsiRoad.h"
#include "TestFiles.h"
#include "geometry/AlignmentGeometry.h"
#include "geometry/ContinuousChain.h"
#include "formats/landxml/LandXmlReader.h"
#include "formats/gsi/InstrumentGsi.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace velkor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRealFiles = VELKOR_REAL_LANDXML;
constexpr double kTolerance = 0.001; // metres

// Calls check(alignment, truth, metresPerUnit) for every alignment of every real file, with the
// independent reader's account of it; returns the number of files.
template <typename Check>
int forEveryRealAlignment(Check check) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kRealFiles / "truth")) {
        const json truth = json::parse(test::fileBytes(entry.path()));
        const std::string name = truth["file"];
        SCOPED_TRACE(name);
        ++files;
        const LandXmlDesign design = readLandXml(test::fileBytes(kRealFiles / name));
        EXPECT_NEAR(design.metresPerUnit, truth["as_written"]["units"]["linear_scale_to_meters"].get<double>(), 1e-15);
        const auto& alignments = truth["alignments"];
        EXPECT_EQ(design.alignments.size(), alignments.size());
        for (std::size_t k = 0; k < std::min(design.alignments.size(), alignments.size()); ++k) {
            SCOPED_TRACE(alignments[k]["name"].get<std::string>());
            check(design.alignments[k], alignments[k], design.metresPerUnit);
        }
    }
    return files;
}

// The places the independent reader gives: element starts, then (with `samples`) every 20 m, then the end.
std::vector<json> places(const json& truth, bool samples) {
    std::vector<json> found(truth["element_starts"].begin(), truth["element_starts"].end());
    if (samples)
        found.insert(found.end(), truth["samples"].begin(), truth["samples"].end());
    found.push_back(truth["end"]);
    return found;
}

// The place `distance` metres from the alignment's start.
AxisPose poseAt(const Alignment& alignment, double distance) {
    const double start = alignment.start.station.value;
    for (std::size_t i = 0; i < alignment.elements.size(); ++i) {
        const HorizontalElement& e = alignment.elements[i];
        const double from = e.start.station.value - start;
        if (distance <= from + e.length || i + 1 == alignment.elements.size())
            return poseAlong(e, distance - from);
    }
    return {};
}

// The design as read, and the continuous chain the standard document writes of it.
TEST(RealLandXml, PositionsAlongEveryAlignmentMatchAnIndependentReader) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    const int files = forEveryRealAlignment([](const Alignment& alignment, const json& truth, double scale) {
        EXPECT_NEAR(alignment.start.station.value, truth["sta_start"].get<double>() * scale, kTolerance);
        Alignment chain = alignment;
        chain.elements = continuousChain(alignment).elements;
        const Alignment& chained = chain;
        for (const auto& [name, road] : {std::pair{"design", &alignment}, std::pair{"continuous chain", &chained}}) {
            SCOPED_TRACE(name);
            for (const json& place : places(truth, true)) {
                const double distance = place["distance"].get<double>() * scale;
                const AxisPose pose = poseAt(*road, distance);
                EXPECT_NEAR(pose.point.x, place["n"].get<double>() * scale, kTolerance) << "at " << distance << " m";
                EXPECT_NEAR(pose.point.y, place["e"].get<double>() * scale, kTolerance) << "at " << distance << " m";
            }
        }
    });
    EXPECT_GT(files, 0);
}

// The instrument files' records put each element's start and the alignment's end where the
// independent reader has them: station, easting and northing to the millimetre they are written in.
TEST(RealLandXml, InstrumentRecordsStartEveryElementWhereAnIndependentReaderDoes) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    forEveryRealAlignment([](const Alignment& alignment, const json& truth, double scale) {
        const std::vector<std::string> records = instrumentAlignmentGsi(alignment);
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(test::gsiKeyword(records.back()), "EOP");
        const double staStart = truth["sta_start"].get<double>() * scale;
        for (const json& place : places(truth, false)) {
            const double station = staStart + place["distance"].get<double>() * scale;
            const auto record = std::find_if(records.begin() + 1, records.end(), [&](const std::string& r) {
                return std::fabs(test::gsiWordValue(r, "11") - station) < 0.0015;
            });
            ASSERT_NE(record, records.end()) << "no record at station " << station;
            EXPECT_NEAR(test::gsiWordValue(*record, "81"), place["e"].get<double>() * scale, kTolerance) << station;
            EXPECT_NEAR(test::gsiWordValue(*record, "82"), place["n"].get<double>() * scale, kTolerance) << station;
        }
    });
}

// The road a total station stakes from the instrument files alone (each element from its record and
// the next record's station and point) runs through the independent reader's positions at every
// element start, every 20 m and the end, within 1 mm.
TEST(RealLandXml, RoadRebuiltFromInstrumentRecordsMatchesAnIndependentReader) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    forEveryRealAlignment([](const Alignment& alignment, const json& truth, double scale) {
        const test::GsiAlignment road(instrumentAlignmentGsi(alignment));
        const double staStart = truth["sta_start"].get<double>() * scale;
        for (const json& place : places(truth, true)) {
            const double station = staStart + place["distance"].get<double>() * scale;
            const test::StakedPoint staked = road.at(station);
            EXPECT_NEAR(staked.easting, place["e"].get<double>() * scale, kTolerance) << "at station " << station;
            EXPECT_NEAR(staked.northing, place["n"].get<double>() * scale, kTolerance) << "at station " << station;
        }
    });
}

// At an angle point (an element leaving the direction of the line before it, as the independent
// reader's azimuths say) the road rebuilt from the instrument records turns at the vertex itself: at
// the station its record writes, the rebuilt road is the vertex to the half millimetre each
// coordinate is written to.
TEST(RealLandXml, RoadRebuiltFromInstrumentRecordsTurnsAtEachAnglePointsVertex) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    int anglePoints = 0;
    forEveryRealAlignment([&](const Alignment& alignment, const json& truth, double scale) {
        const test::GsiAlignment road(instrumentAlignmentGsi(alignment));
        const double staStart = truth["sta_start"].get<double>() * scale;
        const json& starts = truth["element_starts"];
        for (std::size_t k = 1; k < starts.size(); ++k) {
            const double turn = std::remainder(starts[k]["azimuth_deg"].get<double>() -
                                                   starts[k - 1]["azimuth_deg"].get<double>(), 360.0);
            if (starts[k - 1]["kind"] != "line" || std::fabs(turn) < 0.001)
                continue;
            ++anglePoints;
            const double station = std::round((staStart + starts[k]["distance"].get<double>() * scale) * 1000) / 1000;
            const test::StakedPoint staked = road.at(station);
            EXPECT_NEAR(staked.easting, starts[k]["e"].get<double>() * scale, 0.0005) << "at station " << station;
            EXPECT_NEAR(staked.northing, starts[k]["n"].get<double>() * scale, 0.0005) << "at station " << station;
        }
    });
    EXPECT_GE(anglePoints, 40);
}

// The height of a profile given as intersection points (station, elevation) with symmetric parabolas
// of `lengths` at them: on a parabola from the grade line in, else on the grade line.
double profileHeight(const std::vector<std::pair<double, double>>& pvis, const std::vector<double>& lengths,
                     double station) {
    for (std::size_t i = 1; i + 1 < pvis.size(); ++i) {
        const auto [s, z] = pvis[i];
        const double in = (z - pvis[i - 1].second) / (s - pvis[i - 1].first);
        const double out = (pvis[i + 1].second - z) / (pvis[i + 1].first - s);
        const double from = s - lengths[i] / 2, x = station - from;
        if (lengths[i] > 0 && x >= 0 && x <= lengths[i])
            return z - in * lengths[i] / 2 + in * x + (out - in) / (2 * lengths[i]) * x * x;
    }
    std::size_t i = 1;
    while (i + 1 < pvis.size() && station > pvis[i].first)
        ++i;
    const auto [s0, z0] = pvis[i - 1];
    const auto [s1, z1] = pvis[i];
    return z0 + (z1 - z0) * (station - s0) / (s1 - s0);
}

// Whether the instrument profile file of `profile`, rebuilt from its records alone (straight grades
// and parabolas from each record's station and height to the next), gives at every 5 m the heights of
// the design profile as the independent reader parsed it (its intersection points and parabolic
// curves), within 1 mm (and what the millimetre stations allow at a sharp change of grade). False,
// and nothing checked, for a profile with vertical steps or circular curves: the reader's own tests
// check those.
bool checkInstrumentProfile(const Profile& profile, const json& design, double scale) {
    std::vector<std::pair<double, double>> pvis;
    for (const json& pvi : design["pvis"])
        pvis.emplace_back(pvi[0].get<double>() * scale, pvi[1].get<double>() * scale);
    std::vector<double> lengths(pvis.size(), 0);
    for (const json& curve : design["vertical_curves"]) {
        if (curve["kind"] != "parabolic")
            return false;
        for (std::size_t i = 0; i < pvis.size(); ++i)
            if (std::fabs(pvis[i].first - curve["station"].get<double>() * scale) < 1e-6)
                lengths[i] = curve["length"].get<double>() * scale;
    }
    for (std::size_t i = 1; i < pvis.size(); ++i)
        if (pvis[i].first - pvis[i - 1].first < 0.001)
            return false;
    const test::GsiProfile staked(instrumentProfileGsi(profile));
    for (double station = pvis.front().first; station <= pvis.back().first; station += 5) {
        // Records write stations in whole millimetres: a corner moves by up to 0.5 mm, which on a grade
        // change of g changes heights near it by up to 0.5 mm * g (2.8 mm at the 556 % cliff of
        // OpenRoadProfile.xml, far below 0.1 mm on roads).
        std::size_t near = 0;
        for (std::size_t i = 1; i < pvis.size(); ++i)
            if (std::fabs(pvis[i].first - station) < std::fabs(pvis[near].first - station))
                near = i;
        double change = 0;
        if (near > 0 && near + 1 < pvis.size())
            change = std::fabs((pvis[near + 1].second - pvis[near].second) / (pvis[near + 1].first - pvis[near].first) -
                               (pvis[near].second - pvis[near - 1].second) / (pvis[near].first - pvis[near - 1].first));
        EXPECT_NEAR(staked.heightAt(station), profileHeight(pvis, lengths, station), kTolerance + 0.0005 * change)
            << "at station " << station;
    }
    return true;
}

// Every design profile of every real alignment, the first as the reader takes it and each other one
// picked by name (Civil 3D's MC00 has two).
TEST(RealLandXml, InstrumentProfilesGiveTheHeightsOfTheDesignProfile) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    int checked = 0;
    int picked = 0;
    for (const auto& entry : fs::directory_iterator(kRealFiles / "truth")) {
        const json truth = json::parse(test::fileBytes(entry.path()));
        const std::string file = truth["file"];
        SCOPED_TRACE(file);
        const std::string bytes = test::fileBytes(kRealFiles / file);
        const LandXmlDesign design = readLandXml(bytes);
        const double scale = design.metresPerUnit;
        ASSERT_EQ(design.alignments.size(), truth["alignments"].size());
        for (std::size_t k = 0; k < design.alignments.size(); ++k) {
            const json& alignment = truth["alignments"][k];
            SCOPED_TRACE(alignment["name"].get<std::string>());
            bool first = true;
            for (const json& profile : alignment["profiles"]) {
                if (profile["kind"] != "design")
                    continue;
                if (first) {
                    ASSERT_TRUE(design.alignments[k].profile);
                    checked += checkInstrumentProfile(*design.alignments[k].profile, profile, scale);
                    first = false;
                    continue;
                }
                SCOPED_TRACE(profile["name"].get<std::string>());
                const LandXmlDesign other =
                    readLandXml(bytes, {}, {{design.alignmentNames[k], profile["name"].get<std::string>()}});
                ASSERT_TRUE(other.alignments[k].profile);
                EXPECT_EQ(other.alignments[k].profileNames[other.alignments[k].profileChoice], profile["name"]);
                const bool done = checkInstrumentProfile(*other.alignments[k].profile, profile, scale);
                checked += done;
                picked += done;
            }
        }
    }
    EXPECT_GE(checked, 16);
    EXPECT_GE(picked, 1);
}

} // namespace
} // namespace velkor
