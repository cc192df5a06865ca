/*
 * Builds NCZ drawings in memory with NczWriter, or opens fixtures through NczStream, and checks
 * what readSlopePlan keeps. Points on layers whose names start with K_EKS become axis points. Open
 * polylines of two or more vertices on other layers starting with K_ become slope lines.
 * Everything else is dropped. Layer names are matched case-sensitively from their first character,
 * vertices are compared through their three-decimal text, and a drawing cut short keeps what came
 * before the cut and reports in its end where the walk stopped.
 */
#include "formats/netcad/SlopePlanReader.h"

#include "tools/NczWriter.h"
#include "platform/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::asBytes;
using test::NczWriter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "formats" / "netcad";

// Serialises the writer and parses the bytes from memory, with no file involved.
SlopePlan read(const NczWriter& writer) { return readSlopePlan(asBytes(writer.bytes())); }

SlopePlan readFile(const std::filesystem::path& path) {
    NczStream stream(path);
    return readSlopePlan(stream);
}

// The vertex texts of a slope line.
std::vector<std::string> texts(const SlopeLine& line) {
    std::vector<std::string> result;
    for (const auto& vertex : line.vertices)
        result.push_back(vertex.text());
    return result;
}

TEST(ReadSlopePlanDrawing, AxisPointsByLayerName) {
    struct Case { const char* layer; bool taken; };
    // Matching is case-sensitive and anchored at the start: a leading space or X, a shorter K_EK,
    // or an empty name are all refused.
    const Case kCases[] = {{"K_EKS", true},     {"K_EKS2", true},   {"K_EKSEN", true}, {"K_SEV", false},
                           {"k_eks", false},    {"K_Eks", false},   {"XK_EKS", false}, {"K_EK", false},
                           {"", false},         {" K_EKS", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layer);
        NczWriter writer;
        // The point sits on layer 4, which carries the case's name. Its y of 500100.0625 prints as
        // .063, a half rounded away from zero.
        writer.layer(4, c.layer).point({500100.0625, 4400200.5, 95.125f}, 4);
        const SlopePlan plan = read(writer);
        ASSERT_EQ(plan.axis.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(plan.axis[0].layer, c.layer);
            EXPECT_EQ(plan.axis[0].vertex.text(), "500100.063 4400200.500 95.125");
        }
        EXPECT_THAT(plan.lines, IsEmpty());
    }
}

TEST(ReadSlopePlanDrawing, SlopePolylinesByLayerName) {
    struct Case { const char* layer; bool taken; };
    // K_SEV_K_EKS and K_EKS_SEV are refused, so a K_ layer is taken for slopes only when K_EKS
    // does not appear anywhere in its name.
    const Case kCases[] = {{"K_SEV", true},        {"K_", true},          {"K_SEV_SOL", true},
                           {"K_EKS", false},       {"K_SEV_K_EKS", false}, {"K_EKS_SEV", false},
                           {"SEV", false},         {"k_SEV", false},      {"", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layer);
        NczWriter writer;
        writer.layer(9, c.layer).polyline("S1", {{10, 20, 1}, {30, 40, 2}}, false, 9);
        const SlopePlan plan = read(writer);
        EXPECT_EQ(plan.lines.size(), c.taken ? 1u : 0u);
        EXPECT_THAT(plan.axis, IsEmpty());
    }
}

TEST(ReadSlopePlanDrawing, OnlyOpenPolylinesOfTwoOrMoreVertices) {
    NczWriter writer;
    writer.layer(1, "K_SEV");
    // A closed polyline, a single vertex and an empty one are each skipped, so only IKI remains.
    writer.polyline("KAPALI", {{1, 2, 3}, {4, 5, 6}}, true, 1);
    writer.polyline("TEK", {{1, 2, 3}}, false, 1);
    writer.polyline("BOS", {}, false, 1);
    writer.polyline("IKI", {{1, 2, 3}, {4, 5, 6}}, false, 1);
    const SlopePlan plan = read(writer);
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].label, "IKI");
}

TEST(ReadSlopePlanDrawing, PolylineVerticesAreExchangedToFirstSecond) {
    NczWriter writer;
    writer.layer(1, "K_SEV").polyline("S", {{500090, 4400212.0005, 96.1}, {-0.0625, 12.5, -3.25}}, false, 1, 22);
    const SlopePlan plan = read(writer);
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].layer, "K_SEV");
    // 4400212.0005 prints as .001 and -0.0625 as -0.063, the same halves-away-from-zero rounding
    // used for points.
    EXPECT_THAT(texts(plan.lines[0]), ElementsAre("500090.000 4400212.001 96.100", "-0.063 12.500 -3.250"));
}

