/*
 * Tests the number text routines against fixed cases and against an independent reference.
 * formatFixed is checked for half-away-from-zero rounding on the 18-digit decimal expansion, for
 * padding and for large values, then compared with referenceFixed on random, tie and near-tie
 * values. formatGeneral is checked for its 15-digit shortest text and roundHalfEven for ties to
 * even. parseNumber and parseInteger are checked for the forms they accept, their exact error
 * messages and their independence from the C locale.
 */
#include "platform/Error.h"
#include "text/Numbers.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>

using namespace velkor;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheDecimalExpansion) {
    // Each case names itself for SCOPED_TRACE. A width of 0 asks for no padding, and any other
    // width pads on the left but never cuts a longer text.
    struct Case { const char* name; double value; int decimals; int width; const char* text; };
    const Case kCases[] = {
        {"exact binary half goes up, unlike printf", 12.3125, 3, 0, "12.313"},
        {"1.0005 is 1.000499999... in binary", 1.0005, 3, 0, "1.000"},
        {"0.0005 is 0.000500000...01 in binary", 0.0005, 3, 0, "0.001"},
        {"9.9995 is 9.99949999... in binary", 9.9995, 3, 0, "9.999"},
        {"half to integer", 2.5, 0, 0, "3"},
        {"negative half goes away from zero", -2.5, 0, 0, "-3"},
        {"below one", 0.5, 0, 0, "1"},
        {"zero", 0.0, 6, 0, "0.000000"},
        {"six decimals", 3.5, 6, 0, "3.500000"},
        {"negative six decimals", -0.25, 6, 0, "-0.250000"},
        {"negative that rounds to zero keeps its sign", -0.0004, 3, 0, "-0.000"},
        {"carry into a new digit", 999.9996, 3, 0, "1000.000"},
        {"right-aligned in its field", 3.5, 3, 12, "       3.500"},
        {"field exactly filled", 123456.789, 3, 10, "123456.789"},
        {"wider than the field is never cut", 12345678.123, 3, 11, "12345678.123"},
        {"large value keeps all integer digits", 1e20, 2, 0, "100000000000000000000.00"},
        {"tiny value", 1e-10, 3, 0, "0.000"},
        {"easting in its field", 512345.6875, 3, 11, " 512345.688"},
        {"tie where printf goes to the even digit", 0.0625, 3, 0, "0.063"},
        {"binary value just below the tie", 512345.6785, 3, 0, "512345.678"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.width), c.text);
    }
}

// The rule spelled out independently: round the value's 18-significant-digit decimal expansion half
// away from zero at the last decimal kept.
std::string referenceFixed(double value, int decimals) {
    // %.17e prints 18 significant digits as d.ddd...e±XX. The sign is dropped here and added back
    // at the end.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    // Collects the digits up to 'e' and skips the point, leaving p on 'e' so that atoi reads the
    // signed exponent after it.
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int exponent = std::atoi(p + 1);
    // For example, 512345.6875 at 3 decimals has exponent 5, so keep is 9 and the kept digits are
    // 512345687. The next digit is 5, so they round to 512345688.
    const int keep = exponent + decimals + 1; // digits before the cut
    // A keep of 0 or less means the cut lies at or left of the first digit. A keep beyond 18 pads
    // with zeros, as 1e20 at 2 decimals keeps 23 digits.
    std::string kept = keep <= 0 ? "0" : digits.substr(0, std::min<std::size_t>(keep, digits.size()));
    if (keep > static_cast<int>(digits.size()))
        kept += std::string(keep - digits.size(), '0');
    // Only the one digit after the cut decides. With keep 0 the kept "0" can become "1": 0.0005 at
    // 3 decimals has exponent −4, keep 0 and digit 5, which gives 0.001.
    if (keep >= 0 && keep < static_cast<int>(digits.size()) && digits[keep] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        // The carry turns trailing nines to zeros. If every digit was a nine, a leading 1 is
        // added, as 999.9996 becomes 1000.000.
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0)
            ++kept[i];
        else
            kept.insert(kept.begin(), '1');
    }
    // Zeros are put in front until one integer digit precedes the point, so "1" at 3 decimals
    // becomes "0001" and then "0.001".
    while (static_cast<int>(kept.size()) <= decimals)
        kept.insert(kept.begin(), '0');
    std::string text = kept.substr(0, kept.size() - decimals);
    if (decimals > 0)
        text += "." + kept.substr(kept.size() - decimals);
    // The sign comes from the value, so a negative that rounds to zero prints "-0.000", the same
    // as formatFixed.
    return (value < 0 ? "-" : "") + text;
}

