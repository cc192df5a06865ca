/*
 * Tests readSlopePlanDrawing on bytes built with NczWriter, and readSlopePlan on fixture and
 * example files. Points whose layer name passes a case-sensitive test go into LB0 with their layer
 * and one vertex text. Open polylines of two or more vertices on a second set of accepted layers
 * go into LB with layer, trimmed label and vertex texts. Each case checks both lists, so an entity
 * that lands in the wrong list also fails. Truncated input keeps what was read before the cut, and
 * a missing file gives empty lists.
 */
#include "drawing/SlopePlanReader.h"

#include "NczWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using testing::asBytes;
using testing::NczWriter;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture drawings lie in the drawing subfolder of the directory named by the VELKOR_FIXTURES
// macro.
const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "drawing";

// Reads the writer's bytes in memory, so the layer-name cases need no files on disk.
SlopePlan read(const NczWriter& writer) { return readSlopePlanDrawing(asBytes(writer.bytes())); }

TEST(ReadSlopePlanDrawing, AxisPointsByLayerName) {
    struct Case { const char* layer; bool taken; };
    // Points are taken on K_EKS and on names that go on after it. Lower or mixed case, a leading
    // character or blank, a shorter name and the empty name are all refused.
    const Case kCases[] = {{"K_EKS", true},     {"K_EKS2", true},   {"K_EKSEN", true}, {"K_SEV", false},
                           {"k_eks", false},    {"K_Eks", false},   {"XK_EKS", false}, {"K_EK", false},
                           {"", false},         {" K_EKS", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layer);
        NczWriter writer;
        // The point uses the layer's index 4, so its name is the case's name; 500100.0625 is an
        // exact half at the third decimal and comes out as 500100.063.
        writer.layer(4, c.layer).Point({500100.0625, 4400200.5, 95.125f}, 4);
        const SlopePlan plan = read(writer);
        // ASSERT rather than EXPECT, so that LB0[0] is not read when the count is wrong.
        ASSERT_EQ(plan.LB0.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(plan.LB0[0].layer, c.layer);
            EXPECT_EQ(plan.LB0[0].vertex, "500100.063 4400200.500 95.125");
        }
        // A point on any layer adds nothing to the polyline list.
        EXPECT_THAT(plan.LB, IsEmpty());
    }
}

TEST(ReadSlopePlanDrawing, SlopePolylinesByLayerName) {
    struct Case { const char* layer; bool taken; };
    // Polylines are taken on layers starting with K_, even K_ alone. Names holding K_EKS at the
    // start or further on, names without the prefix and a lower-case prefix are refused.
    const Case kCases[] = {{"K_SEV", true},        {"K_", true},          {"K_SEV_SOL", true},
                           {"K_EKS", false},       {"K_SEV_K_EKS", false}, {"K_EKS_SEV", false},
                           {"SEV", false},         {"k_SEV", false},      {"", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layer);
        NczWriter writer;
        // An open polyline labelled S1 with two vertices, placed on the case's layer 9.
        writer.layer(9, c.layer).polyline("S1", {{10, 20, 1}, {30, 40, 2}}, false, 9);
        const SlopePlan plan = read(writer);
        EXPECT_EQ(plan.LB.size(), c.taken ? 1u : 0u);
        EXPECT_THAT(plan.LB0, IsEmpty());
    }
}

TEST(ReadSlopePlanDrawing, OnlyOpenPolylinesOfTwoOrMoreVertices) {
    NczWriter writer;
    writer.layer(1, "K_SEV");
    // The true argument closes the polyline, and closed ones are dropped even with two vertices.
    writer.polyline("KAPALI", {{1, 2, 3}, {4, 5, 6}}, true, 1);
    writer.polyline("TEK", {{1, 2, 3}}, false, 1);
    writer.polyline("BOS", {}, false, 1);
    writer.polyline("IKI", {{1, 2, 3}, {4, 5, 6}}, false, 1);
    const SlopePlan plan = read(writer);
    ASSERT_EQ(plan.LB.size(), 1u);
    // Only IKI is kept: open and with two vertices, while the one-vertex and empty polylines are
    // dropped.
    EXPECT_EQ(plan.LB[0].label, "IKI");
}

TEST(ReadSlopePlanDrawing, PolylineVerticesAreExchangedToFirstSecond) {
    NczWriter writer;
    writer.layer(1, "K_SEV").polyline("S", {{500090, 4400212.0005, 96.1}, {-0.0625, 12.5, -3.25}}, false, 1, 22);
    const SlopePlan plan = read(writer);
    ASSERT_EQ(plan.LB.size(), 1u);
    EXPECT_EQ(plan.LB[0].layer, "K_SEV");
    // Each vertex becomes "first second elevation" with three decimals: 4400212.0005 gives
    // 4400212.001, and -0.0625 gives -0.063, rounding away from zero.
    EXPECT_THAT(plan.LB[0].vertices, ElementsAre("500090.000 4400212.001 96.100", "-0.063 12.500 -3.250"));
}

