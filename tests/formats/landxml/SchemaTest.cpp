// The documents validate against the published LandXML schemas: the exact layout against 1.0 (with
// the complaints its layout forces), the standard layout against 1.2 without any.

#include "Conversions.h"
#include "ReportRoad.h"
#include "TestFiles.h"
#include "WorkFileRoad.h"
#include "text/Encoding.h"
#include "text/Lines.h"
#include "formats/netcad/SlopePlanReader.h"
#include "formats/landxml/SavedDocument.h"
#include "formats/landxml/StandardDocument.h"

#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::TemporaryFolder;

// Both schema files must exist in VELKOR_SCHEMA_DIR before any test runs (see SetUp). kSchema is
// for the exact layout and is the default in schemaErrors; kSchema12 is for the standard layout.
const std::filesystem::path kSchema = std::filesystem::path(VELKOR_SCHEMA_DIR) / "LandXML-1.0.xsd";
const std::filesystem::path kSchema12 = std::filesystem::path(VELKOR_SCHEMA_DIR) / "LandXML-1.2.xsd";

// Empty when the document validates, else xmllint's messages.
std::string schemaErrors(const std::string& document, const TemporaryFolder& temp,
                         const std::filesystem::path& schema = kSchema) {
    // xmllint checks the text that savedDocumentText makes of the document, not the document
    // string itself. The file sits in the caller's temporary folder, so each test gets its own
    // copy.
    const std::filesystem::path file = temp / "document.xml";
    test::writeBytes(file, savedDocumentText(document));
    // Single quotes keep paths with spaces as one argument. --noout keeps the document off stdout,
    // and stderr, where xmllint writes its complaints and its final verdict line, is redirected
    // into a log file beside the document.
    const std::string command =
        "xmllint --noout --schema '" + schema.string() + "' '" + file.string() + "' 2>" + (temp / "log").string();
    // A zero exit status gives the empty string, so tests compare with "" for a clean result. Any
    // other status returns the whole log, including xmllint's closing "fails to validate" line
    // that unexpectedComplaints lets through.
    return std::system(command.c_str()) == 0 ? "" : test::fileBytes(temp / "log");
}

class LandXmlSchema : public ::testing::Test {
protected:
    // Missing schemas or a missing xmllint are handed to VELKOR_SKIP_WITHOUT_DATA with a reason.
    // Without this, schemaErrors would return a complaint for every test.
    void SetUp() override {
        if (!std::filesystem::exists(kSchema) || !std::filesystem::exists(kSchema12))
            VELKOR_SKIP_WITHOUT_DATA("no LandXML schemas in " VELKOR_SCHEMA_DIR);
        // Only the exit status of `xmllint --version` matters; its output is discarded.
        if (std::system("xmllint --version >/dev/null 2>&1") != 0)
            VELKOR_SKIP_WITHOUT_DATA("xmllint is not installed");
    }
};

// The example road in the exact layout, checked against the 1.0 schema with no complaint allowed.
TEST_F(LandXmlSchema, ExampleRoadDocumentIsValid) {
    TemporaryFolder temp;
    const std::string document = test::convertReports(test::exampleReports(), temp).document;
    EXPECT_EQ(schemaErrors(document, temp), "");
}

TEST_F(LandXmlSchema, DocumentsWithEveryElementKindAreValid) {
    // Each fixture gets its own temporary folder, and SCOPED_TRACE names the fixture in any
    // failure.
    for (const char* name : {"curve_left.gec", "spirals_left.gec", "profile.gec"}) {
        SCOPED_TRACE(name);
        TemporaryFolder temp;
        const std::string document = test::convertWorkFile(test::fileBytes(test::outputFixture(name))).document;
        EXPECT_EQ(schemaErrors(document, temp), "");
    }
}

// The document with cross sections, a surface and slope-plan alignments: every optional part made
// from the given inputs, as the conversion does with all three options ticked.
std::string documentWithEveryPart(const TemporaryFolder& temp, const test::Parts& parts,
                                  const std::string& layout = "exact") {
    // The layout string defaults to "exact"; the standard-layout tests pass "standard" and
    // validate against kSchema12 instead.
    return test::convertReports(test::exampleReports(), temp, parts, layout).document;
}

// The complaints the document's layout forces: text inside the vertex Feature elements, the surfaces
// inside the first alignment, the n attribute of F, and empty CrossSects, PntList2D and Pnts elements
// for empty inputs. Returns the lines of `errors` that are none of these.
std::vector<std::string> unexpectedComplaints(const std::string& errors) {
    // This is the namespace-qualified element prefix xmllint prints. The braces and dots are
    // escaped because they are regex metacharacters.
    const std::string element = "Element '\\{http://www\\.landxml\\.org/schema/LandXML-1\\.0\\}";
    // Each pattern is searched anywhere in a line rather than matched whole. The PntList2D entry
    // also admits facet complaints and the complaint about an empty value.
    const std::regex allowed[] = {
        std::regex(element + "Feature': Character content other than whitespace is not allowed"),
        std::regex(element + "Surfaces': This element is not expected\\."),
        std::regex(element + "F', attribute 'n': The attribute 'n' is not allowed\\."),
        std::regex(element + "(CrossSects|PntList2D|Pnts)': Missing child element"),
        std::regex(element + "PntList2D': (\\[facet|'' is not a valid value)"),
        std::regex("fails to validate$"),
    };
    std::vector<std::string> unexpected;
    // A line counts as known once any pattern matches it; `known ||` skips the remaining searches
    // after the first match.
    for (const std::string& line : splitLines(errors)) {
        bool known = false;
        for (const auto& pattern : allowed)
            known = known || std::regex_search(line, pattern);
        if (!known)
            unexpected.push_back(line);
    }
    // An empty vector means every line of the log was one of the admitted complaints.
    return unexpected;
}

