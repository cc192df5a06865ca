/*
 * Tests the whole work-file conversion. convertWorkFile turns a work file's horizontal and
 * vertical sections into a LandXML document, plus alignment and profile instrument records when
 * those sections exist. An optional DocumentContent adds cross sections, a terrain model and
 * further alignments. Golden cases compare every output byte for byte. Other tests check where the
 * added parts land, which element lists are refused and with what message, how an opening curve or
 * spiral gets its start direction, and how unknown codes, exit-spiral radii and escaping are
 * handled. The uniqueNames tests cover blank and repeated names and how long many repeats take.
 */
#include "WorkFileRoad.h"
#include "platform/Error.h"
#include "model/Road.h"
#include "formats/landxml/StandardDocument.h"

#include <chrono>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using test::convertWorkFile;
using test::fileBytes;
using test::outputFixture;

// Documents, aln.gsi and prf.gsi typed by hand from the format rules for small roads.
struct GoldenCase {
    // Label shown by SCOPED_TRACE when a case fails.
    const char* name;
    // Work file under the output fixtures, converted as read.
    const char* workFile;
    const char* document;
    const char* alignmentGsi; // nullptr: not compared
    const char* profileGsi;   // nullptr: no vertical section, no prf.gsi
};
// Every case has a horizontal section; only the profile case has a vertical one.
const GoldenCase kGoldenCases[] = {
    {"straight due east", "straight_east.gec", "straight_east.xml", "straight_east.aln.gsi", nullptr},
    {"right-hand curve", "curve_right.gec", "curve_right.xml", "curve_right.aln.gsi", nullptr},
    {"left-hand curve", "curve_left.gec", "curve_left.xml", "curve_left.aln.gsi", nullptr},
    {"entry spiral, curve, exit spiral", "spirals_right.gec", "spirals_right.xml", "spirals_right.aln.gsi", nullptr},
    {"the same turning left", "spirals_left.gec", "spirals_left.xml", "spirals_left.aln.gsi", nullptr},
    {"profile with crest and sag", "profile.gec", "profile.xml", nullptr, "profile.prf.gsi"},
};

TEST(ExactDocument, WritesTheDocumentAndGsiFilesByteForByte) {
    for (const auto& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        const auto outputs = convertWorkFile(fileBytes(outputFixture(c.workFile)));
        EXPECT_EQ(outputs.document, fileBytes(outputFixture(c.document)));
        // Every golden work file has a horizontal section, so the alignment records must exist
        // even where their text is not compared.
        ASSERT_TRUE(outputs.alignmentGsi);
        if (c.alignmentGsi) {
            EXPECT_EQ(joinLines(*outputs.alignmentGsi), fileBytes(outputFixture(c.alignmentGsi)));
        }
        if (c.profileGsi) {
            ASSERT_TRUE(outputs.profileGsi);
            EXPECT_EQ(joinLines(*outputs.profileGsi), fileBytes(outputFixture(c.profileGsi)));
        } else {
            EXPECT_FALSE(outputs.profileGsi);
        }
    }
}

TEST(ExactDocument, PutsThePartsInTheirPlaces) {
    CrossSections crossSections;
    // One cross section at station 10 with no points, which still gives empty PntList2D and
    // Feature elements.
    crossSections.sections.push_back({{"10", 10}, {}});
    TerrainModel terrain;
    // Stored as 1, 2, 3 but written as "2.000 1.000 3.000": the first two coordinates change
    // places in the P element.
    terrain.points.push_back({1, 2, 3});
    std::vector<Alignment> slopePlan(1);
    // A two-byte name, written into the name attributes unchanged.
    slopePlan[0].name = "\xC7\xFD";
    DocumentContent parts;
    parts.crossSections = &crossSections;
    parts.terrain = &terrain;
    parts.slopePlan = &slopePlan;
    const std::string document = convertWorkFile(fileBytes(outputFixture("profile.gec")), parts).document;

    // After the main alignment's Profile come the cross sections and the surfaces, and then the
    // main alignment closes. Each slope-plan alignment follows with empty geometry and profile,
    // its name used for both the Profile and the ProfAlign.
    const std::string expectedEnd = "\t\t\t</Profile>\r\n"
                                    "\t\t\t<CrossSects>\r\n"
                                    "\t\t\t\t<CrossSect sta=\"10\">\r\n"
                                    "\t\t\t\t\t<CrossSectSurf name=\"Cst\">\r\n"
                                    "\t\t\t\t\t\t<PntList2D></PntList2D>\r\n"
                                    "\t\t\t\t\t\t<Feature code=\"RR Vertex Name\"></Feature>\r\n"
                                    "\t\t\t\t\t</CrossSectSurf>\r\n"
                                    "\t\t\t\t</CrossSect>\r\n"
                                    "\t\t\t</CrossSects>\r\n"
                                    "\t\t\t<Surfaces>\r\n"
                                    "\t\t\t\t<Surface name=\"1\" desc=\"Proje1\">\r\n"
                                    "\t\t\t\t\t<Definition surfType=\"TIN\">\r\n"
                                    "\t\t\t\t\t\t<Pnts>\r\n"
                                    "\t\t\t\t\t\t\t<P id=\"1\">2.000 1.000 3.000</P>\r\n"
                                    "\t\t\t\t\t\t</Pnts>\r\n"
                                    "\t\t\t\t\t\t<Faces>\r\n"
                                    "\t\t\t\t\t\t</Faces>\r\n"
                                    "\t\t\t\t\t</Definition>\r\n"
                                    "\t\t\t\t</Surface>\r\n"
                                    "\t\t\t</Surfaces>\r\n"
                                    "\t\t</Alignment>\r\n"
                                    "\t\t<Alignment name=\"\xC7\xFD\" length=\"0.000000\" staStart=\"0.000000\">\r\n"
                                    "\t\t\t<CoordGeom>\r\n"
                                    "\t\t\t</CoordGeom>\r\n"
                                    "\t\t\t<Profile name=\"\xC7\xFD\">\r\n"
                                    "\t\t\t\t<ProfAlign name=\"\xC7\xFD\">\r\n"
                                    "\t\t\t\t</ProfAlign>\r\n"
                                    "\t\t\t</Profile>\r\n"
                                    "\t\t</Alignment>\r\n"
                                    "\t</Alignments>\r\n</LandXML>\r\n";
    // Keeps substr from being asked for more than the document holds.
    ASSERT_GE(document.size(), expectedEnd.size());
    EXPECT_EQ(document.substr(document.size() - expectedEnd.size()), expectedEnd);
}

