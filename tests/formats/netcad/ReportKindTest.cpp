/*
 * Checks classifyReport on its own. Sample reports map to Horizontal, Vertical or Neither by their
 * third line, and files that cannot be classified throw an Error that names the file and carries
 * an exact message. The cases match those of the import tests, without a work folder.
 */
#include "formats/netcad/ReportKind.h"

#include "TestFiles.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkor {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(VELKOR_FIXTURES) / "formats" / "netcad";
const fs::path kExamples = VELKOR_EXAMPLES;

TEST(ReportKind, ClassifiesReportsByTheirThirdLine) {
    struct Case {
        const char* name;
        fs::path path;
        ReportKind kind;
    };
    const Case kCases[] = {
        {"element table", kExamples / "road-horizontal.cks", ReportKind::Horizontal},
        {"vertical definition", kExamples / "road-vertical.cks", ReportKind::Vertical},
        {"small vertical report", kFixtures / "vertical_one_curve.cks", ReportKind::Vertical},
        {"ELEMAN without the bars", kFixtures / "eleman_without_bars.cks", ReportKind::Neither},
        {"a point list", kFixtures / "neither_report.cks", ReportKind::Neither},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyReport(c.path), c.kind);
    }
}

TEST(ReportKind, ClassifyingNamesWhatIsWrongWithTheFile) {
    // The folder lives until the test ends; the empty file is created in it, missing.cks is never
    // created, and the folder itself is the folder case.
    test::TemporaryFolder temp;
    test::writeBytes(temp / "empty.cks", "");
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const Case kCases[] = {
        {"two lines", kFixtures / "two_lines.cks", "NetCAD raporu en az üç satırdır; bu dosyada 2 satır var."},
        {"missing", temp / "missing.cks", "Dosya bulunamadı."},
        {"empty", temp / "empty.cks", "Dosya boş."},
        {"folder", temp.path(), "Bu bir klasör; bir dosya seçilmeli."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            classifyReport(c.path);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.file(), c.path);
        }
    }
}

} // namespace
} // namespace velkor
