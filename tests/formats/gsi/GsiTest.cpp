#include "formats/gsi/Gsi.h"

#include "platform/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A built record and the text it must be.
struct RecordCase {
    const char* name;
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
    EXPECT_EQ(gsiStraightRecord(1, 2, 3).size(), 145u);
    EXPECT_EQ(gsiCurveRecord(1, 2, 3, 4).size(), 145u);
    EXPECT_EQ(gsiStraightGradeRecord(1, 2).size(), 97u);
    EXPECT_EQ(gsiVerticalCurveRecord(1, 2, 3).size(), 97u);
    EXPECT_EQ(gsiTemplatePointRecord(1, 2, 3).size(), 72u);
}

} // namespace
} // namespace velkor
