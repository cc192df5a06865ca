/*
 * Tests the reading of a horizontal element-table report into work-file lines. elementRows turns
 * report lines into ElementRow values, completeSpiralRows then fills in the clothoid parameter of
 * spiral rows from neighbouring rows, and sectionOf writes the rows with elementLine or spiralLine
 * between the section header and braces. The helpers build report rows from cells joined by column
 * bars, and expected work lines with fields right-aligned in 15 characters. The cases cover
 * station form, the sign of an arc radius, end rows, section detection, and the ConversionError or
 * FloatingPointError messages that stop the reading.
 */
#include "formats/netcad/HorizontalReport.h"
#include "WorkFileRows.h"
#include "formats/netcad/ReportKind.h"
#include "formats/netcad/WorkFile.h"
#include "text/TextFields.h"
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

// Column bar that row places before and after every cell.
const std::string kBar = "\xB3";
// Row separator that comes before the element rows in the report bodies below; a separator with no
// row after it fails with an empty number.
const std::string kSeparator = "\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xB4";
// Rule that comes before the end row; after it, a row is read as the PS end row and reading stops
// there.
const std::string kEndRule = "\xC6\xCD\xCD\xCD\xD8\xCD\xCD\xB5";
const std::string kStraight = "DO\xD0RU  "; // "DOĞRU"
const std::string kSpiral = "KLOTO\xDD"
                            "D"; // "KLOTOİD"

// A report row: cells between column bars.
std::string row(const Lines& cells) {
    // The text starts and ends with a bar, so cells {a, b} give bar, a, bar, b, bar.
    std::string text = kBar;
    for (const auto& cell : cells)
        text += cell + kBar;
    return text;
}

