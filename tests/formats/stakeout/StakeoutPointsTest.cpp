// The stakeout list of a generated road, written through the pipeline from its NetCAD reports and
// cross sections and from its LandXML design, against the road evaluated independently (TrueRoad):
// every point within 1 mm of where it belongs, in plan and in height, and the points the list must
// hold all there, in station order.

#include "TestFiles.h"
#include "GsiRoad.h"
#include "TrueRoad.h"
#include "formats/stakeout/StakeoutPoints.h"
#include "pipeline/Pipeline.h"
#include "text/Lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace velkor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::TrueElement;
using test::TrueIntersection;

constexpr double kTolerance = 0.001; // metres, in plan and in height

// A straight, a clothoid into a right-hand arc of 400 m and out again, a straight, a left-hand arc of
// 250 m, a straight: 836.5 m. A crest and a sag in the profile.
const std::vector<TrueElement> kElements = {{180, 0, 0},          {70, 0, 1.0 / 400},     {140.5, 1.0 / 400, 1.0 / 400},
                                            {70, 1.0 / 400, 0},   {120.3, 0, 0},          {95.7, -1.0 / 250, -1.0 / 250},
                                            {160, 0, 0}};

test::TrueRoad roadFrom(double startStation) {
    const double s = startStation;
    return test::TrueRoad(498213.45, 4421876.32, 63.7, s, kElements,
                          {{s, 812.5, 0}, {s + 300, 820.0, 120}, {s + 620, 813.6, 160}, {s + 836.5, 818.0, 0}});
}

// One line of a CSV stakeout list.
struct Row {
    std::string name;
    double station, offset, y, x;
    std::optional<double> z;
    std::string zText;
};

std::vector<Row> csvRows(const std::string& csv) {
    std::vector<std::string> lines = splitLines(csv);
    EXPECT_EQ(lines.at(0), "Nokta,İstasyon,Ofset,Y,X,Z");
    std::vector<Row> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields;
        std::string rest = lines[i] + ",";
        for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
            fields.push_back(rest.substr(0, comma));
        EXPECT_EQ(fields.size(), 6u) << lines[i];
        if (fields.size() != 6)
            continue;
        Row row{fields[0], std::stod(fields[1]), std::stod(fields[2]), std::stod(fields[3]), std::stod(fields[4]), {}, fields[5]};
        if (!fields[5].empty())
            row.z = std::stod(fields[5]);
        rows.push_back(row);
    }
    return rows;
}

// The cross sections of the NetCAD road: stations in the clothoid, the arcs and on a straight, and
// one beyond the road's end. The letter rule makes the left-hand SA points SO.
const char* const kSections = "    1      1      20.000 EKS\r\n"
                              "    0  -7.500  811.900 \xde" "EV\r\n"
                              "    0  -3.500  812.950 SA2\r\n"
                              "    0   0.000  813.000 EKSEN\r\n"
                              "    0   3.500  812.950 SA2\r\n"
                              "    1      1     215.000 EKS\r\n"
                              "    0  -3.500  817.000 SA2\r\n"
                              "    0  12.250  815.125 HENDEK\r\n"
                              "    1      1     330.000 EKS\r\n"
                              "    0  -6.000  819.500 SA3\r\n"
                              "    0   6.000  819.600 SA3\r\n"
                              "    1      1     620.000 EKS\r\n"
                              "    0  -5.000  814.100 SA3\r\n"
                              "    0   5.000  814.200 SA3\r\n"
                              "    1      1     900.000 EKS\r\n"
                              "    0  -5.000  818.000 SA3\r\n";

// "1+037.250", and without trailing zeros "1+040".
std::string station(double s, bool trimmed = false) {
    char text[32];
    const double km = std::floor(s / 1000 + 1e-12);
    std::snprintf(text, sizeof text, "%.0f+%07.3f", km, s - km * 1000);
    std::string written = text;
    while (trimmed && written.back() == '0')
        written.pop_back();
    if (trimmed && written.back() == '.')
        written.pop_back();
    return written;
}