TEST(ExactDocument, ClosesADocumentWithoutHorizontalSection) {
    CrossSections crossSections;
    std::vector<Alignment> slopePlan(1);
    slopePlan[0].name = "Ax";
    DocumentContent parts;
    parts.crossSections = &crossSections;
    parts.slopePlan = &slopePlan;
    // A vertical section alone gives no main alignment and no instrument records; only the
    // slope-plan alignment is written.
    const auto outputs =
        convertWorkFile("// Vertical //\r\n{\r\n0+000.000 100.000 0.000 0.000 MENE\r\n}\r\n", parts);
    // The head up to the Alignments element is taken from a golden file, so only the part that
    // differs is spelled out.
    const std::string head = fileBytes(outputFixture("straight_east.xml"));
    EXPECT_EQ(outputs.document, head.substr(0, head.find("\t<Alignments")) +
                                    "\t<Alignments name=\"Proje1\">\r\n"
                                    "\t\t<Alignment name=\"Ax\" length=\"0.000000\" staStart=\"0.000000\">\r\n"
                                    "\t\t\t<CoordGeom>\r\n\t\t\t</CoordGeom>\r\n"
                                    "\t\t\t<Profile name=\"Ax\">\r\n\t\t\t\t<ProfAlign name=\"Ax\">\r\n"
                                    "\t\t\t\t</ProfAlign>\r\n\t\t\t</Profile>\r\n\t\t</Alignment>\r\n"
                                    "\t</Alignments>\r\n</LandXML>\r\n");
    EXPECT_FALSE(outputs.alignmentGsi);
    EXPECT_FALSE(outputs.profileGsi);
}

// Element lines: point code, station, Y, X, parameter [, A].
std::string workFile(const std::vector<std::string>& elements) {
    // Wraps the element lines in a Horizontal section, each indented two spaces and ended with
    // CRLF.
    std::string text = "// Horizontal  //\r\n{\r\n";
    for (const auto& line : elements)
        text += "  " + line + "\r\n";
    return text + "}\r\n";
}

// One element list the conversion must refuse, with the exact message it raises.
struct ErrorCase {
    const char* name;
    std::vector<std::string> elements;
    const char* message;
};

TEST(ExactDocument, RejectsElementsThatCannotBeBuilt) {
    // The station error shows the text with the plus removed, so 0+1OO.000 is reported as
    // 01OO.000. Geometry errors name the station of the element at fault. In the chord case, a TC
    // of radius 10 at 0+100.000 is followed by a point 100 away, a chord of 100 against a diameter
    // of 20.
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
        EXPECT_THAT([&] { convertWorkFile(workFile(c.elements)); }, ThrowsMessage<Error>(StrEq(c.message)));
    }
}

// A bad height in the vertical section throws ConversionError, even though the horizontal section
// before it is valid.
TEST(ExactDocument, RejectsAProfileValueThatIsNotANumber) {
    const std::string work = workFile({"TF 0+000.000 0 0 0.000", "PE 0+100.000 100 0 0.000"}) +
                             "// Vertical //\r\n{\r\n0+000.000 1OO.000 0.000 0.000 MENE\r\n}\r\n";
    EXPECT_THAT([&] { convertWorkFile(work); },
                ThrowsMessage<ConversionError>(StrEq("'1OO.000' is not a valid floating point value")));
}

