/*
 * Exercises the read side of the pipeline. placeFiles picks a driver for each report by its
 * content, and read turns the placed reports into a Road. Reading writes the work file and a copy
 * of the last report read into a WorkFolder. The ReadReports fixture points each request's work
 * folder at a fresh temporary folder, so the work file and report copy can be checked after each
 * read. The tests also cover the error messages for refused, failing, missing and unwritable
 * files.
 */
#include "pipeline/Pipeline.h"

#include "TestFiles.h"
#include "platform/Error.h"
#include "platform/WorkFolder.h"
#include "text/Encoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velkor {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

const fs::path kFixtures = fs::path(VELKOR_FIXTURES) / "formats" / "netcad";
const fs::path kExamples = VELKOR_EXAMPLES;

// Lines joined with CR LF, as the work file holds them.
std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// The work-file section expected from straight_only.cks: the two rows inside braces under their
// heading.
const std::vector<std::string> kStraightSection{
    "// Horizontal  //", "{", "  TF      0+000.000       1000.000       2000.000          0.000",
    "  PE      0+500.000       1000.000       2500.000          0.000", "}"};
// The section expected from vertical_one_curve.cks, with its last-column words kept as the
// report's single bytes.
const std::vector<std::string> kOneCurveSection{
    "// Vertical //",
    "{",
    "0+000.000        100.000          0.000          0.000 MENE",
    "0+150.000        103.750          0.000          0.000 G\xDDR\xDD\xDE",
    "0+200.000        105.000        100.000      -2500.000 MENE",
    "0+250.000        104.250          0.000          0.000 \xC7IKI\xDE",
    "0+500.000        100.500          0.000          0.000 MENE",
    "}"};

// Reports read through the pipeline with the work files in a folder of their own.
class ReadReports : public ::testing::Test {
protected:
    // placeFiles chooses each input's driver, and the request's work folder is then set to this
    // fixture's folder, so read writes nothing anywhere else.
    Road read(const std::vector<fs::path>& reports) {
        Request request = placeFiles(coreRegistry(), reports);
        request.workFolder = m_temp.path();
        Feedback feedback;
        return velkor::read(coreRegistry(), request, feedback);
    }
    std::string workFile() const { return test::fileBytes(m_folder.workFile()); }

    test::TemporaryFolder m_temp;
    // Declared after m_temp, so it is built from a folder that already exists; member order
    // decides this.
    WorkFolder m_folder{m_temp.path()};
};

TEST_F(ReadReports, PlacesFilesByTheirContentAndRefusesWhatDoesNotFit) {
    const fs::path horizontal = kExamples / "road-horizontal.cks";
    const fs::path vertical = kExamples / "road-vertical.cks";
    // The inputs keep the order given, vertical first. Both .ncz files below get different
    // drivers, so the choice is by content, not by extension.
    const Request request = placeFiles(coreRegistry(), {vertical, horizontal, kExamples / "terrain.ncz"});
    ASSERT_EQ(request.inputs.size(), 3u);
    EXPECT_EQ(request.inputs[0].driver->id(), "netcad-vertical");
    EXPECT_EQ(request.inputs[1].driver->id(), "netcad-horizontal");
    EXPECT_EQ(request.inputs[2].driver->id(), "netcad-terrain");
    EXPECT_EQ(placeFiles(coreRegistry(), {kExamples / "slope-plan.ncz"}).inputs[0].driver->id(), "netcad-slope-plan");

    // The copy has the same content under another path, so it trips the check for two element
    // tables and not the one for the same report twice.
    fs::copy_file(horizontal, m_temp / "copy.cks");
    struct Case {
        const char* name;
        std::vector<fs::path> paths;
        const char* message;
    };
    const Case kCases[] = {
        {"the same report twice", {horizontal, horizontal}, "Aynı rapor iki kez verildi."},
        {"two element tables", {horizontal, m_temp / "copy.cks"}, "İki eleman tablosu verildi; biri yeter."},
        {"neither report", {horizontal, kFixtures / "neither_report.cks"},
         "Sadece Eleman Tablosu ve Düşey tanım kabul edilir."},
        {"too short for a report", {kFixtures / "two_lines.cks"},
         "NetCAD raporu en az üç satırdır; bu dosyada 2 satır var."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { placeFiles(coreRegistry(), c.paths); }, ThrowsMessage<Error>(StrEq(c.message)));
    }
    // placeFiles accepts a vertical report alone; it is read that refuses a request with no
    // element table.
    EXPECT_THAT([&] { read({vertical}); },
                ThrowsMessage<Error>(StrEq("Eleman tablosu (yatay güzergah raporu) verilmedi.")));
}

