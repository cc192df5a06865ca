// What the LandXML reader makes of small documents, and how it refuses the ones it cannot read.

#include "ChainedRoad.h"
#include "GsiRoad.h"
#include "TestFiles.h"
#include "platform/Error.h"
#include "formats/landxml/LandXmlReader.h"
#include "formats/gsi/InstrumentGsi.h"
#include "formats/landxml/StandardDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace velkor {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string document(const std::string& body, const std::string& units = "<Metric linearUnit=\"meter\"/>",
                     const std::string& ns = "http://www.landxml.org/schema/LandXML-1.2") {
    return "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"" + ns + "\" version=\"1.2\"><Units>" + units +
           "</Units><Alignments>" + body + "</Alignments></LandXML>\n";
}

// A line east, a quarter circle to the right (radius 100), a line south; a profile with a crest.
const std::string kRoad =
    "<Alignment name=\"A\" staStart=\"1000\" length=\"357.08\"><CoordGeom>"
    "<Line dir=\"999\"><Start>0 0</Start><End>0 100</End></Line>"
    "<Curve rot=\"cw\"><Start>0 100</Start><Center>-100 100</Center><End>-100 200</End></Curve>"
    "<Line><Start>-100 200</Start><End>-200 200</End></Line>"
    "<Line><Start>-200 200</Start><End>-200 200</End></Line>"
    "</CoordGeom><Profile><ProfSurf name=\"ground\"/><ProfAlign name=\"design\">"
    "<PVI>1000 10</PVI><ParaCurve length=\"40\">1100 12</ParaCurve><PVI>1357.08 7</PVI>"
    "</ProfAlign></Profile></Alignment>";

TEST(LandXmlReader, ReadsLinesCurvesAndTheDesignProfile) {
    for (const char* ns : {"http://www.landxml.org/schema/LandXML-1.2", "http://www.landxml.org/schema/LandXML-1.0",
                           "http://www.inframodel.fi/inframodel/4.0"}) {
        SCOPED_TRACE(ns);
        const LandXmlDesign design = readLandXml(document(kRoad, "<Metric linearUnit=\"meter\"/>", ns));
        ASSERT_EQ(design.alignments.size(), 1u);
        const Alignment& a = design.alignments[0];
        EXPECT_EQ(a.name, "A");
        ASSERT_EQ(a.elements.size(), 3u) << "the zero-length line is skipped";
        EXPECT_NEAR(a.elements[0].startDirection, 90, 1e-12) << "from the coordinates, not dir";
        EXPECT_EQ(a.elements[1].kind, ElementKind::Curve);
        EXPECT_TRUE(a.elements[1].clockwise);
        EXPECT_NEAR(a.elements[1].radius, 100, 1e-9);
        EXPECT_NEAR(a.elements[1].length, 50 * std::acos(-1.0), 1e-9);
        EXPECT_NEAR(a.elements[2].start.station.value, 1100 + 50 * std::acos(-1.0), 1e-9);
        EXPECT_EQ(a.elements[1].stationLabel, "1+100.000");
        ASSERT_TRUE(a.profile);
        ASSERT_EQ(a.profile->points.size(), 5u);
        EXPECT_EQ(a.profile->points[1].kind, ProfilePointKind::CurveStart);
        EXPECT_NEAR(a.profile->points[1].station.value, 1080, 1e-9);
        EXPECT_NEAR(a.profile->points[1].elevation.value, 11.6, 1e-9);
        EXPECT_TRUE(a.profile->points[2].hasCurve());
    }
}