TEST(FormatFixed, AgreesWithTheDecimalRuleOnManyValues) {
    // The fixed seed makes every run check the same 200000 values at three decimal counts each.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> coordinate(-5e6, 5e6);
    std::uniform_int_distribution<long long> thousandths(-5'000'000'000LL, 5'000'000'000LL);
    for (int n = 0; n < 50000; ++n) {
        // Random values, and exact and near halves at the last decimal.
        const long long k = thousandths(random);
        // Besides a random coordinate, each round adds a value near a decimal tie at three
        // decimals and the next double below it toward zero. It also adds a value passed through
        // float, which has few significant bits.
        const double values[] = {coordinate(random), (k + 0.5) / 1000.0, std::nextafter((k + 0.5) / 1000.0, 0.0),
                                 static_cast<double>(static_cast<float>(coordinate(random) / 1000))};
        for (const double value : values)
            for (const int decimals : {3, 6, 8}) {
                // ASSERT stops at the first mismatch instead of flooding the log. Seventeen digits
                // identify the failing double.
                ASSERT_EQ(formatFixed(value, decimals), referenceFixed(value, decimals))
                    << std::setprecision(17) << value << " with " << decimals;
            }
    }
}

// Values print to 15 significant digits with trailing zeros dropped. Exponent form is used from
// 10^15 up and below 0.00001, and negative zero prints without a sign.
TEST(FormatGeneral, WritesTheShortestTextOfFifteenDigits) {
    struct Case { const char* name; double value; const char* text; };
    const Case kCases[] = {
        {"integer", 90, "90"},
        {"half", 12.5, "12.5"},
        {"negative quarter", -0.25, "-0.25"},
        {"zero", 0, "0"},
        {"negative zero", -0.0, "0"},
        {"a third", 1.0 / 3, "0.333333333333333"},
        {"two thirds rounds up", 2.0 / 3, "0.666666666666667"},
        {"fifteen significant digits", 123456789.123456789, "123456789.123457"},
        {"binary noise disappears", 0.1 + 0.2, "0.3"},
        {"rounding carries", 99.99999999999999, "100"},
        {"largest plain form", 999999999999999.0, "999999999999999"},
        {"exponent form from 10^15", 1e15, "1E15"},
        {"exponent form keeps digits", 1234567890123456.0, "1.23456789012346E15"},
        {"small plain form", 0.00005, "0.00005"},
        {"exponent form below 0.00001", 0.000001, "1E-6"},
        {"negative exponent form", -1.5e-7, "-1.5E-7"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatGeneral(c.value), c.text);
    }
}

// Exact ties go to the even neighbour. 2.5000001 is not a tie and goes up.
TEST(RoundHalfEven, TakesExactHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(1000.5), 1000);
    EXPECT_EQ(roundHalfEven(1001.5), 1002);
    EXPECT_EQ(roundHalfEven(2.5000001), 3);
}

// Blanks around the number are trimmed, a bare leading or trailing point is accepted, and an
// exponent in either case is accepted.
TEST(ParseNumber, ReadsDecimalPointNumbersWithBlanksAround) {
    struct Case { const char* text; double value; };
    const Case kCases[] = {{"12.5", 12.5}, {"  -3 ", -3}, {"+4", 4}, {"1e3", 1000}, {"2.5E-1", 0.25},
                           {".5", 0.5}, {"5.", 5}, {"4512345.678", 4512345.678}, {"0000.000", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
}

TEST(ParseNumber, RejectsAnythingElseWithTheRunTimeMessage) {
    // Each of these fails the grammar. The list covers no digits, letters, a comma as decimal
    // mark, a second point or sign, an exponent without digits, hexadecimal, inf and nan
    // spellings, a lone point and an inner blank.
    const char* kBad[] = {"", " ", "abc", "1,5", "1.2.3", "12a", "--1", "1e", "0x10", "inf", "nan", ".", "1 2"};
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        EXPECT_THAT([&] { parseNumber(text); },
                    ThrowsMessage<ConversionError>(StrEq("'" + std::string(text) +
                                                         "' is not a valid floating point value")));
    }
}

TEST(ParseNumber, ShowsTurkishLettersOfTheBadTextInTheMessage) {
    // The message is built from the text converted from Windows-1254 to UTF-8, so the byte 0xDE
    // shows as Ş.
    EXPECT_THAT([] { parseNumber("\xDE" "ev"); },
                ThrowsMessage<ConversionError>(StrEq("'Şev' is not a valid floating point value")));
}

TEST(ParseNumber, IgnoresTheProcessLocale) {
    // The string setlocale returns can be overwritten by the next call, so it is copied before the
    // locale is switched.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // When neither locale can be set, the locale is unchanged, so skipping needs no restore.
    if (!std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        VELKOR_SKIP_WITHOUT_DATA("no locale with a decimal comma is installed");
    EXPECT_EQ(parseNumber("12.5"), 12.5);
    EXPECT_EQ(formatFixed(12.5, 3), "12.500");
    EXPECT_EQ(formatGeneral(12.5), "12.5");
    // Restores the saved locale so that later tests run in the one they started with.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ParseInteger, ReadsWholeNumbersOnly) {
    EXPECT_EQ(parseInteger(" 1 "), 1);
    EXPECT_EQ(parseInteger("0"), 0);
    EXPECT_EQ(parseInteger("-2"), -2);
    // A point makes the text not an integer. Failures throw Error with an integer-specific
    // message.
    EXPECT_THAT([] { parseInteger("1.0"); }, ThrowsMessage<Error>(StrEq("'1.0' is not a valid integer value")));
    EXPECT_THAT([] { parseInteger(""); }, ThrowsMessage<Error>(StrEq("'' is not a valid integer value")));
}