TEST_F(LandXmlSchema, DocumentWithEveryPartHasOnlyTheComplaintsItsLayoutForces) {
    const std::filesystem::path examples = VELKOR_EXAMPLES;
    {
        TemporaryFolder temp;
        // The parts are given in the order cross sections, terrain, slope plan.
        const std::string document = documentWithEveryPart(
            temp, {examples / "cross-sections.kse", examples / "terrain.ncz", examples / "slope-plan.ncz"});
        const std::string errors = schemaErrors(document, temp);
        EXPECT_NE(errors, "") << "the surfaces inside the alignment should be reported";
        EXPECT_EQ(unexpectedComplaints(errors), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("a cross-section file without points");
        TemporaryFolder temp;
        // The cross-section file holds a single line and no point lines after it.
        test::writeBytes(temp / "one.kse", "1 1 10 EKS\r\n");
        // Only the cross-section part is given; the terrain and slope-plan paths are empty.
        const std::string document = documentWithEveryPart(temp, {temp / "one.kse", {}, {}});
        // Only unknown complaints are checked here: the admitted empty-element complaints may or
        // may not appear.
        EXPECT_EQ(unexpectedComplaints(schemaErrors(document, temp)), std::vector<std::string>{});
    }
}

// Unlike the exact layout, nothing is filtered here: every standard document must leave an empty
// log against the 1.2 schema.
TEST_F(LandXmlSchema, StandardDocumentsValidateWithoutAnyComplaint) {
    const std::filesystem::path examples = VELKOR_EXAMPLES;
    {
        SCOPED_TRACE("the example road");
        TemporaryFolder temp;
        // The empty braces pass no optional parts, so only the road itself is written.
        const std::string document =
            test::convertReports(test::exampleReports(), temp, {}, "standard").document;
        EXPECT_EQ(schemaErrors(document, temp, kSchema12), "");
    }
    {
        SCOPED_TRACE("every part");
        TemporaryFolder temp;
        const std::string document =
            documentWithEveryPart(temp, {examples / "cross-sections.kse", examples / "terrain.ncz",
                                         examples / "slope-plan.ncz"}, "standard");
        EXPECT_EQ(schemaErrors(document, temp, kSchema12), "");
    }
    {
        SCOPED_TRACE("a section at a station met before");
        TemporaryFolder temp;
        test::writeBytes(temp / "two.kse", "1 1 10 EKS\r\n0 1.5 100.0 A\r\n1 2 10 EKS\r\n");
        const std::string document = documentWithEveryPart(temp, {temp / "two.kse", {}, {}}, "standard");
        EXPECT_EQ(schemaErrors(document, temp, kSchema12), "");
    }
    {
        SCOPED_TRACE("a reported road with an angle point and a station 3 mm on (station equations)");
        TemporaryFolder temp;
        Alignment road = test::reportedRoad(test::windingRoad());
        road.elements[12].start.station.value += 0.003;
        road.elements[11].end = road.elements[12].start;
        DocumentContent content;
        // Only the alignment is set; every other part of the content keeps its default.
        content.alignment = &road;
        StringSink sink;
        writeStandardDocument(content, {"2026-12-14", "10:00:00"}, sink);
        EXPECT_NE(sink.text().find("<StaEquation"), std::string::npos);
        EXPECT_EQ(schemaErrors(sink.text(), temp, kSchema12), "");
    }
    {
        SCOPED_TRACE("slope lines with blank and repeated labels");
        TemporaryFolder temp;
        SlopePlan plan;
        plan.axis = {{"K_EKSEN", planVertex(0, 0, 10)}, {"K_EKSEN", planVertex(0, 50, 11)}};
        plan.lines = {{"K_SEV", "", {planVertex(5, 0, 10), planVertex(5, 50, 11)}},
                      {"K_SEV", "Ax", {planVertex(-5, 0, 10), planVertex(-5, 50, 11)}},
                      {"K_SEV", "", {planVertex(8, 0, 9), planVertex(8, 50, 10)}}};
        // The alignments are built directly from the plan, so the standard writer gets the slope
        // plan as its only part.
        const auto alignments = slopePlanAlignments(plan);
        DocumentContent content;
        content.slopePlan = &alignments;
        StringSink sink;
        writeStandardDocument(content, {"2026-12-14", "10:00:00"}, sink);
        EXPECT_EQ(schemaErrors(sink.text(), temp, kSchema12), "");
        // All four names must appear: Ax, the label Ax repeated as "Ax (2)", and generated names
        // ending in 2 and 4 for the two blank labels.
        for (const char* name : {"name=\"Ax\"", "name=\"\xDE" "ev 2\"", "name=\"Ax (2)\"", "name=\"\xDE" "ev 4\""})
            EXPECT_NE(sink.text().find(name), std::string::npos) << name;
    }
}

} // namespace
} // namespace velkor