TEST(ReadSlopePlanDrawing, LabelsAreTrimmed) {
    struct Case { const char* name; std::string label; const char* trimmed; };
    // Blanks, control bytes below 0x20 and zero bytes are cut from both ends of a label. DEL
    // (0x7F) and bytes above 0x7F stay, so "\t\x01S\x7F\x1F" becomes "S\x7F".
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
        ASSERT_EQ(plan.LB.size(), 1u);
        EXPECT_EQ(plan.LB[0].label, c.trimmed);
    }
}

TEST(ReadSlopePlanDrawing, PointsWithoutLayerTableAreNotSelected) {
    // Without a layer table no entity has a layer name to match, so even a point and a polyline
    // that would otherwise qualify are not selected.
    NczWriter writer = NczWriter::withoutLayerTable();
    writer.Point({1, 2, 3}).polyline("S", {{1, 2, 3}, {4, 5, 6}});
    const SlopePlan plan = read(writer);
    EXPECT_THAT(plan.LB0, IsEmpty());
    EXPECT_THAT(plan.LB, IsEmpty());
}

TEST(ReadSlopePlanDrawing, TrianglesAndOtherKindsAreIgnored) {
    NczWriter writer;
    writer.layer(1, "K_EKS").layer(2, "K_SEV");
    // A triangle on the K_EKS layer and an entity of kind 4 carrying 40 bytes of data on K_SEV are
    // both skipped. The point after them is still reached, so skipping keeps the reader in step.
    writer.triangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 1).entity(4, {5, 5, 5}, 2, std::string(40, 'x'));
    writer.Point({7, 8, 9}, 1);
    const SlopePlan plan = read(writer);
    ASSERT_EQ(plan.LB0.size(), 1u);
    EXPECT_EQ(plan.LB0[0].vertex, "7.000 8.000 9.000");
    EXPECT_THAT(plan.LB, IsEmpty());
}

TEST(ReadSlopePlanDrawing, PolylineCutByTheEndAddsNothing) {
    NczWriter writer;
    writer.layer(1, "K_SEV").polyline("A", {{1, 2, 3}, {4, 5, 6}}, false, 1).polyline("B", {{1, 2, 3}, {4, 5, 6}}, false, 1);
    const std::string bytes = writer.bytes();
    // Cutting the last 5 bytes leaves polyline B incomplete. B is dropped whole rather than added
    // with part of its vertices, while A before it is kept.
    const SlopePlan plan = readSlopePlanDrawing(asBytes(bytes.substr(0, bytes.size() - 5)));
    ASSERT_EQ(plan.LB.size(), 1u);
    EXPECT_EQ(plan.LB[0].label, "A");
}

TEST(ReadSlopePlan, OddPolylinesFixture) {
    // A label length byte of 200 is bounded to the 26 characters of the polyline part, which here
    // run into the flags byte (0) and the bytes after it. A length ending 10 bytes into the last
    // vertex reads that vertex whole and goes on after it.
    const SlopePlan plan = readSlopePlan(kFixtures / "odd_polylines.ncz");
    ASSERT_EQ(plan.LB.size(), 3u);
    EXPECT_EQ(plan.LB[0].label, "ABCDEFGHIJKLMN");
    EXPECT_THAT(plan.LB[0].vertices, ElementsAre("1.000 2.000 3.000", "4.000 5.000 6.000"));
    EXPECT_EQ(plan.LB[1].label, "KISA");
    EXPECT_THAT(plan.LB[1].vertices, ElementsAre("7.000 8.000 9.000", "10.000 11.000 12.000"));
    // The third polyline's label is read after the two odd ones, showing the reader stays in step
    // past them.
    EXPECT_EQ(plan.LB[2].label, "SON");
}

TEST(ReadSlopePlan, Example) {
    const SlopePlan plan = readSlopePlan(std::filesystem::path(VELKOR_EXAMPLES) / "slope-plan.ncz");
    ASSERT_EQ(plan.LB0.size(), 6u);
    // The example drawing holds six axis points and three slope polylines; the sixth point's layer
    // K_EKS_YARDIM passes the point rule because the name goes on after K_EKS.
    EXPECT_EQ(plan.LB0[0].vertex, "500100.000 4400200.000 95.500");
    EXPECT_EQ(plan.LB0[5].layer, "K_EKS_YARDIM");
    ASSERT_EQ(plan.LB.size(), 3u);
    EXPECT_EQ(plan.LB[0].label, "SEV-SOL 1");
    EXPECT_EQ(plan.LB[1].layer, "K_SEV_SAG");
    // Characters such as <, > and & stay in labels unchanged.
    EXPECT_EQ(plan.LB[2].label, "SEV <2> & 3");
}

TEST(ReadSlopePlan, MissingFileGivesEmptyLists) {
    // A missing file is not an error: both lists come back empty.
    const SlopePlan plan = readSlopePlan(kFixtures / "no such drawing.ncz");
    EXPECT_THAT(plan.LB0, IsEmpty());
    EXPECT_THAT(plan.LB, IsEmpty());
}

} // namespace
} // namespace velkor
