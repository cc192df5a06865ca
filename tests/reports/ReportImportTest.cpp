/*
 * Tests report import. classifyReport tells a report's kind from its third line. gecDocumentPath
 * turns ".cks" in a file name into ".gec". convertReports writes the horizontal, then the vertical
 * section into the work file tmp.gec in a given folder, leaves a copy of the report in tmp.cks,
 * and returns the document path. Each test gets its own temporary folder. Many cases pin down what
 * the work file holds after a failure: rows written before a bad row stay, and a missing
 * horizontal report leaves an earlier work file untouched.
 */
#include "reports/ReportImport.h"
#include "TestFiles.h"
#include "common/Error.h"
#include "reports/DocumentPath.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace velkor {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Both roots come from the macros VELKOR_FIXTURES and VELKOR_EXAMPLES, defined when the tests are
// built.
const fs::path kFixtures = fs::path(VELKOR_FIXTURES) / "reports";
const fs::path kExamples = VELKOR_EXAMPLES;


void writeBytes(const fs::path& path, const std::string& bytes) {
    // Binary mode stores "\r\n" unchanged; the tests use this to plant an earlier run's work file
    // or report copy.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lines joined with CR LF, as the work file holds them.
std::string crlf(const std::vector<std::string>& lines) {
    // Every line gets CR LF, the last line included: {"a", "b"} gives "a\r\nb\r\n", and an empty
    // list gives "".
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// These two rows are what straight_only.cks is expected to produce, from station 0+000.000 to
// 0+500.000.
const std::string kStraightLine = "  TF      0+000.000       1000.000       2000.000          0.000";
const std::string kEndLine = "  PE      0+500.000       1000.000       2500.000          0.000";
const std::vector<std::string> kStraightSection{"// Horizontal  //", "{", kStraightLine, kEndLine, "}"};
// The labels are the raw bytes the work file holds, compared byte for byte without re-encoding.
const std::vector<std::string> kOneCurveSection{
    "// Vertical //",
    "{",
    "0+000.000        100.000          0.000          0.000 MENE",
    "0+150.000        103.750          0.000          0.000 G\xDDR\xDD\xDE",
    "0+200.000        105.000        100.000      -2500.000 MENE",
    "0+250.000        104.250          0.000          0.000 \xC7IKI\xDE",
    "0+500.000        100.500          0.000          0.000 MENE",
    "}"};

class ReportImport : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_temp =
            fs::temp_directory_path() / ("velkor-reports-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_temp);
        fs::create_directories(m_temp);
    }
    void TearDown() override { fs::remove_all(m_temp); }

    // These are the fixed names under which convertReports puts the work file and the report copy
    // in the folder it is given.
    fs::path workFile() const { return m_temp / "tmp.gec"; }
    fs::path reportCopy() const { return m_temp / "tmp.cks"; }

    fs::path m_temp;
};

TEST_F(ReportImport, ClassifiesReportsByTheirThirdLine) {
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

TEST_F(ReportImport, ClassifyingAShortOrMissingFileIsAnError) {
    // Only two lines exist, so asking for the third line (index 2) fails with this exact message.
    EXPECT_THAT([] { classifyReport(kFixtures / "two_lines.cks"); },
                ThrowsMessage<Error>(StrEq("List index out of bounds (2)")));
    EXPECT_THAT([&] { classifyReport(m_temp / "missing.cks"); },
                ThrowsMessage<Error>(HasSubstr("Cannot open file")));
}

TEST_F(ReportImport, DocumentPathChangesCksInTheFileNameOnly) {
    struct Case {
        const char* name;
        fs::path report;
        fs::path document;
    };
    // The change ignores case, covers every occurrence in the file name, and leaves folder names
    // alone; a path without .cks, or an empty path, comes back unchanged.
    const Case kCases[] = {
        {"lower case", "/yol/proje.cks", "/yol/proje.gec"},
        {"upper case", "/yol/PROJE.CKS", "/yol/PROJE.gec"},
        {"mixed case, every occurrence", "/yol/a.Cks.cKs", "/yol/a.gec.gec"},
        {"folder name holding .cks", "/eski.cks/proje.cks", "/eski.cks/proje.gec"},
        {"no .cks", "/yol/proje.txt", "/yol/proje.txt"},
        {"relative", "proje.cks", "proje.gec"},
        {"empty", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gecDocumentPath(c.report), c.document);
    }
}

TEST_F(ReportImport, HorizontalReportThroughItsFixture) {
    const fs::path report = kFixtures / "straight_only.cks";
    // The returned path is the document beside the report, not the work file in m_temp.
    EXPECT_EQ(convertReports(report, "", m_temp), kFixtures / "straight_only.gec");
    EXPECT_EQ(test::fileBytes(workFile()), crlf(kStraightSection));
    EXPECT_EQ(test::fileBytes(reportCopy()), test::fileBytes(report));
}

TEST_F(ReportImport, VerticalReportThroughItsFixture) {
    const fs::path report = kFixtures / "vertical_one_curve.cks";
    // With no horizontal report the returned document path is empty.
    EXPECT_EQ(convertReports("", report, m_temp), fs::path());
    EXPECT_EQ(test::fileBytes(workFile()), crlf(kOneCurveSection));
    EXPECT_EQ(test::fileBytes(reportCopy()), test::fileBytes(report));
}

TEST_F(ReportImport, BothReportsGiveBothSectionsAndLeaveTheVerticalCopy) {
    // The vertical report is copied last, so tmp.cks ends up holding the vertical report rather
    // than the horizontal one.
    convertReports(kFixtures / "straight_only.cks", kFixtures / "vertical_one_curve.cks", m_temp);
    std::vector<std::string> expected = kStraightSection;
    expected.insert(expected.end(), kOneCurveSection.begin(), kOneCurveSection.end());
    EXPECT_EQ(test::fileBytes(workFile()), crlf(expected));
    EXPECT_EQ(test::fileBytes(reportCopy()), test::fileBytes(kFixtures / "vertical_one_curve.cks"));
}

TEST_F(ReportImport, ExampleRoadGivesTheHandBuiltWorkFile) {
    const fs::path document =
        convertReports(kExamples / "road-horizontal.cks", kExamples / "road-vertical.cks", m_temp);
    EXPECT_EQ(document, kExamples / "road-horizontal.gec");
    EXPECT_EQ(test::fileBytes(workFile()), test::fileBytes(kFixtures / "road_example.gec"));
}

TEST_F(ReportImport, FailingElementRowLeavesTheLinesWrittenBeforeIt) {
    struct Case {
        const char* name;
        const char* report;
        const char* message;
        std::vector<std::string> workFile;
    };
    // Rows are written as they are converted, so a failing row leaves the rows before it and no
    // closing brace. In the exit-spiral case the section is already closed with kEndLine and "}"
    // when the error comes.
    const Case kCases[] = {
        {"station that is no number",
         "bad_station_third_row.cks",
         "'01O0.000' is not a valid floating point value",
         {"// Horizontal  //", "{", "  TF      0+000.000       1000.000       2000.000          0.000",
          "  TS      0+100.000       1000.000       2100.000         60.000"}},
        {"arc row without its continuation lines",
         "truncated_arc_at_end.cks",
         "'' is not a valid floating point value",
         {"// Horizontal  //", "{", "  TF      0+000.000       1000.000       2000.000          0.000"}},
        {"spiral pass: exit spiral without an arc before it",
         "exit_spiral_first.cks",
         "'' is not a valid floating point value",
         {"// Horizontal  //", "{", "  CS      0+000.000       1000.000       2000.000         60.000",
          kEndLine, "}"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(
            [&] { convertReports(kFixtures / c.report, kFixtures / "vertical_one_curve.cks", m_temp); },
            ThrowsMessage<ConversionError>(StrEq(c.message)));
        // The vertical report is never reached: the work file holds only the horizontal lines.
        EXPECT_EQ(test::fileBytes(workFile()), crlf(c.workFile));
        EXPECT_EQ(test::fileBytes(reportCopy()), test::fileBytes(kFixtures / c.report));
    }
}

TEST_F(ReportImport, FailingVerticalReportLeavesTheHorizontalSection) {
    EXPECT_THAT(
        [&] {
            convertReports(kFixtures / "straight_only.cks", kFixtures / "vertical_bad_station.cks", m_temp);
        },
        ThrowsMessage<ConversionError>(StrEq("'01O0.000' is not a valid floating point value")));
    // The horizontal section stays whole, and no vertical header is written before the error.
    EXPECT_EQ(test::fileBytes(workFile()), crlf(kStraightSection));
}

TEST_F(ReportImport, ReportWithoutElementTableWritesNoHorizontalSection) {
    struct Case {
        const char* name;
        fs::path report;
    };
    const Case kCases[] = {
        {"fewer than three lines", kFixtures / "two_lines.cks"},
        {"vertical report as horizontal", kFixtures / "vertical_one_curve.cks"},
        {"missing file", "/nonexistent/velkor/road.cks"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // An earlier run's work file is planted. A horizontal report that gives no element table
        // must leave it untouched, yet convertReports still returns the document path, even for a
        // missing file.
        writeBytes(workFile(), "earlier run\r\n");
        EXPECT_EQ(convertReports(c.report, "", m_temp), gecDocumentPath(c.report));
        EXPECT_EQ(test::fileBytes(workFile()), "earlier run\r\n");

        // Once a vertical report is also given, the work file is rewritten and holds only the
        // vertical section.
        convertReports(c.report, kFixtures / "vertical_one_curve.cks", m_temp);
        EXPECT_EQ(test::fileBytes(workFile()), crlf(kOneCurveSection));
    }
}

TEST_F(ReportImport, EarlierReportCopyIsRemovedBeforeCopying) {
    // A stale copy of an element table must not be read in place of a report that cannot be copied.
    writeBytes(reportCopy(), test::fileBytes(kFixtures / "straight_only.cks"));
    writeBytes(workFile(), "earlier run\r\n");
    // The old copy is gone even though the new report could not be copied, and the work file is
    // not rewritten.
    convertReports("/nonexistent/velkor/road.cks", "", m_temp);
    EXPECT_FALSE(fs::exists(reportCopy()));
    EXPECT_EQ(test::fileBytes(workFile()), "earlier run\r\n");
}

TEST_F(ReportImport, MissingVerticalReportGivesAnEmptyVerticalSection) {
    convertReports(kFixtures / "straight_only.cks", "/nonexistent/velkor/profile.cks", m_temp);
    std::vector<std::string> expected = kStraightSection;
    // A missing vertical report still gets its header and an empty pair of braces.
    expected.insert(expected.end(), {"// Vertical //", "{", "}"});
    EXPECT_EQ(test::fileBytes(workFile()), crlf(expected));
}

TEST_F(ReportImport, NoReportsLeaveTheWorkFileAlone) {
    writeBytes(workFile(), "earlier run\r\n");
    // With no reports at all, the returned path is empty and nothing is written.
    EXPECT_EQ(convertReports("", "", m_temp), fs::path());
    EXPECT_EQ(test::fileBytes(workFile()), "earlier run\r\n");
}

TEST_F(ReportImport, UnwritableWorkFileIsReported) {
    // A folder at the work file's path makes creating the file fail.
    fs::create_directories(workFile()); // a folder where the work file should go
    EXPECT_THAT([&] { convertReports(kFixtures / "straight_only.cks", "", m_temp); },
                ThrowsMessage<Error>(HasSubstr("Cannot create file")));
}

TEST_F(ReportImport, FailingRowIsReportedAlsoWhenTheWorkFileCannotBeWritten) {
    fs::create_directories(workFile());
    // The conversion error is the one reported, not the failure to create the work file.
    EXPECT_THAT([&] { convertReports(kFixtures / "bad_station_third_row.cks", "", m_temp); },
                ThrowsMessage<ConversionError>(StrEq("'01O0.000' is not a valid floating point value")));
}

} // namespace
} // namespace velkor