// Vertical curves of every kind, read and written as instrument records, give the heights of the
// curves the file describes, worked out here from their definitions: an unsymmetrical parabola (30 m
// in, 90 m out), a circular crest of radius 400 m (its length the arc length), a symmetric sag. The
// records, heights in whole millimetres, rebuild them within 1 mm at every metre.
TEST(LandXmlReader, VerticalCurvesOfEveryKindKeepTheirHeightsInTheInstrumentRecords) {
    const double arc = 400 * (std::atan(-0.02) - std::atan(-0.12));
    const LandXmlDesign design = readLandXml(document(
        "<Alignment name=\"V\" staStart=\"0\" length=\"1000\"><CoordGeom>"
        "<Line><Start>0 0</Start><End>1000 0</End></Line></CoordGeom>"
        "<Profile><ProfAlign name=\"design\"><PVI>0 100</PVI>"
        "<UnsymParaCurve lengthIn=\"30\" lengthOut=\"90\">200 110</UnsymParaCurve>"
        "<CircCurve length=\"" + std::to_string(arc) + "\" radius=\"400\">500 104</CircCurve>"
        "<ParaCurve length=\"100\">800 68</ParaCurve><PVI>1000 72</PVI></ProfAlign></Profile></Alignment>"));
    ASSERT_TRUE(design.alignments[0].profile);
    const std::vector<std::string> records = instrumentProfileGsi(*design.alignments[0].profile);
    const test::GsiProfile staked(records);
    // The design: grades 0.05, -0.02, -0.12, 0.02 between the intersection points.
    const auto grades = [](double s) { return s < 200 ? 100 + 0.05 * s : s < 500 ? 110 - 0.02 * (s - 200)
                                                : s < 800 ? 104 - 0.12 * (s - 500) : 68 + 0.02 * (s - 800); };
    const auto expected = [&](double s) {
        if (s > 170 && s < 200) // unsymmetrical: the grade at the meeting point is (30*0.05 + 90*-0.02)/120
            return grades(s) + (-0.0025 - 0.05) / 30 / 2 * (s - 170) * (s - 170);
        if (s >= 200 && s < 290)
            return grades(s) + (-0.02 + 0.0025) / 90 / 2 * (290 - s) * (290 - s);
        const double in = std::atan(-0.02), out = std::atan(-0.12), tangent = 400 * std::tan((in - out) / 2);
        const double from = 500 - tangent * std::cos(in), to = 500 + tangent * std::cos(out);
        if (s > from && s < to) { // the circle's centre lies 400 m below its tangent points, at right angles
            const double cs = from + 400 * std::sin(in), cz = grades(from) - 400 * std::cos(in);
            return cz + std::sqrt(400 * 400 - (s - cs) * (s - cs));
        }
        if (s > 750 && s < 850)
            return 104 - 0.12 * (s - 500) + (0.02 + 0.12) / 100 / 2 * (s - 750) * (s - 750);
        return grades(s);
    };
    EXPECT_EQ(staked.startStation(), 0);
    EXPECT_EQ(staked.endStation(), 1000);
    for (double s = 0; s <= 1000; s += 1)
        EXPECT_NEAR(staked.heightAt(s), expected(s), 0.001) << "at station " << s;
    for (std::size_t r = 2; r < records.size(); ++r)
        EXPECT_GT(test::gsiWordValue(records[r], "11"), test::gsiWordValue(records[r - 1], "11"))
            << "no element of zero length: " << records[r];
}

