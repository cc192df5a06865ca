// LandXML files written by other design systems, read into the model and written as instrument files:
// the position along each alignment, from the model's elements and from the instrument records alone,
// matches what an independent LandXML reader gives at every element start, every 20 m and the end,
// within 1 mm. The files and the reader's positions live in the shared test data, not in this
// repository.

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

TEST(RealLandXml, PositionsAlongEveryAlignmentMatchAnIndependentReader) {
    if (!fs::exists(kRealFiles / "truth"))
        VELKOR_SKIP_WITHOUT_DATA("no real LandXML files in " VELKOR_REAL_LANDXML);
    const int files = forEveryRealAlignment([](const Alignment& alignment, const json& truth, double scale) {
        EXPECT_NEAR(alignment.start.station.value, truth["sta_start"].get<double>() * scale, kTolerance);
        for (const json& place : places(truth, true)) {
            const double distance = place["distance"].get<double>() * scale;
            const AxisPose pose = poseAt(alignment, distance);
            EXPECT_NEAR(pose.point.x, place["n"].get<double>() * scale, kTolerance) << "at " << distance << " m";
            EXPECT_NEAR(pose.point.y, place["e"].get<double>() * scale, kTolerance) << "at " << distance << " m";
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

} // namespace
} // namespace velkor