TEST(ReadSlopePlanDrawing, LabelsAreTrimmed) {
    struct Case { const char* name; std::string label; const char* trimmed; };
    // Spaces, control bytes below 0x20 and zero bytes are trimmed from both ends. 0x7F and code
    // page letters above it are kept.
    const Case kCases[] = {{"spaces", "  SEV 1  ", "SEV 1"},
                           {"only spaces", "      ", ""},
                           {"control characters", std::string("\t\x01S\x7F\x1F", 5), "S\x7F"},
                           {"zero bytes", std::string("A\0\0", 3), "A"},
                           {"Turkish letters kept", "\xDE" "EV\xDD", "\xDE" "EV\xDD"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.layer(1, "K_SEV").polyline(c.label, {{1, 2, 3}, {4, 5, 6}}, false, 1);
        const SlopePlan plan = read(writer);
        ASSERT_EQ(plan.lines.size(), 1u);
        EXPECT_EQ(plan.lines[0].label, c.trimmed);
    }
}

TEST(ReadSlopePlanDrawing, PointsWithoutLayerTableAreNotSelected) {
    // Without a layer table no entity has a layer name, so neither rule can select anything.
    NczWriter writer = NczWriter::withoutLayerTable();
    writer.point({1, 2, 3}).polyline("S", {{1, 2, 3}, {4, 5, 6}});
    const SlopePlan plan = read(writer);
    EXPECT_THAT(plan.axis, IsEmpty());
    EXPECT_THAT(plan.lines, IsEmpty());
}

TEST(ReadSlopePlanDrawing, TrianglesAndOtherKindsAreIgnored) {
    NczWriter writer;
    writer.layer(1, "K_EKS").layer(2, "K_SEV");
    // The triangle and the kind-4 entity sit on the K_EKS and K_SEV layers but are ignored; only
    // the point on layer 1 becomes an axis point.
    writer.triangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 1).entity(4, {5, 5, 5}, 2, std::string(40, 'x'));
    writer.point({7, 8, 9}, 1);
    const SlopePlan plan = read(writer);
    ASSERT_EQ(plan.axis.size(), 1u);
    EXPECT_EQ(plan.axis[0].vertex.text(), "7.000 8.000 9.000");
    EXPECT_THAT(plan.lines, IsEmpty());
}

TEST(ReadSlopePlanDrawing, PolylineCutByTheEndAddsNothing) {
    NczWriter writer;
    writer.layer(1, "K_SEV").polyline("A", {{1, 2, 3}, {4, 5, 6}}, false, 1).polyline("B", {{1, 2, 3}, {4, 5, 6}}, false, 1);
    const std::string bytes = writer.bytes();
    // Dropping the last 5 bytes cuts polyline B's record. A is kept and the walk ends at the start
    // of B with CutRecord.
    const SlopePlan plan = readSlopePlan(asBytes(bytes.substr(0, bytes.size() - 5)));
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].label, "A");
    // Entities start at 7567; polyline A takes 5 + 81 + 27 + 2 * 24 bytes.
    EXPECT_EQ(plan.end.reason, WalkEnd::Reason::CutRecord);
    EXPECT_EQ(plan.end.offset, 7567u + 161u);
}

TEST(ReadSlopePlan, OddPolylinesFixture) {
    // A label length byte of 200 is bounded to the 26 characters of the polyline part, which here
    // run into the flags byte (0) and the bytes after it. A length ending 10 bytes into the last
    // vertex reads that vertex whole and goes on after it.
    const SlopePlan plan = readFile(kFixtures / "odd_polylines.ncz");
    ASSERT_EQ(plan.lines.size(), 3u);
    EXPECT_EQ(plan.lines[0].label, "ABCDEFGHIJKLMN");
    EXPECT_THAT(texts(plan.lines[0]), ElementsAre("1.000 2.000 3.000", "4.000 5.000 6.000"));
    EXPECT_EQ(plan.lines[1].label, "KISA");
    EXPECT_THAT(texts(plan.lines[1]), ElementsAre("7.000 8.000 9.000", "10.000 11.000 12.000"));
    EXPECT_EQ(plan.lines[2].label, "SON");
}

TEST(ReadSlopePlan, Example) {
    // The labels keep their spaces and symbols, and the sixth axis point comes from a layer longer
    // than K_EKS.
    const SlopePlan plan = readFile(std::filesystem::path(VELKOR_EXAMPLES) / "slope-plan.ncz");
    ASSERT_EQ(plan.axis.size(), 6u);
    EXPECT_EQ(plan.axis[0].vertex.text(), "500100.000 4400200.000 95.500");
    EXPECT_EQ(plan.axis[5].layer, "K_EKS_YARDIM");
    ASSERT_EQ(plan.lines.size(), 3u);
    EXPECT_EQ(plan.lines[0].label, "SEV-SOL 1");
    EXPECT_EQ(plan.lines[1].layer, "K_SEV_SAG");
    EXPECT_EQ(plan.lines[2].label, "SEV <2> & 3");
}

TEST(ReadSlopePlan, MissingFileIsAnErrorNamingIt) {
    try {
        readFile(kFixtures / "no such drawing.ncz");
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Dosya bulunamadı.");
        // The error carries the path that was given, not a resolved one.
        EXPECT_EQ(error.file(), kFixtures / "no such drawing.ncz");
    }
}

} // namespace
} // namespace velkor