// The value of attribute `name` in the first line of `document` holding `element`.
double attribute(const std::string& document, const std::string& element, const std::string& name) {
    // The attribute search starts at the element, so an attribute of the same name on an earlier
    // element is skipped.
    const auto start = document.find("<" + element + " ");
    const auto at = document.find(" " + name + "=\"", start);
    // -99999 is far from every expected direction, so a missing element or attribute fails the
    // comparison instead of throwing.
    if (start == std::string::npos || at == std::string::npos)
        return -99999;
    // Skips the space, the name, '=' and the opening quote; stod stops at the closing quote.
    return std::stod(document.substr(at + name.size() + 3));
}

struct FirstElementCase {
    const char* name;
    std::vector<std::string> elements;
    const char* element;
    // Expected start direction in degrees, compared modulo 360.
    double dirStart;
};

// Without a straight before it, the start direction comes from the element's own chord.
TEST(ExactDocument, GivesAnOpeningCurveOrSpiralTheDirectionOfItsStartTangent) {
    // In each case the element opens the list, so no straight before it can supply the direction.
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
        const std::string document = convertWorkFile(workFile(c.elements)).document;
        // Adding 720 keeps fmod's argument positive for directions down to -720, giving a value in
        // [0, 360).
        const double dirStart = std::fmod(attribute(document, c.element, "dirStart") + 720, 360);
        // Adding 540, taking the result modulo 360 and subtracting 180 maps the difference into
        // [-180, 180). So 359.9999 against 0 gives about -0.0001 rather than 359.9999.
        EXPECT_NEAR(std::fmod(dirStart - c.dirStart + 540, 360) - 180, 0, 0.001); // same direction
    }
}

TEST(ExactDocument, WritesAnUnknownPointCodeAsTheKindBeforeIt) {
    // XX at 0+204.720 is not a known code and follows a TC, so it is written as a clockwise Curve
    // of radius 100 turning 60 degrees, from a direction of 60 to 120. Its staStart shows the
    // station with the plus removed.
    const std::string document = convertWorkFile(workFile({"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 100.000",
                                          "XX 0+204.720 1050.000 1186.603 100.000", "PE 0+309.440 1150.000 1186.603 0.000"})).document;
    EXPECT_NE(document.find("<Curve rot=\"cw\" chord=\"100 \" delta=\"60 \" dirEnd=\"120 \" dirStart=\"60 \" "
                            "length=\"104.72000000 \" radius=\"100 \" staStart=\"0204.720 \""),
              std::string::npos);
}

TEST(ExactDocument, TakesTheRadiusOfAnExitSpiralFromTheElementAfterItUnlessAStraightFollows) {
    // The CS at 0+150 is followed by a TC of radius -300, not by a straight, so the spiral's
    // radiusStart is 300 without the sign and its radiusEnd is INF.
    const std::string document = convertWorkFile(workFile({"TF 0+000.000 1000.000 1000.000 0.000", "TC 0+100.000 1000.000 1100.000 100.000",
                                          "CS 0+150.000 1020.000 1145.000 20.000 44.721 ORTA",
                                          "TC 0+170.000 1030.000 1162.000 -300.000",
                                          "PE 0+200.000 1040.000 1190.000 0.000"})).document;
    EXPECT_NE(document.find("<Spiral length=\"20.000 \" radiusEnd=\"INF\" radiusStart=\"300 \" rot=\"cw\" "),
              std::string::npos);
}

TEST(ExactDocument, EscapesTextFromTheWorkFileInsideMarkup) {
    // In the middle vertical point, the field 20<&> goes into the ParaCurve length attribute, and
    // 3.000 goes into desc.
    const std::string document = convertWorkFile(workFile({"TF 0+000.000 100.000 100.000 0.000", "PE 0+100.000 200.000 100.000 0.000"}) +
                                    "// Vertical //\r\n{\r\n0+000.000 100.000 0.000 0.000 MENE\r\n"
                                    "0+050.000 101.000 20<&> 3.000 MENE\r\n0+100.000 102.000 0.000 0.000 MENE\r\n}\r\n").document;
    EXPECT_NE(document.find("<ParaCurve length=\"20&lt;&amp;&gt;\" desc=\"3.000\">0050.000 101.000</ParaCurve>"),
              std::string::npos);
}

TEST(UniqueNames, BlankAndRepeatedNames) {
    // The blank second name becomes "Eksen 2". A repeat gets the first free (n) suffix, and an
    // input already spelled "Ax (2)", finding that taken, gets a further " (2)"; the last "Ax"
    // then moves on to (3).
    EXPECT_THAT(uniqueNames({"Ax", "", "Ax", "Ax (2)", "Ax"}),
                ::testing::ElementsAre("Ax", "Eksen 2", "Ax (2)", "Ax (2) (2)", "Ax (3)"));
}

// Each repeat of a name took up the numbers from (2) again: 20,000 of one name took half a minute.
TEST(UniqueNames, ManyOfOneNameTakeNoLongerThanDistinctOnes) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> names = uniqueNames(std::vector<std::string>(20000, "Yol"));
    // The first copy keeps the bare name, so the last of 20,000 is numbered (20000).
    EXPECT_EQ(names.back(), "Yol (20000)");
    // The bound is measured in wall-clock time from before the call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

} // namespace
} // namespace velkor
