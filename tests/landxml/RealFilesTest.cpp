// LandXML files written by other design systems, read into the model: the position along each
// alignment, computed from the model's elements, matches what an independent LandXML reader gives at
// every element start, every 20 m and the end, within 1 mm. The files and the reader's positions live
// in the shared test data, not in this repository.

#include "GsiRoad.h"
#include "TestFiles.h"
#include "common/AlignmentGeometry.h"
#include "landxml/LandXmlReader.h"
#include "output/InstrumentGsi.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace velkor {
namespace {

namespace fs = std::filesystem;

const fs::path kRealFiles = VELKOR_REAL_LANDXML;
constexpr double kTolerance = 0.001; // metres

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

TEST(RealLandXml, PositionsAlongEveryAlignmentMatchAnIndependentReader) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kRealFiles / "truth")) {
        const nlohmann::json truth = nlohmann::json::parse(test::fileBytes(entry.path()));
        const std::string name = truth["file"];
        SCOPED_TRACE(name);
        ++files;
        const LandXmlDesign design = readLandXml(test::fileBytes(kRealFiles / name));
        const double scale = truth["as_written"]["units"]["linear_scale_to_meters"];
        EXPECT_NEAR(design.metresPerUnit, scale, 1e-15);
        const auto& alignments = truth["alignments"];
        ASSERT_EQ(design.alignments.size(), alignments.size());
        for (std::size_t k = 0; k < alignments.size(); ++k) {
            const auto& expected = alignments[k];
            const Alignment& alignment = design.alignments[k];
            SCOPED_TRACE(expected["name"].get<std::string>());
            EXPECT_NEAR(alignment.start.station.value, expected["sta_start"].get<double>() * scale, kTolerance);
            std::vector<nlohmann::json> places(expected["element_starts"].begin(), expected["element_starts"].end());
            places.insert(places.end(), expected["samples"].begin(), expected["samples"].end());
            places.push_back(expected["end"]);
            for (const auto& place : places) {
                const double distance = place["distance"].get<double>() * scale;
                const AxisPose pose = poseAt(alignment, distance);
                EXPECT_NEAR(pose.point.x, place["n"].get<double>() * scale, kTolerance) << "at " << distance << " m";
                EXPECT_NEAR(pose.point.y, place["e"].get<double>() * scale, kTolerance) << "at " << distance << " m";
            }
        }
    }
    EXPECT_GT(files, 0);
}

// The instrument files' records put each element's start and the alignment's end where the
// independent reader has them: station, easting and northing to the millimetre they are written in.
TEST(RealLandXml, InstrumentRecordsStartEveryElementWhereAnIndependentReaderDoes) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    for (const auto& entry : fs::directory_iterator(kRealFiles / "truth")) {
        const nlohmann::json truth = nlohmann::json::parse(test::fileBytes(entry.path()));
        const std::string name = truth["file"];
        SCOPED_TRACE(name);
        const LandXmlDesign design = readLandXml(test::fileBytes(kRealFiles / name));
        const double scale = design.metresPerUnit;
        for (std::size_t k = 0; k < design.alignments.size(); ++k) {
            const auto& expected = truth["alignments"][k];
            SCOPED_TRACE(expected["name"].get<std::string>());
            const std::vector<std::string> records = instrumentAlignmentGsi(design.alignments[k]);
            ASSERT_GE(records.size(), 3u);
            EXPECT_NE(records.back().find("0000EOP"), std::string::npos);
            const double staStart = expected["sta_start"].get<double>() * scale;
            std::vector<nlohmann::json> places(expected["element_starts"].begin(), expected["element_starts"].end());
            places.push_back(expected["end"]);
            for (const auto& place : places) {
                const double station = staStart + place["distance"].get<double>() * scale;
                const auto record = std::find_if(records.begin() + 1, records.end(), [&](const std::string& r) {
                    return std::fabs(test::gsiWordValue(r, "11") - station) < 0.0015;
                });
                ASSERT_NE(record, records.end()) << "no record at station " << station;
                EXPECT_NEAR(test::gsiWordValue(*record, "81"), place["e"].get<double>() * scale, kTolerance) << station;
                EXPECT_NEAR(test::gsiWordValue(*record, "82"), place["n"].get<double>() * scale, kTolerance) << station;
            }
        }
    }
}

// The road a total station stakes from the instrument files alone (each element from its record and
// the next record's station and point) runs through the independent reader's positions at every
// element start, every 20 m and the end, within 1 mm.
TEST(RealLandXml, RoadRebuiltFromInstrumentRecordsMatchesAnIndependentReader) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    for (const auto& entry : fs::directory_iterator(kRealFiles / "truth")) {
        const nlohmann::json truth = nlohmann::json::parse(test::fileBytes(entry.path()));
        const std::string name = truth["file"];
        SCOPED_TRACE(name);
        const LandXmlDesign design = readLandXml(test::fileBytes(kRealFiles / name));
        const double scale = design.metresPerUnit;
        for (std::size_t k = 0; k < design.alignments.size(); ++k) {
            const auto& expected = truth["alignments"][k];
            SCOPED_TRACE(expected["name"].get<std::string>());
            const test::GsiAlignment road(instrumentAlignmentGsi(design.alignments[k]));
            const double staStart = expected["sta_start"].get<double>() * scale;
            std::vector<nlohmann::json> places(expected["element_starts"].begin(), expected["element_starts"].end());
            places.insert(places.end(), expected["samples"].begin(), expected["samples"].end());
            places.push_back(expected["end"]);
            for (const auto& place : places) {
                const double station = staStart + place["distance"].get<double>() * scale;
                const test::StakedPoint staked = road.at(station);
                EXPECT_NEAR(staked.easting, place["e"].get<double>() * scale, kTolerance) << "at station " << station;
                EXPECT_NEAR(staked.northing, place["n"].get<double>() * scale, kTolerance) << "at station " << station;
            }
        }
    }
}

} // namespace
} // namespace velkor