TEST_F(ReadReports, ProposesTheReportsNameWithXmlInItsOwnFolder) {
    struct Case {
        const char* name;
        fs::path report;
        fs::path document;
    };
    // .cks is replaced in any case and at every place in the file name, but never in a folder
    // name. A name without .cks gains .xml, and a .gec name is handled like .cks.
    const Case kCases[] = {
        {"lower case", "/yol/proje.cks", "/yol/proje.xml"},
        {"upper case", "/yol/PROJE.CKS", "/yol/PROJE.xml"},
        {"mixed case, every occurrence", "/yol/a.Cks.cKs", "/yol/a.xml.xml"},
        {"folder name holding .cks", "/eski.cks/proje.cks", "/eski.cks/proje.xml"},
        {"no .cks", "/yol/proje.txt", "/yol/proje.txt.xml"},
        {"relative", "proje.cks", "proje.xml"},
        {"a .gec name", "/a.gec/Yol.GEC", "/a.gec/Yol.xml"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Request request;
        request.inputs.push_back({coreRegistry().input("netcad-horizontal"), c.report});
        EXPECT_EQ(proposedDocument(request), c.document);
    }
    Request design;
    design.inputs.push_back({coreRegistry().input("landxml"), "/yol/tasarim.xml"});
    // A LandXML input gets .velkor.xml in place of .xml, so the proposed document is never the
    // input itself.
    EXPECT_EQ(proposedDocument(design), "/yol/tasarim.velkor.xml");
}

TEST_F(ReadReports, WritesTheWorkFilesOfTheReports) {
    const fs::path horizontal = kFixtures / "straight_only.cks";
    const fs::path vertical = kFixtures / "vertical_one_curve.cks";
    read({horizontal});
    EXPECT_EQ(workFile(), crlf(kStraightSection));
    // The report copy holds the report's exact bytes.
    EXPECT_EQ(test::fileBytes(m_folder.reportCopy()), test::fileBytes(horizontal));

    // Both reports: both sections; the copy left is the vertical report's.
    const Road road = read({horizontal, vertical});
    std::vector<std::string> expected = kStraightSection;
    expected.insert(expected.end(), kOneCurveSection.begin(), kOneCurveSection.end());
    EXPECT_EQ(workFile(), crlf(expected));
    EXPECT_EQ(test::fileBytes(m_folder.reportCopy()), test::fileBytes(vertical));
    // Every element and profile point knows the report line it came from.
    EXPECT_EQ(road.alignments.front().elements[0].sourceLine, 5u); // the TF row
    EXPECT_EQ(road.alignments.front().profile->points[0].sourceLine, 4u); // the P.B row
    EXPECT_EQ(road.sources, (std::vector<fs::path>{horizontal, vertical}));
}

TEST_F(ReadReports, ExampleRoadGivesTheHandBuiltWorkFile) {
    read({kExamples / "road-horizontal.cks", kExamples / "road-vertical.cks"});
    EXPECT_EQ(workFile(), test::fileBytes(kFixtures / "road_example.gec"));
}

TEST_F(ReadReports, AReportSavedAsUtf8IsReadAsTheSameReport) {
    const std::string original = test::fileBytes(kExamples / "road-horizontal.cks");
    // The example is treated as CP1254, and its UTF-8 form must give the same work file, byte for
    // byte.
    test::writeBytes(m_temp / "utf8.cks", cp1254ToUtf8(original));
    read({m_temp / "utf8.cks"});
    const std::string fromUtf8 = workFile();
    read({kExamples / "road-horizontal.cks"});
    EXPECT_EQ(fromUtf8, workFile());
}

// An error names the report and its line; no work file is written from a report that did not read.
TEST_F(ReadReports, AFailingRowNamesItsReportAndLine) {
    struct Case {
        const char* name;
        std::vector<const char*> reports;
        const char* message;
        std::size_t line;
    };
    // A line of 0 marks a failure in the vertical report, whose exact line is not fixed, so only a
    // positive line is checked there. Any other line is the exact line in the first report.
    const Case kCases[] = {
        {"station that is no number", {"bad_station_third_row.cks", "vertical_one_curve.cks"},
         "'01O0.000' is not a valid floating point value", 9},
        {"arc row without its continuation lines", {"truncated_arc_at_end.cks", "vertical_one_curve.cks"},
         "'' is not a valid floating point value", 7},
        {"spiral pass: exit spiral without an arc before it", {"exit_spiral_first.cks", "vertical_one_curve.cks"},
         "'' is not a valid floating point value", 5},
        {"vertical report", {"straight_only.cks", "vertical_bad_station.cks"},
         "'01O0.000' is not a valid floating point value", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Removing the work file before each case lets the check below see only this case's
        // result.
        fs::remove(m_folder.workFile());
        std::vector<fs::path> reports;
        for (const char* report : c.reports)
            reports.push_back(kFixtures / report);
        const fs::path failing = c.line > 0 ? reports.front() : reports.back();
        try {
            read(reports);
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.file(), failing);
            if (c.line > 0)
                EXPECT_EQ(error.line(), c.line);
            else
                EXPECT_GT(error.line(), 0u);
        }
        EXPECT_FALSE(fs::exists(m_folder.workFile()));
        // The copy left is the failing report's, so a failure in the horizontal report stops the
        // read before the vertical report is copied.
        EXPECT_EQ(test::fileBytes(m_folder.reportCopy()), test::fileBytes(failing));
    }
}

TEST_F(ReadReports, AReportThatIsNoElementTableIsRefusedAsTheHorizontalReport) {
    Request request;
    // Forcing the horizontal driver on a vertical report gives the same refusal as placeFiles
    // gives for a file that is neither report.
    request.inputs.push_back({coreRegistry().input("netcad-horizontal"), kFixtures / "vertical_one_curve.cks"});
    Feedback feedback;
    EXPECT_THAT([&] { velkor::read(coreRegistry(), request, feedback); },
                ThrowsMessage<Error>(StrEq("Sadece Eleman Tablosu ve Düşey tanım kabul edilir.")));
}

TEST_F(ReadReports, AMissingReportStopsWithItsName) {
    Request request;
    request.inputs.push_back({coreRegistry().input("netcad-horizontal"), "/nonexistent/velkor/road.cks"});
    Feedback feedback;
    EXPECT_THAT([&] { velkor::read(coreRegistry(), request, feedback); },
                ThrowsMessage<Error>(StrEq("Dosya bulunamadı.")));
}

TEST_F(ReadReports, UnwritableWorkFilesAreReported) {
    // A folder at the work file's path makes creating the work file fail.
    fs::create_directories(m_folder.workFile()); // a folder where the work file should go
    EXPECT_THAT([&] { read({kFixtures / "straight_only.cks"}); }, ThrowsMessage<Error>(HasSubstr("Dosya oluşturulamadı")));
    // The row's own error comes first.
    EXPECT_THAT([&] { read({kFixtures / "bad_station_third_row.cks"}); },
                ThrowsMessage<ConversionError>(StrEq("'01O0.000' is not a valid floating point value")));
    fs::remove(m_folder.workFile());
    fs::remove(m_folder.reportCopy());
    // A folder at the report copy's path gives an error that names tmp.cks.
    fs::create_directories(m_folder.reportCopy());
    EXPECT_THAT([&] { read({kFixtures / "straight_only.cks"}); }, ThrowsMessage<Error>(HasSubstr("tmp.cks")));
}

} // namespace
} // namespace velkor
