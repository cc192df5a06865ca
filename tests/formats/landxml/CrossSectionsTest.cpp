/*
 * Checks the cross-section step end to end: readCrossSections parses the lines of a section file
 * into CrossSections, writeCrossSectionsXml and writeTemplateGsi render them into string sinks,
 * and crossSectionWorkText makes a working copy from the joined raw text. The build helper runs
 * all three on the same lines, so each test can compare the element, the instrument records and
 * the working text together. Cases cover hand-written fixtures, parse errors with their line
 * numbers, the letter rule that swaps O and A by sign, number and station forms, field separators,
 * escaping, and the reserved station that ends the sections.
 */
#include "formats/gsi/Gsi.h"
#include "formats/landxml/PartsXml.h"
#include "formats/netcad/CrossSectionFile.h"
#include "TestFiles.h"

#include "platform/Error.h"
#include "text/Lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace velkor {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Fixtures for these tests live in the roads folder under the directory the build passes as
// VELKOR_FIXTURES.
const std::filesystem::path kFixtures = std::filesystem::path(VELKOR_FIXTURES) / "roads";


// The three texts the cross-section step makes: the CrossSects element, crs.gsi and tmp.kse.
struct CrossSectionTexts {
    // The CrossSects element, tab-indented with CRLF line ends, framed by kOpen and kClose.
    std::string xml;
    // crs.gsi: the kGsiHeader record, then one record per point.
    std::string gsi;
    // tmp.kse: the input lines with the letter rule applied and the reserved-station header line
    // appended, as EmptyFile and ABadLine show.
    std::string kse;
};

// Reading comes first, so input that fails to read throws before anything is written. The working
// copy is made from the joined raw lines, not from the parsed sections, which is why ABadLine can
// still call crossSectionWorkText on lines that readCrossSections refuses.
CrossSectionTexts build(const std::vector<std::string>& lines) {
    const CrossSections sections = readCrossSections(lines);
    StringSink xml, gsi;
    writeCrossSectionsXml(sections, xml);
    writeTemplateGsi(sections, gsi);
    return {xml.text(), gsi.text(), crossSectionWorkText(joinLines(lines))};
}

const char* const kOpen = "\t\t\t<CrossSects>\r\n";
const char* const kClose = "\t\t\t</CrossSects>\r\n";
// Every crs.gsi starts with this record, even when there are no sections at all.
const char* const kGsiHeader = "*41....+000000000SECTION 42....+00000000TEMPLATE\r\n";

// Compares all three outputs byte for byte with hand-written fixtures for a four-section file.
TEST(CrossSections, FourSectionsMatchHandWrittenFiles) {
    const auto made = build(splitLines(test::fileBytes(kFixtures / "cross_sections_four.kse")));
    EXPECT_EQ(made.xml, test::fileBytes(kFixtures / "cross_sections_four.xml"));
    EXPECT_EQ(made.gsi, test::fileBytes(kFixtures / "cross_sections_four.gsi"));
    EXPECT_EQ(made.kse, test::fileBytes(kFixtures / "cross_sections_four.tmp.kse"));
}

TEST(CrossSections, ABadLineIsNamedAndTheWorkingCopyIsWhole) {
    const std::vector<std::string> lines{"1 1 100 EKS", "0 -1 2 SA", "", "0 1 2 SB"};
    try {
        readCrossSections(lines);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "'' is not a valid integer value");
        EXPECT_EQ(error.line(), 3u);
    }
    // The working copy keeps every line, the blank one included. On the line with -1 the letter
    // rule has already turned SA into SO, and the reserved header line is appended at the end.
    EXPECT_EQ(crossSectionWorkText(joinLines(lines)),
              "1 1 100 EKS\r\n0 -1 2 SO\r\n\r\n0 1 2 SB\r\n    1      1  500000.999 EKS\r\n");
}

TEST(CrossSections, OneSectionOfTwoPoints) {
    // One header at station 0.000 and two points. The -3.5 offset turns the first SA1 into SO1,
    // while the second point keeps SA1, giving the Feature text SO1,SA1.
    const auto texts = build({"1 1 0.000 EKS", "0 -3.5 1.2 SA1", "0 3.5 1.25 SA1"});
    EXPECT_EQ(texts.xml, std::string(kOpen) +
                             "\t\t\t\t<CrossSect sta=\"0.000\">\r\n"
                             "\t\t\t\t\t<CrossSectSurf name=\"Cst\">\r\n"
                             "\t\t\t\t\t\t<PntList2D>-3.500000 1.200000 3.500000 1.250000</PntList2D>\r\n"
                             "\t\t\t\t\t\t<Feature code=\"RR Vertex Name\">SO1,SA1</Feature>\r\n"
                             "\t\t\t\t\t</CrossSectSurf>\r\n"
                             "\t\t\t\t</CrossSect>\r\n" +
                             kClose);
    // One record per point: word 11 holds the station, 35 the offset and 36 the height, each
    // signed and in thousandths. So -3.5 becomes -…3500 and 1.25 becomes +…1250.
    EXPECT_EQ(texts.gsi, std::string(kGsiHeader) +
                             "*11....+0000000000000000 35..10-0000000000003500 36..10+0000000000001200\r\n"
                             "*11....+0000000000000000 35..10+0000000000003500 36..10+0000000000001250\r\n");
}

