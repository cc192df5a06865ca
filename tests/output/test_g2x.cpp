/*
 * Exercises G2X, which reads tmp.gec from a work folder, returns the LandXML document and writes
 * aln.gsi and prf.gsi beside it. Its three options splice tmp1.xml, tmpc.xml and tmps.xml into the
 * document, in that order. Golden fixtures are compared byte for byte, with checks that the
 * intermediate tmp.xml and consumed part files are gone while tmp.gec stays. Further cases feed
 * hand-built work files through workFile to check the exact error messages for elements that
 * cannot be built, and a few derived attributes read back with attribute.
 */
#include "output/G2X.h"

#include "TestFiles.h"
#include "common/Error.h"
#include "common/TextFile.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using test::fileBytes;
using test::outputFixture;
using test::WorkFolder;

// Documents, aln.gsi and prf.gsi typed by hand from the format rules for small roads.
struct GoldenCase {
    const char* name;
    const char* workFile;
    const char* document;
    const char* alignmentGsi; // nullptr: not compared
    const char* profileGsi;   // nullptr: no vertical section, no prf.gsi
};
// Each case is run in its own work folder with the fixture copied in as tmp.gec, the only name G2X
// reads.
const GoldenCase kGoldenCases[] = {
    {"straight due east", "straight_east.gec", "straight_east.xml", "straight_east.aln.gsi", nullptr},
    {"right-hand curve", "curve_right.gec", "curve_right.xml", "curve_right.aln.gsi", nullptr},
    {"left-hand curve", "curve_left.gec", "curve_left.xml", "curve_left.aln.gsi", nullptr},
    {"entry spiral, curve, exit spiral", "spirals_right.gec", "spirals_right.xml", "spirals_right.aln.gsi", nullptr},
    {"the same turning left", "spirals_left.gec", "spirals_left.xml", "spirals_left.aln.gsi", nullptr},
    {"profile with crest and sag", "profile.gec", "profile.xml", nullptr, "profile.prf.gsi"},
};

TEST(G2X, WritesTheDocumentAndGsiFilesByteForByte) {
    for (const auto& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        WorkFolder temp;
        std::filesystem::copy_file(outputFixture(c.workFile), temp / "tmp.gec");
        const std::string document = G2X(temp.path(), {});
        EXPECT_EQ(document, fileBytes(outputFixture(c.document)));
        if (c.alignmentGsi) {
            EXPECT_EQ(fileBytes(temp / "aln.gsi"), fileBytes(outputFixture(c.alignmentGsi)));
        }
        if (c.profileGsi)
            EXPECT_EQ(fileBytes(temp / "prf.gsi"), fileBytes(outputFixture(c.profileGsi)));
        else
            EXPECT_FALSE(std::filesystem::exists(temp / "prf.gsi"));
        // tmp.xml is an intermediate of G2X and must not survive, while the work file tmp.gec must
        // be left in place.
        EXPECT_FALSE(std::filesystem::exists(temp / "tmp.xml"));
        EXPECT_TRUE(std::filesystem::exists(temp / "tmp.gec"));
    }
}