// A clothoid between two arcs, written to LandXML and read back, keeps its radii and parameter; the
// reader says how the instrument files carry it, and they are the same as the original road's.
TEST(LandXmlReader, ReadsASpiralBetweenTwoArcs) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    const Alignment road = test::chainedRoad({{ElementKind::Line, 100, kInfinite, kInfinite, false},
                                              {ElementKind::Curve, 80, 600, 600, false},
                                              {ElementKind::Spiral, 75.5, 600, 150, false},
                                              {ElementKind::Curve, 40, 150, 150, false},
                                              {ElementKind::Line, 50, kInfinite, kInfinite, false}});
    DocumentContent content;
    content.alignment = &road;
    StringSink xml;
    writeStandardDocument(content, {"2026-12-14", "12:00:00"}, xml);
    const LandXmlDesign design = readLandXml(xml.text());
    ASSERT_EQ(design.alignments.size(), 1u);
    const HorizontalElement& spiral = design.alignments[0].elements[2];
    EXPECT_EQ(spiral.kind, ElementKind::Spiral);
    EXPECT_FALSE(spiral.clockwise);
    EXPECT_NEAR(spiral.radiusStart, 600, 1e-6);
    EXPECT_NEAR(spiral.radiusEnd, 150, 1e-6);
    EXPECT_NEAR(spiral.clothoidA.value, std::sqrt(75.5 / (1 / 150.0 - 1 / 600.0)), 1e-6);
    ASSERT_EQ(design.warnings.size(), 1u);
    EXPECT_THAT(design.warnings[0], HasSubstr("0+192.346: iki kurp arasındaki klotoid"));
    EXPECT_EQ(instrumentAlignmentGsi(design.alignments[0]), instrumentAlignmentGsi(road));

    // A spiral that states an infinite radius where it meets an arc (the curvature jumps there) is
    // what the road format's spirals are, and is written as one.
    const Alignment jump = test::chainedRoad({{ElementKind::Curve, 80, 600, 600, true},
                                              {ElementKind::Spiral, 60, kInfinite, 150, true},
                                              {ElementKind::Curve, 40, 150, 150, true}});
    content.alignment = &jump;
    StringSink jumpXml;
    writeStandardDocument(content, {"2026-12-14", "12:00:00"}, jumpXml);
    const std::vector<std::string> records = instrumentAlignmentGsi(readLandXml(jumpXml.text()).alignments[0]);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(test::gsiKeyword(records[2]), "SPIRIN");
    EXPECT_NEAR(test::gsiWordValue(records[2], "72"), std::sqrt(60 * 150.0), 0.001);
}

// A design that starts at the origin is written from it: the chain's start is the design's to the
// micrometre, not a rounding error's negative zero.
TEST(LandXmlReader, ADesignFromTheOriginIsWrittenFromIt) {
    const LandXmlDesign design = readLandXml(document(
        "<Alignment name=\"O\" staStart=\"0\" length=\"200\"><CoordGeom>"
        "<Line><Start>0 0</Start><End>0 200</End></Line></CoordGeom></Alignment>"));
    DocumentContent content;
    content.alignment = &design.alignments.at(0);
    StringSink xml;
    writeStandardDocument(content, {"2026-12-14", "12:00:00"}, xml);
    EXPECT_THAT(xml.text(), HasSubstr("<Start>0.000000 0.000000</Start>"));
    EXPECT_THAT(xml.text(), HasSubstr("staStart=\"0.000000\""));
    EXPECT_THAT(xml.text(), Not(HasSubstr("-0.000000")));
}

std::string u8name() { return "\xC5\x9E" "ehir \xC4\xB1\xC4\x9F" "d\xC4\xB1r"; }

std::u16string widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The encodings design systems write: the alignment name "Şehir ığdır" reads the same from each (the model
// holds Windows-1254 text).
TEST(LandXmlReader, ReadsTheEncodingsDesignSystemsWrite) {
    const std::string body = "<Alignment name=\"NAME\" staStart=\"0\" length=\"1\"><CoordGeom>"
                             "<Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom></Alignment>";
    const auto withName = [&](const std::string& declaration, const std::string& name) {
        std::string xml = document(body);
        xml.replace(xml.find("NAME"), 4, name);
        return xml.replace(0, xml.find("?>") + 2, declaration);
    };
    const char* const kName = "\xDE" "ehir \xFD\xF0" "d\xFDr"; // Windows-1254
    const std::string utf8 = withName("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", u8name());
    // UTF-16LE with its byte-order mark: the ASCII text widened, the name's letters as they are.
    std::u16string text = u"<?xml version=\"1.0\"?>" + widened(withName("", "NAME"));
    text.replace(text.find(u"NAME"), 4, u"\u015Eehir \u0131\u011Fd\u0131r");
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : text) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    const struct {
        const char* name;
        std::string xml;
        const char* expected;
    } kCases[] = {
        {"UTF-8", utf8, kName},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, kName},
        {"UTF-16 with a byte-order mark", utf16, kName},
        {"Windows-1254", withName("<?xml version=\"1.0\" encoding=\"windows-1254\"?>", kName),
         kName},
        {"ISO-8859-1", withName("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Caf\xE9 \xC7"), "Caf\xE9 \xC7"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const LandXmlDesign design = readLandXml(c.xml);
        ASSERT_EQ(design.alignments.size(), 1u);
        EXPECT_EQ(design.alignments[0].name, c.expected);
        EXPECT_NEAR(design.alignments[0].elements[0].length, 100, 1e-12);
    }
}

