/*
 * Exercises NetCAD report import from end to end: classifying a report by its content, assigning
 * the horizontal and vertical reports, deriving the document path, and importing into a work
 * folder. After an import, the work file and the report copy are read back and compared byte for
 * byte. The fixture gives each test a fresh temporary folder and a WorkFolder built on it.
 * import() passes the horizontal path and an optional vertical path to importReports. Expected
 * work files are built with crlf from section line lists, and error cases check the message, the
 * file and, for conversion errors, the report line.
 */
#include "formats/netcad/ReportImport.h"

#include "TestFiles.h"
#include "text/Encoding.h"
#include "platform/Error.h"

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
    // Every line gets CR LF, the last one included, so {"{", "}"} gives "{\r\n}\r\n" and an empty
    // list gives an empty string.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// The rows expected from straight_only.cks. They are compared byte for byte, so every space of the
// column layout matters.
const std::string kStraightLine = "  TF      0+000.000       1000.000       2000.000          0.000";
const std::string kEndLine = "  PE      0+500.000       1000.000       2500.000          0.000";
// A section is a header line, then the rows inside braces. The horizontal header has two spaces
// before its closing slashes and the vertical one has a single space; both are compared exactly.
const std::vector<std::string> kStraightSection{"// Horizontal  //", "{", kStraightLine, kEndLine, "}"};
// The last words of these rows are single-byte code page letters, not UTF-8, so the work file is
// expected to keep that encoding.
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
    // An empty vertical path means only one report is given.
    ImportedReports import(const fs::path& horizontal, const fs::path& vertical = {}) {
        return importReports({horizontal, vertical}, m_folder);
    }
    // Reads raw bytes so that CR LF and code page letters are compared exactly as they were
    // written.
    std::string workFile() const { return test::fileBytes(m_folder.workFile()); }

    test::TemporaryFolder m_temp;
    // Members initialise in declaration order, so m_temp must stay above m_folder for the folder
    // to be built on an existing path.
    WorkFolder m_folder{m_temp.path()};
};

