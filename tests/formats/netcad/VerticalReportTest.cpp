/*
 * Checks how NetCAD vertical-report rows become the work file's vertical section and when reading
 * them fails. Reports are built from column-barred rows, passed through profileRows, and each
 * resulting point is written with verticalLine and the marker for its kind. The expected lines are
 * rebuilt with the same fixed column layout. The tests cover which points are written, where curve
 * length and value come from, how markers and column bars are stripped, and which unreadable
 * fields raise ConversionError with the offending text quoted.
 */
#include "formats/netcad/VerticalReport.h"
#include "formats/netcad/WorkFile.h"
#include "platform/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

using Lines = std::vector<std::string>;

// The column-bar byte that row() puts between fields; the reader strips it, with or without blanks
// beside it.
const std::string kBar = "\xB3";
const std::string kEntry = "\xDEK G\xDDR\xDD\xDE"; // "ŞK GİRİŞ"
const std::string kExit = "\xDEK \xC7IKI\xDE";     // "ŞK ÇIKIŞ"
const std::string kSome = "\xDEK SOME";            // "ŞK SOME"

// A report row: point name, station, elevation, grade between column bars.
std::string row(const std::string& name, const std::string& station, const std::string& elevation,
                const std::string& grade = "") {
    // Five bars around four columns, each field with one blank either side. For example,
    // row("P.B", "0+000.000", "100.000") gives bar, " P.B ", bar, " 0+000.000 ", bar, " 100.000 ",
    // bar, "  ", bar, with an empty grade column.
    return kBar + " " + name + " " + kBar + " " + station + " " + kBar + " " + elevation + " " + kBar + " " +
           grade + " " + kBar;
}
// The report's rows as the work file writes its vertical section.
Lines sectionText(const Lines& report) {
    Lines lines{"// Vertical //", "{"};
    // Each point's kind chooses its marker: curve start takes the entry marker, curve end the exit
    // marker, and every other kind the plain profile-point marker.
    for (const ProfilePoint& p : profileRows(report).points) {
        const char* marker = p.kind == ProfilePointKind::CurveStart ? kCurveEntryMarker
                             : p.kind == ProfilePointKind::CurveEnd ? kCurveExitMarker
                                                                    : kProfilePointMarker;
        lines.push_back(verticalLine(p.stationLabel, p.elevation.text, p.curveLength.text, p.curveValue.text, marker));
    }
    lines.push_back("}");
    return lines;
}

// A curve-values row: a blank name column of ten spaces, then the "L= … K= …" text in one column
// between bars.
std::string values(const std::string& text) { return kBar + "          " + kBar + " " + text + " " + kBar; }

// Right-aligns text in a 15-character column; text must be at most 15 characters long.
std::string pad(const std::string& text) { return std::string(15 - text.size(), ' ') + text; }
std::string point(const std::string& station, const std::string& elevation,
                  const std::string& length = "0.000", const std::string& value = "0.000") {
    // The station is written unpadded, followed by elevation, curve length and curve value
    // right-aligned in 15 columns each, and the profile-point marker. Length and value default to
    // "0.000" for points outside a curve.
    return station + pad(elevation) + pad(length) + pad(value) + " MENE";
}
std::string entry(const std::string& station, const std::string& elevation) {
    // Entry and exit lines always carry zero length and value; only the intersection point between
    // them holds the curve's numbers.
    return station + pad(elevation) + pad("0.000") + pad("0.000") + " G\xDDR\xDD\xDE";
}
std::string exit(const std::string& station, const std::string& elevation) {
    return station + pad(elevation) + pad("0.000") + pad("0.000") + " \xC7IKI\xDE";
}

// Start at 0+000, one curve around 0+200 with the given values row and grades, end at 0+500.
Lines oneCurve(const std::string& valuesRow, const std::string& entryGrade, const std::string& exitGrade) {
    // The title literal is split in two because a hex escape keeps consuming hex digits, so
    // "\xDEE" would read as one escape. Rows 2 to 7 are start, entry, intersection, values, exit
    // and end, the indices that ValuesTheGsiRecordsTakeMustBeNumbers replaces. The start row
    // carries the entry grade and the end row the exit grade.
    return {"D\xDC\xDE"
            "EY TANIM",
            kBar + "  Nokta  " + kBar + "  Km  " + kBar + " Kot " + kBar + "  E\xF0im (%)  " + kBar,
            row("P.B", "0+000.000", "100.000", entryGrade),
            row(kEntry, "0+150.000", "103.750", entryGrade),
            row(kSome, "0+200.000", "105.000"),
            valuesRow,
            row(kExit, "0+250.000", "104.250", exitGrade),
            row("P.S", "0+500.000", "100.500", exitGrade)};
}

