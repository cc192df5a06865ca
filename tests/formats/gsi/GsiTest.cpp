/*
 * Tests the GSI text builders. Fixed header records start alignment, profile and cross-section
 * files. Data records are built from words of a seven-character index, a sign and sixteen digits
 * of millimetres from gsiNumber, each followed by a blank except the last in some records.
 * gsiFileName derives an output name, gsiParts splits a record list into parts that each start
 * with the header, and alignmentGsi turns a model Alignment into its records. A list of expected
 * record texts is compared character for character, so field widths, signs and trailing blanks all
 * matter.
 */
#include "formats/gsi/Gsi.h"

#include "model/Alignment.h"
#include "platform/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A built record and the text it must be.
struct RecordCase {
    // Shown by SCOPED_TRACE so a failing case names itself.
    const char* name;
    // The text returned by one of the gsi record builders.
    std::string record;
    const char* expected;
};

TEST(GsiHeaders, AreTheFixedRecordsOfEachFile) {
    const RecordCase cases[] = {
        {"aln.gsi ends with a blank", gsiAlignmentHeader(),
         "*41....+0000000000000ALN 42....+00000000HZALIGNM 43....+00000000STACOORD "},
        {"prf.gsi ends with a blank", gsiProfileHeader(),
         "*41....+0000000000000ALN 42....+000000000VALIGNM 43....+00000000STACOORD "},
        {"crs.gsi ends with TEMPLATE", gsiCrossSectionHeader(), "*41....+000000000SECTION 42....+00000000TEMPLATE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record, c.expected);
    }
    // The first word with its * is 25 characters and each later word 24 with its blank, so 25 + 24
    // + 24 = 73. The cross-section header drops the last blank: 25 + 23 = 48.
    EXPECT_EQ(gsiAlignmentHeader().size(), 73u);
    EXPECT_EQ(gsiCrossSectionHeader().size(), 48u);
}

TEST(GsiRecords, FollowTheCatalogue) {
    const RecordCase cases[] = {
        {"straight", gsiStraightRecord(1234.5678, 500123.456, 4412345.678),
         "*11....+0000000001234568 71....+00000000STRAIGHT 72....+0000000000000NON 73....+0000000000000000 "
         "81..10+0000000500123456 82..10+0000004412345678 "},
        {"clockwise curve", gsiCurveRecord(0100.000, 250.000, 1000.000, 2000.000),
         "*11....+0000000000100000 71....+00000000000CURVE 72....+0000000000250000 73....+0000000000000000 "
         "81..10+0000000001000000 82..10+0000000002000000 "},
        {"counter-clockwise curve keeps the minus sign", gsiCurveRecord(0100.000, -250.000, 1, 2),
         "*11....+0000000000100000 71....+00000000000CURVE 72....-0000000000250000 73....+0000000000000000 "
         "81..10+0000000000001000 82..10+0000000000002000 "},
        {"entry transition", gsiEntryTransitionRecord(-0050.000, 144.914, 0, 0),
         "*11....-0000000000050000 71....+0000000000SPIRIN 72....+0000000000144914 73....+0000000000000000 "
         "81..10+0000000000000000 82..10+0000000000000000 "},
        {"exit transition", gsiExitTransitionRecord(0.0005, 0.0015, -0.0004, 12.5),
         "*11....+0000000000000000 71....+000000000SPIROUT 72....+0000000000000002 73....+0000000000000000 "
         "81..10-0000000000000000 82..10+0000000000012500 "},
        {"end of alignment", gsiEndOfAlignmentRecord(0574.533, 1151.891, 1539.301),
         "*11....+0000000000574533 71....+0000000000000EOP 72....+0000000000000NON 73....+0000000000000000 "
         "81..10+0000000001151891 82..10+0000000001539301 "},
        {"straight grade", gsiStraightGradeRecord(0000.000, 100.000),
         "*11....+0000000000000000 71....+00000000STRAIGHT 72....+0000000000000NON 83..10+0000000000100000 "},
        {"vertical curve", gsiVerticalCurveRecord(0150.000, -4000.000, 107.5),
         "*11....+0000000000150000 71....+00000000PARABOLA 72....-0000000004000000 83..10+0000000000107500 "},
        {"end of profile", gsiEndOfProfileRecord(0600.000, 112.000),
         "*11....+0000000000600000 71....+0000000000000EOP 72....+0000000000000NON 83..10+0000000000112000 "},
        {"template point has no trailing blank", gsiTemplatePointRecord(120.5, -3.500000, 1.200000),
         "*11....+0000000000120500 35..10-0000000000003500 36..10+0000000000001200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record, c.expected);
    }
}

TEST(GsiRecords, HaveTheirFixedLengths) {
    // Six words: 25 + 5 * 24 = 145 characters; four-word records are 97 and the three-word
    // template record, with no trailing blank, 72.
    EXPECT_EQ(gsiStraightRecord(1, 2, 3).size(), 145u);
    EXPECT_EQ(gsiCurveRecord(1, 2, 3, 4).size(), 145u);
    EXPECT_EQ(gsiStraightGradeRecord(1, 2).size(), 97u);
    EXPECT_EQ(gsiVerticalCurveRecord(1, 2, 3).size(), 97u);
    EXPECT_EQ(gsiTemplatePointRecord(1, 2, 3).size(), 72u);
}

TEST(GsiFileName, PutsPrefixAndNumberBeforeTheName) {
    // Prefix and number go before the file's stem and the directory stays. A .xml extension, in
    // any case, becomes .gsi, while others such as .txt are kept.
    EXPECT_EQ(gsiFileName("/yol/proje.xml", "aln_", 2), std::filesystem::path("/yol/aln_2proje.gsi"));
    EXPECT_EQ(gsiFileName("Road.XML", "prf_", 1), std::filesystem::path("prf_1Road.gsi"));
    // Only the last path component is changed, so an .xml directory name stays as it is.
    EXPECT_EQ(gsiFileName("/a.xml/b.xml", "aln_", 12), std::filesystem::path("/a.xml/aln_12b.gsi"));
    EXPECT_EQ(gsiFileName("/yol/proje.txt", "aln_", 1), std::filesystem::path("/yol/aln_1proje.txt"));
}

TEST(GsiNumber, WritesSignAndSixteenDigitsOfMillimetres) {
    struct Case { const char* text; const char* field; };
    const Case kCases[] = {
        {"12.3456", "+0000000000012346"},         {"-0.5", "-0000000000000500"},
        {"0", "+0000000000000000"},               {"-0.0001", "-0000000000000000"},
        {"-0.0004", "-0000000000000000"},         {"0.0005", "+0000000000000000"},
        {"0.0015", "+0000000000000002"},          {"1234.5678", "+0000000001234568"},
        {"-12.5", "-0000000000012500"},           {"9999999999.999", "+0009999999999999"},
        {"123456789012.3456", "+0123456789012346"}, {"10000000000000", "+10000000000000000"},
        {" 60.000 ", "+0000000000060000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gsiNumber(c.text), c.field);
    }
}

TEST(GsiNumber, StopsOnATextThatIsNotANumber) {
    // A comma decimal separator is not a number, and gsiNumber throws ConversionError quoting the
    // text.
    EXPECT_THAT([] { gsiNumber("12,5"); },
                ThrowsMessage<ConversionError>(StrEq("'12,5' is not a valid floating point value")));
}

// A header and `count` straight records at stations 1, 2, 3 ...
std::vector<std::string> alignmentRecords(int count) {
    // The header is record 0, so data record i is the straight at station i.
    std::vector<std::string> records{gsiAlignmentHeader()};
    for (int i = 1; i <= count; ++i)
        records.push_back(gsiStraightRecord(i, 0, 0));
    return records;
}

std::vector<std::string> slice(const std::vector<std::string>& records, int from, int to) {
    // Each expected part begins with the header, then records [from, to) of the full list.
    std::vector<std::string> part{records.front()};
    part.insert(part.end(), records.begin() + from, records.begin() + to);
    return part;
}

TEST(GsiParts, HoldAtMost91RecordsAfterTheHeader) {
    struct Case {
        const char* name;
        int records;
        std::vector<std::pair<int, int>> parts; // data record ranges [from, to) of each part
    };
    const Case kCases[] = {
        {"header only", 0, {{1, 1}}},
        {"90 records fit one part", 90, {{1, 91}}},
        {"91 records leave a second part with the header only", 91, {{1, 92}, {92, 92}}},
        {"200 records", 200, {{1, 92}, {92, 183}, {183, 201}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto records = alignmentRecords(c.records);
        const auto parts = gsiParts(records);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (std::size_t n = 0; n < parts.size(); ++n)
            EXPECT_EQ(parts[n], slice(records, c.parts[n].first, c.parts[n].second));
    }
}

// An element of a model written to GSI: kind, start station, and for curves the signed radius.
HorizontalElement element(ElementKind kind, double station, double parameter = 0, bool exit = false) {
    // Every element gets the same start coordinates (y 1, x 2) and clothoid A of 60, so records
    // differ only by kind, station and sign.
    HorizontalElement e;
    e.kind = kind;
    e.start.station.value = station;
    e.start.y.value = 1;
    e.start.x.value = 2;
    e.parameter.value = parameter;
    e.clothoidA.value = 60;
    if (kind == ElementKind::Spiral)
        (exit ? e.radiusStart : e.radiusEnd) = 250;
    return e;
}

TEST(AlignmentGsi, SavedPartsGiveTransitionsNextToACounterClockwiseCurveItsSign) {
    Alignment alignment;
    // The curve at 160 turns counter-clockwise (radius -250) between two spirals. The curve at 360
    // turns clockwise, the spiral at 500 is followed by a line, and the curve at 600 has no
    // spirals next to it.
    alignment.elements = {element(ElementKind::Line, 0),          element(ElementKind::Spiral, 100),
                          element(ElementKind::Curve, 160, -250), element(ElementKind::Spiral, 200, 0, true),
                          element(ElementKind::Spiral, 300),      element(ElementKind::Curve, 360, 250),
                          element(ElementKind::Spiral, 400, 0, true), element(ElementKind::Spiral, 500),
                          element(ElementKind::Line, 560),        element(ElementKind::Curve, 600, -300),
                          element(ElementKind::Line, 700)};
    // The end station becomes the closing EOP record.
    alignment.end.station.value = 800;
    const auto records = [&](bool minus) {
        return std::vector<std::string>{
            gsiAlignmentHeader(),
            gsiStraightRecord(0, 1, 2),
            gsiEntryTransitionRecord(100, 60, 1, 2, minus),
            gsiCurveRecord(160, -250, 1, 2),
            gsiExitTransitionRecord(200, 60, 1, 2, minus),
            gsiEntryTransitionRecord(300, 60, 1, 2),
            gsiCurveRecord(360, 250, 1, 2),
            gsiExitTransitionRecord(400, 60, 1, 2),
            gsiEntryTransitionRecord(500, 60, 1, 2), // not directly before the curve
            gsiStraightRecord(560, 1, 2),
            gsiCurveRecord(600, -300, 1, 2),
            gsiStraightRecord(700, 1, 2),
            gsiEndOfAlignmentRecord(800, 0, 0)};
    };
    // With the flag on, only the spirals at 100 and 200, next to the counter-clockwise curve,
    // carry the minus; with it off, no transition does.
    EXPECT_EQ(alignmentGsi(alignment, true), records(true));
    EXPECT_EQ(alignmentGsi(alignment, false), records(false));
    // The minus goes on word 72, the clothoid A of 60 m written as 60000.
    EXPECT_THAT(gsiEntryTransitionRecord(100, 60, 1, 2, true), HasSubstr("SPIRIN 72....-0000000000060000"));
}

} // namespace
} // namespace velkor