TEST_F(ReportImport, ClassifiesReportsByTheirThirdLine) {
    struct Case {
        const char* name;
        fs::path path;
        ReportKind kind;
    };
    // The ELEMAN case shows that a keyword alone does not make an element table: without the bars
    // around it the file is Neither.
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

TEST_F(ReportImport, ClassifyingNamesWhatIsWrongWithTheFile) {
    // Only the empty file is created; missing.cks never exists, and the folder case passes the
    // temporary folder itself.
    test::writeBytes(m_temp / "empty.cks", "");
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const Case kCases[] = {
        {"two lines", kFixtures / "two_lines.cks", "NetCAD raporu en az üç satırdır; bu dosyada 2 satır var."},
        {"missing", m_temp / "missing.cks", "Dosya bulunamadı."},
        {"empty", m_temp / "empty.cks", "Dosya boş."},
        {"folder", m_temp.path(), "Bu bir klasör; bir dosya seçilmeli."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            classifyReport(c.path);
            // ADD_FAILURE records the failure but lets the loop go on to the next case.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.file(), c.path);
        }
    }
}

TEST_F(ReportImport, AssignsTheReportsByContentAndRefusesWhatDoesNotFit) {
    const fs::path horizontal = kExamples / "road-horizontal.cks";
    const fs::path vertical = kExamples / "road-vertical.cks";
    // The vertical report is given first, yet each path lands in its own slot, so assignment goes
    // by content and not by order.
    const ReportPaths reports = assignReports({vertical, horizontal});
    EXPECT_EQ(reports.horizontal, horizontal);
    EXPECT_EQ(reports.vertical, vertical);

    // The copy has the same bytes under another path, so "two element tables" is told apart from
    // "the same report twice" by path.
    fs::copy_file(horizontal, m_temp / "copy.cks");
    struct Case {
        const char* name;
        std::vector<fs::path> paths;
        const char* message;
    };
    const Case kCases[] = {
        {"the same report twice", {horizontal, horizontal}, "Aynı rapor iki kez verildi."},
        {"two element tables", {horizontal, m_temp / "copy.cks"}, "İki eleman tablosu verildi; biri yeter."},
        {"neither report", {horizontal, kFixtures / "neither_report.cks"}, kOnlyReportsAccepted},
        {"no element table", {vertical}, "Eleman tablosu (yatay güzergah raporu) verilmedi."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { assignReports(c.paths); }, ThrowsMessage<Error>(StrEq(c.message)));
    }
}

// Only the file name is changed. Every .cks in it is replaced regardless of case, so "a.Cks.cKs"
// becomes "a.gec.gec", while a folder named "eski.cks" is left alone.
TEST_F(ReportImport, DocumentPathChangesCksInTheFileNameOnly) {
    struct Case {
        const char* name;
        fs::path report;
        fs::path document;
    };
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
    // The same rule applies from .gec to .xml: the upper-case GEC in the file name is replaced and
    // the folder "/a.gec" is kept.
    EXPECT_EQ(xmlDocumentPath("/a.gec/Yol.GEC"), "/a.gec/Yol.xml");
}

TEST_F(ReportImport, ReportsThroughTheirFixtures) {
    const fs::path horizontal = kFixtures / "straight_only.cks";
    const fs::path vertical = kFixtures / "vertical_one_curve.cks";
    // The document path sits beside the report and only its extension changes.
    EXPECT_EQ(import(horizontal).documentPath, kFixtures / "straight_only.gec");
    EXPECT_EQ(workFile(), crlf(kStraightSection));
    EXPECT_EQ(test::fileBytes(m_folder.reportCopy()), test::fileBytes(horizontal));

    // Both reports: both sections; the copy left is the vertical report's.
    const ImportedReports both = import(horizontal, vertical);
    std::vector<std::string> expected = kStraightSection;
    expected.insert(expected.end(), kOneCurveSection.begin(), kOneCurveSection.end());
    EXPECT_EQ(workFile(), crlf(expected));
    EXPECT_EQ(both.workLines.text, expected);
    EXPECT_EQ(test::fileBytes(m_folder.reportCopy()), test::fileBytes(vertical));
    // Every work line knows the report line it came from.
    EXPECT_EQ(both.workLines.reportLine[2], 5u); // the TF row
    // Index 7 is the first vertical row: it follows the five horizontal lines and the vertical
    // header and brace.
    EXPECT_EQ(both.workLines.reportLine[7], 4u); // the P.B row
}

TEST_F(ReportImport, ExampleRoadGivesTheHandBuiltWorkFile) {
    const ImportedReports imported = import(kExamples / "road-horizontal.cks", kExamples / "road-vertical.cks");
    EXPECT_EQ(imported.documentPath, kExamples / "road-horizontal.gec");
    // The whole example must match the hand-built fixture byte for byte.
    EXPECT_EQ(workFile(), test::fileBytes(kFixtures / "road_example.gec"));
}

TEST_F(ReportImport, ReportSavedAsUtf8IsReadAsTheSameReport) {
    const std::string original = test::fileBytes(kExamples / "road-horizontal.cks");
    // The UTF-8 copy and the original must give identical work files, so the input's encoding does
    // not change the output.
    test::writeBytes(m_temp / "utf8.cks", cp1254ToUtf8(original));
    import(m_temp / "utf8.cks");
    const std::string fromUtf8 = workFile();
    import(kExamples / "road-horizontal.cks");
    EXPECT_EQ(fromUtf8, workFile());
}

// A failing row leaves the rows already written, with no closing brace in the first two cases. In
// the exit-spiral case the error comes from a later pass, after the whole section, PE row and
// brace included, has been written. The vertical section is never written, the reported line is a
// report line, and the report copy holds the failing report.
TEST_F(ReportImport, FailingElementRowLeavesTheLinesWrittenBeforeItAndNamesItsLine) {
    struct Case {
        const char* name;
        const char* report;
        const char* message;
        std::size_t line;
        std::vector<std::string> workFile;
    };
    const Case kCases[] = {
        {"station that is no number",
         "bad_station_third_row.cks",
         "'01O0.000' is not a valid floating point value",
         9,
         {"// Horizontal  //", "{", "  TF      0+000.000       1000.000       2000.000          0.000",
          "  TS      0+100.000       1000.000       2100.000         60.000"}},
        {"arc row without its continuation lines",
         "truncated_arc_at_end.cks",
         "'' is not a valid floating point value",
         7,
         {"// Horizontal  //", "{", "  TF      0+000.000       1000.000       2000.000          0.000"}},
        {"spiral pass: exit spiral without an arc before it",
         "exit_spiral_first.cks",
         "'' is not a valid floating point value",
         5,
         {"// Horizontal  //", "{", "  CS      0+000.000       1000.000       2000.000         60.000",
          kEndLine, "}"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            import(kFixtures / c.report, kFixtures / "vertical_one_curve.cks");
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.file(), kFixtures / c.report);
            EXPECT_EQ(error.line(), c.line);
        }
        // This check runs whether or not an error was thrown, so a missing error still shows in
        // the work file comparison.
        EXPECT_EQ(workFile(), crlf(c.workFile));
        EXPECT_EQ(test::fileBytes(m_folder.reportCopy()), test::fileBytes(kFixtures / c.report));
    }
}

TEST_F(ReportImport, FailingVerticalReportLeavesTheHorizontalSection) {
    try {
        import(kFixtures / "straight_only.cks", kFixtures / "vertical_bad_station.cks");
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'01O0.000' is not a valid floating point value");
        EXPECT_EQ(error.file(), kFixtures / "vertical_bad_station.cks");
        // Only a positive line is required here, not an exact one.
        EXPECT_GT(error.line(), 0u);
    }
    EXPECT_EQ(workFile(), crlf(kStraightSection));
}

TEST_F(ReportImport, ReportWithoutElementTableWritesNoHorizontalSection) {
    // The earlier run's content shows whether an import writes the work file at all.
    test::writeBytes(m_folder.workFile(), "earlier run\r\n");
    import(kFixtures / "vertical_one_curve.cks");
    // With a vertical report in the horizontal slot and no second report, nothing is written and
    // the earlier content stays.
    EXPECT_EQ(workFile(), "earlier run\r\n");
    import(kFixtures / "vertical_one_curve.cks", kFixtures / "vertical_one_curve.cks");
    // With the same file in both slots, only its vertical section is written, and it replaces the
    // earlier content.
    EXPECT_EQ(workFile(), crlf(kOneCurveSection));
}

TEST_F(ReportImport, MissingReportStopsWithItsName) {
    test::writeBytes(m_folder.workFile(), "earlier run\r\n");
    // The same message is expected whichever slot holds the missing path.
    EXPECT_THAT([&] { import("/nonexistent/velkor/road.cks"); }, ThrowsMessage<Error>(StrEq("Dosya bulunamadı.")));
    EXPECT_THAT([&] { import(kFixtures / "straight_only.cks", "/nonexistent/velkor/profile.cks"); },
                ThrowsMessage<Error>(StrEq("Dosya bulunamadı.")));
}

TEST_F(ReportImport, UnwritableWorkFilesAreReported) {
    // A folder at the work file's path makes creating the file fail.
    fs::create_directories(m_folder.workFile()); // a folder where the work file should go
    EXPECT_THAT([&] { import(kFixtures / "straight_only.cks"); },
                ThrowsMessage<Error>(HasSubstr("Cannot create file")));
    // The row's own error wins over the work file that cannot be written.
    EXPECT_THAT([&] { import(kFixtures / "bad_station_third_row.cks"); },
                ThrowsMessage<ConversionError>(StrEq("'01O0.000' is not a valid floating point value")));
    // fs::remove deletes the empty folder so the work file can be written again. The report copy
    // path is then made a folder, so the failure must come from writing the copy, and its message
    // must mention tmp.cks.
    fs::remove(m_folder.workFile());
    fs::remove(m_folder.reportCopy());
    fs::create_directories(m_folder.reportCopy());
    EXPECT_THAT([&] { import(kFixtures / "straight_only.cks"); },
                ThrowsMessage<Error>(HasSubstr("tmp.cks")));
}

} // namespace
} // namespace velkor