// Elements of other namespaces are extensions of a design system: skipped wherever they are, even when
// they share a LandXML element's name.
TEST(LandXmlReader, SkipsElementsOfOtherNamespaces) {
    std::string road = kRoad;
    road.replace(road.find("<Alignment "), 10, "<Alignment xmlns:x=\"urn:other\" ");
    road.replace(road.find("<CoordGeom>") + 11, 0,
                 "<x:Line><Start>5 5</Start><End>9 9</End></x:Line><x:Chain/>");
    road.replace(road.find("<Start>0 0</Start>"), 0, "<x:Note>kept elsewhere</x:Note>");
    road.replace(road.find("<PVI>"), 0, "<x:Grade>7</x:Grade>");
    const LandXmlDesign design = readLandXml(document(road));
    const Alignment& a = design.alignments[0];
    ASSERT_EQ(a.elements.size(), 3u);
    EXPECT_NEAR(a.elements[0].length, 100, 1e-12);
    ASSERT_TRUE(a.profile);
    EXPECT_EQ(a.profile->points.size(), 5u);
    EXPECT_TRUE(design.warnings.empty());
}

// Two intersection points at one station are a vertical step: no grade joins them, so a curve at
// either is left out, and each step is told once with its height; a curve beyond it is kept.
TEST(LandXmlReader, TellsOfAVerticalStepAndLeavesOutTheCurvesAtIt) {
    const LandXmlDesign design = readLandXml(document(
        "<Alignment name=\"P\" staStart=\"0\" length=\"400\"><CoordGeom>"
        "<Line><Start>0 0</Start><End>400 0</End></Line></CoordGeom>"
        "<Profile><ProfAlign name=\"penstock\"><PVI>0 100</PVI><ParaCurve length=\"20\">100 102</ParaCurve>"
        "<PVI>100 95</PVI><ParaCurve length=\"40\">200 96</ParaCurve><PVI>300 100</PVI><PVI>300 90</PVI>"
        "<PVI>400 91</PVI></ProfAlign></Profile></Alignment>"));
    ASSERT_EQ(design.warnings.size(), 2u);
    EXPECT_THAT(design.warnings[0], HasSubstr("0+100.000: iki kırık noktası aynı istasyonda (düşey basamak, 7.000 m)"));
    EXPECT_THAT(design.warnings[0], HasSubstr("yanındaki düşey kurp alınmadı"));
    EXPECT_THAT(design.warnings[1], HasSubstr("0+300.000: iki kırık noktası aynı istasyonda (düşey basamak, 10.000 m)"));
    EXPECT_THAT(design.warnings[1], Not(HasSubstr("kurp")));
    const Profile& profile = *design.alignments[0].profile;
    std::vector<ProfilePointKind> kinds;
    for (const ProfilePoint& point : profile.points)
        kinds.push_back(point.kind);
    using enum ProfilePointKind;
    EXPECT_EQ(kinds, (std::vector{Point, Point, Point, CurveStart, Point, CurveEnd, Point, Point, Point}));
}

// A curve may be given by its start, PI and end instead of its centre, turning either way.
TEST(LandXmlReader, ReadsACurveGivenByItsPi) {
    const struct {
        const char* rot;
        const char* end;
        double centreNorth;
    } kCases[] = {{"cw", "-100 200", -100}, {"ccw", "100 200", 100}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rot);
        const LandXmlDesign design = readLandXml(document(
            std::string("<Alignment name=\"C\" staStart=\"0\" length=\"1\"><CoordGeom>"
                        "<Curve rot=\"") + c.rot + "\"><Start>0 100</Start><PI>0 200</PI><End>" + c.end +
            "</End></Curve></CoordGeom></Alignment>"));
        const HorizontalElement& curve = design.alignments[0].elements[0];
        EXPECT_NEAR(curve.radius, 100, 1e-9);
        EXPECT_NEAR(curve.length, 50 * std::acos(-1.0), 1e-9);
        EXPECT_NEAR(curve.centre.x, c.centreNorth, 1e-9);
        EXPECT_NEAR(curve.centre.y, 100, 1e-9);
        EXPECT_NEAR(curve.startDirection, 90, 1e-9);
    }
}

