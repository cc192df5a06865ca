// The document of the example road validates against the published LandXML 1.0 schema.

#include "Conversions.h"
#include "TestFiles.h"
#include "WorkFileDocument.h"
#include "common/Encoding.h"
#include "common/TextFile.h"

#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::TemporaryFolder;

const std::filesystem::path kSchema = std::filesystem::path(VELKOR_SCHEMA_DIR) / "LandXML-1.0.xsd";

// Empty when the document validates, else xmllint's messages.
std::string schemaErrors(const std::string& document, const TemporaryFolder& temp) {
    const std::filesystem::path file = temp / "document.xml";
    test::writeBytes(file, cp1254ToUtf8(document));
    const std::string command =
        "xmllint --noout --schema '" + kSchema.string() + "' '" + file.string() + "' 2>" + (temp / "log").string();
    return std::system(command.c_str()) == 0 ? "" : test::fileBytes(temp / "log");
}

class LandXmlSchema : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSchema))
            VELKOR_SKIP_WITHOUT_DATA("no LandXML schema in " VELKOR_SCHEMA_DIR);
        if (std::system("xmllint --version >/dev/null 2>&1") != 0)
            VELKOR_SKIP_WITHOUT_DATA("xmllint is not installed");
    }
};

TEST_F(LandXmlSchema, ExampleRoadDocumentIsValid) {
    TemporaryFolder temp;
    const std::string document = test::convertReports(test::exampleReports(), temp).document;
    EXPECT_EQ(schemaErrors(document, temp), "");
}

TEST_F(LandXmlSchema, DocumentsWithEveryElementKindAreValid) {
    for (const char* name : {"curve_left.gec", "spirals_left.gec", "profile.gec"}) {
        SCOPED_TRACE(name);
        TemporaryFolder temp;
        const std::string document = test::convertWorkFile(test::fileBytes(test::outputFixture(name))).document;
        EXPECT_EQ(schemaErrors(document, temp), "");
    }
}

// The document with cross sections, a surface and slope-plan alignments: every optional part made
// from the given inputs, as the conversion does with all three options ticked.
std::string documentWithEveryPart(const TemporaryFolder& temp, const std::filesystem::path& crossSections,
                                  const std::filesystem::path& terrain, const std::filesystem::path& slopePlan) {
    test::FixedAnswers answers;
    answers.crossSections = crossSections;
    answers.terrain = terrain;
    answers.slopePlan = slopePlan;
    return test::convertReports(test::exampleReports(), temp, answers).document;
}

// The complaints the document's layout forces: text inside the vertex Feature elements, the surfaces
// inside the first alignment, the n attribute of F, and empty CrossSects, PntList2D and Pnts elements
// for empty inputs. Returns the lines of `errors` that are none of these.
std::vector<std::string> unexpectedComplaints(const std::string& errors) {
    const std::string element = "Element '\\{http://www\\.landxml\\.org/schema/LandXML-1\\.0\\}";
    const std::regex allowed[] = {
        std::regex(element + "Feature': Character content other than whitespace is not allowed"),
        std::regex(element + "Surfaces': This element is not expected\\."),
        std::regex(element + "F', attribute 'n': The attribute 'n' is not allowed\\."),
        std::regex(element + "(CrossSects|PntList2D|Pnts)': Missing child element"),
        std::regex(element + "PntList2D': (\\[facet|'' is not a valid value)"),
        std::regex("fails to validate$"),
    };
    std::vector<std::string> unexpected;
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
    {
        TemporaryFolder temp;
        const std::string document = documentWithEveryPart(temp, examples / "cross-sections.kse",
                                                           examples / "terrain.ncz", examples / "slope-plan.ncz");
        const std::string errors = schemaErrors(document, temp);
        EXPECT_NE(errors, "") << "the surfaces inside the alignment should be reported";
        EXPECT_EQ(unexpectedComplaints(errors), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("inputs that hold nothing");
        TemporaryFolder temp;
        test::writeBytes(temp / "one.kse", "1 1 10 EKS\r\n");
        const std::string document =
            documentWithEveryPart(temp, temp / "one.kse", "", "");
        EXPECT_EQ(unexpectedComplaints(schemaErrors(document, temp)), std::vector<std::string>{});
    }
}

} // namespace
} // namespace velkor
