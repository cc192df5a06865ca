/*
 * Tests the field helpers: stationText's kilometre+metre form and its rounding, nextField's
 * cutting of separated fields and what it leaves in the line, padLeft's fill without cutting, and
 * roundDecimals' ties to even.
 */
#include "platform/Error.h"
#include "text/TextFields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace velkor;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(StationText, FormatsKilometrePlusMetre) {
    struct Case { const char* name; double value; const char* text; };
    // The value is in metres. The thousands go before the sign, and the rest is padded to three
    // integer digits and rounded to three decimals, ties away from zero. A negative value writes
    // '-' in place of '+'.
    const Case kCases[] = {
        {"rounds to three decimals", 1234.5678, "1+234.568"},
        {"fills four integer digits", 5.25, "0+005.250"},
        {"zero", 0, "0+000.000"},
        {"extra digits go to the kilometres", 123456.7, "123+456.700"},
        {"negative uses the second section", -12.3456, "0-012.346"},
        {"rounding carries into the kilometres", 999.9996, "1+000.000"},
        {"negative below one metre", -0.25, "0-000.250"},
        {"tie goes away from zero", 12.3125, "0+012.313"},
        {"binary value below the tie", 1.0005, "0+001.000"},
        {"report station 1+234.5", 1234.5, "1+234.500"},
        {"report station 12+345.678", 12345.678, "12+345.678"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stationText(c.value), c.text);
    }
}

// Calls nextField count times on its own copy of the line. Once the line is used up, each further
// call yields an empty string.
std::vector<std::string> allFields(std::string line, int count) {
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i)
        fields.push_back(nextField(line));
    return fields;
}

TEST(NextField, CutsBlankSeparatedFields) {
    using V = std::vector<std::string>;
    EXPECT_EQ(allFields("  TS     1234.500,  8.0", 5), (V{"TS", "1234.500", "8.0", "", ""}));
    EXPECT_EQ(allFields("a..b", 3), (V{"a", "b", ""}));
    EXPECT_EQ(allFields("x...y", 3), (V{"x", ".y", ""}));
    EXPECT_EQ(allFields("p\tq;r\"s", 5), (V{"p", "q", "r", "s", ""}));
    EXPECT_EQ(allFields("   ", 2), (V{"", ""}));
    EXPECT_EQ(allFields("", 1), (V{""}));
}

// Only the blank right after the field is consumed, so the blanks before the next field stay in
// the line.
TEST(NextField, LeavesTheRestAfterTheFirstBlank) {
    std::string line = "  CS  1+000.000  5.0 ORTA";
    EXPECT_EQ(nextField(line), "CS");
    EXPECT_EQ(line, " 1+000.000  5.0 ORTA");
    std::string last = "end";
    EXPECT_EQ(nextField(last), "end");
    EXPECT_EQ(last, "");
}

TEST(PadLeft, FillsButNeverCuts) {
    EXPECT_EQ(padLeft("0.000", 15), "          0.000");
    EXPECT_EQ(padLeft("12345678901234567", 15), "12345678901234567");
    EXPECT_EQ(padLeft("", 3), "   ");
}

TEST(RoundDecimals, TakesExactHalvesToEven) {
    // 2.0625 is exact in binary, so it is a true tie and goes to the even 2.062. formatFixed
    // rounds the same kind of tie away from zero.
    EXPECT_EQ(roundDecimals(3, 2.0625), 2.062);
    EXPECT_EQ(roundDecimals(3, 1.23456), 1.235);
    EXPECT_EQ(roundDecimals(3, 5.0), 5.0);
}

