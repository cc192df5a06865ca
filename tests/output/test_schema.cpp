// The document of the example road validates against the published LandXML 1.0 schema.

#include "ExampleRoad.h"
#include "TestFiles.h"
#include "common/Encoding.h"
#include "common/TextFile.h"
#include "drawing/SlopePlanReader.h"
#include "drawing/TerrainReader.h"
#include "output/CrossSections.h"
#include "output/SlopePlanOutput.h"
#include "output/SurfaceOutput.h"

#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::WorkFolder;

// The schema file is looked up in a folder fixed at build time. SetUp skips every test when it is
// absent.
const std::filesystem::path kSchema = std::filesystem::path(VELKOR_SCHEMA_DIR) / "LandXML-1.0.xsd";

// Empty when the document validates, else xmllint's messages.
std::string schemaErrors(const std::string& document, const WorkFolder& temp) {
    const std::filesystem::path file = temp / "document.xml";
    writeFile(file, cp1254ToUtf8(document));
    const std::string command =
        "xmllint --noout --schema '" + kSchema.string() + "' '" + file.string() + "' 2>" + (temp / "log").string();
    return std::system(command.c_str()) == 0 ? "" : joinLines(readTextLines(temp / "log"));
}

class LandXmlSchema : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running when the schema or xmllint is not
    // available.
    void SetUp() override {
        if (!std::filesystem::exists(kSchema))
            GTEST_SKIP() << "no LandXML schema in " << VELKOR_SCHEMA_DIR;
        if (std::system("xmllint --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xmllint is not installed";
    }
};

TEST_F(LandXmlSchema, ExampleRoadDocumentIsValid) {
    WorkFolder temp;
    const std::string document = test::exampleRoadDocument(temp);
    // An empty string means the example reports are missing, not that the conversion produced
    // nothing.
    if (document.empty())
        GTEST_SKIP() << "the example road reports are not in " << VELKOR_EXAMPLES;
    EXPECT_EQ(schemaErrors(document, temp), "");
}

TEST_F(LandXmlSchema, DocumentsWithEveryElementKindAreValid) {
    // Between them these fixtures produce Curve, Spiral and vertical profile elements.
    for (const char* name : {"curve_left.gec", "spirals_left.gec", "profile.gec"}) {
        SCOPED_TRACE(name);
        WorkFolder temp;
        std::filesystem::copy_file(test::outputFixture(name), temp / "tmp.gec");
        EXPECT_EQ(schemaErrors(G2X(temp.path(), {}), temp), "");
    }
}

// The document with cross sections, a surface and slope-plan alignments: every optional part made
// from the given inputs, as the conversion does with all three options ticked.
std::string documentWithEveryPart(const WorkFolder& temp, const std::filesystem::path& crossSections,
                                  const std::filesystem::path& terrain, const std::filesystem::path& slopePlan) {
    // convertReports fills the work folder first. Each writer then leaves its part file there, and
    // G2X with all three options splices them into the document.
    const std::filesystem::path examples = VELKOR_EXAMPLES;
    convertReports(examples / "road-horizontal.cks", examples / "road-vertical.cks", temp.path());
    writeCrossSections(crossSections, temp.path());
    writeSurface(readTerrainModel(terrain), temp.path());
    writeSlopePlan(readSlopePlan(slopePlan), temp.path());
    return G2X(temp.path(), {true, true, true});
}

// The complaints the document's layout forces: text inside the vertex Feature elements, the surfaces
// inside the first alignment, the n attribute of F, and empty CrossSects, PntList2D and Pnts elements
// for empty inputs. Returns the lines of `errors` that are none of these.
std::vector<std::string> unexpectedComplaints(const std::string& errors) {
    // Braces and dots are escaped because xmllint prints the namespace in braces inside the
    // element name.
    const std::string element = "Element '\\{http://www\\.landxml\\.org/schema/LandXML-1\\.0\\}";
    // The last pattern matches xmllint's closing summary line, which appears whenever anything
    // failed.
    const std::regex allowed[] = {
        std::regex(element + "Feature': Character content other than whitespace is not allowed"),
        std::regex(element + "Surfaces': This element is not expected\\."),
        std::regex(element + "F', attribute 'n': The attribute 'n' is not allowed\\."),
        std::regex(element + "(CrossSects|PntList2D|Pnts)': Missing child element"),
        std::regex(element + "PntList2D': \\[facet"),
        std::regex("fails to validate$"),
    };
    std::vector<std::string> unexpected;
    // regex_search accepts a match anywhere in the line. A line counts as unexpected only when no
    // pattern matches it.
    for (const std::string& line : splitLines(errors)) {
        bool known = false;
        for (const auto& pattern : allowed)
            known = known || std::regex_search(line, pattern);
        if (!known)
            unexpected.push_back(line);
    }
    return unexpected;
}

TEST_F(LandXmlSchema, DocumentWithEveryPartHasOnlyTheComplaintsItsLayoutForces) {
    const std::filesystem::path examples = VELKOR_EXAMPLES;
    if (!std::filesystem::exists(examples / "road-horizontal.cks"))
        GTEST_SKIP() << "the example road is not in " << VELKOR_EXAMPLES;
    {
        WorkFolder temp;
        const std::string document = documentWithEveryPart(temp, examples / "cross-sections.kse",
                                                           examples / "terrain.ncz", examples / "slope-plan.ncz");
        const std::string errors = schemaErrors(document, temp);
        // The surfaces placed inside the alignment always draw a complaint, so an empty log would
        // mean that part was not written.
        EXPECT_NE(errors, "") << "the surfaces inside the alignment should be reported";
        EXPECT_EQ(unexpectedComplaints(errors), std::vector<std::string>{});
    }
    {
        // Cross sections and terrain come from empty files, and the same empty file also serves as
        // the slope plan. Only the listed complaints about empty elements may appear.
        SCOPED_TRACE("empty inputs");
        WorkFolder temp;
        writeFile(temp / "empty.kse", "");
        writeFile(temp / "empty.ncz", "");
        const std::string document =
            documentWithEveryPart(temp, temp / "empty.kse", temp / "empty.ncz", temp / "empty.ncz");
        EXPECT_EQ(unexpectedComplaints(schemaErrors(document, temp)), std::vector<std::string>{});
    }
}

} // namespace
} // namespace velkor