// The names the axis must have, in station order: each element's start with its point code, the end,
// the vertical curves' starts, intersection points and ends, and every 20 m where none of those is.
std::vector<std::string> expectedAxisNames(double start, const std::string& firstCode) {
    const std::map<double, std::string> named = {
        {0, firstCode}, {180, "TS"}, {240, "DKB"}, {250, "SC"}, {300, "KN"}, {360, "DKS"}, {390.5, "CS"},
        {460.5, "ST"}, {540, "DKB"}, {580.8, "TC"}, {620, "KN"}, {676.5, "CT"}, {700, "DKS"}, {836.5, "PS"}};
    std::multimap<double, std::string> names;
    for (const auto& [along, code] : named)
        names.emplace(start + along, code + station(start + along));
    for (double k = std::ceil(start / 20); k * 20 <= start + 836.5; ++k)
        if (std::none_of(named.begin(), named.end(), [&](const auto& n) { return std::fabs(start + n.first - k * 20) < 1e-6; }))
            names.emplace(k * 20, "E" + station(k * 20, true));
    std::vector<std::string> ordered;
    for (const auto& [at, name] : names)
        ordered.push_back(name);
    return ordered;
}

// "station offset z" of a row, as written.
std::string formatRow(const Row& row) {
    char text[96];
    std::snprintf(text, sizeof text, "%.3f %.3f %s", row.station, row.offset, row.zText.c_str());
    return text;
}

struct Written {
    test::TemporaryFolder folder;
    Road road;
    std::vector<std::string> warnings;
    std::string bytes(const std::string& name) const { return test::fileBytes(folder / name); }
};

// Reads the inputs and writes the stakeout list `list` (and nothing else asked for) beside them.
void convertAndWrite(Written& out, const std::vector<fs::path>& inputs, const std::optional<fs::path>& sections,
                     const std::vector<std::string>& lists) {
    const Registry& registry = coreRegistry();
    Request request = placeFiles(registry, inputs);
    if (sections)
        request.inputs.push_back({registry.input("netcad-cross-sections"), *sections});
    Feedback reading;
    out.road = read(registry, request, reading);
    for (const std::string& list : lists) {
        OutputOptions options;
        options.document = out.folder / "yol.xml";
        options.settings["stakeout"] = (out.folder / list).string();
        Feedback feedback;
        writeOutput(registry, "stakeout", out.road, options, feedback);
        out.warnings = feedback.warnings();
    }
}

bool isSectionRow(const Row& row, const std::set<std::string>& sectionNames) {
    return std::any_of(sectionNames.begin(), sectionNames.end(),
                       [&](const std::string& name) { return row.name.starts_with(name); });
}

// The largest distance of the computed points, before they are written to the millimetre, from where
// the road has them.
double largestMiss(const StakeoutList& list, const test::TrueRoad& road) {
    double miss = 0;
    for (const StakeoutPoint& p : list.points) {
        const test::TruePlace truth = road.at(p.station, p.offset);
        miss = std::max(miss, std::hypot(p.position.y - truth.y, p.position.x - truth.x));
    }
    return miss;
}

// Every row lies where the road puts its station and offset; axis heights are the profile's, cross
// sections' heights the file's. Returns the largest miss in plan and in height.
std::pair<double, double> checkAgainstTrueRoad(const std::vector<Row>& rows, const test::TrueRoad& road,
                                               const std::set<std::string>& sectionNames) {
    double plan = 0, height = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::TruePlace truth = road.at(row.station, row.offset);
        const double miss = std::hypot(row.y - truth.y, row.x - truth.x);
        EXPECT_LE(miss, kTolerance);
        plan = std::max(plan, miss);
        if (isSectionRow(row, sectionNames))
            continue;
        EXPECT_EQ(row.offset, 0);
        if (!row.z) {
            ADD_FAILURE() << "no height";
            continue;
        }
        EXPECT_NEAR(*row.z, road.height(row.station), kTolerance);
        height = std::max(height, std::fabs(*row.z - road.height(row.station)));
    }
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].station, rows[i].station) << rows[i].name << " after " << rows[i - 1].name;
    return {plan, height};
}

std::vector<std::string> axisNames(const std::vector<Row>& rows, const std::set<std::string>& sectionNames) {
    std::vector<std::string> names;
    for (const Row& row : rows)
        if (!isSectionRow(row, sectionNames))
            names.push_back(row.name);
    return names;
}