// Title, top border and the column header with "ELEMAN", then the given lines.
Lines report(const Lines& body) {
    // The third line is the one isElementTable checks for ELEMAN;
    // OnlyAThirdLineWithElemanMakesASection shows the first two lines are not checked.
    Lines lines{"ELEMAN TABLOSU", "\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xBF",
                kBar + "ELEMAN " + kBar + "NK" + kBar + "   KM   " + kBar + "  Y  " + kBar + "  X  " + kBar};
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

std::string endRow(const std::string& station, const std::string& y, const std::string& x) {
    // The end row has a blank kind cell and PS in the point-code cell, then station, Y and X;
    // after kEndRule its code is written PE.
    return row({"       ", "PS", " " + station + " ", " " + y + " ", " " + x + " ", "      "});
}

// Work-file element line, columns right-aligned in 15.
std::string pad(const std::string& text) { return std::string(15 - text.size(), ' ') + text; }
std::string line(const std::string& code, const std::string& station, const std::string& y,
                 const std::string& x, const std::string& parameter) {
    // Two spaces, the code, then station, Y, X and parameter, each right-aligned in 15; pad needs
    // texts of at most 15 characters.
    return "  " + code + pad(station) + pad(y) + pad(x) + pad(parameter);
}

// First line of every horizontal section; the opening brace follows it.
const char* const kHeader = "// Horizontal  //";

// The rows as the work file writes them, between the section's header and braces; nothing when there
// are no rows and the report is no element table.
Lines sectionOf(const std::vector<ElementRow>& rows, bool elementTable = true) {
    if (!elementTable)
        return {};
    Lines lines{kHeader, "{"};
    // A row with a clothoid A is written by spiralLine; the SpiralPass tests expect that to be the
    // element line followed by A right-aligned in 15 and ORTA.
    for (const ElementRow& r : rows)
        lines.push_back(r.clothoidA.empty() ? elementLine(r.pointCode, r.station, r.y, r.x, r.parameter)
                                            : spiralLine(r.pointCode, r.station, r.y, r.x, r.parameter, r.clothoidA));
    lines.push_back("}");
    return lines;
}

// The rows of a report before the spiral pass, as work-file lines.
Lines rowLines(const Lines& report) { return sectionOf(elementRows(report), isElementTable(report)); }

// The rows of a report after the spiral pass, as work-file lines.
Lines sectionText(const Lines& report) {
    std::vector<ElementRow> rows = elementRows(report);
    // Runs on the whole vector after elementRows, because a spiral row's A comes from a
    // neighbouring row; it can throw instead of returning.
    completeSpiralRows(rows);
    return sectionOf(rows, isElementTable(report));
}

// A straight gives parameter 0.000 whatever its L= cell says, and the end row after kEndRule
// becomes a PE line with 0.000.
TEST(HorizontalReport, OneStraightFromStartToEnd) {
    const Lines lines =
        report({kSeparator, row({kStraight, "TF", " 0+000.000 ", " 1000.000 ", " 2000.000 ", " L= 500.000 "}),
                kEndRule, endRow("0+500.000", "1000.000", "2500.000"), "\xC0\xC4\xD9"});
    EXPECT_THAT(sectionText(lines),
                ElementsAre(kHeader, "{", line("TF", "0+000.000", "1000.000", "2000.000", "0.000"),
                            line("PE", "0+500.000", "1000.000", "2500.000", "0.000"), "}"));
}

TEST(HorizontalReport, StationsTakeTheKilometrePlusMetreForm) {
    struct Case {
        const char* report;
        const char* work;
    };
    // A short metre part is filled with zeros to three digits (0+5 gives 0+005.000), and the
    // metres are rounded to three decimals (0+000.0004 gives 0+000.000).
    const Case kCases[] = {{"1+234.5", "1+234.500"},
                           {"12+345.678", "12+345.678"},
                           {"0+5", "0+005.000"},
                           {"0+000.0004", "0+000.000"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.report);
        const Lines lines =
            report({kSeparator,
                    row({kStraight, "TF", std::string(" ") + c.report + " ", " 1.0 ", " 2.0 ", " L= 5 "})});
        // Y and X keep their report text (1.0, 2.0); only station and parameter are reformatted.
        EXPECT_THAT(sectionText(lines),
                    ElementsAre(kHeader, "{", line("TF", c.work, "1.0", "2.0", "0.000"), "}"));
    }
}

TEST(HorizontalReport, ArcRadiusIsSignedByItsTurningSense) {
    // P1 = (1000, 2000); P2 from the first continuation line, P3 from the second.
    struct Case {
        const char* name;
        const char* p2y;
        const char* p2x;
        const char* p3y;
        const char* p3x;
        const char* radius;
        const char* parameter;
    };
    // Seen from P1, P2 lies at 0 gon and P3 at 50 gon in the first case. The later cases show that
    // the difference is wrapped into 0 to 400 gon: up to 200 keeps the radius positive, and beyond
    // 200 makes it negative. The radius is also rounded to three decimals, with a half going away
    // from zero.
    const Case kCases[] = {
        {"P3 50 gon clockwise of P2", "1000", "2010", "1010", "2010", "350.000", "350.000"},
        {"P3 50 gon counter-clockwise of P2", "1000", "2010", "990", "2010", "350.000", "-350.000"},
        {"exactly 200 gon apart counts as clockwise", "1000", "2010", "1000", "1990", "350.000", "350.000"},
        {"difference below zero wraps to 100 gon", "990", "2010", "1010", "2010", "350.000", "350.000"},
        {"difference of 300 gon", "1010", "2010", "990", "2010", "350.000", "-350.000"},
        {"radius written with three decimals", "1000", "2010", "1010", "2010", "1234.5678", "1234.568"},
        {"half at the last decimal goes away from zero", "1000", "2010", "990", "2010", "12.3125", "-12.313"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The arc row holds P1 and the radius; its two continuation rows supply P2 and P3, and
        // only the arc row becomes a work line.
        const Lines lines = report(
            {kSeparator,
             row({"YAY    ", "SC", " 0+100.000 ", " 1000 ", " 2000 ", std::string(" R= ") + c.radius + " "}),
             row({"Orta   ", "OR", " 0+150.000 ", std::string(" ") + c.p2y + " ",
                  std::string(" ") + c.p2x + " ", ""}),
             row({"Son    ", "  ", "           ", std::string(" ") + c.p3y + " ",
                  std::string(" ") + c.p3x + " ", ""})});
        EXPECT_THAT(sectionText(lines),
                    ElementsAre(kHeader, "{", line("SC", "0+100.000", "1000", "2000", c.parameter), "}"));
    }
}

// The straight kind is matched in either letter case, and its parameter cell is never parsed, so
// text or an empty cell still gives 0.000.
TEST(HorizontalReport, StraightKindTakesZeroParameterWhateverItsCellHolds) {
    struct Case {
        const char* name;
        std::string kind;
        std::string cell;
    };
    const Case kCases[] = {
        {"DOĞRU with a length", kStraight, " L= 500.000 "},
        {"lower-case doğru", "do\xF0ru  ", " L= 500.000 "},
        {"cell that is no number", kStraight, " uzun "},
        {"empty cell", kStraight, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Lines lines =
            report({kSeparator, row({c.kind, "CT", " 0+100.000 ", " 1.0 ", " 2.0 ", c.cell})});
        EXPECT_THAT(sectionText(lines),
                    ElementsAre(kHeader, "{", line("CT", "0+100.000", "1.0", "2.0", "0.000"), "}"));
    }
}

// L= and R= in either case, with or without a space before the number, both give the number
// itself. rowLines skips the spiral pass, which would need a neighbouring line after this TS.
TEST(HorizontalReport, ParameterPrefixesGoInAnyLetterCase) {
    struct Case {
        const char* name;
        const char* cell;
    };
    const Case kCases[] = {{"L=", " L=  60.000 "},
                           {"l=", " l=  60.000 "},
                           {"glued to the number", " L=60.000"},
                           {"R=", " R= 60.000 "},
                           {"r=", " r= 60.000 "}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(rowLines(report({kSeparator, row({kSpiral, "TS", " 0+100.000 ", " 1.0 ", " 2.0 ", c.cell})})),
                    ElementsAre(kHeader, "{", line("TS", "0+100.000", "1.0", "2.0", "60.000"), "}"));
    }
}

TEST(HorizontalReport, EndRowTurnsPsInAnyLetterCaseIntoPe) {
    // The "³PS³" marker closes this row; the lower-case code in front of it is written PE as well.
    const Lines lines = report({kSeparator, row({kStraight, "TF", " 0+000.000 ", " 1.0 ", " 2.0 ", ""}),
                                kEndRule, row({"ps", " 0+500.000 ", " 1.0 ", " 502.0 ", "PS"})});
    EXPECT_THAT(sectionText(lines),
                ElementsAre(kHeader, "{", line("TF", "0+000.000", "1.0", "2.0", "0.000"),
                            line("PE", "0+500.000", "1.0", "502.0", "0.000"), "}"));
}

TEST(HorizontalReport, EndRowAfterARowSeparatorIsReadAsAnElementRow) {
    // The end row is special only after kEndRule; after kSeparator it goes through ordinary
    // element-row reading, with its cells read one place off.
    const Lines lines = report({kSeparator, endRow("0+500.000", "1000.000", "2500.000")});
    // Kind "PS", point code "0500.000", station from the Y cell.
    EXPECT_THAT(rowLines(lines),
                ElementsAre(kHeader, "{",
                            "  0500.000" + pad("1+000.000") + pad("2500.000") + pad("") + pad(""), "}"));
    // The spiral pass then reads its empty X as a number.
    EXPECT_THAT([&] { sectionText(lines); },
                ThrowsMessage<ConversionError>(StrEq("'' is not a valid floating point value")));
}

// Without an end row, the section holds just the element rows read, and no PE line is added.
TEST(HorizontalReport, ReportWithoutEndRowClosesAfterTheLastElement) {
    const Lines lines =
        report({kSeparator, row({kStraight, "TF", " 0+000.000 ", " 1.0 ", " 2.0 ", ""}), "\xC0\xC4\xD9"});
    EXPECT_THAT(sectionText(lines),
                ElementsAre(kHeader, "{", line("TF", "0+000.000", "1.0", "2.0", "0.000"), "}"));
}

// The end row alone still makes a PE line, and the separator and straight row after it produce
// nothing.
TEST(HorizontalReport, LinesAfterTheEndRowAreNotRead) {
    const Lines lines = report({kEndRule, endRow("0+500.000", "1.0", "2.0"), kSeparator,
                                row({kStraight, "TF", " 0+000.000 ", " 1.0 ", " 2.0 ", ""})});
    EXPECT_THAT(sectionText(lines),
                ElementsAre(kHeader, "{", line("PE", "0+500.000", "1.0", "2.0", "0.000"), "}"));
}

// A report of fewer than three lines, or a third line without upper-case ELEMAN, gives no section
// at all. ELEMAN anywhere in the third line is enough, even with no bars.
TEST(HorizontalReport, OnlyAThirdLineWithElemanMakesASection) {
    struct Case {
        const char* name;
        Lines lines;
        Lines expected;
    };
    const Case kCases[] = {
        {"empty report", {}, {}},
        {"two lines", {"ELEMAN TABLOSU", "ELEMAN"}, {}},
        {"third line without ELEMAN",
         {"", "", "Eleman tablosu", kSeparator, row({kStraight, "TF", " 0+000.000 ", " 1 ", " 2 ", ""})},
         {}},
        {"header only", {"", "", "ELEMAN"}, {kHeader, "{", "}"}},
        {"ELEMAN without bars is enough",
         {"", "", "  ELEMAN  NK", kSeparator, row({kStraight, "TF", " 0+000.000 ", " 1 ", " 2 ", ""})},
         {kHeader, "{", line("TF", "0+000.000", "1", "2", "0.000"), "}"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sectionText(c.lines), c.expected);
    }
}

TEST(HorizontalReport, AFailingRowStopsTheReadingWithItsMessage) {
    struct Case {
        const char* name;
        Lines body;
        const char* message;
    };
    const std::string straight = row({kStraight, "TF", " 0+000.000 ", " 1000 ", " 2000 ", ""});
    const std::string arc = row({"YAY    ", "TC", " 0+100.000 ", " 1000 ", " 2100 ", " R= 350.000 "});
    const std::string middle = row({"Orta   ", "OR", " 0+150.000 ", " 1010 ", " 2150 ", ""});
    const Case kCases[] = {
        {"station that is no number",
         {kSeparator, row({kStraight, "CT", " 0+1O0.000 ", " 1 ", " 2 ", ""})},
         "'01O0.000' is not a valid floating point value"},
        {"arc row at the very end", {kSeparator, arc}, "'' is not a valid floating point value"},
        {"arc without its second continuation line",
         {kSeparator, arc, middle},
         "'' is not a valid floating point value"},
        {"separator as the last line", {kSeparator}, "'' is not a valid floating point value"},
        {"arc radius that is no number",
         {kSeparator, row({"YAY    ", "TC", " 0+100.000 ", " 1000 ", " 2100 ", " R= 35O "}), middle,
          row({"Son    ", "  ", "           ", " 1020 ", " 2200 ", ""})},
         "'35O' is not a valid floating point value"},
        {"arc point that is no number",
         {kSeparator, arc, row({"Orta   ", "OR", " 0+150.000 ", " 1010 ", " 215O ", ""})},
         "'215O' is not a valid floating point value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The straight row comes first so that each failure is hit past the first element row.
        Lines body{kSeparator, straight};
        body.insert(body.end(), c.body.begin(), c.body.end());
        EXPECT_THAT([&] { elementRows(report(body)); }, ThrowsMessage<ConversionError>(StrEq(c.message)));
    }
}

// Work lines of a horizontal section around the given element lines.
Lines section(const Lines& elements) {
    Lines lines{kHeader, "{"};
    lines.insert(lines.end(), elements.begin(), elements.end());
    lines.push_back("}");
    return lines;
}

// A is the square root of the spiral length times the arc radius taken without sign: 60 × 350 =
// 21000 gives 144.914, 80 × 500 = 40000 gives 200.000, 50 × 200 gives 100.000, 50 × 450 gives
// 150.000, and a PE neighbour with 0.000 gives 0.000. TS and SS take the next line, CS the
// previous one.
TEST(SpiralPass, SpiralLinesTakeTheClothoidParameterOfTheAdjacentArc) {
    struct Case {
        const char* name;
        Lines elements;
        std::size_t spiral; // index in `elements`
        const char* a;
    };
    const Case kCases[] = {
        {"TS before an arc of -350",
         {line("TS", "0+000.000", "1", "2", "60"), line("SC", "0+060.000", "3", "4", "-350.000")},
         0,
         "144.914"},
        {"TS before an arc of -500",
         {line("TS", "0+000.000", "1", "2", "80.000"), line("SC", "0+080.000", "3", "4", "-500.000")},
         0,
         "200.000"},
        {"SS takes the next line",
         {line("SS", "0+000.000", "1", "2", "50.000"), line("SC", "0+050.000", "3", "4", "200.000")},
         0,
         "100.000"},
        {"CS takes the previous line",
         {line("SC", "0+000.000", "3", "4", "450.000"), line("CS", "0+100.000", "1", "2", "50.000"),
          line("CT", "0+150.000", "5", "6", "0.000")},
         1,
         "150.000"},
        {"TS before the end line",
         {line("TS", "0+000.000", "1", "2", "60.000"), line("PE", "0+060.000", "3", "4", "0.000")},
         0,
         "0.000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<ElementRow> rows = test::rowsOfWorkLines(c.elements);
        completeSpiralRows(rows);
        Lines expected = section(c.elements);
        // Only the spiral's line gains A, right-aligned in 15, and ORTA; every other line is
        // written back as given.
        expected[2 + c.spiral] += pad(c.a) + " ORTA";
        EXPECT_EQ(sectionOf(rows), expected);
    }
}

// Lower-case ts gets no A, even right after the TC arc, and the other codes keep their lines
// unchanged.
TEST(SpiralPass, OtherLinesStayAsTheyAre) {
    const Lines elements{
        line("TF", "0+000.000", "1", "2", "0.000"), line("TC", "0+100.000", "3", "4", "-350.000"),
        line("ts", "0+200.000", "5", "6", "60.000"), line("CT", "0+300.000", "7", "8", "0.000"),
        line("PE", "0+400.000", "9", "10", "0.000")};
    std::vector<ElementRow> rows = test::rowsOfWorkLines(elements);
    completeSpiralRows(rows);
    EXPECT_EQ(sectionOf(rows), section(elements));
}

// The neighbour's parameter is the text after its first four fields and must be a single number.
// Rows are completed in order, so a CS after a TS sees the TS already extended by its A (the
// square root of 60 × 60, 60.000) and ORTA. A spiral with no neighbour reads empty text, and the
// coordinates of every line are parsed too.
TEST(SpiralPass, StopsOnANeighbourWithoutASingleNumberAfterFourFields) {
    struct Case {
        const char* name;
        Lines elements;
        const char* message;
    };
    const Case kCases[] = {
        {"CS after a spiral line",
         {line("TS", "0+000.000", "1", "2", "60.000"), line("CS", "0+060.000", "3", "4", "60.000"),
          line("PE", "0+120.000", "5", "6", "0.000")},
         "'        60.000         60.000 ORTA' is not a valid floating point value"},
        {"TS as the last element line",
         {line("TS", "0+000.000", "1", "2", "60.000")},
         "'' is not a valid floating point value"},
        {"CS as the first element line",
         {line("CS", "0+000.000", "1", "2", "60.000")},
         "'' is not a valid floating point value"},
        {"coordinate of any line that is no number",
         {line("TF", "0+000.000", "1O", "2", "0.000"), line("PE", "0+100.000", "3", "4", "0.000")},
         "'1O' is not a valid floating point value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<ElementRow> rows = test::rowsOfWorkLines(c.elements);
        EXPECT_THAT([&] { completeSpiralRows(rows); }, ThrowsMessage<ConversionError>(StrEq(c.message)));
    }
}

// With a length of -60 and a radius of 350, the product under the square root is negative, which
// throws FloatingPointError with kInvalidOperation.
TEST(SpiralPass, NegativeSpiralLengthIsAnInvalidOperation) {
    std::vector<ElementRow> rows =
        test::rowsOfWorkLines({line("TS", "0+000.000", "1", "2", "-60.000"), line("SC", "0+060.000", "3", "4", "350.000")});
    EXPECT_THAT([&] { completeSpiralRows(rows); },
                ThrowsMessage<FloatingPointError>(StrEq(kInvalidOperation)));
}

} // namespace
} // namespace velkor