// The expected tail shows the placement. The cross sections and surfaces go inside the last
// alignment after its Profile, before its closing tag. The slope-plan alignment follows as a
// sibling inside Alignments. High bytes pass through unrecoded.
TEST(G2X, JoinsThePartFilesOfTheTickedOptionsInTheirPlaces) {
    WorkFolder temp;
    std::filesystem::copy_file(outputFixture("profile.gec"), temp / "tmp.gec");
    // Part files arrive unchanged, Turkish letters (Windows-1254) included.
    writeFile(temp / "tmp1.xml", "\t\t\t<CrossSects>\r\n\t\t\t</CrossSects>\r\n");
    writeFile(temp / "tmpc.xml", "\t\t\t<Surfaces \xDE\xF0>\r\n");
    writeFile(temp / "tmps.xml", "\t\t<Alignment name=\"\xC7\xFD\">\r\n\t\t</Alignment>\r\n");
    const std::string document = G2X(temp.path(), {true, true, true});

    const std::string expectedEnd = "\t\t\t</Profile>\r\n"
                                    "\t\t\t<CrossSects>\r\n\t\t\t</CrossSects>\r\n"
                                    "\t\t\t<Surfaces \xDE\xF0>\r\n"
                                    "\t\t</Alignment>\r\n"
                                    "\t\t<Alignment name=\"\xC7\xFD\">\r\n\t\t</Alignment>\r\n"
                                    "\t</Alignments>\r\n</LandXML>\r\n";
    // Guards the substr below against a document shorter than the expected tail.
    ASSERT_GE(document.size(), expectedEnd.size());
    EXPECT_EQ(document.substr(document.size() - expectedEnd.size()), expectedEnd);
    for (const char* name : {"tmp1.xml", "tmpc.xml", "tmps.xml", "tmp.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(std::filesystem::exists(temp / name));
    }
}

// An unticked option leaves its part file in the folder untouched. A ticked option whose file is
// missing is skipped without an error, so the document equals the plain fixture.
TEST(G2X, LeavesPartFilesOfOptionsNotTickedAndSkipsMissingOnes) {
    WorkFolder temp;
    std::filesystem::copy_file(outputFixture("straight_east.gec"), temp / "tmp.gec");
    writeFile(temp / "tmp1.xml", "\t\t\t<CrossSects/>\r\n");
    const std::string document = G2X(temp.path(), {false, true, false}); // tmpc.xml does not exist
    EXPECT_EQ(document, fileBytes(outputFixture("straight_east.xml")));
    EXPECT_TRUE(std::filesystem::exists(temp / "tmp1.xml"));
}

// With only a vertical section there is no horizontal alignment to write. The document still opens
// an Alignments element named Proje1 to hold the slope-plan alignment. The header is compared
// against the fixture up to where the produced document's Alignments begins.
TEST(G2X, ClosesADocumentWithoutHorizontalSection) {
    WorkFolder temp;
    writeFile(temp / "tmp.gec", "// Vertical //\r\n{\r\n0+000.000 100.000 0.000 0.000 MENE\r\n}\r\n");
    writeFile(temp / "tmp1.xml", "\t\t\t<CrossSects/>\r\n");
    writeFile(temp / "tmps.xml", "\t\t<Alignment name=\"Ax\">\r\n\t\t</Alignment>\r\n");
    const std::string document = G2X(temp.path(), {true, false, true});
    const std::string head = fileBytes(outputFixture("straight_east.xml")).substr(0, document.find("\t<Alignments"));
    EXPECT_EQ(document, head + "\t<Alignments name=\"Proje1\">\r\n"
                               "\t\t<Alignment name=\"Ax\">\r\n\t\t</Alignment>\r\n"
                               "\t</Alignments>\r\n</LandXML>\r\n");
    EXPECT_FALSE(std::filesystem::exists(temp / "aln.gsi"));
    EXPECT_FALSE(std::filesystem::exists(temp / "prf.gsi"));
    EXPECT_FALSE(std::filesystem::exists(temp / "tmp1.xml"));
}

TEST(G2X, StopsWhenTheWorkFileIsMissing) {
    WorkFolder temp;
    EXPECT_THAT([&] { G2X(temp.path(), {}); }, ThrowsMessage<Error>(HasSubstr("tmp.gec")));
}

// Element lines: point code, station, Y, X, parameter [, A].
std::string workFile(const std::vector<std::string>& elements) {
    std::string text = "// Horizontal  //\r\n{\r\n";
    for (const auto& line : elements)
        text += "  " + line + "\r\n";
    return text + "}\r\n";
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> elements;
    const char* message;
};

// Each case must throw the exact message and leave no tmp.xml behind. In the station case the '+'
// is dropped before parsing, so "0+1OO.000" is reported as '01OO.000'. In the chord case the
// points (1000, 1100) and (1000, 1200) are 100 apart, while radius 10 gives a diameter of 20.
TEST(G2X, RejectsElementsThatCannotBeBuilt) {
    const ErrorCase cases[] = {
        {"coordinate that is not a number",
         {"TF 0+000.000 100.000 1OO.000 0.000", "PE 0+100.000 200.000 100.000 0.000"},
         "'1OO.000' is not a valid floating point value"},
        {"station that is not a number",
         {"TF 0+000.000 100.000 100.000 0.000", "PE 0+1OO.000 200.000 100.000 0.000"},
         "'01OO.000' is not a valid floating point value"},
        {"exit spiral as the last element",
         {"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 100.000",
          "CS 0+204.720 1050.000 1186.603 50.000 70.711 ORTA", "PE 0+254.720 1090.000 1215.000 0.000"},
         "Geçersiz eleman (istasyon 0+204.720): çıkış klotoidi son eleman olamaz, ardından bir doğru gelmeli"},
        {"exit spiral without a curve before it",
         {"TF 0+000.000 1000.000 1000.000 0.000", "CS 0+100.000 1000.000 1100.000 50.000 70.711 ORTA",
          "ST 0+150.000 1001.000 1150.000 0.000", "PE 0+250.000 1001.000 1250.000 0.000"},
         "Geçersiz eleman (istasyon 0+100.000): çıkış klotoidinden önce kurp ya da klotoid yok"},
        {"chord longer than the diameter",
         {"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 10.000",
          "PE 0+200.000 1000.000 1200.000 0.000"},
         "Geçersiz eleman (istasyon 0+100.000): kiriş (100) çaptan (20) uzun"},
        {"curve of radius 0",
         {"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 0.000",
          "PE 0+200.000 1000.000 1200.000 0.000"},
         "Geçersiz eleman (istasyon 0+100.000): yarıçap 0 olamaz"},
        {"entry spiral into a radius of 0",
         {"TF 0+000.000 1000.000 1000.000 0.000", "TS 0+100.000 1000.000 1100.000 50.000 0.000 ORTA",
          "SC 0+150.000 1000.000 1150.000 -0.000", "PE 0+200.000 1000.000 1200.000 0.000"},
         "Geçersiz eleman (istasyon 0+100.000): yarıçap 0 olamaz"},
        {"spiral of length 0",
         {"TF 0+000.000 1000.000 1000.000 0.000", "TS 0+100.000 1000.000 1100.000 0.000 0.000 ORTA",
          "SC 0+100.000 1000.000 1100.000 300.000", "PE 0+200.000 1000.000 1200.000 0.000"},
         "Geçersiz eleman (istasyon 0+100.000): klotoid uzunluğu sıfırdan büyük olmalı"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder temp;
        writeFile(temp / "tmp.gec", workFile(c.elements));
        EXPECT_THAT([&] { G2X(temp.path(), {}); }, ThrowsMessage<Error>(StrEq(c.message)));
        EXPECT_FALSE(std::filesystem::exists(temp / "tmp.xml"));
    }
}

// A bad value in the vertical section must surface as a ConversionError, not only as its base
// Error.
TEST(G2X, RejectsAProfileValueThatIsNotANumber) {
    WorkFolder temp;
    writeFile(temp / "tmp.gec", workFile({"TF 0+000.000 0 0 0.000", "PE 0+100.000 100 0 0.000"}) +
                                    "// Vertical //\r\n{\r\n0+000.000 1OO.000 0.000 0.000 MENE\r\n}\r\n");
    EXPECT_THAT([&] { G2X(temp.path(), {}); },
                ThrowsMessage<ConversionError>(StrEq("'1OO.000' is not a valid floating point value")));
}

// The value of attribute `name` in the first line of `document` holding `element`.
double attribute(const std::string& document, const std::string& element, const std::string& name) {
    const auto start = document.find("<" + element + " ");
    const auto at = document.find(" " + name + "=\"", start);
    if (start == std::string::npos || at == std::string::npos)
        return -99999;
    return std::stod(document.substr(at + name.size() + 3));
}

struct FirstElementCase {
    const char* name;
    std::vector<std::string> elements;
    const char* element;
    double dirStart;
};

// Without a straight before it, the start direction comes from the element's own chord.
TEST(G2X, GivesAnOpeningCurveOrSpiralTheDirectionOfItsStartTangent) {
    // In the first case the chord from (1000, 1100) to (1050, 1186.603) is 100 long, with Y as
    // easting and X as northing. That chord heads 30 degrees east of north, and radius 100 gives
    // delta 60 because 2 × 100 × sin 30° = 100. Turning back half of delta from the chord
    // direction leaves a start tangent of 0.
    const FirstElementCase cases[] = {
        {"right-hand curve heading north", {"TC 0+100.000 1000.000 1100.000 100.000", "PE 0+204.720 1050.000 1186.603 0.000"},
         "Curve", 0},
        {"left-hand curve heading north", {"TC 0+100.000 1000.000 1100.000 -100.000", "PE 0+204.720 950.000 1186.603 0.000"},
         "Curve", 0},
        {"entry spiral heading north",
         {"TS 0+100.000 1000.000 1100.000 100.000 223.607 ORTA", "SC 0+200.000 1003.331 1199.900 500.000",
          "PE 0+300.000 1010.000 1290.000 0.000"},
         "Spiral", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder temp;
        writeFile(temp / "tmp.gec", workFile(c.elements));
        const std::string document = G2X(temp.path(), {});
        // Adding 720 brings negative directions down to -720 into 0 to 360.
        const double dirStart = std::fmod(attribute(document, c.element, "dirStart") + 720, 360);
        // Maps the difference into -180 to 180, so 359.9995 against 0 gives (359.9995 + 540) mod
        // 360 - 180 = -0.0005.
        EXPECT_NEAR(std::fmod(dirStart - c.dirStart + 540, 360) - 180, 0, 0.001); // same direction
    }
}

// The XX element after a curve is written as a curve. Its chord runs 100 due east from (1050,
// 1186.603), so dirStart + delta / 2 = 90, with dirStart 60 inherited from the first curve's end.
// Values carry a trailing space and the station drops its '+'.
TEST(G2X, WritesAnUnknownPointCodeAsTheKindBeforeIt) {
    WorkFolder temp;
    writeFile(temp / "tmp.gec", workFile({"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 100.000",
                                          "XX 0+204.720 1050.000 1186.603 100.000", "PE 0+309.440 1150.000 1186.603 0.000"}));
    const std::string document = G2X(temp.path(), {});
    EXPECT_NE(document.find("<Curve rot=\"cw\" chord=\"100 \" delta=\"60 \" dirEnd=\"120 \" dirStart=\"60 \" "
                            "length=\"104.72000000 \" radius=\"100 \" staStart=\"0204.720 \""),
              std::string::npos);
}

TEST(G2X, TakesTheRadiusOfAnExitSpiralFromTheElementAfterItUnlessAStraightFollows) {
    WorkFolder temp;
    writeFile(temp / "tmp.gec", workFile({"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 100.000",
                                          "CS 0+150.000 1020.000 1145.000 20.000 44.721 ORTA",
                                          "TC 0+170.000 1030.000 1162.000 -300.000",
                                          "PE 0+200.000 1040.000 1190.000 0.000"}));
    const std::string document = G2X(temp.path(), {});
    EXPECT_NE(document.find("<Spiral length=\"20.000 \" radiusEnd=\"INF\" radiusStart=\"300 \" rot=\"cw\" "),
              std::string::npos);
}

// Markup characters from the length field of a vertical point are escaped. The station loses its
// '+' and is followed by the elevation.
TEST(G2X, EscapesTextFromTheWorkFileInsideMarkup) {
    WorkFolder temp;
    writeFile(temp / "tmp.gec", workFile({"TF 0+000.000 100.000 100.000 0.000", "PE 0+100.000 200.000 100.000 0.000"}) +
                                    "// Vertical //\r\n{\r\n0+000.000 100.000 0.000 0.000 MENE\r\n"
                                    "0+050.000 101.000 20<&> 3.000 MENE\r\n0+100.000 102.000 0.000 0.000 MENE\r\n}\r\n");
    const std::string document = G2X(temp.path(), {});
    EXPECT_NE(document.find("<ParaCurve length=\"20&lt;&amp;&gt;\" desc=\"3.000\">0050.000 101.000</ParaCurve>"),
              std::string::npos);
}

} // namespace
} // namespace velkor