TEST(StakeoutPoints, NetcadReportsAndCrossSectionsStakeTheTrueRoadWithinAMillimetre) {
    const test::TrueRoad road = roadFrom(0);
    Written out;
    test::writeBytes(out.folder / "yatay.cks", road.horizontalReport());
    test::writeBytes(out.folder / "duşey.cks", road.verticalReport());
    test::writeBytes(out.folder / "enkesit.kse", kSections);
    convertAndWrite(out, {out.folder / "yatay.cks", out.folder / "duşey.cks"}, out.folder / "enkesit.kse",
                    {"liste.csv", "liste.gsi", "liste.txt"});
    const std::vector<Row> rows = csvRows(out.bytes("liste.csv"));
    const std::set<std::string> sectionNames = {"ŞEV", "SO", "SA", "EKSEN", "HENDEK"};
    const auto [plan, height] = checkAgainstTrueRoad(rows, road, sectionNames);
    std::printf("NetCAD road: largest miss %.4f m in plan, %.4f m in height; %.4f m before rounding\n", plan, height,
                largestMiss(stakeoutPoints(out.road, 20), road));
    EXPECT_THAT(axisNames(rows, sectionNames), ElementsAreArray(expectedAxisNames(0, "TF")));

    // Every point of every section on the road, with the file's height; the one beyond the end is told.
    std::vector<std::string> sectionRows;
    for (const Row& row : rows)
        if (isSectionRow(row, sectionNames))
            sectionRows.push_back(row.name + " " + formatRow(row));
    EXPECT_THAT(sectionRows,
                ElementsAre("ŞEV0+020.000 20.000 -7.500 811.900", "SO20+020.000 20.000 -3.500 812.950",
                            "EKSEN0+020.000 20.000 0.000 813.000", "SA20+020.000 20.000 3.500 812.950", "SO20+215.000 215.000 -3.500 817.000",
                            "HENDEK0+215.000 215.000 12.250 815.125", "SO30+330.000 330.000 -6.000 819.500",
                            "SA30+330.000 330.000 6.000 819.600", "SO30+620.000 620.000 -5.000 814.100",
                            "SA30+620.000 620.000 5.000 814.200"));
    EXPECT_THAT(out.warnings, ElementsAre("Enkesit 0+900.000 eksenin dışında kalıyor; aplikasyon listesine alınmadı."));

    // The GSI point file and the plain text hold the same points: names in ASCII, the same millimetres.
    const std::vector<std::string> records = splitLines(out.bytes("liste.gsi"));
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        std::string name = rows[i].name == "ŞEV0+020.000" ? "SEV0+020.000" : rows[i].name;
        EXPECT_EQ(test::gsiWordValue(records[i], "81"), rows[i].y);
        EXPECT_EQ(test::gsiWordValue(records[i], "82"), rows[i].x);
        EXPECT_EQ(test::gsiWordValue(records[i], "83"), *rows[i].z);
        EXPECT_EQ(records[i].substr(0, 24), "*11....+" + std::string(16 - name.size(), '0') + name);
    }
    std::string text = out.bytes("liste.csv");
    std::replace(text.begin(), text.end(), ',', ' ');
    EXPECT_EQ(out.bytes("liste.txt"), text);
}

TEST(StakeoutPoints, ALandXmlDesignStakesTheTrueRoadWithinAMillimetre) {
    const test::TrueRoad road = roadFrom(1037.25);
    Written out;
    test::writeBytes(out.folder / "tasarim.xml", road.landXml("Deneme yolu"));
    convertAndWrite(out, {out.folder / "tasarim.xml"}, std::nullopt, {"liste.csv"});
    const std::vector<Row> rows = csvRows(out.bytes("liste.csv"));
    const auto [plan, height] = checkAgainstTrueRoad(rows, road, {});
    std::printf("LandXML design: largest miss %.4f m in plan, %.4f m in height\n", plan, height);
    // Its coordinates are exact to the micrometre: the points, before they are rounded, far closer.
    EXPECT_LT(largestMiss(stakeoutPoints(out.road, 20), road), 0.00005);
    EXPECT_THAT(axisNames(rows, {}), ElementsAreArray(expectedAxisNames(1037.25, "PB")));
    EXPECT_EQ(rows.front().name, "PB1+037.250") << "one alignment: names without it";
}

} // namespace
} // namespace velkor
