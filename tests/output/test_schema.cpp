// The document of the example road validates against the published LandXML 1.0 schema.

#include "ExampleRoad.h"
#include "TestFiles.h"
#include "common/Encoding.h"
#include "common/TextFile.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace velkor {
namespace {

using test::WorkFolder;

const std::filesystem::path kSchema = std::filesystem::path(VELKOR_SCHEMA_DIR) / "LandXML-1.0.xsd";

// Empty when the document validates, else xmllint's messages.
std::string SchemaErrors(const std::string& document, const WorkFolder& temp) {
    const std::filesystem::path file = temp / "document.xml";
    WriteFile(file, Cp1254ToUtf8(document));
    const std::string command =
        "xmllint --noout --schema '" + kSchema.string() + "' '" + file.string() + "' 2>" + (temp / "log").string();
    return std::system(command.c_str()) == 0 ? "" : JoinLines(ReadTextLines(temp / "log"));
}

class LandXmlSchema : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kSchema))
            GTEST_SKIP() << "no LandXML schema in " << VELKOR_SCHEMA_DIR;
        if (std::system("xmllint --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xmllint is not installed";
    }
};

TEST_F(LandXmlSchema, ExampleRoadDocumentIsValid) {
    WorkFolder temp;
    const std::string document = test::ExampleRoadDocument(temp);
    if (document.empty())
        GTEST_SKIP() << "the example road reports are not in " << VELKOR_EXAMPLES;
    EXPECT_EQ(SchemaErrors(document, temp), "");
}

TEST_F(LandXmlSchema, DocumentsWithEveryElementKindAreValid) {
    for (const char* name : {"curve_left.gec", "spirals_left.gec", "profile.gec"}) {
        SCOPED_TRACE(name);
        WorkFolder temp;
        std::filesystem::copy_file(test::OutputFixture(name), temp / "tmp.gec");
        EXPECT_EQ(SchemaErrors(G2X(temp.path(), {}), temp), "");
    }
}

} // namespace
} // namespace velkor