TEST(VerticalReport, OneCurveGivesEntryIntersectionAndExitLines) {
    // Eight lines: header, brace, five points, brace. The intersection takes L = 100.000 and value
    // −25 × 100 = −2500.000, negative because the grade falls from 2.5 to −1.5.
    EXPECT_THAT(sectionText(oneCurve(values("L= 100.000  K= 25.000"), "2.500", "-1.500")),
                ElementsAre("// Vertical //", "{", point("0+000.000", "100.000"),
                            entry("0+150.000", "103.750"),
                            point("0+200.000", "105.000", "100.000", "-2500.000"),
                            exit("0+250.000", "104.250"), point("0+500.000", "100.500"), "}"));
}

TEST(VerticalReport, CurveValueIsNegativeOnlyWhenTheGradeFalls) {
    struct Case {
        const char* name;
        const char* entryGrade;
        const char* exitGrade;
        const char* value;
    };
    // The sign depends only on exit grade versus entry grade. Equal grades count as not falling,
    // so the value is positive. A drop of 0.001 already makes it negative.
    const Case kCases[] = {
        {"crest", "2.500", "-1.500", "-2500.000"},
        {"sag", "-1.500", "2.500", "2500.000"},
        {"equal grades", "2.000", "2.000", "2500.000"},
        {"slightly falling", "2.000", "1.999", "-2500.000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Lines work =
            sectionText(oneCurve(values("L= 100.000  K= 25.000"), c.entryGrade, c.exitGrade));
        // work[4] is the third written point, the intersection, after the header, the brace, the
        // start and the entry.
        ASSERT_EQ(work.size(), 8u);
        EXPECT_EQ(work[4], point("0+200.000", "105.000", "100.000", c.value));
    }
}

TEST(VerticalReport, CurveValuesRowTakesLengthAndKTimesHundred) {
    struct Case {
        const char* name;
        std::string row;
        const char* length;
        const char* value;
    };
    // The length is copied as written ("80" stays "80"). K is multiplied by 100 and printed with
    // three decimals, so 27.9066 gives 2790.660 and 27.907 gives 2790.700. An R field is ignored.
    // The grades rise from −1 to 1, so every value here is positive.
    const Case kCases[] = {
        {"L and K", values("L= 100.000  K= 25.000"), "100.000", "2500.000"},
        {"R between L and K is dropped", values("L= 100.000  R= 9999.000  K= 25.000"), "100.000", "2500.000"},
        {"L kept as written", values("L= 80  K= 27.9066"), "80", "2790.660"},
        {"K with three decimals", values("L= 120.000  R= 2790.698  K= 27.907"), "120.000", "2790.700"},
        {"lower-case k=", values("L= 100.000  k= 25.000"), "100.000", "2500.000"},
        {"row without column bars", "L= 100.000 K= 25.000", "100.000", "2500.000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Lines work = sectionText(oneCurve(c.row, "-1.000", "1.000"));
        ASSERT_EQ(work.size(), 8u);
        EXPECT_EQ(work[4], point("0+200.000", "105.000", c.length, c.value));
    }
}

TEST(VerticalReport, IntersectionWithoutCurveRowsIsNeverWritten) {
    // Only the intersection at 0+200 lies between the entry at 0+150 and the exit at 0+250. The
    // one at 0+100 is dropped along with its own values row. The expected section is in station
    // order even though the report lists the entry after the intersection.
    const Lines report{row("P.B", "0+000.000", "100.000"),
                       row(kSome, "0+100.000", "101.000"),
                       values("L= 50.000  K= 10.000"),
                       row(kSome, "0+200.000", "105.000"),
                       values("L= 100.000  K= 25.000"),
                       row(kEntry, "0+150.000", "103.750", "1.000"),
                       row(kExit, "0+250.000", "104.250", "2.000"),
                       row("P.S", "0+500.000", "110.000")};
    EXPECT_THAT(sectionText(report),
                ElementsAre("// Vertical //", "{", point("0+000.000", "100.000"),
                            entry("0+150.000", "103.750"),
                            point("0+200.000", "105.000", "100.000", "2500.000"),
                            exit("0+250.000", "104.250"), point("0+500.000", "110.000"), "}"));
}

TEST(VerticalReport, NextCurveKeepsTheLengthButNotTheValue) {
    // The second curve, from 0+350 to 0+450, has no values row. Its intersection repeats the
    // previous length of 100.000 but gets 0.000 as its value. Eleven lines are expected: eight
    // points plus header and braces.
    const Lines report{
        row("P.B", "0+000.000", "100.000"),          row(kEntry, "0+150.000", "103.750", "1.000"),
        row(kSome, "0+200.000", "105.000"),          values("L= 100.000  K= 25.000"),
        row(kExit, "0+250.000", "104.250", "2.000"), row(kEntry, "0+350.000", "106.250", "2.000"),
        row(kSome, "0+400.000", "107.250"),          row(kExit, "0+450.000", "108.750", "3.000"),
        row("P.S", "0+500.000", "110.250")};
    const Lines work = sectionText(report);
    ASSERT_EQ(work.size(), 11u);
    EXPECT_EQ(work[4], point("0+200.000", "105.000", "100.000", "2500.000"));
    EXPECT_EQ(work[7], point("0+400.000", "107.250", "100.000", "0.000"));
}

TEST(VerticalReport, LaterMarkersOverrideEarlierOnes) {
    struct Case {
        const char* name;
        std::string row;
        std::string station;
        std::string elevation;
    };
    // Although the intersection row's grade column holds "L= 80.000" or "P.B", the row is still
    // written as an intersection. It takes the length from the earlier values row, not 80.000.
    const Case kCases[] = {
        {"L= with an intersection point", row(kSome, "0+200.000", "105.000", "L= 80.000"), "0+200.000",
         "105.000"},
        {"P.B with an intersection point", row(kSome, "0+200.000", "105.000", "P.B"), "0+200.000", "105.000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Lines report{row("P.B", "0+000.000", "100.000"), values("L= 100.000  K= 25.000"), c.row,
                           row(kEntry, "0+150.000", "103.750", "1.000"),
                           row(kExit, "0+250.000", "104.250", "2.000")};
        const Lines work = sectionText(report);
        // Four points (start, entry, intersection, exit) plus three framing lines. Rising grades
        // from 1.0 to 2.0 give the positive value.
        ASSERT_EQ(work.size(), 7u);
        EXPECT_EQ(work[4], point(c.station, c.elevation, "100.000", "2500.000"));
    }
}

TEST(VerticalReport, MarkersAreRemovedInAnyLetterCase) {
    struct Case {
        const char* name;
        std::string row;
        std::string line;
    };
    // Doubled or lower-case start and end markers are removed and leave an ordinary point. An
    // entry marker repeated in the grade column, in lower case or with a dotless I, still leaves
    // "2.0" as a readable grade.
    const Case kCases[] = {
        {"p.b in front of P.B", row("p.b P.B", "0+010.000", "100.000"), point("0+010.000", "100.000")},
        {"p.s after P.S", row("P.S p.s", "0+010.000", "100.000"), point("0+010.000", "100.000")},
        {"şk giriş with dotted i", row(kEntry, "0+010.000", "100.000", "2.0 \xFEk giri\xFE"),
         entry("0+010.000", "100.000")},
        {"ŞK GİRİŞ with dotless I", row(kEntry, "0+010.000", "100.000", "2.0 \xDEK GIRI\xDE"),
         entry("0+010.000", "100.000")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(sectionText({c.row}), ElementsAre("// Vertical //", "{", c.line, "}"));
    }
}

TEST(VerticalReport, ExitMarkerInAnyLetterCaseLeavesTheGrade) {
    // The lower-case exit marker after "2.000" is stripped, so the grade parses and the row stays
    // an exit line.
    const Lines report{row(kEntry, "0+150.000", "103.750", "1.000"),
                       row(kExit, "0+250.000", "104.250", "2.000 \xFEk \xE7\xFDk\xFD\xFE")};
    const Lines work = sectionText(report);
    ASSERT_EQ(work.size(), 6u);
    EXPECT_EQ(work[4], exit("0+250.000", "104.250"));
}

TEST(VerticalReport, ColumnBarsAndPlusSignsGoWithoutLeavingABlank) {
    // Removing the bars joins "0+0" and "10.000" into the station 0+010.000, and "10" and "0.5"
    // into the elevation 100.5. No blank is inserted between the joined pieces.
    EXPECT_THAT(sectionText(
                    {kBar + "P.B" + kBar + "0+0" + kBar + "10.000 " + kBar + "10" + kBar + "0.5" + kBar}),
                ElementsAre("// Vertical //", "{", point("0+010.000", "100.5"), "}"));
}

TEST(VerticalReport, EmptyReportGivesAnEmptySection) {
    EXPECT_THAT(sectionText({}), ElementsAre("// Vertical //", "{", "}"));
    // A title, a blank line and a bare header word yield no points and no error.
    EXPECT_THAT(sectionText({"D\xDC\xDE"
                                   "EY TANIM",
                                   "", "Kot"}),
                ElementsAre("// Vertical //", "{", "}"));
}

TEST(VerticalReport, FieldsThatAreNoNumbersStopTheReader) {
    struct Case {
        const char* name;
        std::string row;
        const char* message;
    };
    // The plus sign is removed before parsing, so "0+1O0.000" is reported as '01O0.000'. Quoted
    // texts keep their blanks: the grade column's " 2.5% " and the rest after "K=". A row without
    // bars has no grade field, so the grade is the empty text.
    const Case kCases[] = {
        {"station", row("P.B", "0+1O0.000", "100.000"), "'01O0.000' is not a valid floating point value"},
        {"start without station", row("P.B", "", ""), "'' is not a valid floating point value"},
        {"K followed by another number", "L= 100.000 K= 25.000 3.000",
         "' 25.000 3.000' is not a valid floating point value"},
        {"entry grade with a unit", row(kEntry, "0+150.000", "103.750", "2.5%"),
         "' 2.5% ' is not a valid floating point value"},
        {"exit without grade", kExit + " 0+250.000 104.250", "'' is not a valid floating point value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(
            [&] {
                // The valid start row comes first so that the row under test is read as a later
                // point.
                sectionText({row("P.B", "0+000.000", "100.000"), c.row});
            },
            ThrowsMessage<ConversionError>(StrEq(c.message)));
    }
}

// The values the GSI records take must be numbers: the first and last point, each curve's entry and
// exit, and the value on the point after an entry; and so must every number the document copies.
TEST(VerticalReport, ValuesTheGsiRecordsTakeMustBeNumbers) {
    // readVerticalReport returns all five points of the valid report. Each case then breaks
    // exactly one row of a copy.
    const Lines good = oneCurve(values("L= 100.000  K= 25.000"), "2.500", "-1.500");
    EXPECT_EQ(readVerticalReport(good).points.size(), 5u);
    struct Case {
        const char* name;
        std::size_t row;
        std::string text;
        const char* message;
    };
    // Station parsing drops the plus sign here too, so "0+000,500" is quoted as '0000,500'.
    const Case kCases[] = {
        {"start elevation", 2, row("P.B", "0+000.000", "1OO.000", "2.500"), "'1OO.000' is not a valid floating point value"},
        {"entry elevation", 3, row(kEntry, "0+150.000", "1O3.750", "2.500"), "'1O3.750' is not a valid floating point value"},
        {"exit elevation", 6, row(kExit, "0+250.000", "1O4.250", "-1.500"), "'1O4.250' is not a valid floating point value"},
        {"end elevation", 7, row("P.S", "0+500.000", "1OO.500", "-1.500"), "'1OO.500' is not a valid floating point value"},
        // Copied into the document as written: a letter or a decimal comma stops there too.
        {"intersection elevation", 4, row(kSome, "0+200.000", "1O5.000"), "'1O5.000' is not a valid floating point value"},
        {"curve length", 5, values("L= 1OO.000  K= 25.000"), "'1OO.000' is not a valid floating point value"},
        {"decimal comma in an elevation", 4, row(kSome, "0+200.000", "105,320"),
         "'105,320' is not a valid floating point value"},
        {"decimal comma in a station", 2, row("P.B", "0+000,500", "100.000", "2.500"),
         "'0000,500' is not a valid floating point value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Lines report = good;
        report[c.row] = c.text;
        EXPECT_THAT([&] { readVerticalReport(report); }, ThrowsMessage<ConversionError>(StrEq(c.message)));
    }
    // An entry row with no row after it fails on an empty value.
    const Lines entryLast{row(kEntry, "0+150.000", "103.750", "2.500")};
    EXPECT_THAT([&] { readVerticalReport(entryLast); },
                ThrowsMessage<ConversionError>(StrEq("'' is not a valid floating point value")));
}

} // namespace
} // namespace velkor