TEST(LandXmlReader, KeepsFeetApart) {
    const struct {
        const char* unit;
        double metres;
    } kCases[] = {{"foot", 0.3048}, {"USSurveyFoot", 1200.0 / 3937}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.unit);
        const LandXmlDesign design =
            readLandXml(document(kRoad, std::string("<Imperial linearUnit=\"") + c.unit + "\"/>"));
        EXPECT_EQ(design.metresPerUnit, c.metres);
        EXPECT_EQ(design.metresPerElevationUnit, c.metres) << "no elevation unit: the length unit";
        EXPECT_DOUBLE_EQ(design.alignments[0].elements[0].length, 100 * c.metres);
    }
    // The schema lets the units follow the alignments.
    std::string late = document(kRoad, "<Imperial linearUnit=\"foot\" elevationUnit=\"meter\"/>");
    const std::size_t units = late.find("<Units>"), length = late.find("<Alignments>") - units;
    late.insert(late.find("</LandXML>"), late.substr(units, length));
    late.erase(units, length);
    const LandXmlDesign design = readLandXml(late);
    EXPECT_DOUBLE_EQ(design.alignments[0].elements[0].length, 100 * 0.3048);
    EXPECT_EQ(design.metresPerElevationUnit, 1);
}

TEST(LandXmlReader, ReportsABreakBetweenElements) {
    const LandXmlDesign design = readLandXml(document(
        "<Alignment name=\"B\" staStart=\"0\" length=\"1\"><CoordGeom>"
        "<Line><Start>0 0</Start><End>0 100</End></Line><Line><Start>0 100.25</Start><End>0 200</End></Line>"
        "</CoordGeom></Alignment>"));
    ASSERT_EQ(design.warnings.size(), 1u);
    EXPECT_THAT(design.warnings[0], HasSubstr("0+100.000"));
    EXPECT_THAT(design.warnings[0], HasSubstr("0.250 m"));
}

TEST(LandXmlReader, KeepsStationEquationsAndSaysTheyAreNotInTheGsiFiles) {
    const LandXmlDesign design = readLandXml(document(
        "<Alignment name=\"S\" staStart=\"-20\" length=\"100\"><CoordGeom>"
        "<Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom>"
        "<StaEquation staInternal=\"30\" staBack=\"30\" staAhead=\"1000\"/></Alignment>",
        "<Imperial linearUnit=\"foot\"/>"));
    const Alignment& a = design.alignments[0];
    EXPECT_DOUBLE_EQ(a.start.station.value, -20 * 0.3048);
    EXPECT_EQ(a.elements[0].stationLabel, "-0+006.096");
    ASSERT_EQ(a.stationEquations.size(), 1u);
    EXPECT_DOUBLE_EQ(a.stationEquations[0].internal, 30 * 0.3048);
    EXPECT_DOUBLE_EQ(a.stationEquations[0].ahead, 1000 * 0.3048);
    ASSERT_EQ(design.warnings.size(), 1u);
    EXPECT_THAT(design.warnings[0], HasSubstr("Eksen S: 1 istasyon denklemi var"));
}