TEST(CrossSections, LetterRule) {
    struct Case { const char* name; const char* line; const char* pointName; };
    // Each case builds one section at station 10 holding a single point and looks for the name
    // written into its Feature element. A minus anywhere on the line counts, whether in the
    // offset, the height or the name itself.
    const Case kCases[] = {{"o without minus becomes A", "0 1 2 Ko1", "KA1"},
                           {"O without minus becomes A", "0 1 2 KO1", "KA1"},
                           {"a with minus becomes O", "0 -1 2 Ka1", "KO1"},
                           {"negative height is a minus too", "0 1 -2 SA1", "SO1"},
                           {"minus anywhere in the line", "0 1 2 SA-1", "SO-1"},
                           {"other letters stay", "0 1 2 Xyz", "Xyz"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto texts = build({"1 1 10 EKS", c.line});
        EXPECT_NE(texts.xml.find(std::string("\">") + c.pointName + "</Feature>"), std::string::npos) << texts.xml;
    }
}

TEST(CrossSections, NumbersAndStationForms) {
    struct Case { const char* station; const char* point; const char* values; const char* record; };
    // 12.3456 rounds to 12346 thousandths, and 1e2 and .5 read as 100 and 0.5. The offset -0.0005
    // and the station -0.0004 keep their minus although they round to zero, while the height
    // 0.0015 rounds up to 2.
    const Case kCases[] = {
        {"0+100", "0 1 2 P", "",
         nullptr},
        {"12.3456", "0 1e2 .5 P", "100.000000 0.500000",
         "*11....+0000000000012346 35..10+0000000000100000 36..10+0000000000000500"},
        {"-0.0004", "0 -0.0005 0.0015 P", "-0.000500 0.001500",
         "*11....-0000000000000000 35..10-0000000000000000 36..10+0000000000000002"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.point);
        const std::vector<std::string> lines{std::string("1 1 ") + c.station + " E", c.point};
        // A null record marks the case that must throw instead of build.
        if (!c.record) {
            // A station that is not a number stops at the first point record.
            EXPECT_THAT([&] { readCrossSections(lines); },
                        ThrowsMessage<ConversionError>(StrEq("'0+100' is not a valid floating point value")));
            continue;
        }
        const auto made = build(lines);
        EXPECT_NE(made.xml.find(std::string("<PntList2D>") + c.values + "</PntList2D>"), std::string::npos);
        EXPECT_EQ(made.gsi, std::string(kGsiHeader) + c.record + "\r\n");
    }
}

// The station is read where a point needs it, but the fault is the header's: its line and its text
// as the file has it, before the letter rule turns O into A.
TEST(CrossSections, AStationThatDoesNotReadIsNamedAtItsHeaderAsWritten) {
    try {
        readCrossSections({"2 0 0 X", "1 1 1O0.5 E", "3 x", "0 1 2 P"});
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'1O0.5' is not a valid floating point value");
        EXPECT_EQ(error.line(), 2u);
    }
}

TEST(CrossSections, BadNumbersStopTheStep) {
    struct Case { const char* name; std::vector<std::string> lines; const char* message; };
    // A blank line or a missing field reads as the empty text. The first field must be an integer;
    // offsets and heights must be floating point. A point before any header has an empty station.
    const Case kCases[] = {
        {"blank line", {"1 1 10 E", ""}, "'' is not a valid integer value"},
        {"first field not a number", {"x 1 10 E"}, "'x' is not a valid integer value"},
        {"first field a decimal", {"1.0 1 10 E"}, "'1.0' is not a valid integer value"},
        {"offset not a number", {"1 1 10 E", "0 abc 1 P"}, "'abc' is not a valid floating point value"},
        {"height missing", {"1 1 10 E", "0 1"}, "'' is not a valid floating point value"},
        {"point before the first header has no station", {"0 1 2 P", "1 1 10 E"},
         "'' is not a valid floating point value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { readCrossSections(c.lines); }, ThrowsMessage<Error>(StrEq(c.message)));
    }
}

TEST(CrossSections, EmptyFile) {
    // With no lines there are no sections, but the frame, the header record and the reserved line
    // of the working copy are still written.
    const auto texts = build({});
    EXPECT_EQ(texts.xml, std::string(kOpen) + kClose);
    EXPECT_EQ(texts.gsi, kGsiHeader);
    EXPECT_EQ(texts.kse, "    1      1  500000.999 EKS\r\n");
}

TEST(CrossSections, OtherLineNumbersLeaveNoTrace) {
    // Lines whose first field is neither 0 nor 1 (2, -1 or a lone 7) change neither the element
    // nor the records.
    EXPECT_EQ(build({"1 1 10 E", "2 1 2 P", "-1 1 2 P", "7", "0 1 2 P"}).xml,
              build({"1 1 10 E", "0 1 2 P"}).xml);
    EXPECT_EQ(build({"1 1 10 E", "2 1 2 P", "0 1 2 P"}).gsi, build({"1 1 10 E", "0 1 2 P"}).gsi);
}

TEST(CrossSections, ConnectionsListSharedNamesInOrderOfTheLaterSection) {
    // The sections at 10 and 20 share D and B, while the lowercase c does not match C. Each shared
    // name appears twice, in the order the later section lists them, so D comes before B.
    const auto texts = build({"1 1 10 E", "0 1 1 B", "0 1 1 C", "0 1 1 D", "1 1 20 E", "0 1 1 D", "0 1 1 X",
                              "0 1 1 B", "0 1 1 c"});
    EXPECT_NE(texts.xml.find("<Feature code=\"RR Vertex Interpolate\">D,D,B,B</Feature>"), std::string::npos)
        << texts.xml;
}

TEST(CrossSections, FieldSeparators) {
    // Semicolons, commas and tabs separate fields as spaces do, and quotes are stripped. The
    // point's values come out as -2 and 5 and its name as 1.
    const auto texts = build({"1;1;\"10.5\";E", "0,\t-2..5,;1 N\"1"});
    EXPECT_NE(texts.xml.find("<PntList2D>-2.000000 5.000000</PntList2D>"), std::string::npos) << texts.xml;
    EXPECT_NE(texts.xml.find(">1</Feature>"), std::string::npos) << texts.xml;
}

TEST(CrossSections, ReservedStationInsideTheFileEndsTheSections) {
    // Station 500000.999 is the value the working copy appends. Met inside the file, it ends the
    // sections, so Q and R after it are dropped. The sta attribute keeps the station text as
    // written, here "10".
    const auto texts = build({"1 1 10 E", "0 1 2 P", "1 1 500000.999 E", "0 3 4 Q", "1 1 20 E", "0 5 6 R"});
    EXPECT_EQ(texts.xml, std::string(kOpen) +
                             "\t\t\t\t<CrossSect sta=\"10\">\r\n"
                             "\t\t\t\t\t<CrossSectSurf name=\"Cst\">\r\n"
                             "\t\t\t\t\t\t<PntList2D>1.000000 2.000000</PntList2D>\r\n"
                             "\t\t\t\t\t\t<Feature code=\"RR Vertex Name\">P</Feature>\r\n"
                             "\t\t\t\t\t</CrossSectSurf>\r\n"
                             "\t\t\t\t</CrossSect>\r\n" +
                             kClose);
    EXPECT_EQ(texts.gsi, std::string(kGsiHeader) +
                             "*11....+0000000000010000 35..10+0000000000001000 36..10+0000000000002000\r\n");
}

TEST(CrossSections, StationsAndNamesAreEscaped) {
    // The header at <10> has no points of its own, yet its section is still written. Its station
    // and the point name must appear with <, > and & escaped.
    const auto texts = build({"1 1 <10> E", "1 1 20 E", "0 1 2 P<&>"});
    EXPECT_NE(texts.xml.find("<CrossSect sta=\"&lt;10&gt;\">"), std::string::npos) << texts.xml;
    EXPECT_NE(texts.xml.find(">P&lt;&amp;&gt;</Feature>"), std::string::npos) << texts.xml;
}

TEST(CrossSections, Example) {
    // The shipped example is checked only for its framing and for more than two closed sections.
    const auto made = build(splitLines(test::fileBytes(std::filesystem::path(VELKOR_EXAMPLES) / "cross-sections.kse")));
    const auto xml = splitLines(made.xml);
    EXPECT_EQ(xml.front(), "\t\t\t<CrossSects>");
    EXPECT_EQ(xml.back(), "\t\t\t</CrossSects>");
    EXPECT_GT(std::count(xml.begin(), xml.end(), "\t\t\t\t</CrossSect>"), 2);
}

} // namespace
} // namespace velkor