// Two design profiles of one alignment: the first unless the request names the other, the names kept
// for the window's chooser; a name the alignment does not have is refused with those it has.
TEST(LandXmlReader, UsesTheDesignProfileTheRequestNames) {
    const std::string bytes = document(
        "<Alignment name=\"Yol 1\" staStart=\"0\" length=\"100\"><CoordGeom>"
        "<Line><Start>0 0</Start><End>0 100</End></Line></CoordGeom><Profile>"
        "<ProfAlign name=\"Mevcut\"><PVI>0 10</PVI><PVI>100 11</PVI></ProfAlign>"
        "<ProfAlign name=\"Öneri\"><PVI>0 20</PVI><PVI>100 22</PVI></ProfAlign></Profile></Alignment>");
    const struct {
        std::map<std::string, std::string> profiles;
        std::size_t choice;
        double firstHeight;
        const char* warning;
    } cases[] = {
        {{}, 0, 10, "Eksen Yol 1: 2 tasarım boy kesiti var (Mevcut, Öneri); Mevcut alındı."},
        {{{"Yol 1", "Öneri"}}, 1, 20, "Eksen Yol 1: 2 tasarım boy kesiti var (Mevcut, Öneri); Öneri alındı."},
        {{{"Başka", "Öneri"}}, 0, 10, "Eksen Yol 1: 2 tasarım boy kesiti var (Mevcut, Öneri); Mevcut alındı."},
    };
    for (const auto& c : cases) {
        const LandXmlDesign design = readLandXml(bytes, {}, c.profiles);
        const Alignment& a = design.alignments.at(0);
        EXPECT_EQ(a.profileNames, (std::vector<std::string>{"Mevcut", "Öneri"}));
        EXPECT_EQ(a.profileChoice, c.choice);
        ASSERT_TRUE(a.profile);
        EXPECT_DOUBLE_EQ(a.profile->points.at(0).elevation.value, c.firstHeight);
        EXPECT_EQ(design.warnings, std::vector<std::string>{c.warning});
    }
    try {
        readLandXml(bytes, {}, {{"Yol 1", "Yok"}});
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Eksen Yol 1: 'Yok' adlı tasarım boy kesiti yok; olanlar: Mevcut, Öneri."));
    }
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

// An alignment of one line, with a profile of its own.
std::string oneLine(const std::string& points, const std::string& profile = "") {
    return "<Alignment name=\"L\" staStart=\"0\"><CoordGeom><Line>" + points + "</Line></CoordGeom>" +
           (profile.empty() ? "" : "<Profile><ProfAlign name=\"p\">" + profile + "</ProfAlign></Profile>") +
           "</Alignment>";
}

TEST(LandXmlReader, RefusesWhatItCannotReadWithTheLine) {
    test::TemporaryFolder temp;
    test::writeBytes(temp / "secret.txt", "GIZLI");
    const struct {
        const char* name;
        std::string xml;
        const char* message;
        std::size_t line;
    } kCases[] = {
        {"malformed", "<?xml version=\"1.0\"?>\n<LandXML>\n<Alignments>\n</LandXML>", "LandXML okunamadı", 4},
        {"another root", "<?xml version=\"1.0\"?>\n<Other/>", "kök öğe Other", 2},
        {"nested deeper than any design", "<?xml version=\"1.0\"?>\n<LandXML>\n" + repeated("<a>", 100000), "LandXML okunamadı", 3},
        {"no alignment", document(""), "eksen (Alignment) yok", 2},
        {"not a clothoid", document("<Alignment name=\"C\" staStart=\"0\" length=\"1\"><CoordGeom>"
                                    "<Spiral spiType=\"bloss\" length=\"10\" radiusStart=\"INF\" radiusEnd=\"100\">"
                                    "<Start>0 0</Start><PI>0 5</PI><End>0.1 10</End></Spiral></CoordGeom></Alignment>"),
         "bloss geçiş eğrisi desteklenmiyor", 2},
        {"only PIs", document("<Alignment name=\"D\" staStart=\"0\" length=\"1\"><AlignPIs/></Alignment>"),
         "CoordGeom yok", 2},
        {"an external entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE LandXML [<!ENTITY x SYSTEM \"" +
                                   (temp / "secret.txt").string() + "\">]>\n" +
                                   document("<Alignment name=\"E\" staStart=\"0\" length=\"1\"><CoordGeom>"
                                            "<Line><Start>&x;</Start><End>0 1</End></Line></CoordGeom></Alignment>")
                                       .substr(22),
         "Start noktası (istasyon 0+000.000) içinde en az 2 sayı olmalı, 0 var", 3},
        // Exporters in comma locales write decimal commas; split at them, a point reads as other numbers.
        {"a decimal comma in a point", document(oneLine("<Start>4420000,125 512000,250</Start><End>4420100 512000</End>")),
         "'4420000,125' bir sayı değil (ondalık ayırıcı nokta olmalı)", 2},
        {"more numbers than a point holds", document(oneLine("<Start>4420000 125 512000 250</Start><End>1 1</End>")),
         "Start noktası (istasyon 0+000.000) içinde en çok 3 sayı olabilir, 4 var", 2},
        {"more numbers than an intersection point holds",
         document(oneLine("<Start>0 0</Start><End>100 0</End>", "<PVI>0 1000 5</PVI><PVI>100 1000</PVI>")),
         "boy kesit noktası PVI içinde en çok 2 sayı olabilir, 3 var", 2},
        {"a point at infinity", document(oneLine("<Start>INF 0</Start><End>100 0</End>")), "'INF' bir sayı değil", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            readLandXml(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            EXPECT_THAT(error.what(), Not(HasSubstr("GIZLI")));
            EXPECT_EQ(error.line(), c.line);
        }
    }
}

// Names are matched as the file spells them; Windows-1254, which the written files use, has no
// Chinese letters, and the user is told that the name changed there.
TEST(LandXmlReader, MatchesNamesAsTheFileSpellsThem) {
    const std::string design = document("<Alignment name=\"道路\" staStart=\"0\"><CoordGeom><Line><Start>0 0</Start>"
                                        "<End>0 10</End></Line></CoordGeom></Alignment>"
                                        "<Alignment name=\"隧道\" staStart=\"0\"><CoordGeom><Line><Start>0 0</Start>"
                                        "<End>0 20</End></Line></CoordGeom></Alignment>");
    const LandXmlDesign chosen = readLandXml(design, [](const std::string& name) { return name == "隧道"; });
    ASSERT_EQ(chosen.alignments.size(), 1u);
    EXPECT_DOUBLE_EQ(chosen.alignments[0].elements[0].length, 20);
    EXPECT_THAT(chosen.alignmentNames, ::testing::ElementsAre("隧道"));
    EXPECT_THAT(chosen.names, ::testing::ElementsAre("道路", "隧道"));
    ASSERT_EQ(chosen.warnings.size(), 1u);
    EXPECT_THAT(chosen.warnings[0], HasSubstr("'隧道' ekseninin adı Windows-1254'te yazılamıyor; belgeye '?" "?' olarak"));
    // Either spelling names an alignment: the file's, and the one written documents show.
    EXPECT_TRUE(namesAlignment("Kavşak ā", "Kavşak ā"));
    EXPECT_TRUE(namesAlignment("Kavşak ?", "Kavşak ā"));
    EXPECT_FALSE(namesAlignment("Kavşak a", "Kavşak ā"));
}

// A design is told by its first element, however far into the file; what is not read is passed over,
// however large.
TEST(LandXmlReader, TellsADesignByItsFirstElementAndPassesOverWhatItDoesNotRead) {
    test::TemporaryFolder folder;
    const std::string road = document(kRoad);
    const std::string declaration = "<?xml version=\"1.0\"?>\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool design;
    };
    const Case kCases[] = {
        {"a long comment first", declaration + "<!--" + std::string(20000, 'c') + "-->\n" + road.substr(declaration.size()),
         true},
        {"a text node over 10 MB", road.substr(0, road.find("<Alignments>")) + "<Surfaces><Surface><Definition><Pnts>" +
                                       std::string(11u << 20, '1') + "</Pnts></Definition></Surface></Surfaces>" +
                                       road.substr(road.find("<Alignments>")),
         true},
        {"another root", declaration + "<!--" + std::string(5000, 'c') + "-->\n<Other/>\n", false},
        {"a report", "NetCAD  D\xDC\xDE" "EY TANIM RAPORU\r\n<LandXML>\r\n", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::writeBytes(folder / "design.xml", c.bytes);
        EXPECT_EQ(isLandXmlFile(folder / "design.xml"), c.design);
        if (c.design) {
            EXPECT_EQ(readLandXmlFile(folder / "design.xml").alignments.size(), 1u);
        }
    }
}

} // namespace
} // namespace velkor
